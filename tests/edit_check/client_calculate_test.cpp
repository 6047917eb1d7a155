// CalculateTable: the calculation server fills the rows in place; a failure is
// reported and leaves the rows as they were.
#include "client_fixture.h"

namespace pd::test {
namespace {

// Each test gets three rows of the fake form with AMOUNT 10, 20 and 30 and TOTAL still null. A
// test then either calls useFakes, to steer the calculation through the fake object, or runs
// ComponentStatus, to reach the built server library.
class CalculateTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        rows = formRows({10, 20, 30});
        // The cursor is parked on the second row because doubleAmounts ends on the first. After a
        // failed call, position 2 therefore shows that CalculateTable put the cursor back.
        rows->setAbsolutePosition(2);
    }

    // The TOTAL column of every row: AMOUNT * 2.
    static void doubleAmounts(db::Recordset& rs) {
        for (rs.moveFirst(); !rs.EOF(); rs.moveNext())
            rs.setValue(QStringLiteral("TOTAL"), Variant(rs.value(QStringLiteral("AMOUNT")).toDouble() * 2));
        rs.moveFirst();
    }

    // Reads through a clone, so the cursor of rows stays where the call under test left it; the
    // later check of absolutePosition depends on that. A null TOTAL comes out as "", so untouched
    // rows give three empty texts.
    QStringList totals() {
        QStringList out;
        auto all = rows->clone();
        for (all->moveFirst(); !all->EOF(); all->moveNext()) out << vb::strOrEmpty(all->value("TOTAL"));
        return out;
    }

    std::unique_ptr<db::Recordset> rows;
};

TEST_F(CalculateTest, TheServerFillsTheCallersRows) {
    useFakes();
    fake.calculateEdit = doubleAmounts;
    const srv::ParamCollection params = {{QStringLiteral("UserGroup"), Variant(QStringLiteral("County"))}};

    EXPECT_TRUE(CalculateTable(QStringLiteral("HighRiskYouth"), *rows, &params));

    EXPECT_EQ(fake.classId, QStringLiteral("Fake.clsCalculate"));
    EXPECT_EQ(fake.tableName, QStringLiteral("HighRiskYouth"));
    EXPECT_EQ(fake.connectionString, gAdoUtil().ConnectionString);
    EXPECT_TRUE(fake.hadParams);
    // The totals are read from the caller's own row set, so 10, 20, 30 becoming 20, 40, 60 shows
    // that the server worked on it directly.
    EXPECT_EQ(totals(), (QStringList{"20", "40", "60"}));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

TEST_F(CalculateTest, AFailedCalculationIsReportedAndUndone) {
    useFakes();
    struct Case {
        const char* what;
        bool answer, throws;
        const char* reason;   // the server's own, or "" for none
        const char* shown;    // the message's second line
    };
    // In every case the fake first writes the totals and only then fails, so there is something to
    // undo. The last case keeps the answer true to make the exception the only cause of the
    // failure.
    const Case cases[] = {
        {"the server answers false", false, false, "", "The calculation server could not compute the form's values."},
        {"the server says why", false, false, "The state parameter COLA has no value for fiscal year 2002.",
         "The state parameter COLA has no value for fiscal year 2002."},
        {"the call fails", true, true, "", "Error 3021: No current record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes pile up over the loop, and the check for exactly one box holds only if each case
        // starts with none.
        ui::MsgBoxScript::clear();
        fake.calculateEdit = doubleAmounts;
        fake.calculateAnswer = c.answer;
        fake.calculateThrows = c.throws;
        fake.calculateFailure = QString::fromUtf8(c.reason);

        EXPECT_FALSE(CalculateTable(QStringLiteral("ATT_SD"), *rows, nullptr));

        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().text,
                  QStringLiteral("The calculation of ATT_SD failed.\r\n") + QString::fromUtf8(c.shown));
        EXPECT_EQ(ui::MsgBoxScript::shown().front().style, ui::mb::Exclamation | ui::mb::OKOnly);
        EXPECT_EQ(totals(), (QStringList{"", "", ""}));
        EXPECT_EQ(rows->absolutePosition(), 2);
    }
}

TEST_F(CalculateTest, WithoutAServerOneMessageAndFalse) {
    useFakes();
    fake.noCalculateServer = true;
    EXPECT_FALSE(CalculateTable(QStringLiteral("ATT_SD"), *rows, nullptr));
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, cannotCreateCalculationText());
    // The factory handed out no server, so nothing could count a call.
    EXPECT_EQ(fake.calculateCalls, 0);

    // A period without configuration leaves no identifier at all.
    setServerFactories({}, {});
    // This replaces the identifier that useFakes had set with an empty one. It also shows a box of
    // its own, which is cleared before the next call.
    EXPECT_FALSE(ComponentStatus(2002, 4));
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(CalculateTable(QStringLiteral("ATT_SD"), *rows, nullptr));
    EXPECT_EQ(boxesWith(cannotCreateCalculationText()), 1);
}

TEST_F(CalculateTest, TheBuiltServerLeavesATableItDoesNotComputeAlone) {
    // Sets the identifier of the built server. Without it the call below would fail for want of a
    // server and say nothing about the unknown table.
    ASSERT_TRUE(ComponentStatus(2002, 2));
    // A table the server does not know counts as success: the answer is true, the totals stay null
    // and no box appears.
    EXPECT_TRUE(CalculateTable(QStringLiteral("NoSuchForm"), *rows, nullptr));
    EXPECT_EQ(totals(), (QStringList{"", "", ""}));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

}  // namespace
}  // namespace pd::test
