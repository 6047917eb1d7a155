// The dispatch of custom-function tokens: every token of the table reaches a
// function of its kind; other texts are no token; failures never pass a rule.
#include "custfn_fixture.h"

#include <QRegularExpression>
#include <QSet>

using namespace pd;
using custfntest::CustFnTest;

TEST_F(CustFnTest, EveryTokenReachesAFunctionNamedByTheRule) {
    const QRegularExpression shape(QStringLiteral("^<@(S|DIV)_(\\d{1,3})(_\\d{1,3})?_A>$"));
    QSet<QString> tokens, functions;
    int truths = 0;
    for (const CustToken& row : custCalcTable()) {
        const QString token = QLatin1String(row.token);
        const QString function = QLatin1String(row.function);
        const auto m = shape.match(token);
        ASSERT_TRUE(m.hasMatch()) << row.token;
        // The name: the token less "<@" and ">", "DIV" written "D", and for the
        // charter attendance forms no underscore after "S".
        QString expected = token.mid(2, token.size() - 3);
        if (expected.startsWith(QLatin1String("DIV_"))) expected = QStringLiteral("D_") + expected.mid(4);
        const QString form = m.captured(2);
        if (m.captured(1) == QLatin1String("S") &&
            (form == "41" || form == "43" || form == "45" || form == "49"))
            expected = QStringLiteral("S") + expected.mid(2);
        EXPECT_EQ(function, expected) << row.token;
        EXPECT_TRUE(custCalcFunctions().contains(function)) << row.function << " is not built";
        EXPECT_FALSE(tokens.contains(token)) << row.token;
        EXPECT_FALSE(functions.contains(function)) << row.function;
        tokens.insert(token);
        functions.insert(function);
        if (row.kind == CustKind::Truth) ++truths;
        // A truth is a Boolean variant, never -1 or 0.
        if (row.kind == CustKind::Truth) {
            ui::MsgBoxScript::clear();
            for (int i = 0; i < 8; ++i) ui::MsgBoxScript::push(ui::Answer::Ignore);
            EXPECT_EQ(raw(token).varType(), int(VarType::Boolean)) << row.token;
        }
    }
    EXPECT_EQ(tokens.size(), 151);
    EXPECT_EQ(truths, 67);
    // No function is built that no token reaches.
    for (auto it = custCalcFunctions().constBegin(); it != custCalcFunctions().constEnd(); ++it)
        EXPECT_TRUE(functions.contains(it.key())) << it.key().toStdString();
}

TEST_F(CustFnTest, TextsThatAreNoTokenGiveZeroAndTheEngineReportsThem) {
    for (const char* text : {"<@s_41_1_A>", "<@S_41_1_A> ", " <@S_41_1_A>", "<@S_41_1_A> + 1", "<@S_13_1_A>",
                             "<@DIV_99_1_A>", "", "<@S_41_1_A"}) {
        const Variant v = raw(QLatin1String(text));
        EXPECT_EQ(v.varType(), int(VarType::Integer)) << text;
        EXPECT_EQ(v.toInt(), 0) << text;
        EXPECT_FALSE(clsCustCalc().Serves(QLatin1String(text))) << text;
    }
    // Through the engine a token no function serves is a failed evaluation,
    // never a pass and never a silent 0.
    ui::MsgBoxScript::pushMany({ui::Answer::Ignore, ui::Answer::Ignore});
    EXPECT_FALSE(truth(QStringLiteral("<@s_41_1_A>")));
    EXPECT_TRUE(value(QStringLiteral("<@DIV_99_1_A>")).isEmpty());
    EXPECT_EQ(exceptionBoxes(QStringLiteral("EvaluateBooleanFormula")), 1);
    EXPECT_EQ(exceptionBoxes(QStringLiteral("EvaluateCTFields")), 1);
}

TEST_F(CustFnTest, EveryEvaluationSeesTheContextOfItsMoment) {
    put("SpEdTaxAlloc", {{"RES_SCHOOL_DISTRICT_ID", Variant(1)}, {"TaxPer", Variant(100.0)}});
    EXPECT_TRUE(truth(QStringLiteral("<@S_89_1_A>")));
    period(2);   // P-2 has a share of its own
    put("SpEdTaxAlloc", {{"RES_SCHOOL_DISTRICT_ID", Variant(1)}, {"TaxPer", Variant(50.0)}});
    EXPECT_FALSE(truth(QStringLiteral("<@S_89_1_A>")));
    period(3);
    EXPECT_TRUE(truth(QStringLiteral("<@S_89_1_A>")));
}

TEST_F(CustFnTest, AFailedFunctionIsReportedUnderItsNameAndNeverPasses) {
    exec(QStringLiteral("DROP TABLE RocpSchool"));
    exec(QStringLiteral("DROP TABLE CdsSd"));
    ui::MsgBoxScript::pushMany({ui::Answer::Ignore, ui::Answer::Ignore});
    EXPECT_FALSE(truth(QStringLiteral("<@S_95_2_A>")));
    EXPECT_EQ(exceptionBoxes(QStringLiteral("S_95_2_A")), 1);
    EXPECT_TRUE(raw(QStringLiteral("<@S_15_2_A>")).isEmpty());
    EXPECT_EQ(exceptionBoxes(QStringLiteral("S_15_2_A")), 1);
    for (const auto& b : ui::MsgBoxScript::shown()) EXPECT_TRUE(b.text.contains(QStringLiteral("Source: clsCustCalc")));
}

TEST_F(CustFnTest, ACheckRunTurnsAFailedTokenRuleIntoAFinding) {
    auto rule = [](int order, const char* formula) {
        exec("INSERT INTO TABLE_EC (Table_Name, Field_Name, Check_Order, Error_Check, Param6, Error_Msg_No) "
             "VALUES ('SpEdTaxAlloc', 'TaxPer', ?, 'Boolean_Formula_True_Special_Error', ?, 0)",
             {Variant(order), Variant(formula)});
    };
    cell("SpEdTaxAlloc", "TaxPer", 89, 1);
    rule(1, "<@S_89_1_A>");
    rule(2, "<@S_89_9_A>");   // no function serves it
    put("SpEdTaxAlloc", {{"RES_SCHOOL_DISTRICT_ID", Variant(1)}, {"TaxPer", Variant(99.99)}});
    gParam().FormNo = 89;
    setErrorLogViewer([](db::Recordset&, const clsGlobalParam&) {});
    EngineSnapshot::resetShared();
    clsECheck engine;
    engine.CheckError(gParam(), QStringLiteral("frmSpEdTaxAlloc"));
    EXPECT_EQ(engine.NumError, 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Error_LOG WHERE Error_Msg LIKE "
                                           "'The rule could not be evaluated.%S_89_9_A%'"))
                  .toLong(),
              1);
    // Shares of 100: the token's rule passes; the unserved token still does not.
    exec(QStringLiteral("UPDATE SpEdTaxAlloc SET TaxPer = 100"));
    engine.CheckError(gParam(), QStringLiteral("frmSpEdTaxAlloc"));
    EXPECT_EQ(engine.NumError, 1);
    setErrorLogViewer(nullptr);
}
