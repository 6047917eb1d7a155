// The high-risk youth window on the demo high school district with the build's
// validation library: the two pages, Save computing nothing, Check/Save with
// the finding on line A-1, print, Cancel, Delete and the help topics.
#include "forms/rocp/program_forms_fixture.h"

#include "forms/high_risk_youth/HighRiskYouth.h"
#include "platform/ui/NumericBox.h"

#include <QAction>

using namespace pd;

namespace {

class HighRiskYouthWindowTest : public test::ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        lea(99202, 3, 28, "HIGHRISKYOUTH", "High Risk Youth", "Ridgecrest Union High School District");
    }
    static ui::NumericBox* box(frmHighRiskYouth& w, const QString& column) {
        for (EntryPage* p : w.pages())
            if (QWidget* b = p->box(column)) return qobject_cast<ui::NumericBox*>(b);
        return nullptr;
    }
    static Variant stored(const char* column) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM HighRiskYouth WHERE SCHOOL_DISTRICT_ID = 99202 AND "
                                            "PERIOD_ID = 1")
                                 .arg(QLatin1String(column)));
    }
};

TEST_F(HighRiskYouthWindowTest, SaveCheckPrintCancelAndDelete) {
    frmHighRiskYouth w;
    w.show();
    test::pump();
    EXPECT_EQ(w.pages().size(), 2);
    EXPECT_EQ(w.ctlHighRisk_11->columns(),
              (QStringList{"NumberOfSchDaysFT", "SuppAcademicHoursFT", "NonAcademicHoursInsDaysFT",
                           "NonAcademicHoursNonInsDaysFT", "DaysOfEnrollmentFT"}));
    // Line 1 takes three digits, the others seven; no decimals.
    EXPECT_EQ(box(w, "NumberOfSchDaysFT")->maxDigits(), 3);
    EXPECT_EQ(box(w, "DaysOfEnrollmentTY")->maxDigits(), 7);
    EXPECT_EQ(box(w, "SuppAcademicHoursTY")->decimals(), 0);
    EXPECT_EQ(box(w, "NonAcademicHoursNonInsDaysFT")->toolTip(),
              "# of Non-academic Supervised Activity Hours on non-instructional days:");

    ui::MsgBoxScript::clear();
    w.Delete();
    EXPECT_EQ(boxTexts(), QStringList{"No record(s) to delete"});

    // Save: the row as typed (nothing is computed), 400 days kept.
    box(w, "NumberOfSchDaysFT")->setValue(400);
    box(w, "SuppAcademicHoursFT")->setValue(12);
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(stored("NumberOfSchDaysFT").toDouble(), 400);
    EXPECT_DOUBLE_EQ(stored("DaysOfEnrollmentTY").toDouble(), 0);
    EXPECT_FALSE(stored("CERT_KEY").isNull());
    EXPECT_EQ(status(28, 99202), QString::number(w.GParam.CertKey) + "|1|0|0||modified");

    // Check/Save lists the days of line A-1.
    ASSERT_TRUE(w.CheckSave());
    EXPECT_EQ(findingsShown, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Error_LOG WHERE Table_Name = 'HighRiskYouth' AND Error_Msg LIKE "
                    "'%on line A-1 must be greater than 0%'"),
              1);
    EXPECT_EQ(status(28, 99202).section('|', 1, 4), "1|1|0|checked");

    // Print: both sections.
    int pages = 0;
    const QStringList drawn = printed([&] { w.action("mnuFile_Print")->trigger(); }, &pages);
    EXPECT_EQ(pages, 1);
    for (const char* t : {"First Time Offenders [E.C. 47760]", "Transitioning Youth  [E.C. 47765]", "400", "12", "B-5"})
        EXPECT_TRUE(drawn.contains(QString::fromLatin1(t))) << t;

    // Cancel shows the values last saved; an unsaved edit refuses to print.
    box(w, "NumberOfSchDaysFT")->setValue(180);
    ui::MsgBoxScript::clear();
    w.action("mnuFile_Print")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{"Current record not saved and cannot be printed"});
    w.Cancel();
    EXPECT_DOUBLE_EQ(box(w, "NumberOfSchDaysFT")->value(), 400);
    EXPECT_FALSE(w.bDirty());

    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_TRUE(stored("NumberOfSchDaysFT").isEmpty() || stored("NumberOfSchDaysFT").isNull());
    EXPECT_EQ(status(28, 99202), "|||||");
    EXPECT_DOUBLE_EQ(box(w, "NumberOfSchDaysFT")->value(), 0);
}

TEST_F(HighRiskYouthWindowTest, HelpTopicsByTabAndUserGroup) {
    EXPECT_EQ(frmHighRiskYouth::declaration().helpTopics, (std::vector<std::int32_t>{184, 186}));
    gParam().UserGroup = 2;
    EXPECT_EQ(frmHighRiskYouth::declaration().helpTopics, (std::vector<std::int32_t>{183, 185}));
    EXPECT_FALSE(frmHighRiskYouth::declaration().calculated);
}

}  // namespace
