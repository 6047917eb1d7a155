// The boxes the imports and the exports hold a value to, and the Save
// calculations the ASCII import runs, registered where they live: every
// caller of this library (the program, a tool, a test) gets the same
// refusals and the same stored rows without a registration of its own. The
// forms' boxes and their answers come from the forms' page and window
// declarations, their Save calculations from the window declarations; the
// certification answers from the questions window's options.

#include "exchange/frmQuestions.h"
#include "forms/EntryBoxes.h"
#include "forms/FormSaveCalculations.h"

namespace pd::exchange {

namespace {

std::optional<EntryBox> importedBox(const QString& table, const QString& column) {
    if (table.compare(QLatin1String("TruvLeaNotes"), Qt::CaseInsensitive) == 0) return questionAnswerBox(column);
    return formEntryBox(table, column);
}

[[maybe_unused]] const bool kRegistered = (registerEntryBoxes(importedBox), registerFormSaveCalculations(), true);

}  // namespace

}  // namespace pd::exchange
