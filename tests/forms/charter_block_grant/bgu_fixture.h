/*
 * Runs the window tests against one current school, kept in the school member, so a test names a
 * school once and its helpers follow. A call to use() sets that member together with the session
 * and the global parameters. addNew() then drives the Add New dialog from inside a hook, and
 * storedRows(), stored() and status() read the database directly, turning rows into short strings
 * to compare with. Those readers filter on the current school, so a test that switches schools
 * must call use() before it asks for rows.
 */
#pragma once
// The charter block grant attendance window on the demo county with the
// build's server libraries, for the demo charter school of the unified
// district (Brightpath, 99203/9900011, form 45) or of the elementary district
// (Harbor Lights, 99201/9900013, form 43), whose P-2 rows of 2002-03 the demo
// data holds.

#include "forms/form_window_fixture.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "forms/charter_block_grant/BgUPages.h"
#include "forms/charter_block_grant/ctlAttCsBgU4.h"
#include "forms/charter_block_grant/frmATT_CS_BG_U.h"
#include "forms/charter_common/CharterGlobals.h"

#include <QComboBox>
#include <QPushButton>

namespace pd::test {

class BgUWindowTest : public FormWindowTest<frmATT_CS_BG_U> {
protected:
    // The names are bare pointers, so any further entry must point at text that outlives the test,
    // as string literals do.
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

    BgUWindowTest() : FormWindowTest({.period = 2, .freshForm = 45}) {}
    void useContext() override { use(kUnified, 2); }
    void SetUp() override {
        FormWindowTest::SetUp();
        // A value left by an earlier test would otherwise carry over into this one.
        gNewRecType = 0;
    }

    void use(const School& s, int period) {
        // Stored for the query helpers, which read this member and not the global parameters.
        school = s;
        useSession(period);
        // Filled after useSession(), so these values win over whatever it put in the same fields.
        clsGlobalParam& g = gParam();
        g.DistrictID = s.district;
        g.SchoolId = s.school;
        g.DistrictName = s.districtName;
        g.DistrictType = s.districtType;
        g.SchoolName = s.schoolName;
        g.formname = "ATT_CS_BG_U";
        g.FormNo = 45;
        g.FormDisplayName = "Charter Block Grant Attendance (Unified)";
        g.FormDisplayTitle = "Charter School Block Grant Attendance, Unified School Districts";
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
    }

    // Add New through the dialog: the record type's text and the residence
    // ("" cancels the dialog).
    void addNew(const QString& typeText, const QString& district = QString()) {
        // The hook must be in place before the click, because click() runs the button's handler
        // before it returns. With no district given, the dialog's residence fields stay as the
        // dialog set them.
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
        // The lambda holds references to this call's arguments, so the hook may not outlive the
        // call.
        frmNewRec::setHeadlessHook({});
    }

    // The school's stored rows of the period as "resDistrict/type/form".
    QStringList storedRows(int period = 2) {
        // The sort gives a fixed order to compare with; a row for district 99203, type 1, form 45
        // reads "99203/1/45", and no rows give an empty list.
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
        // A column name cannot be a bound parameter, so it is joined into the SQL text and must be
        // a plain column name.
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
        // "none" means no row at all, unlike a row whose fields are all null, which gives "||||".
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"NUM_RECORD", "NUM_ERROR", "NUM_WARNING"}) parts << vb::strOrEmpty(rs.value(c));
        // Dates are reduced to set or not set, so expectations do not depend on the clock: one
        // record, no errors, two warnings and both dates give "1|0|2|checked|modified".
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }
    void setStatus(int formNo, int period, const QString& values) {
        setStatusRow(formNo, school.district, school.school, period, values);
    }

    School school = kUnified;
};

}  // namespace pd::test
