// A row of a form kept per school stored under a school that has no such form
// (the unified charter block grant under the county office's charter school of
// type 1, brought by an import or kept after the school's charter type
// changed) is shown in the school's forms grid with its count, and a click on
// it names the row in the words every export and import uses and offers to
// remove it; once removed, the grid no longer lists the form.

#include "navlea_fixture.h"

#include "foundation/FormHolders.h"
#include "main_window/RecordsetModel.h"
#include "platform/ui/MsgBox.h"

using namespace pd;
using namespace pd::test;

namespace {

int rowOf(RecordsetModel* m, const char* form) {
    for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->text(r, QStringLiteral("FORM_NAME")).compare(QLatin1String(form), Qt::CaseInsensitive) == 0) return r;
    return -1;
}

TEST_F(NavLeaTest, AStrayRowOfAFormTheSchoolHasNotIsShownNamedAndRemovable) {
    db::Connection& c = gAdoUtil().Conn();
    // Brightpath's (type 2) P-2 row of the form, re-keyed to the type 1 school.
    c.executeScript("DELETE FROM ATT_CS_BG_U WHERE SCHOOL_ID = 9900021;"
                    "CREATE TEMP TABLE r AS SELECT * FROM ATT_CS_BG_U WHERE SCHOOL_ID = 9900011 AND PERIOD_ID = 2 AND "
                    "FISCAL_YEAR = 2002 AND FORM_NO = 45 AND TYPE = 1;"
                    "UPDATE r SET SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = 9900021;"
                    "INSERT INTO ATT_CS_BG_U SELECT * FROM r; DROP TABLE r;");
    ASSERT_FALSE(formholders::leaHoldsForm(c, "ATT_CS_BG_U", 99, 10991, 9900021, 2002));
    const auto stored = [&] {
        return c.scalar("SELECT COUNT(*) FROM ATT_CS_BG_U WHERE SCHOOL_ID = 9900021").toLong();
    };
    ASSERT_EQ(stored(), 1);
    gParam().ReportPeriod = 2;
    gParam().PeriodText = "P-2";
    logOnAs(4, 99, 10991, 9900021);
    gParam().SchoolName = "Demo County Community Charter";
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    w.dgLEA->selectRow(0);
    QApplication::processEvents();
    const auto click = [&](int row) {
        w.formsModel()->setCurrentRow(row);
        w.dgFormsRowValue = static_cast<std::int16_t>(row);
        w.dgFormsColValue = -1;
        w.dgForms_Click();
        QApplication::processEvents();
    };
    const QString words =
        "This entry screen is not applicable for Demo County Community Charter:\nThe LEA 99-10991-9900021 (Demo County "
        "Community Charter) has no " +
        formholders::holdersOf(c, "ATT_CS_BG_U").form + ": the form is kept for ";
    // Shown; answered No, the row stays; Yes removes it and its status row.
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(answer == ui::Answer::Yes ? "Yes" : "No");
        const int row = rowOf(w.formsModel(), "ATT_CS_BG_U");
        ASSERT_GE(row, 0) << "the form is listed while a row of it is stored";
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(answer);
        click(row);
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        const QString text = ui::MsgBoxScript::shown().front().text;
        EXPECT_TRUE(text.startsWith(words)) << text.toStdString();
        EXPECT_TRUE(text.endsWith("\n1 stored row(s) of it in P-2 go into no export. Remove them?")) << text.toStdString();
        EXPECT_EQ(stored(), answer == ui::Answer::Yes ? 0 : 1);
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 45 AND SCHOOL_ID = 9900021 AND "
                       "PERIOD_ID = 2 AND NUM_RECORD > 0")
                  .toLong(),
              0);
    // Nothing of it stands: the grid lists the form no longer, and the forms it has stay.
    w.dgLEA->selectRow(0);
    w.RefreshTopandBottomGrid(true);
    QApplication::processEvents();
    EXPECT_LT(rowOf(w.formsModel(), "ATT_CS_BG_U"), 0);
    EXPECT_GE(rowOf(w.formsModel(), "ATTCSBGCOE"), 0);
}

}  // namespace
