/*
 * Turns a busy or full database into a question to the user, and repeats the failed work for as
 * long as the answer is Retry.
 */
#include "foundation/DatabaseBusy.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <atomic>

namespace pd {

bool askRetryDatabaseBusy() { return ui::askRetry(kDatabaseBusyQuestion); }

bool askRetryDatabaseFull() { return ui::askRetry(kDatabaseFullQuestion); }

void tellDatabaseReadOnly() {
    static std::atomic<bool> told{false};
    // exchange sets the flag and returns its old value in one step, so of two threads failing
    // together only one shows the box.
    if (!told.exchange(true)) ui::msgBox(kDatabaseReadOnlyNotice, ui::mb::Exclamation | ui::mb::OKOnly);
}

bool isDatabaseRetryable(const std::exception& e) { return db::isDatabaseBusy(e) || db::isDatabaseFull(e); }

bool askRetryAfter(const std::exception& e) {
    if (db::isDatabaseBusy(e)) return askRetryDatabaseBusy();
    if (db::isDatabaseFull(e)) return askRetryDatabaseFull();
    return false;
}

bool retryWhileDatabaseBusy(const std::function<void()>& work, bool* cancelledFull) {
    for (;;) {
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            if (!isDatabaseRetryable(e)) throw;
            if (!askRetryAfter(e)) {
                // Written on a cancel only; after success or a rethrown failure the caller's
                // variable keeps its earlier value.
                if (cancelledFull) *cancelledFull = db::isDatabaseFull(e);
                return false;
            }
        }
    }
}

}  // namespace pd
