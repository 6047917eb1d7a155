// The work of the main window's refresh (the recount of the LEAs' correction
// marks from their status rows, then the LEA and forms lists) grows with the
// rows of the county, not with their square. The work is counted in the
// database engine's own steps, at a county of some districts and at one of ten
// times as many, so that no timing decides.
#include "navlea_fixture.h"

#include "entry_screen_services/FormStatus.h"
#include "platform/db/StatementWork.h"

#include <cstdint>

using namespace pd;
using namespace pd::test;

namespace {

constexpr int kFirstDistrict = 99700;

// Districts kFirstDistrict + from .. + to - 1 of the demo county, copies of
// one of its districts, each with twelve status rows (four forms in each of
// the three periods); every seventh district has a form corrected in P-2.
void addDistricts(db::Connection& c, int from, int to) {
    db::Transaction t(c);
    c.execute(QStringLiteral("WITH RECURSIVE n(d) AS (SELECT ? UNION ALL SELECT d + 1 FROM n WHERE d < ?)"
                             " INSERT INTO OVM_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME,"
                             " SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, PY_LEA_CORRECTED)"
                             " SELECT FISCAL_YEAR, COUNTY_ID, n.d, 0, COUNTY_NAME, 'District ' || n.d, LEA_TYPE, STAT_TYPE,"
                             " DISTRICT_TYPE, 'No' FROM OVM_LEAS, n"
                             " WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0"),
              {Variant(kFirstDistrict + from), Variant(kFirstDistrict + to - 1)});
    c.execute(QStringLiteral("WITH RECURSIVE n(d) AS (SELECT ? UNION ALL SELECT d + 1 FROM n WHERE d < ?),"
                             " f(no) AS (VALUES (21), (25), (26), (30)), p(id) AS (VALUES (1), (2), (3))"
                             " INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR,"
                             " PERIOD_ID, PY_FORMS_CORRECTED, PY_REASON_CODE)"
                             " SELECT f.no, 99, n.d, 0, 2002, p.id,"
                             " CASE WHEN n.d % 7 = 0 AND f.no = 25 AND p.id = 2 THEN 'Yes' ELSE 'No' END, 0 FROM n, f, p"),
              {Variant(kFirstDistrict + from), Variant(kFirstDistrict + to - 1)});
    t.commit();
}

long markedAmongAdded(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM OVM_LEAS WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID >= ?"
                                   " AND PY_LEA_CORRECTED = 'Yes'"),
                    {Variant(kFirstDistrict)})
        .toLong();
}

class RefreshWorkTest : public NavLeaTest {};

}  // namespace

TEST_F(RefreshWorkTest, TheRefreshOfACountyGrowsWithItsRowsNotWithTheirSquare) {
    constexpr int kSmall = 35, kLarge = 350;   // districts added; every seventh is corrected
    db::Connection& c = gAdoUtil().Conn();
    logOnAs(2, 99, 10991, 0);   // the county office: its refresh recounts the whole county
    LeaTestMain w;
    w.show();
    w.mnuLEA_SD_Attendance_Click();   // the districts listed

    // Each road that recounts the county's marks: the main window's refresh,
    // and the recount by itself over the scope that refresh gives it.
    const struct Road {
        const char* name;
        std::function<void()> run;
    } roads[] = {
        {"the main window's refresh", [&] { w.RefreshTopandBottomGrid(true); }},
        {"the recount of the county's marks",
         [&] { RecountLeaCorrected(c, 2002, QStringLiteral(" AND COUNTY_ID = ?"), {Variant(99)}); }},
    };
    std::vector<std::int64_t> small, large;
    std::vector<QString> heaviest;
    const auto measure = [&](std::vector<std::int64_t>& steps, int districts) {
        for (const Road& road : roads) {
            c.execute(QStringLiteral("UPDATE OVM_LEAS SET PY_LEA_CORRECTED = 'No' WHERE COUNTY_ID = 99"));
            db::StatementWork work(c);
            road.run();
            steps.push_back(work.steps());
            heaviest.push_back(work.heaviest().statement.simplified());
            EXPECT_EQ(markedAmongAdded(c), districts / 7) << road.name << " at " << districts << " districts";
        }
    };
    addDistricts(c, 0, kSmall);
    measure(small, kSmall);
    EXPECT_GE(w.dgLEAModel->rowCount(), kSmall);
    addDistricts(c, kSmall, kLarge);
    measure(large, kLarge);
    EXPECT_GE(w.dgLEAModel->rowCount(), kLarge);

    // Ten times the rows may take up to twice ten times the work (the lists'
    // sorts, the pages of the index); their square would take near a hundred times.
    for (std::size_t i = 0; i < std::size(roads); ++i) {
        SCOPED_TRACE(roads[i].name);
        ASSERT_GT(small[i], 0) << "no work counted";
        EXPECT_LT(large[i], 20 * small[i])
            << large[i] << " steps at " << kLarge << " districts against " << small[i] << " at " << kSmall
            << "; the most at the larger: " << heaviest[std::size(roads) + i].toStdString();
    }
}
