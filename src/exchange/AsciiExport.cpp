/*
 * Turns the stored rows of a form's table and its child tables into one delimited text file for a
 * list of LEAs, and builds the log of that run. writeAsciiFormFile drives it: a Writer fetches one
 * Section per table, with the row lines and any refusal held per LEA, and the result is then
 * merged, written and logged. Rows are tested against the import's own rules as they are read, and
 * a refusal in one table withholds that LEA's rows from all of them. The text is built in memory
 * and reaches the disk in a single write after the reading is done. Sections are matched to the
 * request by LEA position, so their lists must stay in step with its LEA list.
 */
#include "exchange/AsciiExport.h"

#include "exchange/AsciiFormRules.h"
#include "entry_screen_services/FormTables.h"
#include "exchange/AsciiImport.h"
#include "exchange/AsciiLine.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "foundation/WaitMessage.h"
#include "foundation/WorkingDatabaseCheck.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/Storage.h"
#include "platform/db/Recordset.h"
#include "platform/files/CheckedFile.h"
#include "platform/runtime/Variant.h"
#include "platform/runtime/VbError.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <map>
#include <set>

namespace pd::exchange {

namespace {

// Columns that keep their own name in the header line even where TABLE_INFO has a label for them.
// This set is compared in exact case, the next one after upper-casing the field name.
const QSet<QString> kKeyNames{"TYPE",      "FORM_NO",   "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID", "COUNTY_ID",
                              "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID"};
const QSet<QString> kKeyNamesUpper{"SELPALOCATION", "CODE", "LCILICENSENUMBER", "NPSNPATYPEID", "LICENSENUMBER",
                                   "ROP", "ROP_DISTRICT"};

// The school part is a number in brackets for a SELPA-wide form and the school's text after a
// hyphen otherwise: school 12 gives "(12)" in the first case. School 0 stands for the district
// itself and adds nothing. On a SELPA-wide form such a line gets six spaces before the dashes
// instead of one.
QString leaLine(const ExportLea& lea, bool selpaWide, long count) {
    QString text = lea.districtId;
    const bool school = lea.school() != 0;
    if (school) text += selpaWide ? QStringLiteral("(%1)").arg(lea.school()) : QStringLiteral("-") + lea.schoolId;
    const QString lead = selpaWide && !school ? QStringLiteral("      ") : QStringLiteral(" ");
    const QString tail = count > 0 ? lead + QStringLiteral("-- Number of Records Exported = ") + QString::number(count)
                                   : lead + QStringLiteral("-- No Record(s) to Export.");
    return QStringLiteral("\tLEA: ") + text + tail + kCrLf;
}

// The entries of rows and refused stand at the same positions as the request's LEAs. fetch has to
// push one entry to both for every LEA, also for one it skips, or writeAsciiFormFile would credit
// rows to the wrong LEA.
struct Section {
    QString table;
    QString header;                 // the header line, without CR LF
    std::vector<QStringList> rows;  // per LEA, its row lines
    // Per LEA, why the import would refuse its rows ("" when it takes them).
    std::vector<QString> refused;
};

// The text of an LEA's log line whose rows the import would refuse (why,
// for a value, ends with what to do).
QString refusedLeaLine(const ExportLea& lea, const QString& why, const QString& outcome = QStringLiteral("Export Failed")) {
    QString text = lea.districtId;
    if (lea.school() != 0) text += QStringLiteral("-") + lea.schoolId;
    return QStringLiteral("\tLEA: ") + text + QStringLiteral(" -- ") + outcome + QStringLiteral(": ") + why + kCrLf;
}

// Characters as the log names them: each followed by its code point, as
// "(U+2603)"; a character outside the basic plane by its one code point.
QString unmappedCharacters(const QString& chars) {
    QStringList named;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        // U+1F600 is stored as the two units D83D and DE00; they are joined to one code, both are
        // cut out with mid, and the index moves on by one extra unit. A high surrogate at the very
        // end has no partner and is named by its own unit. Short codes are padded, so E9 reads
        // "U+00E9".
        const char32_t code = chars.at(i).isHighSurrogate() && i + 1 < chars.size()
                                  ? QChar::surrogateToUcs4(chars.at(i), chars.at(i + 1))
                                  : chars.at(i).unicode();
        const int units = code > 0xFFFF ? 2 : 1;
        named << chars.mid(i, units) + QStringLiteral(" (U+") +
                     QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                     QLatin1Char(')');
        i += units - 1;
    }
    return named.join(QStringLiteral(", "));
}

// A value as the import reads it back from the file: a text as its single
// bytes (what the code page lacks added to lost).
Variant asWritten(const Variant& v, QString* lost) {
    // Only texts pass through the code page; numbers, dates and nulls come back as they are.
    if (v.isNull() || !v.isString()) return v;
    const QString& text = v.rawString();
    const QString back = fromSingleByteText(toSingleByteText(text, lost));
    return back == text ? v : Variant(back);
}

// Keeps references to the request and the connection, so both must outlive it; writeAsciiFormFile
// uses it as a local only.
class Writer {
public:
    Writer(const AsciiExportRequest& r, db::Connection& c) : r(r), conn(c) {}

