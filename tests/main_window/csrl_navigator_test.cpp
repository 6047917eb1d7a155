// The demo charter school's contact reaches the charter revenue-limit
// attendance form as a user does: the form applies to the school, its row in
// the forms grid opens the registered window on the school's P-2 row.

#include "navlea_fixture.h"

#include "main_window/RegisterFormWindows.h"
#include "main_window/RecordsetModel.h"
#include "platform/ui/MsgBox.h"

using namespace pd;
using namespace pd::test;

namespace {

TEST_F(NavLeaTest, TheDemoCharterSchoolOpensItsRevenueLimitAttendanceForm) {
    gParam().ReportPeriod = 2;
    logOnAs(4, 99, 99203, 9900015);
    gParam().SchoolName = QStringLiteral("Northstar Independent Charter");
    registerFormWindows();
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.dgLEAModel->rowCount(), 1);
    w.dgLEA->selectRow(0);
    QApplication::processEvents();
    EXPECT_TRUE(w.IsCharterFormApplicable(QStringLiteral("ATT_CS_RL")));

    RecordsetModel* m = w.formsModel();
    int row = -1;
    for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->text(r, QStringLiteral("FORM_NAME")) == QLatin1String("ATT_CS_RL")) row = r;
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
    EXPECT_EQ(gParam().formname, QStringLiteral("ATT_CS_RL"));
    EXPECT_EQ(gParam().SchoolId, 9900015);
}

}  // namespace
