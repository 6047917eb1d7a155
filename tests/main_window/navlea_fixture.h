#pragma once
// A logged-on session on the demo county (99) for the tests of the LEA grid,
// with a neighbouring county (98) and a row of another fiscal year, so that a
// list that leaves its scope shows it.

#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/frmWait.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/RecordsetModel.h"
#include "main_window/frmMain.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <functional>
#include <set>
#include <string>

namespace pd::test {

class LeaTestMain : public frmMain {
protected:
    void endProgram(int) override {}
};

// Stands for the modal loop of an opened window: the user's actions run on
// the real window while it is open and end by closing it.
template <class Window>
class UserAtWindow : public EntryWindow {
public:
    explicit UserAtWindow(const std::function<void(Window&)>& user) : m_user(user) {}
    void showModal() override {
        Window w;
        w.showModal();   // shown; offscreen it does not block
        QApplication::processEvents();
        m_user(w);
        if (w.isVisible()) w.close();
        QApplication::processEvents();
    }

private:
    const std::function<void(Window&)>& m_user;
};

class NavLeaTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        gVersionText = versionText();
        openProgramSession(dir.path(), true);
        gParam().FiscalYearText = QStringLiteral("FY 2002-03");
        db::Connection& c = gAdoUtil().Conn();
        // County 98: a county office, a district and its charter school; a
        // district of county 98 that claims the demo SELPA's region; and a
        // district row of the demo SELPA region in the next fiscal year.
        const char* rows[] = {
            "(2002, 98, 98101, 0, 'Other County', 'Other County Office', NULL, 2, 'OPEN', 'UNIFIED', '9801', '98010', 98, 0)",
            "(2002, 98, 98201, 0, 'Other County', 'Other District', NULL, 3, 'OPEN', 'ELEMENTARY', '9801', '98011', 98, 0)",
            "(2002, 98, 98201, 9800021, 'Other County', 'Other District', 'Other Charter', 4, 'OPEN', 'ELEMENTARY', NULL, NULL, NULL, 0)",
            "(2002, 98, 98202, 0, 'Other County', 'Stray District', NULL, 3, 'OPEN', 'ELEMENTARY', '9901', '98012', 98, 0)",
            "(2003, 99, 99201, 0, 'Demo County', 'Maple Run Elementary School District', NULL, 3, 'OPEN', 'ELEMENTARY', '9901', '99011', 99, 0)",
        };
        for (const char* r : rows)
            c.execute(QStringLiteral("INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                     "COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, "
                                     "SELPA_AU_REGION, SELPA_DISTRICTREGION, AU_COUNTY, CS_BA_CHARTER_FILL_BY_DIST) VALUES ") +
                      QString::fromLatin1(r));
        c.execute(QStringLiteral("UPDATE OVM_LEAS SET CHARTER_ID = 'Y' WHERE SCHOOL_ID = 9800021"));
    }

    // Fills the session context as the logon does.
    void logOnAs(int group, int county, int district, int school, const QString& region = QString(),
                 bool selpaAu = false) {
        clsGlobalParam& p = gParam();
        p.UserGroup = p.LogonUserGroup = group;
        p.CountyID = county;
        p.DistrictID = district;
        p.SchoolId = school;
        p.AURegion = region;
        p.bSelpaAu = selpaAu ? -1 : 0;
        p.AuCountyId = 0;
        p.Username = QStringLiteral("Pat Doe");
        p.ReportYear = 2002;
        if (p.ReportPeriod == 0) p.ReportPeriod = 1;
    }

    // The rows of the LEA grid as "district/school".
    static std::set<std::string> listed(frmMain& w) {
        std::set<std::string> out;
        RecordsetModel* m = w.dgLEAModel;
        for (int r = 0; r < m->rowCount(); ++r)
            out.insert((m->text(r, QStringLiteral("DISTRICT_ID")) + "/" +
                        QString::number(m->text(r, QStringLiteral("SCHOOL_ID")).toLong()))
                           .toStdString());
        return out;
    }

    static QString selectedOf(int year, int county, int district, int school) {
        return gAdoUtil()
            .Conn()
            .scalar(QStringLiteral("SELECT SELECTED FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND "
                                   "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                    {Variant(year), Variant(county), Variant(district), Variant(school)})
            .toString();
    }

    static QString correctedOf(int year, int county, int district, int school) {
        return gAdoUtil()
            .Conn()
            .scalar(QStringLiteral("SELECT PY_LEA_CORRECTED FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND "
                                   "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                    {Variant(year), Variant(county), Variant(district), Variant(school)})
            .toString();
    }

    static bool waitWindowShown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmWait*>(w) && w->isVisible()) return true;
        return false;
    }

    // A press and click on a cell of the LEA grid, or on a row's record selector
    // (column -1), as the user makes them.
    static void clickLea(frmMain& w, int row, int column) {
        if (column < 0) {
            QHeaderView* h = w.dgLEA->verticalHeader();
            const QPoint p(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        } else {
            const QRect r = w.dgLEA->visualRect(w.dgLEAModel->index(row, column));
            QTest::mouseClick(w.dgLEA->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        }
        QApplication::processEvents();
    }

    // The district's row of the LEA grid and the form's row of the forms grid,
    // clicked on its record selector.
    static void open(frmMain& w, int district, const char* form) {
        RecordsetModel* leas = w.dgLEAModel;
        int leaRow = -1;
        for (int r = 0; r < leas->rowCount(); ++r)
            if (leas->text(r, QStringLiteral("DISTRICT_ID")).toLong() == district) leaRow = r;
        ASSERT_GE(leaRow, 0) << district;
        w.dgLEA->selectRow(leaRow);
        QApplication::processEvents();
        const int row = formRow(w, form);
        ASSERT_GE(row, 0) << form;
        w.formsModel()->setCurrentRow(row);
        w.dgFormsRowValue = static_cast<std::int16_t>(row);
        w.dgFormsColValue = -1;
        w.dgForms_Click();
        QApplication::processEvents();
    }
    static int formRow(frmMain& w, const char* form) {
        RecordsetModel* m = w.formsModel();
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("FORM_NAME")).compare(QLatin1String(form), Qt::CaseInsensitive) == 0) return r;
        return -1;
    }

    TempDir dir;
};

}  // namespace pd::test
