// The ASCII import writes each school's rows and status as the user
// answered: a form that keeps its status per school gives each school of a
// file its own change (its certificate, count and check withdrawn) and no
// status row of the district, and so do both merge paths of the certified
// import; "No" to the overwrite question leaves the record as stored, its
// child rows with it; an LEA whose child rows alone a file brings gets its
// change all the same.
#include "ascii_fixture.h"

#include "entry_screen_services/FormTables.h"
#include "exchange/AsciiExport.h"
#include "exchange/CertifiedExport.h"
#include "exchange/CertifiedImport.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

namespace pd::test {
namespace {

using exchange::quotedProgramName;
using exchange::tableNamed;

// A form's LEA of the demo county: its district, school and a period it has rows in.
struct DemoLea {
    long district = 0, school = 0;
    int period = 0;
};

class AsciiSchoolRows : public AsciiSession {
protected:
    static QString ofLea(long district, long school, int period) {
        return QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2 AND "
                              "PERIOD_ID = %3")
            .arg(district)
            .arg(school)
            .arg(period);
    }
    // The form's table and its child tables, as the working database names them.
    QStringList tablesOf(const QString& form) {
        QStringList tables{tableNamed(conn(), form)};
        for (const QString& child : formtables::childTables(form)) tables << tableNamed(conn(), child);
        return tables;
    }
    // The rows of the tables of an LEA in a period, each as one text.
    QStringList leaRows(const QStringList& tables, const DemoLea& lea) {
        QStringList out;
        for (const QString& t : tables)
            out << rowsOf(QStringLiteral("SELECT '") + t + QStringLiteral("', * FROM ") + quotedProgramName(t) +
                          ofLea(lea.district, lea.school, lea.period) + QStringLiteral(" ORDER BY rowid"));
        return out;
    }
    // Copies the rows of a table selected by where, with the assignments of
    // set applied to the copies (once: a copy already there is kept).
    void copyRows(const QString& table, const QString& where, const QString& set) {
        conn().execute(QStringLiteral("DROP TABLE IF EXISTS temp.copied"));
        conn().execute(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM ") + table + where);
        conn().execute(QStringLiteral("UPDATE temp.copied") + set);
        conn().execute(QStringLiteral("INSERT OR IGNORE INTO ") + table + QStringLiteral(" SELECT * FROM temp.copied"));
    }
    // The LEA's rows of the form (of its tables) and its status row of the
    // form in the period, copied under the LEA the assignments of set name.
    void copyFormRows(const QString& form, int formNo, const DemoLea& lea, const QString& set) {
        for (const QString& t : tablesOf(form)) copyRows(quotedProgramName(t), ofLea(lea.district, lea.school, lea.period), set);
        copyRows(QStringLiteral("LEA_FORMS_STATUS"),
                 ofLea(lea.district, lea.school, lea.period) + QStringLiteral(" AND FORM_NO = ") + QString::number(formNo), set);
    }
    // A second LEA like the demo's, in the directory (once) and with a copy
    // of the LEA's rows and status row of the form in the period: a second
    // school of the school's district, or a second district.
    DemoLea secondLea(const QString& form, int formNo, const DemoLea& lea) {
        DemoLea second = lea;
        (lea.school != 0 ? second.school += 7 : second.district += 50);
        const QString set = lea.school != 0 ? QStringLiteral(" SET SCHOOL_ID = ") + QString::number(second.school)
                                            : QStringLiteral(" SET SCHOOL_DISTRICT_ID = ") + QString::number(second.district);
        copyRows(QStringLiteral("OVM_LEAS"),
                 QStringLiteral(" WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2")
                     .arg(lea.district)
                     .arg(lea.school),
                 set + (lea.school != 0 ? QStringLiteral(", SCHOOL_NAME = 'Second ' || SCHOOL_NAME")
                                        : QStringLiteral(", SCHOOL_DISTRICT_NAME = 'Second ' || SCHOOL_DISTRICT_NAME")));
        copyFormRows(form, formNo, lea, set);
        return second;
    }
    // A SELPA whose administrative unit is Willowbend Unified (99203), in
    // the directory (once) under the district's id and a school id of its
    // own, as a SELPA administered by a district is keyed, with a copy of the
    // demo's rows and status row of the form (of the LEA that has them).
    std::optional<DemoLea> selpaSchoolLea(const QString& form, int formNo) {
        const std::optional<DemoLea> demo = demoLea(form, false);
        if (!demo) return std::nullopt;
        const DemoLea selpa{99203, 9900041, demo->period};
        const QString set = QStringLiteral(" SET SCHOOL_DISTRICT_ID = %1, SCHOOL_ID = %2").arg(selpa.district).arg(selpa.school);
        copyRows(QStringLiteral("OVM_LEAS"),
                 QStringLiteral(" WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND LEA_TYPE = 5 AND STAT_TYPE = 'OPEN' LIMIT 1"),
                 set + QStringLiteral(", SCHOOL_DISTRICT_NAME = 'Willowbend Unified School District', "
                                      "SCHOOL_NAME = 'Willowbend SELPA'"));
        copyFormRows(form, formNo, *demo, set);
        return selpa;
    }
    // The first LEA of the demo whose rows of the form name a school (any
    // LEA where school is false), with a row of each child table of the form.
    std::optional<DemoLea> demoLea(const QString& form, bool school) {
        QString sql = QStringLiteral("SELECT m.SCHOOL_DISTRICT_ID, m.SCHOOL_ID, m.PERIOD_ID FROM ") +
                      quotedProgramName(tableNamed(conn(), form)) + QStringLiteral(" m WHERE m.COUNTY_ID = 99 AND m.FISCAL_YEAR = 2002");
        if (school) sql += QStringLiteral(" AND m.SCHOOL_ID <> 0");
        for (const QString& child : formtables::childTables(form))
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + quotedProgramName(tableNamed(conn(), child)) +
                   QStringLiteral(" c WHERE c.COUNTY_ID = m.COUNTY_ID AND c.FISCAL_YEAR = m.FISCAL_YEAR AND "
                                  "c.PERIOD_ID = m.PERIOD_ID AND c.SCHOOL_DISTRICT_ID = m.SCHOOL_DISTRICT_ID AND "
                                  "c.SCHOOL_ID = m.SCHOOL_ID)");
        db::Recordset rs;
        rs.open(sql + QStringLiteral(" ORDER BY m.PERIOD_ID, m.SCHOOL_DISTRICT_ID, m.SCHOOL_ID LIMIT 1"), conn());
        if (rs.EOF()) return std::nullopt;
        return DemoLea{rs.field(0).value().toLong(), rs.field(1).value().toLong(), static_cast<int>(rs.field(2).value().toLong())};
    }
    // An LEA of the export's list, of the kind of LEA given.
    static exchange::ExportLea exportLea(const DemoLea& lea, const QString& kind) {
        exchange::ExportLea l;
        l.districtId = QString::number(lea.district);
        l.schoolId = QStringLiteral("%1").arg(lea.school, 7, 10, QLatin1Char('0'));
        l.countyId = QStringLiteral("99");
        l.corrected = QStringLiteral("No");
        l.leaType = kind;
        return l;
    }
    // The county office's ASCII file of the form's rows of the LEAs in the period.
    QString exportOf(int formNo, const QString& form, const QString& display, const std::vector<DemoLea>& leas, int period) {
        exchange::AsciiExportRequest r;
        r.program = {display, QString::number(formNo), form, QStringLiteral("No"), QStringLiteral("3")};
        r.reportYear = 2002;
        r.reportPeriod = period;
        r.path = dir.file(form + QStringLiteral(".txt"));
        for (const DemoLea& lea : leas) r.leas.push_back(exportLea(lea, lea.school == 0 ? QStringLiteral("3") : QStringLiteral("4")));
        const exchange::AsciiExportResult written = exchange::writeAsciiFormFile(r, conn());
        EXPECT_TRUE(written.completed && written.recordsExported) << written.message.toStdString() << written.logLines.toStdString();
        return r.path;
    }
    exchange::AsciiSaveResult importOf(const QString& file, int period, const exchange::AsciiOverwriteQuestion& ask) {
        exchange::AsciiImportScope county = scope;
        county.reportPeriod = period;
        const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn(), file, county);
        EXPECT_TRUE(checked.accepted) << checked.reason.toStdString();
        if (!checked.accepted) return {};
        return exchange::saveAsciiFormFile(conn(), checked, county, ask);
    }
    // Every entry form of the catalog with its number and name shown, as the
    // forms grid and the export list them.
    std::vector<std::tuple<int, QString, QString>> entryForms() {
        db::Recordset forms;
        forms.open(QStringLiteral("SELECT FORM_NO, FORM_NAME, FORM_DISPLAY_NAME FROM QTV_TRUV_FORMS WHERE COE = 'Y' OR "
                                  "SCHD = 'Y' OR CHARTER = 'Y' OR SELPA = 'Y' ORDER BY FORM_NO"),
                   conn());
        std::vector<std::tuple<int, QString, QString>> out;
        for (; !forms.EOF(); forms.moveNext())
            if (!tableNamed(conn(), forms.field(1).value().toString()).isEmpty())
                out.emplace_back(forms.field(0).value().toLong(), forms.field(1).value().toString().toUpper(),
                                 forms.field(2).value().toString());
        return out;
    }
    // The forms of the catalog entered for a school's LEA: the charter
    // attendance forms (a charter school's) and the SELPA's forms (a SELPA's
    // own LEA, which may be keyed under its district by a school id).
    std::set<int> catalogForms(const QString& where) {
        db::Recordset forms;
        forms.open(QStringLiteral("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE ") + where, conn());
        std::set<int> out;
        for (; !forms.EOF(); forms.moveNext()) out.insert(static_cast<int>(forms.field(0).value().toLong()));
        return out;
    }
    // A copy of the working database as it stands, page for page.
    std::unique_ptr<db::Connection> copyOfDatabase(const QString& name) {
        const QString path = dir.file(name);
        QFile::remove(path);
        makeScriptedDb(path);
        auto copy = std::make_unique<db::Connection>();
        copy->open(connectionStringFor(path));
        copy->copyPagesFrom(conn());
        return copy;
    }
    // The county office's certified file of the form of the LEAs in the
    // period, the LEAs listed as the kind of LEA the catalog gives the form.
    QString certifiedExportOf(int formNo, const QString& form, const QString& display, const std::vector<DemoLea>& leas,
                              int period) {
        const QString kind = vb::strOrEmpty(
            conn().scalar(QStringLiteral("SELECT PROGRAM_TYPE FROM QTV_TRUV_FORMS WHERE FORM_NO = ?"), {Variant(formNo)}));
        exchange::CertifiedExportRequest r;
        r.bSelected = true;
        r.session.LogonUserGroup = 2;
        r.session.UserGroup = 2;
        r.session.ReportYear = 2002;
        r.session.ReportPeriod = period;
        r.session.CountyID = 99;
        r.session.DistrictID = 10991;
        r.session.Username = QStringLiteral("Marla Quenby");
        r.logon = {99, 10991, 0};
        for (const DemoLea& lea : leas) r.leas.push_back(exportLea(lea, kind));
        r.programs = {{display, QString::number(formNo), form, QStringLiteral("No"), kind}};
        r.programFolder = dir.path();
        r.exportTime = QDateTime(QDate(2003, 2, 2), QTime(9, 0, 0));
        r.password = QStringLiteral("test password");
        r.limits = db::sealed::Limits::minimal();
        const exchange::CertifiedExportResult e = exchange::runCertifiedExport(r, conn());
        EXPECT_EQ(e.outcome, exchange::CertifiedExportResult::Outcome::Exported) << e.message.toStdString() << e.log.toStdString();
        return e.filePath;
    }
    // The certified file merged into the database of into as the county
    // office takes it: row by row, or (setWise) its pairs after the first
    // set-wise where their values allow.
    exchange::MergeResult certifiedImportOf(const QString& sealed, db::Connection& into, int period, bool setWise) {
        exchange::CertifiedSource source;
        EXPECT_EQ(source.open(sealed, QStringLiteral("test password")), exchange::CertifiedSource::Failure::None);
        exchange::ImportScope county;
        county.year = 2002;
        county.period = period;
        county.logonUserGroup = 2;
        county.county = 99;
        county.district = 10991;
        exchange::SeenValues seen;
        QString reason;
        EXPECT_TRUE(exchange::acceptCertifiedFile(source.conn(), into, county, &reason, &seen)) << reason.toStdString();
        return exchange::mergeCertifiedFile(source.conn(), into, county, QDateTime(QDate(2003, 2, 3), QTime(9, 0, 0)),
                                            [](const QString&, const QString&) { return 6; }, setWise ? &seen : nullptr);
    }
    // The LEA's stored rows of the table changed: one more in their first
    // number that is not a key.
    void changeStoredRows(const QString& table, const DemoLea& lea) {
        const Variant column = conn().scalar(
            QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk = 0 AND upper(type) IN ('DOUBLE', 'SINGLE', "
                           "'CURRENCY') ORDER BY cid LIMIT 1"),
            {Variant(table)});
        ASSERT_FALSE(column.isNull()) << table.toStdString();
        const QString c = quotedProgramName(column.toString());
        conn().execute(QStringLiteral("UPDATE ") + quotedProgramName(table) + QStringLiteral(" SET ") + c +
                       QStringLiteral(" = COALESCE(") + c + QStringLiteral(", 0) + 1") + ofLea(lea.district, lea.school, lea.period));
    }
    std::set<int> charterForms() { return catalogForms(QStringLiteral("CATEGORY = 'CA'")); }
    std::set<int> selpaForms() { return catalogForms(QStringLiteral("SELPA = 'Y'")); }
};

const QString kStatus = QStringLiteral("SELECT CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE IS NULL FROM "
                                       "LEA_FORMS_STATUS");

// Every form entered for a school's LEA (the catalog's charter attendance
// and SELPA forms): both schools' rows of one file, Yes to each question,
// give each school its own change: a certificate and count of its own rows
// and its check withdrawn; the district gets no status row of the form. The
// certified file of both schools, merged row by row and set-wise, gives
// each school the status row of its own rows.
TEST_F(AsciiSchoolRows, EachSchoolOfAFileGetsItsOwnChange) {
    const std::set<int> charter = charterForms(), selpa = selpaForms();
    std::set<int> tried;
    for (const auto& [formNo, form, display] : entryForms()) {
        if (!charter.count(formNo) && !selpa.count(formNo)) continue;
        SCOPED_TRACE(form.toStdString());
        const std::optional<DemoLea> lea = selpa.count(formNo) ? selpaSchoolLea(form, formNo) : demoLea(form, true);
        ASSERT_TRUE(lea.has_value()) << "the demo holds no rows of the form";
        tried.insert(formNo);
        const long second = secondLea(form, formNo, *lea).school;
        const std::vector<DemoLea> both{*lea, {lea->district, second, lea->period}};
        const QString ofForm = QStringLiteral(" AND FORM_NO = ") + QString::number(formNo);
        // Both schools' forms checked under an old certificate; no status row of the district.
        for (const long school : {lea->school, second})
            conn().execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 4242, NUM_RECORD = 99, NUM_ERROR = 0, "
                                          "NUM_WARNING = 0, LAST_EDIT_CHECK_DATE = '2003-01-10 10:00:00'") +
                           ofLea(lea->district, school, lea->period) + ofForm);
        conn().execute(QStringLiteral("DELETE FROM LEA_FORMS_STATUS") + ofLea(lea->district, 0, lea->period) + ofForm);
        // The database as it stands, for the certified roads to merge into.
        std::unique_ptr<db::Connection> before[] = {copyOfDatabase(QStringLiteral("row-by-row.db")),
                                                    copyOfDatabase(QStringLiteral("set-wise.db"))};