    // The lines of a table for every LEA; the school is compared unless the
    // table is district-wide (main tables only).
    Section fetch(const QString& table, bool main) {
        requireProgramIdentifier(table, QStringLiteral("table"));
        Section s;
        s.table = table;
        QStringList columns;
        // columns and items come back in the same order, one item per column. The SELECT list is
        // built from columns, so the cells of each row line stand under the right header item.
        const QStringList items = asciiHeaderItems(conn, table, r.program.formNo.toLongLong(), &columns);
        if (columns.isEmpty()) throw VbError(3265, QStringLiteral("The table ") + table + QStringLiteral(" has no columns."));
        // The table name is always followed by a comma, whatever delimiter the request asks for;
        // with ";" a line begins "TABLE,first;second". The row lines below follow the same
        // pattern.
        s.header = table + QLatin1Char(',') + items.join(r.delimiter);
        QStringList quoted;
        for (const QString& c : columns) quoted << db::detail::quoteIdent(c);
        // The file carries only rows the import takes, named as the file names their columns.
        FormValueRules values(conn, table);
        values.setFileKeys(columns, items);
        // A child table is always filtered by school, even if its rows could span schools.
        const bool allSchools = main && formtables::rowsSpanSchools(table);
        const QString sql = QStringLiteral("SELECT ") + quoted.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                            db::detail::quoteIdent(table) +
                            QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND "
                                           "PERIOD_ID = ?") +
                            (allSchools ? QStringLiteral(" ORDER BY SCHOOL_ID, rowid")
                                        : QStringLiteral(" AND SCHOOL_ID = ? ORDER BY rowid"));
        // A refused value's row is named as its window names it.
        const QStringList rowKeys = rowKeyBeyondLea(conn, table);
        const RowKeyWords rowWords = rowWordsOf(r.program.formName);
        // The rows are held to every check of the import as well.
        AsciiImportChecks checks(conn, table, main, r.reportYear, r.reportPeriod);
        checks.setFileKeys(items);
        std::set<std::pair<std::int64_t, std::int64_t>> districtsWritten;
        for (const ExportLea& lea : r.leas) {
            // A district's rows of a district-wide table go out once, with the
            // first of its LEAs chosen.
            if (allSchools && !districtsWritten.insert({lea.county(), lea.district()}).second) {
                // Empty entries hold this LEA's place in both lists; its count then gets nothing
                // from this table.
                s.rows.emplace_back();
                s.refused.emplace_back();
                reportProgress();
                continue;
            }
            // The order must match the placeholders of the SQL text: county, district, year,
            // period, and the school only where the statement asks for it.
            db::Params p{Variant(lea.county()), Variant(lea.district()), Variant(r.reportYear), Variant(r.reportPeriod)};
            if (!allSchools) p.emplace_back(lea.school());
            db::Recordset rs;
            rs.open(sql, conn, p);
            QStringList lines;
            QString refused;
            // The rows are checked as the file holds them: a text as its
            // single bytes read back.
            std::vector<std::vector<Variant>> held;
            QString lost;   // the characters of the rows' texts the file cannot hold
            // Points at the cells of the row being read. It is set anew for each row because
            // growing held can move the earlier ones, and the lookup below reads through it, so
            // that lookup answers for the current row only.
            std::vector<Variant>* cells = nullptr;
            // A value is held to the box of its row.
            const RowValues row = [&rs, &cells](const QString& column) {
                const int i = rs.fieldIndex(column);
                return i < 0 ? Variant::null() : (*cells)[static_cast<std::size_t>(i)];
            };
            for (; !rs.EOF(); rs.moveNext()) {
                QStringList texts;
                cells = &held.emplace_back();
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    const Variant v = rs.field(i).value();
                    texts << asciiValueText(v, r.delimiter);
                    cells->push_back(asWritten(v, &lost));
                }
                // A second pass is needed because the rule for one column may ask for another
                // column of the same row, perhaps a later one; all cells must be filled first.
                // Only the first fault of an LEA is kept, but the remaining rows are still read.
                // CERT_KEY skips this test, yet it is written and handed to the later checks like
                // the other columns.
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    const db::FieldInfo field = rs.fieldInfo(i);
                    if (refused.isEmpty() && field.name.compare(QLatin1String("CERT_KEY"), Qt::CaseInsensitive) != 0)
                        if (const QString why = values.fault(field, (*cells)[static_cast<std::size_t>(i)], row);
                            !why.isEmpty()) {
                            const bool inBox = values.typedInBox(field.name, row);
                            refused = refusedValueWords({.table = table,
                                                         .row = rowInWindowWords(conn, rowKeys, row, rowWords),
                                                         .why = why,
                                                         .inBox = inBox},
                                                        r.program.formName) +
                                      QLatin1Char(' ') + refusalAdvice(inBox, formstatus::checkStepOf(r.program.formName));
                        }
                }
                lines << table + QLatin1Char(',') + texts.join(r.delimiter);
            }
            // The checks over the whole set of rows run only when no single value was refused, and
            // also for an LEA without rows. They take held by move, so neither cells nor the row
            // lookup may be used afterwards.
            if (refused.isEmpty()) {
                std::vector<db::FieldInfo> fields;
                for (int i = 0; i < rs.fieldCount(); ++i) fields.push_back(rs.fieldInfo(i));
                refused = checks.fault(static_cast<std::int32_t>(lea.county()), fields, std::move(held));
                // The checks saw the texts with "?" in place of the lost characters, so a fault
                // may come from that replacement and not from what the user sees on the screen.
                // Naming the characters lets the user find the cause.
                if (!refused.isEmpty() && !lost.isEmpty())
                    refused += QStringLiteral(" The file cannot hold ") + unmappedCharacters(lost) +
                               QStringLiteral(" of the rows' text; each is written \"?\".");
            }
            s.rows.push_back(std::move(lines));
            s.refused.push_back(refused);
            reportProgress();
        }
        return s;
    }

    const AsciiExportRequest& r;
    db::Connection& conn;
};

}  // namespace

