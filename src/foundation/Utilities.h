#pragma once
// Small operations shared by the windows: graying out entry controls, Enter as
// Tab, a short pause, the hourglass, a name filter, the printed form of a
// certificate number, day-count and fiscal-year date tests, Null replacement,
// quote doubling, page orientation, padding, case conversion of a text box, a
// file-lock test and a search of a text array.

#include "platform/runtime/Variant.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <cstdint>

class QColor;
class QWidget;
class QLineEdit;
class QPrinter;

namespace pd {

// Disabled: not enabled, background 0xC0C0C0. Enabled: enabled, the palette's
// normal entry background. Nothing else changes; a null control is ignored.
void DisableControl(QWidget* control);
// The background DisableControl gives a control (0xC0C0C0).
QColor closedControlBackground();
void EnableControl(QWidget* control);

// Enter (13) moves the focus to the next widget of the focused widget's window
// in its focus chain, as Tab would; any other code does nothing. The caller's
// key press itself is left alone.
void MySendKey(int keyAscii);
// Moves the focus on as Tab would, always.
void MySendKeyForm();

// The pause after a database write. It returns at once: an SQLite commit is
// durable when it returns, so there is nothing to wait for. It runs no window
// event, so no input can run in the middle of the caller's work.
void Time_Process();

// Runs the window events that wait (a repaint, a progress text, a press of
// a Cancel button) from inside work under way. Every place that lets events
// run in the middle of its work does it through here, never by calling
// QCoreApplication::processEvents itself: while events run from here the work
// counts as under way, and a shutdown that arrives meanwhile waits for the
// work's end instead of closing the windows and the connection it uses.
void doEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
// How many doEvents calls are running (0: none; work is not letting events
// run).
int doEventsDepth();

// true: default mouse pointer; false: hourglass, application-wide.
void ScreenMouseEnabled(bool enabled);

// True when the text is not empty and holds only letters A-Z/a-z, digits,
// blank, underscore or backspace (by Windows-1252 code).
bool CharacterAsciiKeyCheck(const QString& text);

// Left-pads the key with "0" to 8 characters (the caller's text changes too) and
// returns it; a key that is blank or empty comes back unchanged.
QString GetCertKeyFormatted(QString& key);

// True for 1 up to the number of days from July 1 of year to June 30 of year+1
// (365 or 366). The period does not enter the result.
bool bIsNumberOfDaysCorrect(std::int16_t year, std::int16_t days, std::int16_t period);

// The value, or for Null the replacement (Integer 0 when none is given).
Variant Nz(const Variant& value);
Variant Nz(const Variant& value, const Variant& replacement);

// Every single quote doubled.
QString QuoteSql(const QString& text);

// Sets the page orientation (1 portrait, 2 landscape) of the given print job
// only; no system or printer default is ever changed. Returns false, changing
// nothing, when no printer is given or the orientation is neither 1 nor 2.
bool SetPrinterOrientation(QPrinter* printer, int orientation);

// Blanks appended up to width; a text at least that long comes back unchanged.
QString PadRight(const QString& text, std::int32_t width);

// Converts the box's text (1 upper, 2 lower, 3 proper case) keeping the cursor
// position. A null box raises 424, another mode raises 5.
void ConvertTextCase(QLineEdit* box, std::int32_t mode);

// Missing: no such file. Locked: the file cannot be opened for reading, or
// another process holds a POSIX lock on it that would block a write lock
// (probed with fcntl F_GETLK). Free otherwise.
enum class FileLockState { Missing, Free, Locked };
FileLockState fileLockState(const QString& path);
// True only for a file that exists and is locked; a missing file is not locked.
bool IsFileLocked(const QString& path);

// True when an element from index start on equals text (case-sensitive).
// A start below 0 raises 9.
bool IsInArray(const QStringList& array, const QString& text, std::int16_t start = 0);

// True for a date text from July 1 of the global context's ReportYear to June 30
// of the next year, both included; false for a text that is no date.
bool IsDateInFiscalYear(const QString& text);

}  // namespace pd
