// The list of the forms whose checks read other forms (formstatus::
// dependentRules) against what the program reads: every entry window's Save
// and Check/Save runs over the demo county in every period while the database
// tells which tables each statement reads; a table belongs to the catalog's
// form of that name (or whose child table it is). A form whose Save or check
// reads another form's table must be listed under that form, and a listed
// form must read the table of the form it is listed under.
#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/clsCustCalc.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/frmNewRec.h"
#include "exchange/CertifiedImportRules.h"
#include "forms/class_size_penalty/frmBRL_SD_CSP_NEW.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmMessageBox.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>

using namespace pd;
using namespace pd::test;

namespace {

constexpr int kYear = 2002;

struct Lea {
    int county = 0, district = 0, school = 0;
};

// The forms the demo holds no rows of, each with one row as its window's
// Add New keys it, so that their Save and check run on a row.
struct Seed {
    int form;
    Lea lea;
    const char* resDistrict;   // the row's district of residence (the SELPA), or null
};
constexpr Lea kCountyOffice{99, 10991, 0};
const Seed kSeeds[] = {
    {88, kCountyOffice, "99301"},        // SELPA ADA Allocation: the demo SELPA
    {89, kCountyOffice, "99301"},        // Special Education Tax Allocation
    {96, {99, 99203, 9900015}, nullptr}, // the charter school revenue limit
    {23, {99, 99202, 0}, nullptr},       // ROC/P for handicapped persons
};

class FormReadsTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ui::MsgBoxScript::setHeadless(true);
        openProgramSession(dir.path(), true);
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        installCustCalc();
        registerFormWindows();
        report::setPrinterInstalledOverride(0);
        rptErrorLog::setPreviewHook([](rptErrorLog&) {});
        setFormReportPreviewHook([](FormReport&) {});
        frmNewRec::setHeadlessHook([](frmNewRec& d) { d.cmdCancel_Click(); });
    }
    void TearDown() override {
        db::Connection::setReadObserver({});
        frmNewRec::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        restoreLibraryDir();
        MessageBoxScript::clear();
        StartupTest::TearDown();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // The forms' tables, their child tables with them (upper case), and each
    // one's form.
    void readCatalog() {
        db::Recordset rs;
        rs.open("SELECT FORM_NO, FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NAME IS NOT NULL", conn());
        for (; !rs.EOF(); rs.moveNext()) {
            const int no = rs.value("FORM_NO").toLong();
            const QString name = rs.value("FORM_NAME").toString().toUpper();
            formName[no] = name;
            formOfTable.insert(name, no);
            for (const QString& child : exchange::rules::childTables(name)) formOfTable.insert(child.toUpper(), no);
        }
    }

    // The LEAs whose windows keep the form: the one of its first demo status
    // row (or the seed's), and the county office too for a form that both the
    // county office and the districts keep (its check may read other forms
    // for each).
    std::vector<Lea> leasOf(int form) {
        std::vector<Lea> leas;
        for (const Seed& s : kSeeds)
            if (s.form == form) leas.push_back(s.lea);
        db::Recordset rs;
        rs.open("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND "
                "FISCAL_YEAR = ? ORDER BY PERIOD_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID LIMIT 1",
                conn(), {Variant(form), Variant(kYear)});
        if (leas.empty() && !rs.EOF()) leas.push_back({int(rs.cell(0).toLong()), int(rs.cell(1).toLong()), int(rs.cell(2).toLong())});
        const bool both = conn().scalar("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE FORM_NO = ? AND COE = 'Y' AND "
                                        "SCHD = 'Y'",
                                        {Variant(form)})
                              .toLong() > 0;
        if (both && !leas.empty() && leas.front().district != kCountyOffice.district) leas.push_back(kCountyOffice);
        return leas;
    }

    // The LEA's rows of the form in every period, so that every Save runs on
    // a row: copied from a period that holds them, or from the rows of the
    // form's first LEA (from), or made from the seed. A district-wide form
    // keeps the rows of every school of the district.
    void giveRows(int form, const QString& table, const Lea& lea, const Lea& from) {
        const bool wide = exchange::rules::isDistrictWideForm(table);
        const auto whereOf = [&](const Lea& l, db::Params& params) {
            params = {Variant(l.county), Variant(l.district)};
            QString w = " WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?";
            if (!wide) {
                w += " AND SCHOOL_ID = ?";
                params.push_back(Variant(l.school));
            }
            params.push_back(Variant(kYear));
            return w + " AND FISCAL_YEAR = ?";
        };
        QStringList columns;
        db::Recordset info;
        info.open("SELECT name FROM pragma_table_info(?)", conn(), {Variant(table)});
        for (; !info.EOF(); info.moveNext()) columns << info.cell(0).toString();
        const auto copy = [&](const QString& where, const db::Params& params, const QString& column,
                              const QString& value) {
            QStringList selected;
            for (const QString& c : columns) {
                if (c.compare(column, Qt::CaseInsensitive) == 0) selected << value;
                else if (c.compare("COUNTY_ID", Qt::CaseInsensitive) == 0) selected << QString::number(lea.county);
                else if (c.compare("SCHOOL_DISTRICT_ID", Qt::CaseInsensitive) == 0)
                    selected << QString::number(lea.district);
                else if (!wide && c.compare("SCHOOL_ID", Qt::CaseInsensitive) == 0)
                    selected << QString::number(lea.school);
                else selected << c;
            }
            conn().execute("INSERT OR IGNORE INTO " + table + " (" + columns.join(',') + ") SELECT " +
                               selected.join(',') + " FROM " + table + where,
                           params);
        };
        db::Params own;
        const QString ownWhere = whereOf(lea, own);
        const auto rowsIn = [&](const QString& more) {
            return conn().scalar("SELECT COUNT(*) FROM " + table + ownWhere + more, own).toLong();
        };
        if (rowsIn(QString()) == 0) {
            for (const Seed& s : kSeeds) {
                if (s.form != form) continue;
                QString names = "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID";
                QString values = "?, ?, ?, ?, 1";
                if (s.resDistrict) {
                    names += ", RES_SCHOOL_DISTRICT_ID";
                    values += QString(", ") + s.resDistrict;
                }
                conn().execute("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")",
                               {Variant(lea.county), Variant(lea.district), Variant(lea.school), Variant(kYear)});
            }
            db::Params theirs;
            const QString theirWhere = whereOf(from, theirs);
            if (rowsIn(QString()) == 0) copy(theirWhere, theirs, QString(), QString());
        }
        const Variant first = conn().scalar("SELECT MIN(PERIOD_ID) FROM " + table + ownWhere, own);
        if (first.isNull() || first.isEmpty()) return;
        for (int period = 1; period <= 3; ++period)
            if (rowsIn(" AND PERIOD_ID = " + QString::number(period)) == 0)
                copy(ownWhere + " AND PERIOD_ID = " + QString::number(first.toLong()), own, "PERIOD_ID",
                     QString::number(period));
    }

    // Every form of every run stands checked with no errors, so that no
    // Check/Save waits for a form it reads.
    // (every LEA of the directory has a status row of every form in every
    // period, since a check may wait for the form of another LEA).
    void everyFormPassed(const std::vector<std::pair<int, Lea>>& runs) {
        for (const auto& run : runs)
            conn().execute("INSERT OR IGNORE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                           "SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, PY_REASON_CODE, PY_FORMS_CORRECTED) "
                           "SELECT ?, l.COUNTY_ID, l.SCHOOL_DISTRICT_ID, l.SCHOOL_ID, l.FISCAL_YEAR, p.n, 0, 'No' "
                           "FROM OVM_LEAS l, (SELECT 1 AS n UNION SELECT 2 UNION SELECT 3) p WHERE l.FISCAL_YEAR = ?",
                           {Variant(run.first), Variant(kYear)});
        conn().execute("UPDATE LEA_FORMS_STATUS SET NUM_RECORD = max(1, ifnull(NUM_RECORD, 0)), NUM_ERROR = 0, "
                       "NUM_WARNING = 0, LAST_MODIFIED_DATE = '2003-01-10 09:00:00', "
                       "LAST_EDIT_CHECK_DATE = '2003-01-10 10:00:00'");
    }

    // The session of the LEA's own logon, the form chosen.
    void chooseForm(int form, const Lea& lea, int period) {
        clsGlobalParam& p = gParam();
        db::Recordset rs;
        rs.open("SELECT LEA_TYPE, DISTRICT_TYPE, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, COUNTY_NAME FROM OVM_LEAS "
                "WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?",
                conn(), {Variant(kYear), Variant(lea.county), Variant(lea.district), Variant(lea.school)});
        ASSERT_FALSE(rs.EOF()) << "LEA " << lea.district << "/" << lea.school << " is in the directory";
        p.UserGroup = p.LogonUserGroup = static_cast<std::int16_t>(rs.value("LEA_TYPE").toLong());
        const QString type = vb::strOrEmpty(rs.value("DISTRICT_TYPE"));
        p.DistrictType = p.UserGroup == 3 ? type.left(4) : type;
        p.ReportYear = kYear;
        p.ReportPeriod = period;
        p.PeriodText = period == 1 ? "P-1" : period == 2 ? "P-2" : "Annual";
        p.FiscalYearText = "FY2002-03";
        p.CountyID = lea.county;
        p.DistrictID = lea.district;
        p.SchoolId = lea.school;
        p.CountyName = vb::strOrEmpty(rs.value("COUNTY_NAME"));
        p.DistrictName = vb::strOrEmpty(rs.value("SCHOOL_DISTRICT_NAME"));
        p.SchoolName = lea.school ? vb::strOrEmpty(rs.value("SCHOOL_NAME")) : QString();
        p.FormNo = form;
        p.formname = formName[form];
        p.NumError = p.NumWarning = p.NumRecord = 0;
        p.EditCheckDate = p.LastModifiedDate = DateValue();
    }

    // The tables read while run runs.
    static QSet<QString> tablesRead(const std::function<void()>& run) {
        QSet<QString> read;
        std::mutex m;
        db::Connection::setReadObserver([&](const QString& table) {
            std::lock_guard<std::mutex> g(m);
            read.insert(table.toUpper());
        });
        run();
        db::Connection::setReadObserver({});
        return read;
    }

    TempDir dir;
    std::map<int, QString> formName;
    QHash<QString, int> formOfTable;
};

