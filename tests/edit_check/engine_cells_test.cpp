// Cell references and their values, key filters, formulas, and the shared
// metadata snapshot.
#include "engine_test_fixture.h"

#include "platform/db/Recordset.h"

using namespace pd;
using enginetest::EngineTest;

TEST_F(EngineTest, PrefixesReadTheRightYearAndPeriod) {
    // Context: 2002, P-2. Rows: 2002/2 = 10, 2001/2 = 20, 2001/3 = 30,
    // 2001/1 = 40, 2002/1 = 50.
    clsECheck engine;
    const struct {
        const char* ref;
        double value;
    } cases[] = {
        {"49:1:A", 10},  {"P49:1:A", 20},  {"PA49:1:A", 30}, {"PT49:1:A", 20},
        {"PO49:1:A", 40}, {"PP49:1:A", 50}, {"49:1.0:AB", 10},
        {"49:99:A", 0},  // not in the cell map
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(engine.ecGV(QString::fromLatin1(c.ref)), c.value) << c.ref;
    // The context is back where it was after every reading.
    EXPECT_EQ(engine.GParam.ReportYear, 2002);
    EXPECT_EQ(engine.GParam.ReportPeriod, 2);

    // In P-1, "PP" names a period before the first: no row, whatever rows the
    // year has, for every reader.
    engine.GParam.ReportPeriod = 1;
    EXPECT_DOUBLE_EQ(engine.ecGV(QStringLiteral("PP49:1:A")), 0.0);
    EXPECT_EQ(engine.ecGS(QStringLiteral("PP49:3:A")), QString());
    EXPECT_TRUE(engine.ecGVType(QStringLiteral("PP49:1:A")).isEmpty());
    EXPECT_DOUBLE_EQ(engine.ecGV(QStringLiteral("49:1:A")), 50);   // its own period still reads
    EXPECT_EQ(engine.GParam.ReportPeriod, 1);
    engine.GParam.ReportPeriod = 2;

    // Form 1 is read by the fiscal year alone.
    EXPECT_DOUBLE_EQ(engine.ecGV(QStringLiteral("1:5:A")), 0.0475);

    // Text and literal readers.
    EXPECT_EQ(engine.ecGS(QStringLiteral("49:3:A")), QStringLiteral("ABC"));
    EXPECT_EQ(engine.ecGS(QStringLiteral("49:5:A")), QString());
    EXPECT_EQ(engine.ecGS(QStringLiteral("49:1:A")), QStringLiteral("10"));
    EXPECT_EQ(engine.ecGVType(QStringLiteral("49:3:A")).toString(), QStringLiteral("\"ABC\""));
    EXPECT_EQ(engine.ecGVType(QStringLiteral("49:5:A")).toDouble(), 0.0);
    EXPECT_EQ(engine.ecGVType(QStringLiteral("49:99:A")).toDouble(), 0.0);
    EXPECT_TRUE(engine.ecGVType(QStringLiteral("PP49:3:A")).sameAs(Variant(QStringLiteral("\"\""))));

    // The cell lookup names the table and column, or "X".
    QString table, field;
    engine.getTableFieldName(QStringLiteral("PA49:3:A"), table, field);
    EXPECT_EQ(table, QStringLiteral("HighRiskYouth"));
    EXPECT_EQ(field, QStringLiteral("NAME"));
    EXPECT_EQ(engine.CurrentTableName, QStringLiteral("HighRiskYouth"));
    engine.getTableFieldName(QStringLiteral("49:7:A"), table, field);
    EXPECT_EQ(field, QStringLiteral("X"));
    EXPECT_EQ(exceptionBoxes(), 0);

    // A lower-case prefix is no prefix to the cell lookup: reported, 0 after Ignore.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_DOUBLE_EQ(engine.ecGV(QStringLiteral("pa49:1:A")), 0.0);
    EXPECT_EQ(exceptionBoxes(QStringLiteral("ecGV")), 1);
    EXPECT_EQ(engine.GParam.ReportYear, 2002);

    // "nan" and "inf" are no form or line number: reported the same way.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_DOUBLE_EQ(engine.ecGV(QStringLiteral("nan:1:A")), 0.0);
    EXPECT_DOUBLE_EQ(engine.ecGV(QStringLiteral("49:inf:A")), 0.0);
    EXPECT_EQ(exceptionBoxes(QStringLiteral("ecGV")), 3);
}

TEST_F(EngineTest, KeyFiltersFollowUserGroupFormAndRow) {
    clsECheck engine;
    EXPECT_EQ(engine.getFilter(),
              QStringLiteral(" FISCAL_YEAR=2002 and  PERIOD_ID=2 and  COUNTY_ID=99 and  "
                             "SCHOOL_DISTRICT_ID=99201 and  SCHOOL_ID= 0"));

    engine.CurrentTableName = QStringLiteral("Preload");
    EXPECT_FALSE(engine.getFilter().contains(QStringLiteral("PERIOD_ID")));
    engine.CurrentTableName.clear();

    engine.GParam.DistrictID = 0;
    EXPECT_EQ(engine.getFilter(),
              QStringLiteral(" FISCAL_YEAR=2002 and  PERIOD_ID=2 and  COUNTY_ID=99 and  SCHOOL_ID= 0"));
    engine.GParam.DistrictID = 99201;

    // A charter school's user: the school of the engine's context, whatever
    // school the session holds.
    gParam().UserGroup = 4;
    gParam().SchoolId = 7654321;
    engine.GParam.SchoolId = 1234567;
    EXPECT_TRUE(engine.getFilter().endsWith(QStringLiteral(" and  SCHOOL_ID=1234567")));
    gParam().UserGroup = 3;
    gParam().SchoolId = 0;
    engine.GParam.SchoolId = 0;

    engine.GParam.ReportYear = 0;
    EXPECT_EQ(engine.getFilter(), QString());
    engine.GParam.ReportYear = 2002;

    // Form 45: the row's residence keys, form number and type.
    db::Recordset rowSet;
    rowSet.open(QStringLiteral("select 19 as RES_COUNTY_ID, 64741 as RES_SCHOOL_DISTRICT_ID, 45 as form_no, "
                               "1 as type, 1234567 as school_id"),
                conn());
    engine.ecCurrRS = &rowSet;
    engine.CurrentTableName = QStringLiteral("ATT_CS_BG_U");
    engine.GParam.FormNo = 45;
    engine.GParam.ReportPeriod = 1;
    engine.GParam.CountyID = 19;
    engine.GParam.DistrictID = 64733;
    gParam().FormNo = 45;
    EXPECT_EQ(engine.getFilter(),
              QStringLiteral(" FISCAL_YEAR=2002 and  PERIOD_ID=1 and  COUNTY_ID=19 and  "
                             "SCHOOL_DISTRICT_ID=64733 and  SCHOOL_ID= 0 and  RES_SCHOOL_DISTRICT_ID=64741 and  "
                             "RES_COUNTY_ID=19 and  form_no = 45 and type  = 1"));
    // The filter that runs binds the same values.
    const KeyFilter bound = engine.getKeyFilter();
    EXPECT_FALSE(bound.sql.contains(QStringLiteral("64741")));
    EXPECT_EQ(bound.params.size(), 9u);

    // Form 102 (school form): the row's school, no district-row term.
    engine.CurrentTableName = QStringLiteral("InfantFunding");
    engine.GParam.FormNo = 102;
    gParam().FormNo = 102;
    EXPECT_EQ(engine.getFilter(),
              QStringLiteral(" FISCAL_YEAR=2002 and  PERIOD_ID=1 and  COUNTY_ID=19 and  "
                             "SCHOOL_DISTRICT_ID=64733 and  school_id = 1234567"));
    engine.ecCurrRS = nullptr;
}

TEST_F(EngineTest, FormulasComputeFieldsAndBrokenOnesAreReported) {
    clsECheck engine;
    auto formulas = engine.getCTFormulas(engine.GParam);
    ASSERT_TRUE(formulas);
    std::vector<std::pair<QString, double>> computed;
    for (formulas->moveFirst(); !formulas->EOF(); formulas->moveNext())
        computed.emplace_back(vb::strOrEmpty(formulas->value(QStringLiteral("field_name"))),
                              engine.EvaluateCTFields(vb::strOrEmpty(formulas->value(QStringLiteral("CT_Fields"))))
                                  .toDouble());
    ASSERT_EQ(computed.size(), 2u);   // in LINE_ORDER, cells without a formula left out
    EXPECT_EQ(computed[0].first, QStringLiteral("TRIPLE"));
    EXPECT_DOUBLE_EQ(computed[0].second, 12);
    EXPECT_EQ(computed[1].first, QStringLiteral("TOTAL"));
    EXPECT_DOUBLE_EQ(computed[1].second, 14);

    EXPECT_DOUBLE_EQ(engine.EvaluateCTFields(QStringLiteral("1:5:A * 100")).toDouble(), 4.75);
    EXPECT_TRUE(engine.EvaluateBooleanFormula(QStringLiteral("PA49:1:A = 30 AND 49:2:A < 5")));
    EXPECT_TRUE(engine.EvaluateCTFields(QString()).isEmpty());
    EXPECT_FALSE(engine.EvaluateBooleanFormula(QString()));

    // Quotient tokens are rounded to two decimals; other tokens are numbers.
    CustomFunctions::registerFunction(QStringLiteral("<@DIV_35_1_A>"), [] { return Variant(0.125); });
    CustomFunctions::registerFunction(QStringLiteral("<@DIV_35_2_A>"), [] { return Variant(-0.125); });
    CustomFunctions::registerFunction(QStringLiteral("<@S_35_1_A>"), [] { return Variant(); });
    CustomFunctions::registerFunction(QStringLiteral("<@S_35_2_A>"), [] { return Variant(1.005); });
    EXPECT_DOUBLE_EQ(engine.EvaluateCTFields(QStringLiteral("<@DIV_35_1_A>")).toDouble(), 0.13);
    EXPECT_DOUBLE_EQ(engine.EvaluateCTFields(QStringLiteral("<@DIV_35_2_A>")).toDouble(), -0.12);
    EXPECT_DOUBLE_EQ(engine.EvaluateCTFields(QStringLiteral("<@S_35_1_A>")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(engine.EvaluateCTFields(QStringLiteral("<@S_35_2_A>")).toDouble(), 1.005);
    EXPECT_TRUE(engine.GCUSTCALC != nullptr);
    EXPECT_EQ(exceptionBoxes(), 0);

    // A formula the evaluator refuses is reported, not stored as a value.
    ui::MsgBoxScript::pushMany({ui::Answer::Ignore, ui::Answer::Ignore});
    EXPECT_TRUE(engine.EvaluateCTFields(QStringLiteral("49:1:A + ( 2")).isEmpty());
    EXPECT_FALSE(engine.EvaluateBooleanFormula(QStringLiteral("<@S_99_9_A>")));
    EXPECT_EQ(exceptionBoxes(QStringLiteral("EvaluateCTFields")), 1);
    EXPECT_EQ(exceptionBoxes(QStringLiteral("EvaluateBooleanFormula")), 1);
}

TEST_F(EngineTest, SnapshotIsLoadedOnceForAllEngines) {
    const int before = EngineSnapshot::loadCount();
    clsECheck first;
    clsECheck second;
    // A new engine reads nothing until it is used (start-up makes two).
    EXPECT_EQ(EngineSnapshot::loadCount(), before);
    EXPECT_EQ(first.snapshot().get(), second.snapshot().get());
    EXPECT_EQ(EngineSnapshot::loadCount(), before + 1);
    // An engine made later (as a custom function makes one) shares it too,
    // even after the tables changed in the database.
    rule("HighRiskYouth", "AMT", 1, "Required");
    clsECheck later;
    EXPECT_EQ(later.snapshot().get(), first.snapshot().get());
    EXPECT_EQ(EngineSnapshot::loadCount(), before + 1);
    EXPECT_EQ(first.rsTableInfo().recordCount(), 11);
    EXPECT_EQ(first.getErrorCheckRules(QStringLiteral("HighRiskYouth"), QStringLiteral("AMT"))->recordCount(), 0);

    // Start-up's two engines: the second is current until the main window
    // makes the first current.
    createSessionEngines();
    EXPECT_EQ(gCurrentECheck(), sessionEngine(1));
    EXPECT_EQ(sessionEngine(0)->AdoUtil, &gAdoUtil());
    EXPECT_EQ(EngineSnapshot::loadCount(), before + 1);
}
