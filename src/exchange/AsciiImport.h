#pragma once
// The ASCII import of one program's form data: the check of a whole ASCII
// form file (sections, value counts, directory look-ups, width and form rules)
// and the save of the checked rows, with the overwrite question, certificate
// and group keys and the status rows, in one transaction.
//
// The file is read as a stream, a block of rows at a time, so a file of any
// size is checked and saved in bounded memory. The check keeps a digest of the
// file's bytes; the save reads the file again and commits only when it found
// the same bytes, so it writes exactly the rows the check accepted.

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pd::db {
class Connection;
}

namespace pd::exchange {

// The logon's scope that the file must fit.
struct AsciiImportScope {
    std::int32_t countyId = 0;        // the logon county
    std::int32_t districtId = 0;      // the logon district
    std::int32_t logonUserGroup = 0;  // 2 County Office, 3 School District, 7 County Auditor, ...
    std::int32_t reportYear = 0;
    std::int32_t reportPeriod = 0;
};

// One section of the file with its values converted to the columns' types.
struct AsciiTable {
    QString table;                         // as the database names it
    std::vector<db::FieldInfo> fields;     // stored column order
    std::vector<std::vector<Variant>> rows;
    std::vector<int> lineNos;
    std::vector<int> filePos;              // per field, the place of its value in a line of the file
    std::vector<char> notNull;           // per field, a column a record cannot be stored without (CERT_KEY aside)
    int index(const QString& column) const;  // -1 when absent (letter case ignored)
    Variant value(std::size_t row, const QString& column) const;  // Null when absent
};

// A section of the file that passed: its table as the database names it and
// its number of rows.
struct AsciiSection {
    QString table;
    long long rows = 0;
};

struct AsciiCheckResult {
    bool accepted = false;
    QString reason;                    // why the file was refused (for the message)
    AsciiSection main;
    std::vector<AsciiSection> further; // the further sections that passed, in order
    long long lines = 0;               // lines read
    // What the import's log says beside its counts, a line each: a gap of
    // the directory a value was held past (FormValueRules::directoryGap).
    QStringList notes;
    // Where the save reads the rows again, and the digest it must find there.
    QString path;                      // a file on disk, or
    QByteArray bytes;                  // the file's bytes (checked from memory)
    QByteArray digest;
};

// Progress of a pass: lines read and rows written so far; total is the rows
// to write, 0 while the file is being read.
using AsciiProgress = std::function<void(long long done, long long total)>;

// Reads and checks the file; writes nothing.
AsciiCheckResult checkAsciiFormFile(db::Connection& conn, const QString& path, const AsciiImportScope& scope,
                                    const AsciiProgress& progress = {});
// The same for a file held in memory.
AsciiCheckResult checkAsciiFormFile(db::Connection& conn, const QByteArray& bytes, const AsciiImportScope& scope,
                                    const AsciiProgress& progress = {});

// The overwrite question: 6 Yes, 7 No, 1 Yes to All, 2 No to All.
using AsciiOverwriteQuestion = std::function<int(const QString& message, const QString& caption)>;

struct AsciiSaveResult {
    bool saved = false;       // committed
    bool busy = false;        // not saved: another program held the database, or it was full
    bool full = false;        // busy because the database or its disk was full
    QString message;          // the failure, when not saved
    long long skipped = 0;
    long long copied = 0;
    long long overwritten = 0;
    QString groupLog;         // the "Import Group: " lines of the log, then the check's notes
};

// Writes the checked rows in one transaction on conn; counts are those of the
// committed import (all zero when it failed and nothing was written).
AsciiSaveResult saveAsciiFormFile(db::Connection& conn, const AsciiCheckResult& checked,
                                  const AsciiImportScope& scope, const AsciiOverwriteQuestion& ask,
                                  const AsciiProgress& progress = {});

// The log the window shows after an import.
QString asciiImportLog(const QString& dateText, const QString& timeText, const QString& fileName,
                       const QString& groupLog);

// Every stage of the import's check (the directory look-ups of a row's LEAs,
// each value against its box and the form's rules of its columns, the rules
// of its rows past their values) over an LEA's rows as the database holds
// them, as the county office of the LEA's county imports them: the ASCII
// export leaves out the rows of an LEA that these refuse.
class AsciiImportChecks {
public:
    // table as the file names it (its section header's first item); form
    // whether it is the form's own table, not a further table of a group form.
    AsciiImportChecks(db::Connection& conn, const QString& table, bool form, std::int32_t reportYear,
                      std::int32_t reportPeriod);
    ~AsciiImportChecks();
    AsciiImportChecks(const AsciiImportChecks&) = delete;
    AsciiImportChecks& operator=(const AsciiImportChecks&) = delete;

    // The section header's items after the table's name (how the file names each column).
    void setFileKeys(const QStringList& items);
    // Why the import refuses one of the rows of an LEA of the county (their
    // columns fields, in the rows' order), naming the row by the keys that
    // tell it from the LEA's other rows; "" when it takes them all.
    QString fault(std::int32_t countyId, const std::vector<db::FieldInfo>& fields, std::vector<std::vector<Variant>> rows);

private:
    struct Held;
    QString m_table;
    bool m_form;
    QStringList m_keys;
    std::unique_ptr<Held> m_held;
};

// The import criteria message is the certified import's (CertifiedImport.h).

}  // namespace pd::exchange
