#pragma once
// The one error-report routine and the convention every procedure follows:
// a failure inside a guarded procedure is shown in the "Exception" box.
//   Abort  ends the program at once (through the abort handler).
//   Retry  runs the failed operation again from its start. C++ cannot resume at
//          the failing statement, so a guarded operation is written so that
//          running it again from the top is safe (reads, or one transaction).
//   Ignore abandons the operation: the guarded call returns its failure result
//          (false, or the fallback value its caller names) and nothing after the
//          failed step runs, so no write follows a failed step.
// A question nobody answers (ui::Abandoned) ends the whole procedure that an
// event ran, through the procedures it runs, without a report. Until that
// procedure ends, no write step of its work goes on (on its thread; a
// procedure that a nested loop's event runs meanwhile is work of its own,
// whose end ends nothing of it); a failure that arrives meanwhile, or
// a procedure that returns as if nothing happened (a catch on the way
// swallowed the abandon), ends it all the same, counted as a missed abandon
// (platform/runtime/AbandonedWork.h).

#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"

#include <QString>
#include <functional>
#include <optional>

namespace pd {

// The project text every caller passes.
inline const QString kProjectText = QStringLiteral("Pellucine--Velmora Vivoveduvo");

// The six lines of the box, joined by CR LF, the last line without one.
QString errorReportText(long number, const QString& description, const QString& project,
                        const QString& source, const QString& procedure);

// Shows the "Exception" box (warning icon, Abort/Retry/Ignore, Abort the default,
// topmost) and returns the answer. Changes no state.
ui::Answer ReportError(long number, const QString& description, const QString& project,
                       const QString& source, const QString& procedure);

// What Abort does. The default ends the process at once with exit code 1; tests
// install a handler that throws ProgramAborted instead.
void setAbortHandler(std::function<void()> handler);
[[noreturn]] void abortProgram();
struct ProgramAborted {};

// Runs fn under the convention. Returns true when it completed, false when the
// user chose Ignore. A busy or a full database is no program error: it asks
// kDatabaseBusyQuestion or kDatabaseFullQuestion instead (Retry runs fn
// again, Cancel returns false), nor a read-only one (said once in words,
// tellDatabaseReadOnly; returns false). Nor is a file that could not be written
// (files::FileWriteError): it asks ui::askRetryWrite, naming the file, with
// the same answers. A failure of the user's protected settings
// (sys::ProtectedSettingError: a damaged key file) shows its message in an OK
// box and returns false. A VbError is reported with its number and description; any
// other std::exception as the runtime's own error: std::bad_alloc as 7 ("Out of
// memory"), anything else as 51 ("Internal error"), with the exception's text
// as the description. Exceptions of other types (ProgramAborted among them)
// pass through untouched.
bool guarded(const QString& source, const QString& procedure, const std::function<void()>& fn);

template <class T>
T guardedValue(const QString& source, const QString& procedure, const std::function<T()>& fn,
               T failureResult) {
    std::optional<T> result;
    if (guarded(source, procedure, [&] { result = fn(); }) && result) return std::move(*result);
    return failureResult;
}

}  // namespace pd
