// The opening tests of the charter and district forms as pure functions.

#include "main_window/FormApplicability.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace pd;

namespace {

const char* const kCharterForms[] = {"EDS_CS", "CS_BA", "ATT_CS_RL", "ATT_CS_BG_U",
                                     "ATTCOECHCCSE", "SCICS", "ATTCSBGCOE"};

Variant num(int n) { return Variant(static_cast<std::int16_t>(n)); }
Variant text(const char* s) { return Variant(QString::fromLatin1(s)); }
const Variant kNull = Variant::null();

// The charter forms that apply to a row, for a district type.
std::set<std::string> applying(const Variant& type, const Variant& flag, const Variant& funding,
                               const QString& districtType = QStringLiteral("UNIFIED")) {
    std::set<std::string> out;
    for (const char* f : kCharterForms)
        if (charterFormApplies(QString::fromLatin1(f), CharterLeaValues{type, flag, funding}, districtType))
            out.insert(f);
    return out;
}

using Set = std::set<std::string>;

TEST(NavformsApplicability, ThreeValuedOperators) {
    const Tri T = Tri::True, F = Tri::False, U = Tri::Unknown;
    EXPECT_EQ(triAnd({T, U}), U);
    EXPECT_EQ(triAnd({F, U}), F);
    EXPECT_EQ(triOr({T, U}), T);
    EXPECT_EQ(triOr({F, U}), U);
    EXPECT_EQ(triNot(U), U);
    EXPECT_EQ(triEquals(kNull, 0), U);
    EXPECT_EQ(triEquals(Variant(), 0), U);
    EXPECT_EQ(triEquals(text("n"), QStringLiteral("N")), F);
    EXPECT_EQ(triIn(num(6), {2, 3, 4, 6}), T);
}

TEST(NavformsApplicability, CharterDecisionTable) {
    const struct {
        Variant type, flag, funding;
        Set expected;
    } cases[] = {
        // Type 1: only the plain charter form and the county office charter forms.
        {num(1), num(0), text("N"), {"EDS_CS", "ATTCOECHCCSE", "SCICS", "ATTCSBGCOE"}},
        // Type 6 with funding N: only the revenue-limit attendance form.
        {num(6), num(0), text("N"), {"ATT_CS_RL"}},
        {num(6), num(0), text("D"), {"EDS_CS", "CS_BA", "ATT_CS_BG_U"}},
        // The district fills the basic-aid form: only that form.
        {num(3), num(-1), text("L"), {"CS_BA"}},
        // No funding value refuses every cell with a funding condition...
        {num(2), num(0), kNull, {}},
        // ...and changes nothing where there is none.
        {num(5), num(0), kNull, {"EDS_CS", "ATTCOECHCCSE", "SCICS", "ATTCSBGCOE"}},
        // No type or no flag: every form refused.
        {kNull, num(0), text("L"), {}},
        {num(2), kNull, text("L"), {}},
        {num(7), num(0), text("L"), {}},
        // A funding code in lower case is a funding other than N and X.
        {num(4), num(0), text("n"), {"EDS_CS", "CS_BA", "ATT_CS_BG_U"}},
        {num(6), num(0), text("x"), {"EDS_CS", "CS_BA", "ATT_CS_RL", "ATT_CS_BG_U"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applying(c.type, c.flag, c.funding), c.expected)
            << "type " << vb::strOrEmpty(c.type).toStdString() << " flag "
            << vb::strOrEmpty(c.flag).toStdString() << " funding " << vb::strOrEmpty(c.funding).toStdString();
    }
}

TEST(NavformsApplicability, CharterNoRowNameAndDistrictType) {
    // No open charter row (a district, county office or SELPA chosen): refused.
    for (const char* f : kCharterForms)
        EXPECT_FALSE(charterFormApplies(QString::fromLatin1(f), std::nullopt, QStringLiteral("UNIFIED")));
    const CharterLeaValues row{num(2), num(0), text("L")};
    // The form name's case does not matter; another name is refused.
    EXPECT_TRUE(charterFormApplies(QStringLiteral("eds_cs"), row, QString()));
    EXPECT_FALSE(charterFormApplies(QStringLiteral("ATT_SD"), row, QStringLiteral("UNIFIED")));
    // The unified block grant form needs one of three district types, exactly.
    for (const char* t : {"UNIFIED", "HIGH", "ELEMENTARY"})
        EXPECT_TRUE(charterFormApplies(QStringLiteral("ATT_CS_BG_U"), row, QString::fromLatin1(t))) << t;
    for (const char* t : {"UNIF", "ELEM", "", "unified"})
        EXPECT_FALSE(charterFormApplies(QStringLiteral("ATT_CS_BG_U"), row, QString::fromLatin1(t))) << t;
}

TEST(NavformsApplicability, DistrictTest) {
    // Not an all-charter district: every name applies, a charter form's too.
    for (const char* f : {"ATT_SD", "EDS_CS", "ATTCOE", "anything"})
        EXPECT_TRUE(districtAttendanceFormApplies(QString::fromLatin1(f), 0)) << f;
    // An all-charter district: the eleven district forms only.
    for (const char* f : {"ATT_SD", "att_sd_bs", "ATT_SD_SUPP", "BRL_SD_CSP_NEW", "BRL_SD_NSES_ADA",
                          "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA", "SE_SDCOE_ROCPH", "GATE", "HIGHRISKYOUTH",
                          "ROCPSCHOOL"})
        EXPECT_TRUE(districtAttendanceFormApplies(QString::fromLatin1(f), -1)) << f;
    for (const char* f : {"ATTCOE", "EDS_CS", ""})
        EXPECT_FALSE(districtAttendanceFormApplies(QString::fromLatin1(f), -1)) << f;
    EXPECT_FALSE(districtAttendanceFormApplies(QStringLiteral("TAX"), 1));
}

}  // namespace
