// Every path that writes a form's rows withdraws the checks of the forms that
// read it, and of no other: one table walks every path (a window's Save and
// Delete, a period copy, the certified import, the ASCII import and the change
// service) for a change of every form of the catalog in every period, against
// the statement below of which form reads which, in which periods and for
// which LEAs, over the demo rows. The statement is
// written from what the forms' checks and calculations read, apart from the
// program's own list; a path added to the program joins the table.
#include "TestSupport.h"
#include "ascii_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormTables.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/PeriodCopy.h"
#include "exchange/AsciiImport.h"
#include "exchange/CertifiedImport.h"
#include "exchange/CertifiedImportRules.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmMessageBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <iterator>
#include <string>
#include <tuple>

using namespace pd;

namespace {

using formstatus::CheckState;
using formstatus::FormKey;

constexpr int kYear = 2002;

// Which form's check reads which form's rows: a change of `form` in period
// `changedIn` (1 P-1, 2 P-2, 3 Annual) withdraws the check of `reader` in
// each period of `readIn`, of every school of the changed LEA's district
// (wholeDistrict) or of the changed LEA alone.
struct Reach {
    std::int32_t form;
    std::int32_t changedIn;
    std::int32_t reader;
    std::vector<std::int32_t> readIn;
    bool wholeDistrict;
};
constexpr bool kDistrict = true, kLea = false;

// The statement, each rule's reach stated for P-1, P-2 and Annual.
std::vector<Reach> theStatement() {
    std::vector<Reach> out;
    // A check that reads rows of its own period: a change in any period
    // withdraws it in that period alone.
    const auto samePeriod = [&](std::int32_t form, std::int32_t reader, bool wholeDistrict) {
        for (const std::int32_t p : {1, 2, 3}) out.push_back({form, p, reader, {p}, wholeDistrict});
    };
    // The small-school forms and the ROC/P small high schools check against
    // the district's attendance; the ROC/P small high schools and the SELPA
    // ADA allocation against the county office's attendance, the allocation
    // also against the county community school and special education ADA.
    for (const std::int32_t reader : {110, 111, 112, 95}) samePeriod(21, reader, kDistrict);
    samePeriod(26, 95, kDistrict);
    samePeriod(26, 88, kDistrict);
    samePeriod(46, 88, kDistrict);
    // The revenue limit of the necessary small schools counts the schools of
    // the three small-school forms.
    for (const std::int32_t form : {110, 111, 112}) samePeriod(form, 93, kDistrict);
    // The special education tax allocation reads the county's property tax.
    samePeriod(29, 89, kDistrict);
    // The charter school basic aid form reads the unified block grant
    // attendance of its own school.
    samePeriod(45, 50, kLea);
    // The Annual charter forms read their P-2 form; a change in P-1 or in
    // Annual reads into nothing of theirs.
    for (const std::int32_t form : {41, 43, 45, 49}) {
        out.push_back({form, 1, form, {}, kLea});
        out.push_back({form, 2, form, {3}, kLea});
        out.push_back({form, 3, form, {}, kLea});
    }
    // Infant funding carries its figures into every later period.
    out.push_back({102, 1, 102, {2, 3}, kLea});
    out.push_back({102, 2, 102, {3}, kLea});
    out.push_back({102, 3, 102, {}, kLea});
    return out;
}
const std::vector<Reach> kReach = theStatement();

// The changes the table walks: every form of the catalog that keeps a
// status row, whether the statement names a reader of it or not, in P-1, P-2
// and Annual, so that a reader of a form the statement gives none is caught
// too. Read from the catalog of the working database the program ships.
const std::vector<std::pair<std::int32_t, std::int32_t>>& changesOfTheCatalog() {
    static const std::vector<std::pair<std::int32_t, std::int32_t>> changes = [] {
        test::TempDir dir;
        test::layOutProgramFolderFromCopy(dir.path());
        db::Connection catalog;
        catalog.openFile(dir.file("Data/OVMLEA.db"));
        db::Recordset forms;
        forms.open("SELECT DISTINCT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NO IS NOT NULL AND NOT " +
                       formstatus::keepsNoStatusRowSql() + " ORDER BY 1",
                   catalog);
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (; !forms.EOF(); forms.moveNext())
            for (const std::int32_t period : {1, 2, 3}) out.push_back({static_cast<std::int32_t>(forms.cell(0).toLong()), period});
        forms.close();
        catalog.close();
        return out;
    }();
    return changes;
}

db::Connection& conn() { return gAdoUtil().Conn(); }

QString tableOf(std::int32_t form) {
    return conn().scalar("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NO = ?", {Variant(form)}).toString();
}

// A window over the form's table with no pages: its Save and Delete are the
// ones every form window runs.
class BareWindow : public FormWindow {
public:
    explicit BareWindow(const QString& table) : FormWindow(decl(table)) { Form_Load(); }
    static FormWindowDecl decl(const QString& table) {
        FormWindowDecl d;
        d.table = table;
        d.moduleName = QStringLiteral("frmPaths");
        d.calculated = false;
        d.validated = false;
        return d;
    }
    bool save() {
        return storeRowChange(QStringLiteral("test"), [](db::Recordset& rs) {
            rs.setValue(QStringLiteral("FISCAL_YEAR"), Variant(kYear));
        });
    }
};

// The LEA and rows each case changes.
struct Lea {
    std::int32_t county = 0, district = 0, school = 0;
};

class FormPathsTest : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        MessageBoxScript::clear();
        // The demo county, copied for each case.
        test::layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        gParam().BasePath = dir.path();
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        gParam().ReportYear = kYear;
        gParam().LogonUserGroup = 2;
        gParam().CountyID = 99;
        gParam().DistrictID = 99101;
        test::storeFormsAsGiven(gAdoUtil().Conn());
    }
    void TearDown() override {
        ui::MsgBoxScript::clear();
        MessageBoxScript::clear();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
    }

    // A demo LEA with rows of the table, given rows in P-1, P-2 and Annual
    // (copied from the period it has) keyed as a save keys them; a table the
    // demo holds no rows of gets one of a district's own LEA.
    Lea leaWithRows(const QString& table) {
        if (conn().scalar("SELECT COUNT(*) FROM " + table + " WHERE FISCAL_YEAR = ?", {Variant(kYear)}).toLong() == 0) {
            // Its LEA's columns, a district of residence of the county (the
            // SELPA's, of a SELPA's allocation: the SELPA's own row), and 0
            // in every other number.
            const bool ofSelpa =
                conn().scalar("SELECT COUNT(*) FROM pragma_table_info(?) WHERE upper(name) = 'RESSCHOOLDISTNAME'",
                              {Variant(table)})
                    .toLong() > 0;
            QStringList names{"COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "FISCAL_YEAR", "PERIOD_ID"};
            // A district form held to some districts goes to the first of them.
            QString district = ofSelpa ? QStringLiteral("99301") : QStringLiteral("99201");
            if (const auto held = formtables::rowsHeldTo(conn(), table); held && !ofSelpa)
                district = conn()
                               .scalar("SELECT SCHOOL_DISTRICT_ID FROM OVM_LEAS WHERE COUNTY_ID = 99 AND SCHOOL_ID = 0 AND "
                                       "FISCAL_YEAR = ? AND " + held->hasForm() + " ORDER BY SCHOOL_DISTRICT_ID LIMIT 1",
                                       {Variant(kYear)})
                               .toString();
            QStringList values{"99", district, "0", QString::number(kYear), "1"};
            db::Recordset columns;
            columns.open("SELECT upper(name), upper(type) FROM pragma_table_info(?)", conn(), {Variant(table)});
            for (; !columns.EOF(); columns.moveNext()) {
                const QString name = columns.cell(0).toString(), type = columns.cell(1).toString();
                if (names.contains(name) || name == "CERT_KEY") continue;
                if (name == "RES_COUNTY_ID") values << "99";
                else if (name == "RES_SCHOOL_DISTRICT_ID") values << (ofSelpa ? "99301" : "99202");
                else if (name == "RESSCHOOLDISTNAME") values << "'Demo County SELPA'";
                else if (type.contains("CHAR") || type.contains("TEXT") || type.contains("DATE")) continue;
                else values << "0";
                names << name;
            }
            conn().execute("INSERT INTO " + table + " (" + names.join(',') + ") VALUES (" + values.join(',') + ")");
        }
        // A district's own rows before a school's, where the table holds both.
        db::Recordset any;
        any.open("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PERIOD_ID FROM " + table +
                     " WHERE FISCAL_YEAR = ? ORDER BY PERIOD_ID DESC, SCHOOL_ID LIMIT 1",
                 conn(), {Variant(kYear)});
        if (any.EOF()) return {};
        const Lea lea{static_cast<std::int32_t>(any.cell(0).toLong()), static_cast<std::int32_t>(any.cell(1).toLong()),
                      static_cast<std::int32_t>(any.cell(2).toLong())};
        const long from = any.cell(3).toLong();
        const QStringList columns = certkey::columnsOf(table);
        for (const int period : {1, 2, 3}) {
            const db::Params where{Variant(lea.county), Variant(lea.district), Variant(lea.school), Variant(kYear)};
            const QString leaWhere =
                " WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ";
            if (conn().scalar("SELECT COUNT(*) FROM " + table + leaWhere + QString::number(period), where).toLong() == 0) {
                QStringList selected;
                for (const QString& c : columns)
                    selected << (c.compare("PERIOD_ID", Qt::CaseInsensitive) == 0 ? QString::number(period) : c);
                conn().execute("INSERT INTO " + table + " (" + columns.join(',') + ") SELECT " + selected.join(',') +
                                   " FROM " + table + leaWhere + QString::number(from),
                               where);
            }
            db::Recordset rs;
            rs.open("SELECT * FROM " + table + leaWhere + QString::number(period), conn(), where);
            certkey::setKeys(table, rs, false);
            rs.updateBatch(&conn());
        }
        return lea;
    }

    // The changed form's status row, checked with no errors (an import and an
    // export take only such rows).
    void checkedStatus(const FormKey& k) {
        conn().execute("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, "
                       "LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, PY_REASON_CODE, PY_FORMS_CORRECTED) "
                       "VALUES (?, ?, ?, ?, ?, ?, 1, 1, 0, 0, '2003-01-10 10:00:00', '2003-01-10 09:00:00', 0, 'No')",
                       {Variant(k.form), Variant(k.county), Variant(k.district), Variant(k.school), Variant(k.year),
                        Variant(k.period)});
    }
    static CheckState stateOf(const FormKey& k) {
        return formstatus::checkStateOf(
            conn().scalar("SELECT " + formstatus::checkStateSql() +
                              " FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                              "AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?",
                          {Variant(k.form), Variant(k.county), Variant(k.district), Variant(k.school),
                           Variant(k.year), Variant(k.period)}));
    }
    void useLea(const FormKey& changed) {
        clsGlobalParam& g = gParam();
        g.FormNo = changed.form;
        g.formname = tableOf(changed.form);
        g.CountyID = changed.county;
        g.DistrictID = changed.district;
        g.SchoolId = changed.school;
        g.ReportPeriod = changed.period;
    }

public:
    // ---- the paths ------------------------------------------------------------------

    bool windowSave(const FormKey& changed, const QString& table) {
        useLea(changed);
        BareWindow w(table);
        return w.hasRow() && w.save();
    }
    bool windowDelete(const FormKey& changed, const QString& table) {
        useLea(changed);
        BareWindow w(table);
        if (!w.hasRow()) return false;
        ui::MsgBoxScript::push(ui::Answer::Yes);
        return w.Delete();
    }
    // A path that writes the rows by its own statements and hands them to
    // the change service (the county batch, the funding model list, the
    // GATE charter dialog, the class size penalty window), recorded as
    // checked or not.
    bool changeService(const FormKey& changed, const QString& table, FormChange::Recorded recorded) {
        useLea(changed);
        clsGlobalParam ctx = gParam();
        FormChange change;
        change.table = table;
        change.recorded = recorded;
        change.keyRows = true;
        change.writeRows = [&](db::Connection& conn) {
            return conn.execute("UPDATE " + table + " SET SCHOOL_ID = SCHOOL_ID WHERE COUNTY_ID = ? AND "
                                "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?",
                                {Variant(changed.county), Variant(changed.district), Variant(changed.school),
                                 Variant(changed.year), Variant(changed.period)}) > 0;
        };
        return applyFormChange(gAdoUtil().Conn(), ctx, change).stored;
    }
    bool changeWithoutCheck(const FormKey& changed, const QString& table) {
        return changeService(changed, table, FormChange::Recorded::Unchecked);
    }
    bool changeRecordedAsChecked(const FormKey& changed, const QString& table) {
        return changeService(changed, table, FormChange::Recorded::Checked);
    }
    bool periodCopy(const FormKey& changed, const QString& table) {
        PeriodCopyPlan plan;
        plan.table = table;
        plan.leaColumns = {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "FISCAL_YEAR"};
        plan.leaValues = {Variant(changed.county), Variant(changed.district), Variant(changed.year)};
        plan.pickColumns = {"SCHOOL_ID"};
        plan.fromPeriod = changed.period == 1 ? 2 : changed.period - 1;
        plan.toPeriod = changed.period;
        clsGlobalParam ctx = gParam();
        useLea(changed);
        ctx = gParam();
        return CopyPeriodRows(ctx, plan, {QVariantList{changed.school}}, "frmPaths").has_value();
    }
    // The form's rows and status row of the LEA in a certified file, merged
    // as the county office merges it.
    bool certifiedImport(const FormKey& changed, const QString& table) {
        checkedStatus(changed);
        const QString path = dir.file("paths.db");
        QFile::remove(path);
        test::makeScriptedDb(path);
        {
            db::Connection file;
            file.open(test::connectionStringFor(path));
            const db::Params lea{Variant(changed.county), Variant(changed.district), Variant(changed.school),
                                 Variant(changed.year), Variant(changed.period)};
            const QString where = " WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
                                  "FISCAL_YEAR = ? AND PERIOD_ID = ?";
            // The form's tables: its own and those of its rows' children.
            const QStringList formTables = QStringList{table} + exchange::rules::childTables(table.toUpper());
            for (const QString& t : QStringList{"LEA_FORMS_STATUS", "EXPORT_FILE_INFO"} + formTables) {
                file.execute(conn().scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? "
                                           "COLLATE NOCASE",
                                           {Variant(t)})
                                 .toString());
            }
            const auto copyRows = [&](const QString& t, const QString& sql, const db::Params& params) {
                db::Recordset rs;
                rs.open(sql, conn(), params);
                for (; !rs.EOF(); rs.moveNext()) {
                    QStringList names, marks;
                    db::Params values;
                    for (int i = 0; i < rs.fieldCount(); ++i) {
                        names << rs.fieldInfo(i).name;
                        marks << "?";
                        values.push_back(rs.field(i).value());
                    }
                    file.execute("INSERT INTO " + t + " (" + names.join(',') + ") VALUES (" + marks.join(',') + ")",
                                 values);
                }
            };
            for (const QString& t : formTables) copyRows(t, "SELECT * FROM " + t + where, lea);
            db::Params status = lea;
            status.push_back(Variant(changed.form));
            copyRows("LEA_FORMS_STATUS", "SELECT * FROM LEA_FORMS_STATUS" + where + " AND FORM_NO = ?", status);
            file.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                         "SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES (?, ?, ?, ?, ?, ?)",
                         {Variant(table.toUpper()), Variant(changed.year), Variant(changed.period),
                          Variant(changed.county), Variant(changed.district), Variant(changed.school)});
        }
        exchange::CertifiedSource source;
        if (source.openPlain(path) != exchange::CertifiedSource::Failure::None) return false;
        exchange::ImportScope scope;
        scope.year = changed.year;
        scope.period = changed.period;
        scope.logonUserGroup = 2;
        scope.county = 99;
        scope.district = 99101;
        QString reason;
        if (!exchange::acceptCertifiedFile(source.conn(), conn(), scope, &reason)) {
            ADD_FAILURE() << "the file was refused: " << reason.toStdString();
            return false;
        }
        const exchange::MergeResult m = exchange::mergeCertifiedFile(
            source.conn(), conn(), scope, QDateTime(QDate(2003, 2, 1), QTime(9, 0)),
            [](const QString&, const QString&) { return 1; });
        EXPECT_TRUE(m.ok) << m.error.toStdString();
        return m.ok && m.copied + m.overwritten > 0;
    }
    // The LEA's rows in an ASCII form file, imported by the county office.
    bool asciiImport(const FormKey& changed, const QString& table) {
        db::Recordset rs;
        rs.open("SELECT * FROM " + table +
                    " WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND "
                    "PERIOD_ID = ?",
                conn(),
                {Variant(changed.county), Variant(changed.district), Variant(changed.school), Variant(changed.year),
                 Variant(changed.period)});
        QStringList header{table.toUpper()};
        for (int i = 0; i < rs.fieldCount(); ++i) header << rs.fieldInfo(i).name;
        QByteArray bytes = header.join(',').toLatin1() + "\r\n";
        for (; !rs.EOF(); rs.moveNext()) {
            QStringList values{table.toUpper()};
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QString v = vb::strOrEmpty(rs.field(i).value());
                values << (v.contains(',') || v.contains('"') ? '"' + QString(v).replace("\"", "\"\"") + '"' : v);
            }
            bytes += values.join(',').toLatin1() + "\r\n";
        }
        const exchange::AsciiImportScope scope{99, 99101, 2, changed.year, changed.period};
        const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn(), bytes, scope);
        // A form the file may bring in one period only (the class size
        // penalty, in P-2) is no change of this path in another.
        if (!checked.accepted && changed.period != 2 &&
            checked.reason.endsWith(QStringLiteral("the form is reported in P-2 only."))) {
            notThisPath = checked.reason;
            return true;
        }
        if (!checked.accepted) {
            ADD_FAILURE() << "the file was refused: " << checked.reason.toStdString();
            return false;
        }
        const exchange::AsciiSaveResult r =
            exchange::saveAsciiFormFile(conn(), checked, scope, [](const QString&, const QString&) { return 1; });
        EXPECT_TRUE(r.saved) << r.message.toStdString();
        return r.saved;
    }

    // Why the path is none for the case (a form it refuses in the period).
    QString notThisPath;

