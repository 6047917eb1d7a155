#pragma once
// The charter block grant attendance window on the demo county with the
// build's server libraries, for the demo charter school of the unified
// district (Brightpath, 99203/9900011, form 45) or of the elementary district
// (Harbor Lights, 99201/9900013, form 43), whose P-2 rows of 2002-03 the demo
// data holds.

#include "TestSupport.h"

#include "edit_check/ServerClient.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/charter_block_grant/BgUPages.h"
#include "forms/charter_block_grant/ctlAttCsBgU4.h"
#include "forms/charter_block_grant/frmATT_CS_BG_U.h"
#include "forms/charter_common/CharterGlobals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pd::test {

class BgUWindowTest : public ::testing::Test {
protected:
    struct School {
        int district;
        int school;
        const char* districtName;
        const char* districtType;
        const char* schoolName;
        int formNo;
    };
    static constexpr School kUnified{99203, 9900011, "Willowbend Unified School District", "UNIFIED",
                                     "Brightpath Charter Academy", 45};
    static constexpr School kElementary{99201, 9900013, "Maple Run Elementary School District", "ELEMENTARY",
                                        "Harbor Lights Charter School", 43};

    void SetUp() override {
        ui::MsgBoxScript::clear();
        layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        use(kUnified, 2);
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        // Each case starts from the demo rows as never saved from the window.
        gAdoUtil().Conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 45");
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 2));
        report::setPrinterInstalledOverride(0);
        rptErrorLog::setPreviewHook([this](rptErrorLog&) { ++findingsShown; });
        gNewRecType = 0;
    }

    void TearDown() override {
        window.reset();
        frmNewRec::setHeadlessHook({});
        rptErrorLog::setPreviewHook({});
        setFormReportPreviewHook({});
        report::setPrinterInstalledOverride(-1);
        restoreLibraryDir();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
    }

    void use(const School& s, int period) {
        school = s;
        clsGlobalParam& g = gParam();
        g.BasePath = dir.path();
        g.ReportYear = 2002;
        g.ReportPeriod = period;
        g.CountyID = 99;
        g.DistrictID = s.district;
        g.SchoolId = s.school;
        g.CountyName = "Demo County";
        g.DistrictName = s.districtName;
        g.DistrictType = s.districtType;
        g.SchoolName = s.schoolName;
        g.formname = "ATT_CS_BG_U";
        g.FormNo = 45;
        g.FormDisplayName = "Charter Block Grant Attendance (Unified)";
        g.FormDisplayTitle = "Charter School Block Grant Attendance, Unified School Districts";
        g.FiscalYearText = "FY2002-03";
        g.PeriodText = period == 3 ? "Annual" : (period == 2 ? "P-2" : "P-1");
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
    }

    static db::Connection& conn() { return gAdoUtil().Conn(); }

    frmATT_CS_BG_U& open() {
        window.reset();
        window = std::make_unique<frmATT_CS_BG_U>();
        window->show();
        pump();
        return *window;
    }
    static void pump() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    ui::NumericBox* box(const QString& column) {
        for (EntryPage* p : window->pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    // Types a value into an open box as the user does.
    void type(const QString& column, const QString& text) {
        QWidget* b = box(column);
        ASSERT_NE(b, nullptr) << column.toStdString();
        ASSERT_TRUE(b->isEnabled()) << column.toStdString();
        b->setFocus();
        if (auto* n = qobject_cast<pd::ui::NumericBox*>(b)) n->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(b)) e->selectAll();
        QTest::keyClicks(b, text);
    }
    // Add New through the dialog: the record type's text and the residence
    // ("" cancels the dialog).
    void addNew(const QString& typeText, const QString& district = QString()) {
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            if (typeText.isEmpty()) {
                d.cmdCancel_Click();
                return;
            }
            d.Combo1->setCurrentText(typeText);
            if (!district.isEmpty()) {
                d.dcoRES_COUNTY_ID->setText("Demo County");
                d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            }
            d.cmdAddNew_Click();
        });
        window->cmdAddNew->click();
        frmNewRec::setHeadlessHook({});
    }

    // The school's stored rows of the period as "resDistrict/type/form".
    QStringList storedRows(int period = 2) {
        db::Recordset rs;
        rs.open("SELECT RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = ? "
                "ORDER BY RES_SCHOOL_DISTRICT_ID, TYPE",
                conn(), {Variant(school.school), Variant(period)});
        QStringList out;
        for (; !rs.EOF(); rs.moveNext())
            out << QStringLiteral("%1/%2/%3")
                       .arg(rs.value("RES_SCHOOL_DISTRICT_ID").toLong())
                       .arg(rs.value("TYPE").toLong())
                       .arg(rs.value("FORM_NO").toLong());
        return out;
    }
    Variant stored(const QString& column, int resDistrict, int type, int period = 2) {
        return conn().scalar("SELECT " + column +
                                 " FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = ? AND "
                                 "RES_SCHOOL_DISTRICT_ID = ? AND TYPE = ?",
                             {Variant(school.school), Variant(period), Variant(resDistrict), Variant(type)});
    }
    // A status row of the school as "records|errors|warnings|checked|modified".
    QString status(int formNo = 45, int period = 2) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_ID = ? AND PERIOD_ID = ? AND "
                "FISCAL_YEAR = 2002",
                conn(), {Variant(formNo), Variant(school.school), Variant(period)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"NUM_RECORD", "NUM_ERROR", "NUM_WARNING"}) parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }
    void setStatus(int formNo, int period, const QString& values) {
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND SCHOOL_ID = ? AND PERIOD_ID = ?",
                       {Variant(formNo), Variant(school.school), Variant(period)});
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                       "FISCAL_YEAR, PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                       "LAST_MODIFIED_DATE) VALUES (?, 99, ?, ?, 2002, ?, " +
                           values + ")",
                       {Variant(formNo), Variant(school.district), Variant(school.school), Variant(period)});
    }
    QStringList boxTexts() const {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    TempDir dir;
    School school = kUnified;
    std::unique_ptr<frmATT_CS_BG_U> window;
    int findingsShown = 0;
};

}  // namespace pd::test