// The Save and Check/Save buttons of an entry window (the class size
// penalty window has a Save on each of its pages).
const QStringList kSaveButtons = {"cmdRecalculate", "cmdEditCheck", "cmdSave", "cmdSave2", "cmdCheck"};

TEST_F(FormReadsTest, TheFormsListedAsReadingAnotherAreTheFormsWhoseSaveOrCheckReadsIt) {
    readCatalog();
    // The forms of the entry windows and the LEA of each.
    std::vector<std::pair<int, Lea>> runs;
    for (const EntryScreenDispatch& e : entryScreenDispatchTable()) {
        if (!isEntryScreenRegistered(e.formName) || !formOfTable.contains(e.formName)) continue;
        const int form = formOfTable.value(e.formName);
        const std::vector<Lea> leas = leasOf(form);
        EXPECT_FALSE(leas.empty()) << "no LEA keeps form " << form << " (" << e.formName.toStdString() << ")";
        for (const Lea& lea : leas) runs.push_back({form, lea});
    }
    ASSERT_GT(runs.size(), 20u);
    for (const auto& [form, lea] : runs) {
        const auto first = std::find_if(runs.begin(), runs.end(), [&](const auto& r) { return r.first == form; });
        giveRows(form, formName[form], lea, first->second);
    }

    // form -> the other forms its Save and check read.
    std::map<int, std::set<int>> reads;
    for (int period = 1; period <= 3; ++period) {
        ASSERT_TRUE(ComponentStatus(kYear, period));
        for (const auto& [form, lea] : runs) {
            SCOPED_TRACE(QString("form %1 (%2) of %3/%4 in period %5")
                             .arg(form)
                             .arg(formName[form])
                             .arg(lea.district)
                             .arg(lea.school)
                             .arg(period)
                             .toStdString());
            everyFormPassed(runs);
            chooseForm(form, lea, period);
            ui::MsgBoxScript::clear();
            MessageBoxScript::clear();
            std::unique_ptr<EntryWindow> entry = createEntryScreen(formName[form]);
            ASSERT_NE(entry, nullptr);
            entry->showModal();   // offscreen it shows and returns
            QApplication::processEvents();
            QDialog* window = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(t); d && d->isVisible() && d->findChild<QPushButton*>("cmdClose"))
                    window = d;
            ASSERT_NE(window, nullptr) << "the window is up";
            // Each kind of row the window keeps (one without kinds).
            auto* formWindow = dynamic_cast<FormWindow*>(window);
            const int kinds = formWindow && formWindow->cboKind ? formWindow->cboKind->count() : 1;
            for (int kind = 0; kind < kinds; ++kind) {
                if (kinds > 1 || (formWindow && formWindow->cboKind)) {
                    formWindow->cboKind->setCurrentIndex(kind);
                    formWindow->ChooseKind(kind);
                }
                // The class size penalty window saves once a box was typed.
                if (auto* classSize = dynamic_cast<frmBRL_SD_CSP_NEW*>(window)) classSize->SetEditMode();
                for (const QString& name : kSaveButtons) {
                    QPushButton* b = window->findChild<QPushButton*>(name);
                    if (!b || !b->isVisible() || !b->isEnabled()) continue;
                    ui::MsgBoxScript::clear();
                    const QSet<QString> read = tablesRead([&] {
                        b->click();
                        QApplication::processEvents();
                    });
                    // A Save or check that failed read less than it reads.
                    for (const ui::ShownBox& box : ui::MsgBoxScript::shown())
                        EXPECT_NE(box.title, "Exception") << name.toStdString() << ": " << box.text.toStdString();
                    for (const QString& table : read)
                        if (formOfTable.contains(table) && formOfTable.value(table) != form)
                            reads[form].insert(formOfTable.value(table));
                }
            }
            entry.reset();
            QApplication::processEvents();
        }
    }

    // What the list says.
    std::map<int, std::set<int>> listed;   // the dependent form -> the forms it reads
    for (const formstatus::DependentRule& rule : formstatus::dependentRules())
        for (int dependent : rule.dependents)
            if (dependent != rule.form) listed[dependent].insert(rule.form);

    for (const auto& [form, readForms] : reads)
        for (int other : readForms)
            EXPECT_TRUE(listed[form].count(other))
                << "the Save or check of form " << form << " (" << formName[form].toStdString()
                << ") reads the rows of form " << other << " (" << formName[other].toStdString()
                << "), but no rule of dependentRules() lists it under form " << other;
    for (const auto& [form, readForms] : listed)
        for (int other : readForms)
            EXPECT_TRUE(reads[form].count(other))
                << "dependentRules() lists form " << form << " (" << formName[form].toStdString()
                << ") under form " << other << " (" << formName[other].toStdString()
                << "), but its Save and check read nothing of that form";
}

}  // namespace
