// Every total of a form's boxes that the calculation server sums counts an
// empty (Null) term as 0: for each calculation, each total and each of its
// terms, a row whose one term is Null gets the sum of the others; a row of
// nothing but Nulls gets 0.

#include "servers_fixture.h"

#include "calculation_server/CalculateATT_CS_BG_U.h"
#include "calculation_server/CalculateATT_CS_RL.h"
#include "calculation_server/CalculateATT_SD.h"
#include "calculation_server/CalculateAttCoeCcSe.h"
#include "calculation_server/CalculateAttCsBgCoe.h"
#include "calculation_server/CalculateInfantFunding.h"
#include "calculation_server/CalculateSE_SDCOE_ROCPH.h"
#include "calculation_server/CalculateSciCs.h"
#include "calculation_server/CalculateTax.h"
#include "calculation_server/modCalcRoutines.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::srv::calculation;

namespace {

const std::vector<ColumnTotal>& gateTotals() {
    static const std::vector<ColumnTotal> t = {
        {"TotalADAElementary", {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER"}}};
    return t;
}

struct Calculation {
    const char* table;
    const std::vector<ColumnTotal>& (*totals)();
};

const Calculation kCalculations[] = {
    {"ATT_SD", &AttSdTotals},
    {"ATT_SD_BS", &ResidenceAttendanceTotals},
    {"ATT_SD_SUPP", &ResidenceAttendanceTotals},
    {"ATT_CS_RL", &AttCsRlTotals},
    {"ATT_CS_BG_U", &AttCsBgUTotals},
    {"AttCsBgCoe", &AttCsBgCoeTotals},
    {"AttCoeCcSe", &CommunitySchoolTotals},
    {"AttCoeCHCcSe", &CharterCommunitySchoolTotals},
    {"SE_SDCOE_ROCPH", &RocpHandicappedTotals},
    {"GATE_ALL", &gateTotals},
    {"SciCs", &SciCsTotals},
    {"InfantFunding", &InfantFundingTotals},
    {"Tax", &TaxTotals},
    {"TaxMisc", &TaxMiscTotals},
};

TEST(EmptyTerms, EveryTotalOfEveryCalculationCountsAnEmptyTermAsZero) {
    for (const Calculation& calc : kCalculations) {
        // Every term holds a distinct power of two, so a missing or doubled
        // term shows in the sum.
        QStringList names;
        for (const ColumnTotal& t : calc.totals()) {
            names << QString::fromLatin1(t.target);
            for (const char* term : t.terms) names << QString::fromLatin1(term);
        }
        names.removeDuplicates();
        std::vector<db::FieldInfo> fields;
        for (const QString& n : names) fields.push_back(test::doubleField(n.toLatin1().constData()));
        auto valueOf = [&](const QString& column) { return double(1 << (names.indexOf(column) % 30)); };
        for (const ColumnTotal& total : calc.totals()) {
            for (const char* emptyTerm : total.terms) {
                auto rows = db::Recordset::fabricate(fields);
                std::vector<Variant> values;
                for (const QString& n : names) values.push_back(Variant(valueOf(n)));
                rows->appendRow(values);
                rows->setValue(QLatin1String(emptyTerm), Variant::null());
                rows->update();
                ASSERT_TRUE(CalculateTable(QString::fromLatin1(calc.table), *rows, nullptr)) << calc.table;
                // The sum of the other terms as they stand after the totals
                // before this one were assigned (a total may be a term of a
                // later one).
                double expected = 0;
                for (const char* term : total.terms) {
                    const Variant v = rows->value(QLatin1String(term));
                    if (QLatin1String(term) != QLatin1String(emptyTerm)) expected += v.toDouble();
                }
                const Variant got = rows->value(QLatin1String(total.target));
                ASSERT_FALSE(got.isNull()) << calc.table << " " << total.target << " without " << emptyTerm;
                EXPECT_DOUBLE_EQ(got.toDouble(), expected) << calc.table << " " << total.target << " without "
                                                            << emptyTerm;
            }
        }
        // Nothing but empty boxes: every total 0.
        auto rows = db::Recordset::fabricate(fields);
        rows->appendRow(std::vector<Variant>(fields.size(), Variant::null()));
        ASSERT_TRUE(CalculateTable(QString::fromLatin1(calc.table), *rows, nullptr)) << calc.table;
        for (const ColumnTotal& total : calc.totals()) {
            const Variant got = rows->value(QLatin1String(total.target));
            ASSERT_FALSE(got.isNull()) << calc.table << " " << total.target;
            EXPECT_DOUBLE_EQ(got.toDouble(), 0) << calc.table << " " << total.target;
        }
    }
}

}  // namespace
