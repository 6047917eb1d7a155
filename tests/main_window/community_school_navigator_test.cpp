// The county community school and special education ADA forms are reached from
// the forms grid as a user reaches them: the demo county office opens its own
// form, the demo county-operated charter school (type 1) the charter variant.

#include "navlea_fixture.h"

#include "main_window/RegisterFormWindows.h"
#include "main_window/RecordsetModel.h"
#include "platform/ui/MsgBox.h"

using namespace pd;
using namespace pd::test;

namespace {

TEST_F(NavLeaTest, TheDemoLeasOpenTheirCommunitySchoolForms) {
    struct Case {
        int group, district, school;
        const char* schoolName;
        const char* form;
        const char* table;
    };
    const Case cases[] = {
        {2, 10991, 0, "", "ATTCOECCSE", "ATTCOECCSE"},
        {4, 10991, 9900021, "Demo County Community Charter", "ATTCOECHCCSE", "ATTCOECHCCSE"},
        // The school's own attendance form opens the same way.
        {4, 10991, 9900021, "Demo County Community Charter", "SCICS", "SCICS"},
    };
    registerFormWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        gParam().ReportPeriod = 1;
        logOnAs(c.group, 99, c.district, c.school);
        gParam().SchoolName = QString::fromLatin1(c.schoolName);
        LeaTestMain w;
        w.show();
        QApplication::processEvents();
        int leaRow = -1;
        for (int r = 0; r < w.dgLEAModel->rowCount(); ++r)
            if (w.dgLEAModel->text(r, QStringLiteral("school_id")).toLong() == c.school) leaRow = r;
        ASSERT_GE(leaRow, 0);
        w.dgLEA->selectRow(leaRow);
        QApplication::processEvents();

        RecordsetModel* m = w.formsModel();
        int row = -1;
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("FORM_NAME")) == QLatin1String(c.form)) row = r;
        ASSERT_GE(row, 0);
        ui::MsgBoxScript::clear();
        m->setCurrentRow(row);
        w.dgFormsRowValue = static_cast<std::int16_t>(row);
        w.dgFormsColValue = -1;
        w.dgForms_Click();
        QApplication::processEvents();
        QStringList shown;
        for (const auto& b : ui::MsgBoxScript::shown()) shown << b.text;
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        EXPECT_EQ(gParam().formname.toUpper(), QLatin1String(c.table));
        EXPECT_EQ(gParam().SchoolId, c.school);
    }
}

}  // namespace
