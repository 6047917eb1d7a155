// Every path that writes a form's rows withdraws the checks of the forms that
// read it: one table walks every path (a window's Save and Delete, a period
// copy, the certified import and the ASCII import) for every form of the
// list of forms with dependents, over the demo rows. A form added to the list
// is walked by every path; a path added to the program joins the table.
#include "TestSupport.h"
#include "ascii_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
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

#include <functional>
#include <iterator>
#include <string>
#include <tuple>

using namespace pd;

namespace {

using formstatus::CheckState;
using formstatus::DependentRule;
using formstatus::FormKey;

constexpr int kYear = 2002;
constexpr int kChangedPeriod = 2;   // every rule reads a change in P-2 (the copy comes from P-1)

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

    // A demo LEA with rows of the table, given rows in P-1 and P-2 (copied
    // from the period it has) keyed as a save keys them.
    Lea leaWithRows(const QString& table) {
        db::Recordset any;
        any.open("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, PERIOD_ID FROM " + table +
                     " WHERE FISCAL_YEAR = ? ORDER BY PERIOD_ID DESC LIMIT 1",
                 conn(), {Variant(kYear)});
        if (any.EOF()) return {};
        const Lea lea{static_cast<std::int32_t>(any.cell(0).toLong()), static_cast<std::int32_t>(any.cell(1).toLong()),
                      static_cast<std::int32_t>(any.cell(2).toLong())};
        const long from = any.cell(3).toLong();
        const QStringList columns = certkey::columnsOf(table);
        for (const int period : {1, 2}) {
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
        plan.fromPeriod = changed.period - 1;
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
        if (!checked.accepted) {
            ADD_FAILURE() << "the file was refused: " << checked.reason.toStdString();
            return false;
        }
        const exchange::AsciiSaveResult r =
            exchange::saveAsciiFormFile(conn(), checked, scope, [](const QString&, const QString&) { return 1; });
        EXPECT_TRUE(r.saved) << r.message.toStdString();
        return r.saved;
    }

protected:
    test::TempDir dir;
};

// The dependent status rows a rule withdraws after a change of `changed`:
// in each period the rule reads into, the same LEA's and (for a rule over
// the whole district) another school's of the district.
std::vector<FormKey> dependentKeys(const DependentRule& rule, const FormKey& changed) {
    std::vector<std::int32_t> periods;
    switch (rule.periods) {
    case formstatus::DependentPeriods::Same: periods = {changed.period}; break;
    case formstatus::DependentPeriods::Later: periods = {3}; break;
    case formstatus::DependentPeriods::AnnualAfterP2: periods = {3}; break;
    }
    std::vector<FormKey> out;
    for (std::int32_t form : rule.dependents)
        for (std::int32_t period : periods) {
            out.push_back({form, changed.county, changed.district, changed.school, changed.year, period});
            if (rule.leas == formstatus::DependentLeas::WholeDistrict)
                out.push_back({form, changed.county, changed.district, changed.school + 7, changed.year, period});
        }
    return out;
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

// "Form21To110And111And112And95_WindowSave": the rule's form, its dependents
// and the path.
std::string caseName(const ::testing::TestParamInfo<FormPathsTest::ParamType>& info) {
    const DependentRule& rule = formstatus::dependentRules().at(std::get<0>(info.param));
    std::string name = "Form" + std::to_string(rule.form) + "To";
    for (std::size_t i = 0; i < rule.dependents.size(); ++i)
        name += (i ? "And" : "") + std::to_string(rule.dependents[i]);
    switch (rule.periods) {
    case formstatus::DependentPeriods::Same: break;
    case formstatus::DependentPeriods::Later: name += "Later"; break;
    case formstatus::DependentPeriods::AnnualAfterP2: name += "Annual"; break;
    }
    return name + "_" + kPaths[std::get<1>(info.param)].name;
}

TEST_P(FormPathsTest, EveryPathThatWritesAFormWithdrawsTheChecksOfTheFormsThatReadIt) {
    const DependentRule& rule = formstatus::dependentRules().at(std::get<0>(GetParam()));
    const auto& path = kPaths[std::get<1>(GetParam())];
    const QString table = tableOf(rule.form);
    ASSERT_FALSE(table.isEmpty()) << "form " << rule.form << " is in the catalogue";
    const Lea lea = leaWithRows(table);
    ASSERT_NE(lea.district, 0) << "the demo holds rows of " << table.toStdString();
    const FormKey changed{rule.form, lea.county, lea.district, lea.school, kYear, kChangedPeriod};
    const std::vector<FormKey> dependents = dependentKeys(rule, changed);
    // Another district's dependent row stays checked, and so does another
    // school's of the district where the rule reads the changed LEA's own
    // rows only.
    std::vector<FormKey> kept{{rule.dependents.front(), lea.county, lea.district + 1, lea.school, kYear,
                               dependents.front().period}};
    if (rule.leas == formstatus::DependentLeas::SameLea)
        for (const FormKey& k : dependents) kept.push_back({k.form, k.county, k.district, k.school + 7, k.year, k.period});
    for (const FormKey& k : dependents) checkedStatus(k);
    for (const FormKey& k : kept) checkedStatus(k);
    for (const FormKey& k : dependents) ASSERT_EQ(stateOf(k), CheckState::Checked);

    ui::MsgBoxScript::clear();
    ASSERT_TRUE((this->*path.run)(changed, table)) << "the path wrote nothing";
    for (const FormKey& k : dependents) {
        if (k.form == changed.form && k.period == changed.period && k.school == changed.school) continue;
        EXPECT_EQ(stateOf(k), CheckState::NeverChecked)
            << "form " << k.form << " of school " << k.school << " in period " << k.period;
    }
    for (const FormKey& k : kept)
        EXPECT_EQ(stateOf(k), CheckState::Checked)
            << "form " << k.form << " of district " << k.district << ", school " << k.school << " in period "
            << k.period << " reads nothing of the change";
}

// Every rule of the list the code keeps, by every path.
INSTANTIATE_TEST_SUITE_P(EveryRule, FormPathsTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, formstatus::dependentRules().size()),
                                            ::testing::Range<std::size_t>(0, std::size(kPaths))),
                         caseName);

}  // namespace