        const QString file = exportOf(formNo, form, display, both, lea->period);
        const exchange::AsciiSaveResult saved = importOf(file, lea->period, [](const QString&, const QString&) { return 6; });
        ASSERT_TRUE(saved.saved) << saved.message.toStdString();

        for (const long school : {lea->school, second}) {
            SCOPED_TRACE(school);
            long rows = 0;
            for (const QString& t : tablesOf(form))
                rows += conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quotedProgramName(t) +
                                      ofLea(lea->district, school, lea->period)).toLong();
            ASSERT_GT(rows, 0);
            const QStringList status = rowsOf(kStatus + ofLea(lea->district, school, lea->period) + ofForm);
            ASSERT_EQ(status.size(), 1);
            const QStringList cells = status.front().split(QLatin1Char('|'));
            EXPECT_NE(cells[0], QStringLiteral("4242")) << "the school kept its old certificate";
            EXPECT_EQ(cells[1].toLong(), rows);
            EXPECT_EQ(cells[3], QStringLiteral("1")) << "the school kept its check";
        }
        EXPECT_TRUE(rowsOf(kStatus + ofLea(lea->district, 0, lea->period) + ofForm).isEmpty())
            << "the district got a status row of the form";

        // Both merge paths of the certified import: the county office's file
        // of both schools' form, checked again after the ASCII import, merged
        // into the database as it was before; each school takes its own
        // status row of its own rows (the file's rows being all it holds,
        // with the exported check), and the district none.
        const auto statusIn = [&](db::Connection& c, long school) {
            QStringList out;
            for (const auto& row : exchange::queryRows(c, kStatus + ofLea(lea->district, school, lea->period) + ofForm).rows) {
                QStringList cells;
                for (const Variant& v : row) cells << vb::strOrEmpty(v);
                out << cells.join(QLatin1Char('|'));
            }
            return out;
        };
        for (const long school : {lea->school, second})
            conn().execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = '2003-02-01 09:00:00', "
                                          "LAST_EDIT_CHECK_DATE = '2003-02-01 10:00:00'") +
                           ofLea(lea->district, school, lea->period) + ofForm);
        const QString sealed = certifiedExportOf(formNo, form, display, both, lea->period);
        for (const bool setWise : {false, true}) {
            SCOPED_TRACE(setWise ? "certified, set-wise" : "certified, row by row");
            db::Connection& into = *before[setWise ? 1 : 0];
            const exchange::MergeResult m = certifiedImportOf(sealed, into, lea->period, setWise);
            ASSERT_TRUE(m.ok) << m.error.toStdString();
            // The first pair goes row by row, the second set-wise (a form
            // kept in more than one table goes row by row).
            if (setWise) {
                EXPECT_EQ(m.setWiseLeas, tablesOf(form).size() == 1 ? 1 : 0) << m.rowByRow.join(QStringLiteral(", ")).toStdString();
            }
            for (const long school : {lea->school, second}) {
                SCOPED_TRACE(school);
                const QStringList merged = statusIn(into, school);
                ASSERT_EQ(merged.size(), 1);
                EXPECT_EQ(merged, statusIn(conn(), school));
            }
            EXPECT_TRUE(statusIn(into, 0).isEmpty()) << "the district got a status row of the form";
        }
    }
    // Every charter attendance and SELPA form of the catalog.
    std::set<int> expected = charter;
    expected.insert(selpa.begin(), selpa.end());
    EXPECT_EQ(tried, expected);
}

