/*
 * Merges the sections of a delimited reference file into a fixed set of reference tables and words
 * the outcome for the user. The file's layout and every section's table name are checked before
 * anything is written, so a fault there refuses the whole file. After that each section goes
 * through its own transaction in file order, and its status line is added to one report. A row
 * whose key is already in the table updates that row, and any other row is inserted. A busy or
 * full database is passed up from the merge to the loop over the sections, where the caller's
 * question decides between a retry and giving up.
 */
#include "exchange/ReferenceUpdate.h"

#include "exchange/AsciiLine.h"
#include "exchange/SqlRows.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/clsTableCols.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/VbError.h"

#include <map>

namespace pd::exchange {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Both the list of tables that may be updated and the columns that identify a row in each. The
// names here must be in upper case, because referenceKeys upper-cases the name it looks up. A
// table added here is at once accepted by runReferenceUpdate.
const std::map<QString, QStringList>& keyTable() {
    static const std::map<QString, QStringList> keys{
        {QStringLiteral("OVM_LEAS"), {"FISCAL_YEAR", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"}},
        {QStringLiteral("OVMNPS"), {"NpsCode"}},
        {QStringLiteral("OVMNPA"), {"NpaCode"}},
        {QStringLiteral("OVMLCI"), {"LciLicenseNumber"}},
    };
    return keys;
}

// The one wording for a value that does not convert, a missing or blank key, and a row the table's
// constraints refuse.
QString improper(const QString& table) {
    return QStringLiteral("Improper Data Provided for Table ") + table + QStringLiteral(". Import Failed") + kCrLf;
}

// A section the database could not take for a reason of its own.
QString notWritten(const QString& table, const QString& why) {
    return table + QStringLiteral(": Import Failed: ") + why + kCrLf;
}

// What became of one section: its status line, and whether it was written
// (an empty section is neither written nor refused).
struct SectionResult {
    enum class Fate { Empty, Written, Refused };
    Fate fate;
    QString line;
};

SectionResult refused(const QString& line) { return {SectionResult::Fate::Refused, line}; }

// One section merged by typed key in one transaction.
SectionResult mergeSection(db::Connection& conn, const QString& table, const ReferenceSection& s) {
    const QStringList columns = clsTableCols::columnsOn(conn, table);
    const QStringList keys = referenceKeys(table);
    if (s.rows.empty()) return {SectionResult::Fate::Empty, QString()};
    db::Recordset rs;
    // The condition is false for every row, so the recordset brings the table's fields and no
    // data. It serves only to convert text to the column types.
    rs.open(QStringLiteral("SELECT * FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE 1 <> 1"), conn);
    // Values converted to the columns' types; a value that does not convert fails the section.
    std::vector<std::vector<Variant>> rows;
    for (const DelimitedLine& l : s.rows) {
        // The first field of a line is not a column value and is dropped. The rest are matched to
        // columns by position, so a table of 5 columns needs lines of exactly 6 fields.
        const QStringList values = l.fields.mid(1);
        if (values.size() != columns.size())
            return refused(QStringLiteral("Ascii File Do not match with the Columns in the table ") + table + kCrLf);
        rs.addNew();
        try {
            for (int k = 0; k < values.size(); ++k)
                if (!values[k].isEmpty()) rs.field(k).setValue(Variant(values[k]));
        } catch (const VbError&) {
            rs.cancelUpdate();
            return refused(improper(table));
        }
        std::vector<Variant> row;
        // Read back from the fields rather than from the file's text, so that the key lookup and
        // the writes use the converted values. The new record is then cancelled, and the SQL below
        // does the writing.
        for (int k = 0; k < rs.fieldCount(); ++k) row.push_back(rs.field(k).value());
        rs.cancelUpdate();
        rows.push_back(std::move(row));
    }
    // Every row has been converted by now, so a value of the wrong type refuses the section before
    // a transaction begins. The refusals inside the block return ahead of the commit.
    try {
        db::Transaction trans(conn);
        for (const auto& row : rows) {
            QString where;
            db::Params keyParams;
            for (const QString& k : keys) {
                const int i = static_cast<int>(columns.indexOf(k, 0));
                // The exact spelling of the key column is tried first, then one that differs only
                // in case; -1 means the table has no such column.
                const int at = i >= 0 ? i : [&] {
                    for (int c = 0; c < columns.size(); ++c)
                        if (columns[c].compare(k, Qt::CaseInsensitive) == 0) return c;
                    return -1;
                }();
                // A key of nothing but spaces counts as missing. One such row refuses the whole
                // section, not just itself.
                if (at < 0 || row[at].isNull() || vb::strOrEmpty(row[at]).trimmed().isEmpty())
                    return refused(improper(table));
                where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + quotedProgramName(columns[at]) + QStringLiteral(" = ?");
                keyParams.push_back(row[at]);
            }
            // Looked up row by row inside the transaction, so when a key occurs twice in a section
            // the second row finds the first and updates it.
            const Variant there = conn.scalar(QStringLiteral("SELECT 1 FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE ") + where +
                                                  QStringLiteral(" LIMIT 1"),
                                              keyParams);
            QStringList names;
            db::Params values;
            for (int c = 0; c < columns.size(); ++c) {
                // An empty field therefore never clears a stored value on update, and on insert
                // its column is left out of the statement. The text is not trimmed here, so a
                // value of spaces is written.
                if (row[c].isNull() || vb::strOrEmpty(row[c]).isEmpty()) continue;  // no value given: left as it is
                names << quotedProgramName(columns[c]);
                values.push_back(row[c]);
            }
            if (names.isEmpty()) continue;
            if (!there.isEmpty() && !there.isNull()) {
                QStringList sets;
                for (const QString& n : names) sets << n + QStringLiteral(" = ?");
                db::Params p = values;
                // The marks are filled by position: the SET values come first, then the keys of
                // the WHERE clause. With NpsCode and one other column given, that makes three
                // parameters, the code being both the first and the last.
                p.insert(p.end(), keyParams.begin(), keyParams.end());
                conn.execute(QStringLiteral("UPDATE ") + quotedProgramName(table) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                                 QStringLiteral(" WHERE ") + where,
                             p);
            } else {
                QStringList marks;
                for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
                conn.execute(QStringLiteral("INSERT INTO ") + quotedProgramName(table) + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                                 QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                             values);
            }
        }
        trans.commit();
    } catch (const VbError& e) {
        // A busy or full database is the caller's to ask about; a value the
        // table's constraints refuse is improper data; anything else keeps
        // its own text.
        if (isDatabaseRetryable(e)) throw;
        // SQLite words its constraint errors this way ("UNIQUE constraint failed: ..."), so the
        // match depends on that text.
        if (e.description().contains(QStringLiteral("constraint failed"))) return refused(improper(table));
        return refused(notWritten(table, db::databaseReason(e)));
    }
    return {SectionResult::Fate::Written, table + QStringLiteral(" Imported Successfully") + kCrLf};
}

}  // namespace

QStringList referenceTables() {
    // The names come in the map's sorted order, not as written above: OVMLCI, OVMNPA, OVMNPS,
    // OVM_LEAS.
    QStringList names;
    for (const auto& [name, keys] : keyTable()) names << name;
    return names;
}

// An empty list means the table is not a reference table; runReferenceUpdate refuses the file on
// that answer.
QStringList referenceKeys(const QString& table) {
    const auto it = keyTable().find(table.toUpper());
    return it == keyTable().end() ? QStringList() : it->second;
}

QString referenceHeading(const QDateTime& now) {
    return QStringLiteral("Get Latest Process....") + kCrLf + QStringLiteral("Date & Time: ") +
           vb::str(Variant(DateValue::fromDateTime(now))) + kCrLf + kCrLf;
}

ReferenceUpdateOutcome runReferenceUpdate(db::Connection& conn, const QByteArray& bytes, const QDateTime& now,
                                          const RetryQuestion& askRetry) {
    ReferenceUpdateOutcome out;
    const ReferenceLayout layout = readReferenceLayout(bytes);
    if (layout.fault == ReferenceLayout::Fault::BlankFirstLine) {
        out.kind = ReferenceUpdateOutcome::Kind::InvalidFile;
        out.message = QStringLiteral("Import process cannot be completed. Invalid file selected.");
        return out;
    }
    // Ends the run before any section is written: fills in the outcome and returns it, so a check
    // can return the result directly.
    auto refuse = [&](const QString& line) {
        out.kind = ReferenceUpdateOutcome::Kind::Refused;
        out.message = QStringLiteral("Import process failed. Click OK to see the status report.");
        out.statusText = referenceHeading(now) + line + kCrLf + kCrLf + QStringLiteral("Import Aborted!");
        return out;
    };
    if (layout.fault == ReferenceLayout::Fault::InvalidFormat)
        return refuse(QStringLiteral("Cannot process due to an Invalid File Format."));
    if (layout.fault == ReferenceLayout::Fault::SectionAfterEnd)
        return refuse(QStringLiteral("End  : TableName Not Available in the Database"));
    const std::vector<ReferenceSection>& sections = layout.sections;
    // All names are checked before the first merge, so an unknown table in the last section still
    // keeps the earlier ones from being written.
    for (const ReferenceSection& s : sections) {
        const QString table = tableNamed(conn, s.name);
        if (table.isEmpty() || !isProgramIdentifier(table))
            return refuse(s.name + QStringLiteral("  : TableName Not Available in the Database"));
        if (referenceKeys(table).isEmpty())
            return refuse(s.name + QStringLiteral("  : Not a Reference Table; Get Latest does not update it"));
    }

    // The load pass: each section stands alone, so a refused one leaves those
    // before and after it written.
    out.kind = ReferenceUpdateOutcome::Kind::Loaded;
    QString status = referenceHeading(now);
    QStringList written, refusedOnes;
    int number = 0;
    bool givenUp = false;
    for (const ReferenceSection& s : sections) {
        ++number;
        const QString table = tableNamed(conn, s.name);
        SectionResult r{SectionResult::Fate::Refused, QString()};
        if (givenUp) {
            r.line = table + QStringLiteral(": not written, the import was given up") + kCrLf;
        } else {
            // Repeats only for a retryable error that the caller agrees to try again. Any other
            // error that leaves mergeSection ends the whole run, and sections already committed
            // stay written.
            for (;;) {
                try {
                    r = mergeSection(conn, table, s);
                    break;
                } catch (const VbError& e) {
                    if (!isDatabaseRetryable(e)) throw;
                    if (askRetry && askRetry(e)) continue;   // the section again, from its start
                    r = refused(notWritten(table, db::databaseReason(e)));
                    // Declining the question gives up the remaining sections, which are reported
                    // as refused. Without a question to ask, only this section is refused and the
                    // next is still tried.
                    givenUp = static_cast<bool>(askRetry);
                    break;
                }
            }
        }
        status += r.line;
        // Named by its place in the file as well, which tells apart two sections for the same
        // table.
        const QString named = QString::number(number) + QStringLiteral(" (") + table + QLatin1Char(')');
        if (r.fate == SectionResult::Fate::Written) written << named;
        if (r.fate == SectionResult::Fate::Refused) refusedOnes << named;
    }
    out.sectionsWritten = static_cast<int>(written.size());
    out.sectionsRefused = static_cast<int>(refusedOnes.size());
    // Empty sections are in neither list, so a file with nothing but empty sections also ends as
    // completed.
    if (refusedOnes.isEmpty()) {
        out.message = QStringLiteral("Import process completed. Click OK to see the Status Report.");
        out.statusText = status + kCrLf + QStringLiteral("Operation Completed.");
        return out;
    }
    // Empty sections keep their number but are not counted in the total. If the second of four is
    // empty and the third is refused, the message says 1 of 3 and the report names the refused one
    // as number 3.
    const int total = out.sectionsWritten + out.sectionsRefused;
    out.message = written.isEmpty()
                      ? QStringLiteral("Import process failed: no section was written. Click OK to see the Status Report.")
                      : QStringLiteral("Import process not completed: %1 of %2 sections were refused. Click OK to see the "
                                       "Status Report.")
                            .arg(out.sectionsRefused)
                            .arg(total);
    const QString none = QStringLiteral("none");
    out.statusText = status + kCrLf + QStringLiteral("Sections written: ") +
                     (written.isEmpty() ? none : written.join(QStringLiteral(", "))) + kCrLf +
                     QStringLiteral("Sections refused (nothing of them written): ") +
                     refusedOnes.join(QStringLiteral(", ")) + kCrLf + kCrLf + QStringLiteral("Operation Not Completed.");
    return out;
}

}  // namespace pd::exchange