protected:
    test::TempDir dir;
};

// The status rows the statement says a change of `changed` withdraws, and
// those it leaves checked: every form's of the catalog (not only the
// statement's readers) in every period, of the changed LEA, of another school
// of its district and of another district.
void expectedReach(const FormKey& changed, std::vector<FormKey>& withdrawn, std::vector<FormKey>& kept) {
    std::vector<std::int32_t> forms;
    db::Recordset catalog;
    catalog.open("SELECT DISTINCT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NO IS NOT NULL ORDER BY 1", conn());
    for (; !catalog.EOF(); catalog.moveNext()) forms.push_back(static_cast<std::int32_t>(catalog.cell(0).toLong()));
    const auto isWithdrawn = [&](const FormKey& k) {
        for (const Reach& r : kReach) {
            if (r.form != changed.form || r.changedIn != changed.period || r.reader != k.form) continue;
            if (std::find(r.readIn.begin(), r.readIn.end(), k.period) == r.readIn.end()) continue;
            if (k.district == changed.district && (r.wholeDistrict || k.school == changed.school)) return true;
        }
        return false;
    };
    for (std::int32_t form : forms)
        for (std::int32_t period = 1; period <= 3; ++period)
            for (const auto& [district, school] : {std::pair{changed.district, changed.school},
                                                   std::pair{changed.district, changed.school + 7},
                                                   std::pair{changed.district + 1, changed.school}}) {
                const FormKey k{form, changed.county, district, school, changed.year, period};
                if (k == changed) continue;   // the changed form's own status row
                (isWithdrawn(k) ? withdrawn : kept).push_back(k);
            }
}

}  // namespace

