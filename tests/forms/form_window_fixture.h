#pragma once
// A base for the form-window tests: the demo county in a private program
// folder, the session context of 2002-03 and a period (each suite adds its
// LEA and form), the build's server libraries, message boxes answered by
// script and no printer; the window of the case, and the boxes, message
// texts and status rows the cases type and read back.

#include "ProgramFolderFixture.h"
#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/frmNewRec.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "printing/PrintDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace pd::test {

inline void pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// What a suite's set-up takes.
struct FormWindowSetup {
    int period = 2;               // the session's period, and that of the server components looked up
    int freshForm = 0;            // a form whose status rows go, so that each case starts as never saved
    bool servers = true;          // look up and load the server libraries
    bool countFindings = true;    // the error log's preview counted in findingsShown instead of shown
};

// W is the type of the case's window.
template <class W = FormWindow>
class FormWindowTest : public test::ProgramFolderTest {
protected:
    explicit FormWindowTest(FormWindowSetup setup) : m_setup(setup) {}

    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        useSession(m_setup.period);
        useContext();
        if (m_setup.freshForm)
            conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ?", {Variant(m_setup.freshForm)});
        if (m_setup.servers) {
            sys::ComponentLoader::setProgramDir(builtLibraryDir());
            ASSERT_TRUE(ComponentStatus(2002, m_setup.period));
        }
        report::setPrinterInstalledOverride(0);
        if (m_setup.countFindings) rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
    }

    void TearDown() override {
        window.reset();
        frmNewRec::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        restoreLibraryDir();
        test::ProgramFolderTest::TearDown();
    }

    // The suite's LEA and form, set at the start of every case.
    virtual void useContext() {}

    // What every suite's context holds: the program folder, the fiscal year
    // 2002-03, the demo county and the period.
    void useSession(int period) {
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.CountyName = "Demo County";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 1 ? "P-1" : period == 2 ? "P-2" : "Annual";
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    // Shows a new window of type X as the case's window (the one before it
    // closed first).
    template <class X = W>
    X& open() {
        window.reset();
        auto w = std::make_unique<X>();
        X& ref = *w;
        window = std::move(w);
        window->show();
        pump();
        return ref;
    }

    // A box of any page of the window by its column.
    ui::NumericBox* box(const QString& column) {
        for (EntryPage* p : window->pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    // Types a value into a box as the user does: over what it holds.
    static void type(QWidget* w, const QString& text) {
        ASSERT_NE(w, nullptr);
        w->setFocus();
        if (auto* n = qobject_cast<ui::NumericBox*>(w)) n->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, text);
    }
    // Types a value into the open box of a column of any page.
    void type(const QString& column, const QString& text) {
        QWidget* b = nullptr;
        for (EntryPage* p : window->pages())
            if ((b = p->box(column))) break;
        ASSERT_NE(b, nullptr) << column.toStdString();
        ASSERT_TRUE(b->isEnabled()) << column.toStdString();
        type(b, text);
    }

    static QStringList boxTexts() { return shownBoxTexts(); }

    // Replaces an LEA's status row of a form and period; values: NUM_RECORD,
    // NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE as SQL.
    static void setStatusRow(int formNo, int district, int school, int period, const QString& values) {
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_ID = ? AND PERIOD_ID = ?",
                       {Variant(formNo), Variant(school), Variant(period)});
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "FISCAL_YEAR, PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                       "LAST_MODIFIED_DATE) VALUES (?, 99, ?, ?, 2002, ?, " +
                           values + ")",
                       {Variant(formNo), Variant(district), Variant(school), Variant(period)});
    }

    // A school's status row of a form and period as
    // "records|errors|warnings|check date|modified" ("none" without one).
    static QString schoolStatus(int formNo, int school, int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_ID = ? AND PERIOD_ID = ? "
                "AND FISCAL_YEAR = 2002",
                conn(), {Variant(formNo), Variant(school), Variant(period)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }

    std::unique_ptr<W> window;
    int findingsShown = 0;

private:
    FormWindowSetup m_setup;
};

}  // namespace pd::test