// Every form kept in more than one table: of two LEAs of one file (two
// schools where the form keeps its status per school), "No" for the first
// leaves its record as stored, its child rows and status row with it; Yes
// for the second overwrites its rows of every table.
TEST_F(AsciiSchoolRows, NoLeavesTheRecordAndItsChildRowsAsStored) {
    const std::set<int> selpa = selpaForms();
    QStringList tried;
    for (const auto& [formNo, form, display] : entryForms()) {
        if (formtables::childTables(form).isEmpty()) continue;
        // Two schools where the form is a SELPA's (of the fixture's SELPA) or
        // the demo has a school with rows of every table of the form.
        const bool bySchool = formtables::keepsStatusBySchool(form) && demoLea(form, true).has_value();
        const std::optional<DemoLea> lea = selpa.count(formNo) ? selpaSchoolLea(form, formNo) : demoLea(form, bySchool);
        SCOPED_TRACE(form.toStdString());
        ASSERT_TRUE(lea.has_value()) << "the demo holds no LEA with rows of every table of the form";
        tried << form;
        const QStringList tables = tablesOf(form);
        const std::vector<DemoLea> leas{*lea, secondLea(form, formNo, *lea)};
        const QString file = exportOf(formNo, form, display, leas, lea->period);

        // Every stored row of the LEAs changed after the file was written.
        for (const QString& t : tables)
            for (const DemoLea& l : leas) ASSERT_NO_FATAL_FAILURE(changeStoredRows(t, l));
        const QString ofForm = QStringLiteral(" AND FORM_NO = ") + QString::number(formNo);
        const auto statusOf = [&](const DemoLea& l) {
            return rowsOf(QStringLiteral("SELECT * FROM LEA_FORMS_STATUS") + ofLea(l.district, l.school, l.period) + ofForm);
        };
        const QStringList kept = leaRows(tables, leas[0]), keptStatus = statusOf(leas[0]), changed = leaRows(tables, leas[1]);

        // No for the first LEA, Yes for the second.
        int asked = 0;
        const exchange::AsciiSaveResult saved =
            importOf(file, lea->period, [&](const QString&, const QString&) { return asked++ == 0 ? 7 : 6; });
        ASSERT_TRUE(saved.saved) << saved.message.toStdString();
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(leaRows(tables, leas[0]), kept);
        EXPECT_EQ(statusOf(leas[0]), keptStatus);
        EXPECT_EQ(saved.skipped, kept.size());
        EXPECT_EQ(saved.overwritten, changed.size());
        const QStringList written = leaRows(tables, leas[1]);
        ASSERT_EQ(written.size(), changed.size());
        for (qsizetype i = 0; i < written.size(); ++i) EXPECT_NE(written[i], changed[i]) << "row " << i << " not overwritten";
    }
    EXPECT_EQ(tried.size(), 3) << tried.join(", ").toStdString();
}

