// The printouts learn from the forms' entry boxes which columns hold money:
// a field bound to a box typed in dollars prints its cents in twos.

#include "forms/EntryBoxes.h"
#include "printing/ReportCatalog.h"

namespace pd {

namespace {

[[maybe_unused]] const bool kMoneyColumns = [] {
    setMoneyColumns([](const QString& table, const QString& column) {
        const std::optional<EntryBox> box = formEntryBox(table, column);
        return box && box->money;
    });
    return true;
}();

}  // namespace

}  // namespace pd
