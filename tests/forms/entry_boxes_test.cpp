// Which boxes of a form take a minus sign, read from the forms' page
// declarations for the checks of imported values.
#include "forms/EntryBoxes.h"

#include "WorkingDbFixture.h"
#include "platform/db/Catalog.h"
#include "platform/db/Recordset.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace pd {
namespace {

TEST(EntryBoxes, TheBoxesOfTheFormsPagesSayWhetherTheyTakeAMinusSign) {
    const struct {
        const char* table;
        const char* column;
        int takes;  // 1 yes, 0 no, -1 not known
    } cases[] = {
        {"ATT_SD", "ELEM_REGSCHL_KINDER", 0},
        {"att_sd", "elem_regschl_kinder", 0},  // names in any case
        {"Tax", "Secured", 1},
        {"DistrictLimitK12", "AverageDailyAttendanceADA", 1},  // "if loss, enter as negative"
        {"DistrictLimitK12", "SecondPrincipalADA", 0},
        {"ATT_CS_RL", "CKClassADA", 0},        // a track's column of the days-of-operation page
        {"AttCsBgCoe", "CHECKSBEAppWa", 0},
        {"BRL_SD_CSP_NEW", "ANY_COLUMN", 0},   // a window whose own boxes take none
        {"AB602", "A13", 1},                   // a window whose own boxes all take one
        {"ATT_SD", "NO_SUCH_BOX", -1},
        {"NO_SUCH_FORM", "ELEM_REGSCHL_KINDER", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const std::optional<bool> takes = formEntryTakesMinusSign(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        EXPECT_EQ(takes ? int(*takes) : -1, c.takes);
    }
}

class EntryBoxesOfEveryForm : public test::WorkingDbTest {};

// The imports check the sign of a form table's typed-in numbers (the cells of
// its lines that no formula computes): every one of them, in every form
// table, is a box whose pages are known, so that no form's cells go
// unchecked. (A typed-in text has no sign to check.)
TEST_F(EntryBoxesOfEveryForm, EveryTypedInCellOfEveryFormTableIsABoxOfKnownPages) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT table_name, field_name FROM TABLE_INFO WHERE LINE_ORDER >= 1 AND CT_Fields IS NULL "
                           "ORDER BY table_name, field_name"),
            conn);
    const db::Catalog catalog(&conn);
    QStringList tables, unknown;
    for (; !rs.EOF(); rs.moveNext()) {
        const QString table = rs.field(0).value().toString();
        const QString column = rs.field(1).value().toString();
        if (!tables.contains(table)) tables << table;
        if (db::typeKind(catalog.column(table, column).type) == QLatin1String("STRING")) continue;
        if (!formEntryTakesMinusSign(table, column)) unknown << table + QLatin1Char('.') + column;
    }
    EXPECT_TRUE(tables.contains(QStringLiteral("ATT_SD"))) << tables.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace pd
