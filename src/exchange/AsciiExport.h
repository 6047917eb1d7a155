#pragma once
// The ASCII form file: one program's rows (and, for three programs, the rows of
// their child tables) of the chosen LEAs as comma-delimited text, one header
// line of line names per section, and the export log that frames it.
//
// A value holding the delimiter, a double quote, CR or LF is written in double
// quotes with its inner quotes doubled; every other value as its plain text
// (Null as nothing, numbers in plain decimal digits with ".", dates M/d/yyyy
// [h:mm:ss AM/PM]). The text is single-byte Windows-1252; a character outside
// it is written as "?" and named in the log. A row is written once, even when
// a district-wide program's district and one of its schools are both chosen.

#include "exchange/ExportLists.h"
#include "platform/runtime/Variant.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pd::db {
class Connection;
}

namespace pd::exchange {

struct AsciiExportRequest {
    ExportProgram program;        // the one program exported
    LeaList leas;                 // the chosen LEAs, in grid order
    PairNotHeld notHeld;          // an LEA that may not hold the form is named and sends nothing
    std::int32_t reportYear = 0;
    std::int32_t reportPeriod = 0;
    QString path;                 // the file chosen in the save dialog
    QString delimiter = QStringLiteral(",");
};

struct AsciiExportResult {
    bool completed = false;       // false: a step failed (message says which); no file is left
    QString message;
    QString logLines;             // one line per LEA
    bool recordsExported = false; // at least one LEA had rows
    QString logNote;              // the SELPA note, or empty
    QString unmapped;             // characters written as "?" (not in Windows-1252), each once
};

// The header items and the select list of a table for a form page.
QStringList asciiHeaderItems(db::Connection& conn, const QString& table, std::int64_t formNo,
                             QStringList* columnsOut = nullptr);
// One value as the file writes it.
QString asciiValueText(const Variant& value, const QString& delimiter);

// Writes the file (replaced whole; written to a temporary name and renamed).
AsciiExportResult writeAsciiFormFile(const AsciiExportRequest& request, db::Connection& conn);

// The export log the status text window shows. With rows the file's line and
// the note are present; without, the caller deletes the file.
QString asciiExportLog(const AsciiExportResult& result, const QString& displayName, const QString& fileName,
                       const QDateTime& now, const QString& clockText);

// The name the save dialog suggests: the display name with "/" and '"' blanked.
QString asciiSuggestedName(const QString& displayName);

}  // namespace pd::exchange
