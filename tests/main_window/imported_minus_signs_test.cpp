// The minus-sign check of the imports as the program wires it at start-up:
// the forms' pages decide, for every form.
#include "WorkingDbFixture.h"
#include "exchange/ImportedValues.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/db/TypeMap.h"

#include <gtest/gtest.h>

namespace pd {
namespace {

class ImportedMinusSigns : public test::WorkingDbTest {};

TEST_F(ImportedMinusSigns, ANegativeIsRefusedOnlyInAFormsBoxThatTakesNoMinusSign) {
    struct Reset {
        ~Reset() { exchange::setEntryMinusSignSource({}); }
    } reset;
    registerFormWindows();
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
            EXPECT_EQ(fault, QStringLiteral("the value \"-1\" of ") + field.name +
                                 QStringLiteral(" is negative; its box takes no minus sign."));
    }
}

}  // namespace
}  // namespace pd