// A null gives an empty cell, as an empty text does with a non-empty delimiter, so the file does
// not tell them apart. Dates go through toString, other numbers through plainDecimalText.
QString asciiValueText(const Variant& value, const QString& delimiter) {
    if (value.isNull() || value.isEmpty()) return QString();
    QString text = value.isNumeric() && !value.isDate() ? plainDecimalText(value) : value.toString();
    if (text.contains(delimiter) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) ||
        text.contains(QLatin1Char('\n'))) {
        // Inner quotes are doubled before the outer pair is added, or the outer pair would be
        // doubled too. With a comma as delimiter, Smith, "Al" becomes "Smith, ""Al""".
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

QStringList asciiHeaderItems(db::Connection& conn, const QString& table, std::int64_t formNo, QStringList* columnsOut) {
    // The schema's order, whatever order the database keeps the columns in
    // (a column the opening added to an earlier version's table stands last).
    QStringList stored;
    for (const auto& row : queryRows(conn, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                                     {Variant(table)})
                               .rows)
        stored << row[0].toString();
    const QStringList columns = inSchemaOrder(table, stored);
    const SqlResult info = queryRows(
        conn,
        QStringLiteral("SELECT LINE_ORDER, COLUMN_NO, LINE_NAME, FIELD_NAME FROM TABLE_INFO WHERE PAGE_NO = ? "
                       "ORDER BY LINE_ORDER, COLUMN_NO"),
        {Variant(formNo)});
    // One line with column B switches the suffixes on for the whole form, so a label in column A
    // gets "-E" and a label in any other column "-H". Line "4" then gives "4-E" and "4-H" where
    // both columns share the label; without any B the item is plain "4".
    bool hasB = false;
    for (const auto& row : info.rows)
        if (!row[1].isNull() && row[1].toString() == QStringLiteral("B")) hasB = true;
    QStringList items;
    for (const QString& c : columns) {
        QString item = c;
        // The first TABLE_INFO row whose FIELD_NAME equals the column in exact case decides, which
        // is why the query's sort order matters. A column with no such row, or with an empty
        // label, keeps its own name.
        for (const auto& row : info.rows) {
            if (row[3].isNull() || row[3].toString() != c) continue;
            const QString label = row[2].isNull() ? QString() : row[2].toString();
            const QString field = row[3].toString();
            if (!label.isEmpty() && !kKeyNames.contains(field) && !kKeyNamesUpper.contains(field.toUpper())) {
                item = label;
                if (hasB)
                    item += (!row[1].isNull() && row[1].toString() == QStringLiteral("A")) ? QStringLiteral("-E")
                                                                                          : QStringLiteral("-H");
            }
            break;
        }
        items << item;
    }
    if (columnsOut) *columnsOut = columns;
    return items;
}

// Exceptions of the standard kind do not leave this function: they end up in result.message, and
// completed is set only after the file has been written and the log lines built.
AsciiExportResult writeAsciiFormFile(const AsciiExportRequest& r, db::Connection& conn) {
    AsciiExportResult result;
    const QString table = r.program.formName;
    const bool selpaWide = asciiimport::asciiRulesOf(table).selpaWide;
    try {
        Writer w(r, conn);
        const Section main = w.fetch(table, true);
        std::vector<Section> children;
        // A child table for which no header items are found is left out here, since fetch throws
        // when a table has no columns.
        for (const QString& child : formtables::childTables(table))
            if (QStringList cols; !asciiHeaderItems(conn, child, r.program.formNo.toLongLong(), &cols).isEmpty())
                children.push_back(w.fetch(child, false));

        QByteArray text;
        // Characters the code page lacks are gathered from the lines really written, so a withheld
        // LEA adds none to result.unmapped.
        auto line = [&](const QString& l) { text += toSingleByteText(l, &result.unmapped) + "\r\n"; };
        // An LEA that may not hold the form, and one whose rows the import
        // would refuse, sends none of them.
        std::vector<QString> refused(r.leas.size());
        std::vector<bool> lacksForm(r.leas.size(), false);
        // The first reason found wins: the form not being held, then the main table, then the
        // child tables in their order. lacksForm remembers the first kind because its log line
        // reads "Not Exported" instead of "Export Failed".
        for (std::size_t i = 0; i < r.leas.size(); ++i) {
            if (r.notHeld) refused[i] = r.notHeld(r.leas[i], r.program);
            lacksForm[i] = !refused[i].isEmpty();
            if (refused[i].isEmpty()) refused[i] = main.refused[i];
            for (const Section& child : children)
                if (refused[i].isEmpty()) refused[i] = child.refused[i];
        }
        line(main.header);
        std::vector<long> counts(r.leas.size(), 0);
        for (std::size_t i = 0; i < r.leas.size(); ++i) {
            if (!refused[i].isEmpty()) continue;
            for (const QString& l : main.rows[i]) line(l);
            counts[i] += main.rows[i].size();
        }
        // This must be settled before child rows are added to the counts. If no LEA sends a main
        // row, child rows are not written at all; once one LEA does, the child rows of the other
        // accepted LEAs go out too, even of those without main rows.
        bool anyMain = false;
        for (long n : counts) anyMain = anyMain || n > 0;
        if (anyMain) {
            for (const Section& child : children) {
                bool started = false;
                for (std::size_t i = 0; i < r.leas.size(); ++i) {
                    if (!refused[i].isEmpty()) continue;
                    for (const QString& l : child.rows[i]) {
                        // The "End" line and the child's header wait for its first row, so a child
                        // table with nothing to send leaves no trace in the file.
                        if (!started) {
                            line(QStringLiteral("End"));
                            line(child.header);
                            started = true;
                        }
                        line(l);
                    }
                    // The logged number covers all tables: 3 main rows and 2 child rows are
                    // reported as 5.
                    counts[i] += child.rows[i].size();
                }
            }
        }
        // The write also happens when there are no rows, leaving a file with just the main header;
        // recordsExported tells the two cases apart. The log lines come after it, so a failed
        // write reports no LEA as exported.
        files::writeFile(r.path, text);
        for (std::size_t i = 0; i < r.leas.size(); ++i) {
            if (!refused[i].isEmpty()) {
                result.logLines += lacksForm[i] ? refusedLeaLine(r.leas[i], refused[i], QStringLiteral("Not Exported"))
                                                : refusedLeaLine(r.leas[i], refused[i]);
                continue;
            }
            result.logLines += leaLine(r.leas[i], selpaWide, anyMain ? counts[i] : 0);
            if (anyMain && counts[i] > 0) result.recordsExported = true;
        }
        result.logNote = anyMain && selpaWide ? QStringLiteral("LEA(s) represented with () Indicates Selpa AU.") : QString();
        result.completed = true;
    } catch (const std::exception& e) {
        result.message = failureBoxText(QStringLiteral("The ASCII export failed; no file was written."), QString(),
                                        whatToDoAfter(e, QStringLiteral("export again")), db::databaseReason(e));
    }
    return result;
}

// The C locale keeps the month name in English on every machine. The file name and the closing
// note appear only if records went out, while the LEA lines, refusals included, are always listed.
QString asciiExportLog(const AsciiExportResult& result, const QString& displayName, const QString& fileName,
                       const QDateTime& now, const QString& clockText) {
    QString log = QStringLiteral("Export Date & Time: ") + QLocale::c().toString(now, QStringLiteral("MMM-dd-yyyy")) +
                  QStringLiteral("  ") + clockText + kCrLf + kCrLf;
    if (result.recordsExported) log += QStringLiteral("ASCII Data FileName: ") + fileName + kCrLf + kCrLf;
    log += QStringLiteral("Export Group: ") + displayName + kCrLf + result.logLines + kCrLf + kCrLf;
    if (!result.unmapped.isEmpty())
        log += QStringLiteral("Characters the file cannot hold, written as \"?\": ") + unmappedCharacters(result.unmapped) +
               kCrLf + kCrLf;
    log += QStringLiteral("Export Operation Completed.");
    if (!result.recordsExported) log += QStringLiteral(" Nothing was exported.");
    if (result.recordsExported) log += kCrLf + kCrLf + kCrLf + result.logNote;
    return log;
}

// Slashes and double quotes cannot stand in a Windows file name; each becomes one space, so "A/B"
// gives "A B". Other characters are left as they are.
QString asciiSuggestedName(const QString& displayName) {
    QString name = displayName;
    name.replace(QLatin1Char('/'), QLatin1Char(' '));
    name.replace(QLatin1Char('"'), QLatin1Char(' '));
    return name;
}

}  // namespace pd::exchange