// Every form kept in more than one table: a file that brings child rows of
// an LEA without its main row (here the second of two LEAs, whose stored
// child rows changed after the file was written) writes them, and that LEA
// gets its change as the LEA of a main row does: its status row the count
// of its stored rows, a certificate of its own and its check withdrawn, and
// the check of the form that reads it withdrawn too.
TEST_F(AsciiSchoolRows, AnLeaWhoseChildRowsAloneAFileBringsGetsItsChange) {
    // The form that reads each: in the period given (0: the changed one),
    // of the changed LEA's school or of its district (school 0).
    const struct {
        int form, reader, readIn;
        bool wholeDistrict;
    } readers[] = {{26, 95, 0, true}, {49, 49, 3, false}, {102, 102, 3, false}};
    const std::set<int> selpa = selpaForms();
    QStringList tried;
    for (const auto& [formNo, form, display] : entryForms()) {
        if (formtables::childTables(form).isEmpty()) continue;
        SCOPED_TRACE(form.toStdString());
        const bool bySchool = formtables::keepsStatusBySchool(form) && demoLea(form, true).has_value();
        const std::optional<DemoLea> lea = selpa.count(formNo) ? selpaSchoolLea(form, formNo) : demoLea(form, bySchool);
        ASSERT_TRUE(lea.has_value()) << "the demo holds no LEA with rows of every table of the form";
        tried << form;
        const QStringList tables = tablesOf(form);
        const DemoLea second = secondLea(form, formNo, *lea);
        QFile exported(exportOf(formNo, form, display, {*lea, second}, lea->period));
        ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = exported.readAll().split('\n');
        exported.close();

        // The file without the second LEA's main row.
        const QStringList columns = clsTableCols::columnsOn(conn(), tables.front());
        const auto place = [&](const char* column) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (columns[i].compare(QLatin1String(column), Qt::CaseInsensitive) == 0) return i + 1;
            return qsizetype(-1);
        };
        const qsizetype districtAt = place("SCHOOL_DISTRICT_ID"), schoolAt = place("SCHOOL_ID");
        QByteArray withoutMain;
        bool inMain = true;
        int dropped = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QList<QByteArray> items = lines[i].trimmed().split(',');
            if (items.size() == 1 && items.front() == "End") inMain = false;
            if (inMain && i > 0 && items.size() > std::max(districtAt, schoolAt) && items[districtAt].toLong() == second.district &&
                items[schoolAt].toLong() == second.school) {
                ++dropped;
                continue;
            }
            withoutMain += lines[i] + (i + 1 < lines.size() ? "\n" : "");
        }
        ASSERT_EQ(dropped, 1);

        // The second LEA's child rows changed since; its form checked under
        // an old certificate, and the form that reads it checked too.
        for (const QString& t : tables.mid(1)) ASSERT_NO_FATAL_FAILURE(changeStoredRows(t, second));
        const QStringList changedChildren = [&] {
            QStringList rows = leaRows(tables, second);
            return rows.mid(static_cast<qsizetype>(
                conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quotedProgramName(tables.front()) +
                              ofLea(second.district, second.school, second.period)).toLong()));
        }();
        const QString ofForm = QStringLiteral(" AND FORM_NO = ") + QString::number(formNo);
        ASSERT_EQ(conn().execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = 4242, NUM_RECORD = 99, "
                                                "NUM_ERROR = 0, NUM_WARNING = 0, LAST_EDIT_CHECK_DATE = '2003-01-10 10:00:00'") +
                                 ofLea(second.district, second.school, second.period) + ofForm),
                  1);
        const auto reader = std::find_if(std::begin(readers), std::end(readers), [&](const auto& r) { return r.form == formNo; });
        ASSERT_NE(reader, std::end(readers)) << "no form reads form " << formNo;
        const DemoLea read{second.district, reader->wholeDistrict ? 0 : second.school,
                           reader->readIn ? reader->readIn : second.period};
        conn().execute(QStringLiteral("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                                      "SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, "
                                      "NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_REASON_CODE, "
                                      "PY_FORMS_CORRECTED) VALUES (?, 99, ?, ?, 2002, ?, 1, 1, 0, 0, '2003-01-10 10:00:00', "
                                      "'2003-01-10 09:00:00', 0, 'No')"),
                       {Variant(reader->reader), Variant(static_cast<std::int32_t>(read.district)),
                        Variant(static_cast<std::int32_t>(read.school)), Variant(read.period)});

        const exchange::AsciiSaveResult saved =
            importOf(writeFile(form + QStringLiteral("-children.txt"), withoutMain), lea->period,
                     [](const QString&, const QString&) { return 6; });
        ASSERT_TRUE(saved.saved) << saved.message.toStdString();

        // The file's child rows were written over the changed ones.
        QStringList children = leaRows(tables, second);
        children = children.mid(children.size() - changedChildren.size());
        ASSERT_EQ(children.size(), changedChildren.size());
        for (qsizetype i = 0; i < children.size(); ++i) EXPECT_NE(children[i], changedChildren[i]) << "child row " << i;
        long rows = 0;
        for (const QString& t : tables)
            rows += conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quotedProgramName(t) +
                                  ofLea(second.district, second.school, second.period)).toLong();
        const QStringList status = rowsOf(kStatus + ofLea(second.district, second.school, second.period) + ofForm);
        ASSERT_EQ(status.size(), 1);
        const QStringList cells = status.front().split(QLatin1Char('|'));
        EXPECT_NE(cells[0], QStringLiteral("4242")) << "the LEA kept its old certificate";
        EXPECT_EQ(cells[1].toLong(), rows);
        EXPECT_EQ(cells[3], QStringLiteral("1")) << "the LEA kept its check over rows no check saw";
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT LAST_EDIT_CHECK_DATE IS NULL FROM LEA_FORMS_STATUS") +
                         ofLea(read.district, read.school, read.period) + QStringLiteral(" AND FORM_NO = ") +
                         QString::number(reader->reader)),
                  QStringList{QStringLiteral("1")})
            << "form " << reader->reader << " kept its check over the changed rows";
    }
    EXPECT_EQ(tried.size(), 3) << tried.join(", ").toStdString();
}

}  // namespace
}  // namespace pd::test
