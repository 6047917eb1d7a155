#pragma once
// The working database of the demo county and the session context of one LEA,
// for the ROC/P, GATE and high-risk youth window tests: the build's server
// libraries, scripted message boxes, no printer, and read-outs of the stored
// rows and status rows.
#include "forms/form_window_fixture.h"

#include "entry_screen_services/AddRecordGlobals.h"

namespace pd::test {

class ProgramFormsTest : public FormWindowTest<> {
protected:
    ProgramFormsTest() : FormWindowTest({.period = 1}) {}
    void TearDown() override {
        gNewResCountyId = gNewResDistrictId = gNewSchoolId = 0;
        FormWindowTest::TearDown();
    }

    // The LEA of the session: its district, user group and the form.
    static void lea(int district, int userGroup, int formNo, const QString& formName, const QString& display,
                    const QString& districtName) {
        clsGlobalParam& g = gParam();
        g.DistrictID = district;
        g.SchoolId = 0;
        g.UserGroup = static_cast<std::int16_t>(userGroup);
        g.LogonUserGroup = static_cast<std::int16_t>(userGroup);
        g.FormNo = formNo;
        g.formname = formName;
        g.FormDisplayName = display;
        g.DistrictName = districtName;
    }

    // "certificate|records|errors|warnings|checked|modified" of a status row.
    static QString status(int form, int district) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? "
                "AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
                conn(), {Variant(form), Variant(district)});
        if (rs.recordCount() == 0) return "none";
        QStringList parts;
        for (const char* c : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"})
            parts << vb::strOrEmpty(rs.value(c));
        parts << (rs.value("LAST_EDIT_CHECK_DATE").isNull() ? "" : "checked");
        parts << (rs.value("LAST_MODIFIED_DATE").isNull() ? "" : "modified");
        return parts.join('|');
    }
    // Whether the status row's check date equals its modification date.
    static bool checkedAtModification(int form, int district) {
        db::Recordset rs;
        rs.open("SELECT LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND "
                "COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = 2002 AND PERIOD_ID = 1",
                conn(), {Variant(form), Variant(district)});
        return !rs.EOF() && !rs.value("LAST_EDIT_CHECK_DATE").isNull() &&
               vb::compare(rs.value("LAST_EDIT_CHECK_DATE"), rs.value("LAST_MODIFIED_DATE")) == vb::CmpResult::Equal;
    }
    static long count(const QString& sql) { return conn().scalar(sql).toLong(); }

    // Prints through the window's File > Print, into a PDF; the drawn texts.
    QStringList printed(const std::function<void()>& print, int* pages = nullptr) {
        QStringList drawn;
        const QString pdf = dir.file("form.pdf");
        setFormReportPreviewHook([&](FormReport& r) {
            const int n = r.layout().renderToPdf(pdf);
            if (pages) *pages = n;
            drawn = r.layout().drawnTexts();
        });
        print();
        setFormReportPreviewHook({});
        return drawn;
    }
};

}  // namespace pd::test