namespace {

// The paths that write a form's rows.
using Path = bool (FormPathsTest::*)(const FormKey&, const QString&);
const struct {
    const char* name;
    Path run;
} kPaths[] = {
    {"WindowSave", &FormPathsTest::windowSave},         {"WindowDelete", &FormPathsTest::windowDelete},
    {"PeriodCopy", &FormPathsTest::periodCopy},         {"CertifiedImport", &FormPathsTest::certifiedImport},
    {"AsciiImport", &FormPathsTest::asciiImport},
    {"ChangeServiceUnchecked", &FormPathsTest::changeWithoutCheck},
    {"ChangeServiceChecked", &FormPathsTest::changeRecordedAsChecked},
};

// "Form21InP2_WindowSave": the changed form, its period and the path.
std::string caseName(const ::testing::TestParamInfo<FormPathsTest::ParamType>& info) {
    const auto [form, period] = changesOfTheCatalog().at(std::get<0>(info.param));
    return "Form" + std::to_string(form) + (period == 3 ? std::string("InAnnual") : "InP" + std::to_string(period)) + "_" +
           kPaths[std::get<1>(info.param)].name;
}

TEST_P(FormPathsTest, EveryPathThatWritesAFormWithdrawsTheChecksOfTheFormsThatReadItAndNoOther) {
    const auto [form, period] = changesOfTheCatalog().at(std::get<0>(GetParam()));
    const auto& path = kPaths[std::get<1>(GetParam())];
    const QString table = tableOf(form);
    ASSERT_FALSE(table.isEmpty()) << "form " << form << " is in the catalogue";
    const Lea lea = leaWithRows(table);
    ASSERT_NE(lea.district, 0) << "the demo holds rows of " << table.toStdString();
    const FormKey changed{form, lea.county, lea.district, lea.school, kYear, period};
    std::vector<FormKey> withdrawn, kept;
    expectedReach(changed, withdrawn, kept);
    {
        db::Transaction t(conn());
        for (const FormKey& k : withdrawn) checkedStatus(k);
        for (const FormKey& k : kept) checkedStatus(k);
        t.commit();
    }
    for (const FormKey& k : withdrawn) ASSERT_EQ(stateOf(k), CheckState::Checked);

    ui::MsgBoxScript::clear();
    ASSERT_TRUE((this->*path.run)(changed, table)) << "the path wrote nothing";
    if (!notThisPath.isEmpty()) {
        // The path refuses the form in this period: the refusal withdraws no check.
        for (const FormKey& k : withdrawn)
            EXPECT_EQ(stateOf(k), CheckState::Checked) << "form " << k.form << " of school " << k.school << " in period "
                                                       << k.period << " though the file was refused: "
                                                       << notThisPath.toStdString();
        return;
    }
    for (const FormKey& k : withdrawn)
        EXPECT_EQ(stateOf(k), CheckState::NeverChecked)
            << "form " << k.form << " of school " << k.school << " in period " << k.period;
    for (const FormKey& k : kept)
        EXPECT_EQ(stateOf(k), CheckState::Checked)
            << "form " << k.form << " of district " << k.district << ", school " << k.school << " in period "
            << k.period << " reads nothing of the change";
}

// Every form of the catalog changed in every period, by every path.
INSTANTIATE_TEST_SUITE_P(EveryRule, FormPathsTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, changesOfTheCatalog().size()),
                                            ::testing::Range<std::size_t>(0, std::size(kPaths))),
                         caseName);

}  // namespace
