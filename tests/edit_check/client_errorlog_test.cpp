// The error log's scope of a check and its insert command.
#include "client_fixture.h"

namespace pd::test {
namespace {

using ErrorLogTest = ClientTest;

// The seeded rows differ from the one for ATT_SD, school 11, period 2 in school, period or table,
// so a condition missing from the delete would remove a row too many. The scope is given as att_sd
// and still matches ATT_SD.
TEST_F(ErrorLogTest, AScopeDeletesItsTableLeaYearAndPeriodOnly) {
    seedLog(QStringLiteral("ATT_SD"), 99201, 0, 2, QStringLiteral("DISTRICT"));
    seedLog(QStringLiteral("ATT_SD"), 99201, 11, 2, QStringLiteral("SCHOOL_11"));
    seedLog(QStringLiteral("ATT_SD"), 99201, 12, 2, QStringLiteral("SCHOOL_12"));
    seedLog(QStringLiteral("ATT_SD"), 99201, 11, 3, QStringLiteral("ANNUAL"));
    seedLog(QStringLiteral("ATTCOE"), 99201, 11, 2, QStringLiteral("OTHER_TABLE"));

    window.SchoolId = 11;
    EXPECT_EQ(clearErrorLog(gAdoUtil().Conn(), errorLogScope(QStringLiteral("att_sd"), window)), 1);
    EXPECT_EQ(logRows(), (QStringList{"ATT_SD|DISTRICT|E|", "ATT_SD|SCHOOL_12|E|", "ATT_SD|ANNUAL|E|",
                                      "ATTCOE|OTHER_TABLE|E|"}));

    // A district's check covers the rows of all its schools.
    window.SchoolId = 0;
    // School 0 widens the scope to the district: DISTRICT and SCHOOL_12 go, which makes 2, as
    // SCHOOL_11 was deleted above.
    EXPECT_EQ(clearErrorLog(gAdoUtil().Conn(), errorLogScope(QStringLiteral("ATT_SD"), window)), 2);
    EXPECT_EQ(logRows(), (QStringList{"ATT_SD|ANNUAL|E|", "ATTCOE|OTHER_TABLE|E|"}));
}

TEST_F(ErrorLogTest, TheCommandInsertsByPosition) {
    auto cmd = CreateErrorLogCommand(gAdoUtil().Conn());
    // Parameter i gets the value i + 1, so two swapped columns show up as wrong numbers.
    for (int i = 0; i < ErrorLogCommand::kParameterCount; ++i) cmd->Parameters[i] = Variant(i + 1);
    // Position 5 holds the table name, a text, and is therefore left out of the number comparison
    // below.
    cmd->Parameters[5] = Variant(QStringLiteral("ATT_SD"));
    cmd->Execute();
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Error_LOG"), gAdoUtil().Conn());
    ASSERT_EQ(rs.recordCount(), 1);
    // The loop uses the field index to look into errorLogColumns, so the counts must agree first.
    ASSERT_EQ(rs.fieldCount(), ErrorLogCommand::kParameterCount);
    for (int i = 0; i < rs.fieldCount(); ++i) {
        EXPECT_EQ(rs.fieldInfo(i).name.toUpper(), errorLogColumns()[i].toUpper());
        if (i != 5) {
            EXPECT_EQ(vb::strOrEmpty(rs.field(i).value()), QString::number(i + 1)) << i;
        }
    }
}

}  // namespace
}  // namespace pd::test
