// The value check of the imports as the program wires it at start-up: the
// forms' pages decide, for every form, whether a box takes a minus sign and
// how many digits it takes.
#include "WorkingDbFixture.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/db/TypeMap.h"

#include <gtest/gtest.h>

namespace pd {
namespace {

class ImportedMinusSigns : public test::WorkingDbTest {
protected:
    void SetUp() override {
        test::WorkingDbTest::SetUp();
        registerFormWindows();
    }
    void TearDown() override {
        exchange::setEntryBoxSource({});
        test::WorkingDbTest::TearDown();
    }
};

TEST_F(ImportedMinusSigns, ANegativeIsRefusedOnlyInAFormsBoxThatTakesNoMinusSign) {
    // A typed-in number of each form, negative: refused, naming the column
    // and the value, unless the form's box takes a minus sign.
    const struct {
        const char* table;
        const char* column;
        bool takes;
    } cases[] = {
        {"ATT_SD", "ELEM_REGSCHL_KINDER", false},
        {"ATT_SD_SUPP", "ELEM_ADULT_EDU_CONCURR", false},
        {"Tax", "Secured", true},
        {"DistrictLimitK12", "AverageDailyAttendanceADA", true},
        {"DistrictLimitK12", "SecondPrincipalADA", false},
        {"ATT_CS_BG_U", "RES_ELEM_ADA_TOT", true},
        {"ATT_CS_BG_U", "AKADA", false},   // a track of the days of operation
        {"ATT_CS_RL", "BG1to3ClassADA", false},
        {"AttCsBgCoe", "CHECKSBEAppWa", false},
        {"SciCs", "ADAIncludedAdultsHigh", false},
        {"AttCoeCcSe", "CountyCommunitySchoolsHigh", false},
        {"BRL_SD_NSES_ADA", "NumberOfTeacher", false},
        {"BRL_SD_CSP_NEW", "NO_CLASSES_SIZE", false},
        {"InfantFundingAllocation", "P1AllocDIS", false},
        {"HighRiskYouth", "DaysOfEnrollmentFT", false},
        {"RocpSchool", "TotalGrades9to12ADASmallHighSchool", false},
        {"SelpaADAAlloc", "ADAAdjust", false},
        {"AB602", "A13", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const exchange::ImportedValueRules rules(conn, QString::fromLatin1(c.table));
        db::FieldInfo field;
        field.name = QString::fromLatin1(c.column);
        field.type = db::adType::Double;
        ASSERT_TRUE(rules.isEntry(field.name));
        EXPECT_TRUE(rules.fault(field, Variant(1.0), std::nullopt).isEmpty());
        const QString fault = rules.fault(field, Variant(-1.0), std::nullopt);
        if (c.takes)
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.startsWith(QStringLiteral("the value \"-1\" of ")) && fault.contains(field.name) &&
                        fault.endsWith(QStringLiteral(" is negative; its box takes no minus sign.")))
                << fault.toStdString();
    }
}

// Whatever a window can save another installation imports: a typed-in value
// is held to the digits its box takes, a computed total to its type's.
TEST_F(ImportedMinusSigns, AValueIsHeldToTheDigitsOfTheBoxThatTookIt) {
    const struct {
        const char* table;
        const char* column;
        double value;
        const char* fault;  // "" passes
    } cases[] = {
        {"Tax", "Secured", 12500000.0, ""},                                  // the tax boxes take 10 digits
        {"Tax", "Secured", -9999999999.0, ""},                               // and a minus sign, no digit
        {"Tax", "Secured", 12345678901.0, "has more than 10 digits"},
        {"ATT_SD", "ELEM_EXT_YEAR_NONPUB_56366", 9999999999.99, ""},
        {"ATT_SD", "ELEM_EXT_YEAR_NONPUB_56366", 10000000000.0, "has more than 10 digits"},
        {"ATT_SD", "ELEM_ADA_TOT", 10001721.06, ""},                         // computed by the calculation
        {"ATT_SD", "ELEM_ADA_TOT", 99999999999.5, ""},
        {"ATT_SD", "ELEM_ADA_TOT", 1e16, "has more than 15 digits"},
        {"BRL_SD_NSES_ADA", "NumberOfTeacher", 1234567.0, ""},              // a box of 7 digits
        {"BRL_SD_NSES_ADA", "NumberOfTeacher", 12345678.0, "has more than 7 digits"},
        // A typed-in value takes the decimals its box takes, a computed
        // total any.
        {"ATT_SD", "ELEM_REGSCHL_KINDER", 820.55, ""},
        {"ATT_SD", "ELEM_REGSCHL_KINDER", 820.555, "has more than 2 digits after its decimal point; its box takes 2 at most."},
        {"ATT_SD", "ELEM_ADA_TOT", 2919.645, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString fault = exchange::ImportedValueRules(conn, QString::fromLatin1(c.table))
                                  .fault({QString::fromLatin1(c.column), db::adType::Double}, Variant(c.value));
        if (*c.fault == 0)
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.contains(QLatin1String(c.fault))) << fault.toStdString();
    }
}

// What one installation exports another imports: every row of every table
// of the demo passes the imports' own value check, with the forms' boxes as
// the program wires them.
TEST_F(ImportedMinusSigns, EveryRowOfTheDemoPassesTheImportsValueCheck) {
    QStringList faults;
    for (const auto& row : exchange::queryRows(conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"))
                               .rows) {
        const QString table = row[0].toString();
        if (const QString fault = exchange::importedTableFault(conn, conn, table); !fault.isEmpty()) faults << fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A refusal names the value's box by the form's line it stands on, and says
// what the box takes in the box's words.
TEST_F(ImportedMinusSigns, ARefusalNamesTheFormsLineAndWhatItsBoxTakes) {
    const struct {
        const char* table;
        const char* column;
        double value;
        const char* fault;
    } cases[] = {
        {"DistrictLimitK12", "ADAAdjustment", -1.5,
         "the value \"-1.5\" of line A-3 (ADAAdjustment) is negative; its box takes no minus sign."},
        {"ATT_CS_BG_EHS", "AG1to3ADA", 60.125,
         "the value \"60.125\" of line C-5 (AG1to3ADA) has more than 2 digits after its decimal point; its box takes 2 "
         "at most."},
        {"AttCoe", "Th7hourADAElementary", 2150.5,
         "the value \"2150.5\" of line A-17 (Th7hourADAElementary) is not a whole number; its box takes whole numbers "
         "only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString fault = exchange::ImportedValueRules(conn, QString::fromLatin1(c.table))
                                  .fault({QString::fromLatin1(c.column), db::adType::Double}, Variant(c.value));
        EXPECT_EQ(fault.toStdString(), c.fault);
    }
}

}  // namespace
}  // namespace pd
