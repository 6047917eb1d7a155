#pragma once
// The entry screens that a click on a form in the main window's forms grid
// opens belong to the form families. Each family registers a factory here under
// its form name (FORM_NAME of the catalog); the main window makes a new window
// for every opening, shows it modal and releases it as soon as it has closed.
// The window receives nothing but the global session context.
//
// The dispatch table says, for every form name that has an entry screen, which
// window opens it and which opening test runs first; the further checks of a
// form (directory lookups, district type, logon group) are the main window's.
//
// The prior-year correction window is reached the same way, through its own
// factory slot.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pd {

// What the main window needs of an entry window.
class EntryWindow {
public:
    virtual ~EntryWindow() = default;
    // Shows the window modal; returns once it has closed.
    virtual void showModal() = 0;
};

using EntryWindowFactory = std::function<std::unique_ptr<EntryWindow>()>;

// The test that runs before a form's own checks.
enum class EntryTest { None, District, Charter };

struct EntryScreenDispatch {
    QString formName;     // upper case, compared letter for letter
    QString windowName;   // the window class that opens it
    EntryTest test;
};

// Every form name with an entry screen, in the order of the table.
const std::vector<EntryScreenDispatch>& entryScreenDispatchTable();
// The row of an upper-cased form name; null when the name has no entry screen.
const EntryScreenDispatch* findEntryScreenDispatch(const QString& upperFormName);

// Registers (or, with an empty factory, removes) the factory of a form name
// (any case).
void registerEntryScreen(const QString& formName, EntryWindowFactory factory);
void unregisterEntryScreen(const QString& formName);
bool isEntryScreenRegistered(const QString& formName);
// A new window for the form; null when no factory is registered. A factory that
// fails raises its error to the caller.
std::unique_ptr<EntryWindow> createEntryScreen(const QString& formName);

// "<display name> not yet implemented!": the message for a form without a window.
QString entryScreenNotImplementedText(const QString& formDisplayName);

// The prior-year correction window (frmCORRECTION_REASON). It reads
// gCorrectionFormNo, gCorrectionReasonCode and gCorrectionNote
// (entry_screen_services/AddRecordGlobals.h), which the main window sets before
// it creates the window. The program's own window is registered at start-up;
// registerStandardCorrectionReasonWindow() puts it back after a replacement.
inline const QString kCorrectionReasonWindow = QStringLiteral("frmCORRECTION_REASON");
void registerCorrectionReasonWindow(EntryWindowFactory factory);   // empty removes it
bool isCorrectionReasonWindowRegistered();
std::unique_ptr<EntryWindow> createCorrectionReasonWindow();
void registerStandardCorrectionReasonWindow();
// The message shown while this build has no correction window.
QString correctionReasonWindowMissingText();

}  // namespace pd
