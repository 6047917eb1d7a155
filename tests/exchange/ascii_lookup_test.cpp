// The directory look-ups of the ASCII import's check, by form: which LEAs a
// county office may send rows for.
#include "ascii_fixture.h"

namespace pd::test {
namespace {

class AsciiLookups : public AsciiSession {
protected:
    bool accepted(const char* table, const char* district, const char* school,
                  std::map<QString, QString> more = {}) {
        more["COUNTY_ID"] = "99";
        more["SCHOOL_DISTRICT_ID"] = district;
        more["SCHOOL_ID"] = school;
        more["FISCAL_YEAR"] = "2002";
        if (!more.count("PERIOD_ID")) more["PERIOD_ID"] = "1";
        // A record is named by its whole key: the district of residence is the LEA's own.
        if (!more.count("RES_COUNTY_ID")) more["RES_COUNTY_ID"] = "99";
        if (!more.count("RES_SCHOOL_DISTRICT_ID")) more["RES_SCHOOL_DISTRICT_ID"] = district;
        const QString t = QString::fromLatin1(table);
        const exchange::AsciiCheckResult r =
            exchange::checkAsciiFormFile(conn(), header(t) + line(t, more), scope);
        return r.accepted;
    }
};

TEST_F(AsciiLookups, LeasByForm) {
    // 99202 fills its charter school's forms: its own forms (the district's
    // forms of the catalog, the charter's basic aid) and no other charter form.
    EXPECT_TRUE(accepted("CS_BA", "99202", "9900014"));
    EXPECT_FALSE(accepted("ATT_CS_RL", "99202", "9900014"));
    EXPECT_TRUE(accepted("ATT_SD", "99202", "0"));
    EXPECT_TRUE(accepted("HighRiskYouth", "99202", "0"));
    EXPECT_FALSE(accepted("ATT_SD", "99299", "0"));             // not in the directory
    EXPECT_TRUE(accepted("ATT_CS_RL", "99203", "9900015"));
    EXPECT_FALSE(accepted("ATT_CS_RL", "99203", "9900011"));  // charter type 2: the form opens for type 6 alone
    EXPECT_FALSE(accepted("ATT_CS_RL", "99203", "9900012"));  // a school of another district
    // GATE: the district's own row, or an open charter school of the district.
    EXPECT_TRUE(accepted("GATE", "99201", "0"));
    EXPECT_TRUE(accepted("GATE", "99201", "9900013"));
    EXPECT_FALSE(accepted("GATE", "99201", "9900012"));       // not a charter school
    // Supplemental attendance needs the district's exception mark.
    EXPECT_FALSE(accepted("ATT_SD_SUPP", "99203", "0"));
    conn().execute(QStringLiteral("UPDATE OVM_LEAS SET EXCEPTION_ATT_SUPP = -1 WHERE SCHOOL_DISTRICT_ID = 99203"));
    EXPECT_TRUE(accepted("ATT_SD_SUPP", "99203", "0"));
    // Periods of forms reported only in some of them; the miscellaneous
    // funds, which the window keeps in every period, come in in every one.
    EXPECT_FALSE(accepted("EDS_CS", "99203", "9900011", {{"PERIOD_ID", "3"}}));
    EXPECT_TRUE(accepted("TAXMISC", "99201", "0", {{"PERIOD_ID", "1"}}));
}

// A rule names its tables by their exact spelling or in any letter case:
// a file that spells its table otherwise is held to the rules of any case
// alone.
TEST_F(AsciiLookups, ATableSpelledInOtherLettersKeepsOnlyTheRulesOfAnyCase) {
    const struct {
        const char* table;
        const char* district;
        const char* school;
        std::map<QString, QString> more;
        bool accepted;
    } cases[] = {
        // The small school's exception mark holds the exact spelling only;
        // the supplemental district mark is who holds the form, in any case.
        {"ATT_SD_SUPP", "99203", "0", {}, false},
        {"att_sd_supp", "99203", "0", {}, false},
        {"BRL_SD_NSES_ADA", "99203", "9900017", {}, false},
        {"brl_sd_nses_ada", "99203", "9900017", {}, true},
        // A GATE school a charter school of the district, the tax type: in any case.
        {"gate", "99201", "9900013", {}, true},
        {"gate", "99201", "9900012", {}, false},
        {"tax", "99201", "0", {{"TaxType", "1"}, {"RES_COUNTY_ID", "99"}, {"RES_SCHOOL_DISTRICT_ID", "99202"}}, true},
        {"tax", "99201", "0", {{"TaxType", "2"}, {"RES_COUNTY_ID", "99"}, {"RES_SCHOOL_DISTRICT_ID", "99202"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(accepted(c.table, c.district, c.school, c.more), c.accepted);
    }
}

// The necessary small schools forms: open schools of the row's district that
// are not charter schools and carry the district's exception mark, found
// however many schools of a district a file names.
TEST_F(AsciiLookups, SmallSchoolsOfTheirDistrict) {
    EXPECT_TRUE(accepted("BRL_SD_NSES_ADA", "99201", "9900012"));
    EXPECT_TRUE(accepted("BRL_SD_NSHS_ADA", "99203", "9900031"));
    EXPECT_FALSE(accepted("BRL_SD_NSES_ADA", "99201", "9900013"));  // a charter school
    EXPECT_FALSE(accepted("BRL_SD_NSES_ADA", "99203", "9900017"));  // without the exception mark
    EXPECT_FALSE(accepted("BRL_SD_NSES_ADA", "99201", "9900016"));  // a school of another district
    EXPECT_FALSE(accepted("BRL_SD_NSES_ADA", "99203", "9900099"));  // not in the directory
    conn().execute(QStringLiteral("UPDATE OVM_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_ID = 9900032"));
    EXPECT_FALSE(accepted("BRL_SD_NSES_ADA", "99203", "9900032"));  // closed

    // Several schools of several districts in one file, each looked up.
    const QString t = QStringLiteral("BRL_SD_NSES_ADA");
    auto row = [&](const char* district, const char* school) {
        return line(t, {{"COUNTY_ID", "99"}, {"SCHOOL_DISTRICT_ID", district}, {"SCHOOL_ID", school},
                        {"FISCAL_YEAR", "2002"}, {"PERIOD_ID", "1"}});
    };
    const QByteArray good = header(t) + row("99203", "9900031") + row("99201", "9900012") + row("99203", "9900033");
    const exchange::AsciiCheckResult passed = exchange::checkAsciiFormFile(conn(), good, scope);
    EXPECT_TRUE(passed.accepted) << passed.reason.toStdString();
    for (const char* school : {"9900032", "9900012", "9900017"}) {
        SCOPED_TRACE(school);
        const exchange::AsciiCheckResult r = exchange::checkAsciiFormFile(conn(), good + row("99203", school), scope);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.reason.contains(QStringLiteral("Line 5: the school ") + QLatin1String(school) +
                                      QStringLiteral(" is not open in the logon county.")))
            << r.reason.toStdString();
    }
}

// Class size penalty rows: grade "S" rows alone only from an open small
// district; only grade "S" rows name a school; P-2 only.
TEST_F(AsciiLookups, ClassSizePenaltyRows) {
    scope.reportPeriod = 2;
    auto row = [&](const char* district, const char* school, const char* grade) {
        return line(QStringLiteral("BRL_SD_CSP_NEW"), {{"FISCAL_YEAR", "2002"}, {"PERIOD_ID", "2"}, {"COUNTY_ID", "99"},
                                                       {"SCHOOL_DISTRICT_ID", district}, {"SCHOOL_ID", school}, {"GRADE", grade},
                                                       {"FULL_PERIOD", "1"}, {"AVG_CLASS_ENROLL_SIZE", "20"},
                                                       {"FRACTION_IN_SESSION", "0.5"}});
    };
    auto check = [&](const QByteArray& rows) {
        const exchange::AsciiCheckResult r = exchange::checkAsciiFormFile(conn(), header(QStringLiteral("BRL_SD_CSP_NEW")) + rows, scope);
        return r.accepted ? QString() : r.reason;
    };
    EXPECT_TRUE(check(row("99203", "9900011", "S")).contains("small district"));
    EXPECT_EQ(check(row("99203", "9900011", "S") + row("99203", "0", "K")), QString());
    EXPECT_EQ(check(row("99201", "9900013", "S")), QString());  // Maple Run is small
    EXPECT_TRUE(check(row("99203", "9900011", "K")).contains("only rows of grade S name a school"));
    EXPECT_TRUE(check(row("99203", "0", "X")).contains("GRADE"));
    scope.reportPeriod = 1;
    EXPECT_TRUE(check(QByteArray(row("99203", "0", "K")).replace(",2,99,", ",1,99,")).contains("P-2 only"));
}

}  // namespace
}  // namespace pd::test
