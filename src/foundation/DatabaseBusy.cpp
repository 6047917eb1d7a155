#include "foundation/DatabaseBusy.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

namespace pd {

bool askRetryDatabaseBusy() {
    return ui::msgBox(kDatabaseBusyQuestion, ui::mb::RetryCancel | ui::mb::Exclamation | ui::mb::DefaultButton1) ==
           ui::Answer::Retry;
}

bool retryWhileDatabaseBusy(const std::function<void()>& work) {
    for (;;) {
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            if (!db::isDatabaseBusy(e)) throw;
        }
        if (!askRetryDatabaseBusy()) return false;
    }
}

}  // namespace pd
