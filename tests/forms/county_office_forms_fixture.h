#pragma once
// A base for the tests of the county office's tax and SELPA allocation
// windows: the demo county in a private program folder with the build's
// server libraries, the county office's context for a form and period, the
// form's status row, fresh-key checks and screenshots on request.

#include "forms/form_window_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/PeriodCopyDialog.h"

#include <QDir>

namespace pd::test {

class CountyOfficeFormsTest : public FormWindowTest<> {
protected:
    CountyOfficeFormsTest() : FormWindowTest({.period = 1, .countFindings = false}) {}
    void useContext() override { useForm(0, QString(), QString(), 1); }
    void TearDown() override {
        PeriodCopyDialog::setHeadlessHook({});
        FormWindowTest::TearDown();
    }

    // The demo county office (county 99, district 10991) with a form and period.
    void useForm(int formNo, const QString& formName, const QString& displayName, int period) {
        useSession(period);
        clsGlobalParam& g = gParam();
        g.DistrictID = 10991;
        g.SchoolId = 0;
        g.DistrictName = "Demo County Office of Education";
        g.DistrictType = "UNIFIED";
        g.UserGroup = g.LogonUserGroup = 2;
        g.formname = formName;
        g.FormNo = formNo;
        g.FormDisplayName = displayName;
        g.FormDisplayTitle = displayName;
    }

    // "records|errors|warnings|checked" of the county office's status row of a
    // form; checked: "same" when the check date equals the last change,
    // "older" when it is another date, "" when there is none.
    QString status(int formNo, int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 "
                "AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                conn(), {Variant(formNo), Variant(period)});
        if (rs.recordCount() == 0) return "none";
        const Variant checked = rs.value("LAST_EDIT_CHECK_DATE");
        const Variant modified = rs.value("LAST_MODIFIED_DATE");
        return QStringList{vb::strOrEmpty(rs.value("NUM_RECORD")), vb::strOrEmpty(rs.value("NUM_ERROR")),
                           vb::strOrEmpty(rs.value("NUM_WARNING")),
                           checked.isNull() ? "" : vb::compare(checked, modified) == vb::CmpResult::Equal ? "same" : "older"}
            .join('|');
    }

    // Every stored key of the county office's rows of a period equals the key
    // computed afresh from the row.
    void expectKeysFresh(const QString& table, int period) {
        db::Recordset rs;
        rs.open("SELECT * FROM " + table + " WHERE SCHOOL_DISTRICT_ID = 10991 AND PERIOD_ID = ?", conn(),
                {Variant(period)});
        rs.disconnect();
        QStringList before, after;
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) before << vb::strOrEmpty(rs.value("CERT_KEY"));
        certkey::setKeys(table, rs, false);
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) after << vb::strOrEmpty(rs.value("CERT_KEY"));
        EXPECT_EQ(before, after) << table.toStdString();
    }

    // A window's picture for a person to look at, when asked for.
    static void snapshot(QWidget& w, const QString& name) {
        const QString folder = qEnvironmentVariable("PD_SCREENSHOT_DIR");
        if (!folder.isEmpty()) w.grab().save(QDir(folder).filePath(name));
    }
};

}  // namespace pd::test
