// The rule kinds: each decided against the LEA's row (AMT 10, CNT 4, NAME
// "ABC", FLAG "No", EMPTYF Null, ZERO 0), passing and failing, with the message
// and type of each finding.
#include "engine_test_fixture.h"

using namespace pd;
using enginetest::EngineTest;

namespace {

// Parameters after the message number run p7, p6, p2, p8, not in numeric order, so a caller skips
// slots with nulls. A value formula goes in the fifth argument (param7), while the Special kinds
// add another null to reach param6. Table and check order are fixed, so a rule made here can only
// concern a HighRiskYouth field.
RuleRow makeRule(const QString& field, const QString& kind, const Variant& p1 = Variant::null(),
                 int msgNo = 1, const Variant& p7 = Variant::null(), const Variant& p6 = Variant::null(),
                 const Variant& p2 = Variant::null(), const Variant& p8 = Variant::null()) {
    RuleRow r;
    r.table = QStringLiteral("HighRiskYouth");
    r.field = field;
    r.checkOrder = Variant(1);
    r.errorCheck = Variant(kind);
    r.param1 = p1;
    r.param2 = p2;
    r.param6 = p6;
    r.param7 = p7;
    r.param8 = p8;
    r.errorMsgNo = Variant(msgNo);
    return r;
}

// The type is compared directly with ecErrType() after the rule has run: "E" for an error, "W" for
// a warning. A case expecting "" must also return an empty message.
struct KindCase {
    const char* name;
    RuleRow rule;
    const char* type;   // "" when the rule finds nothing
};

}  // namespace

// References read page:line:column, so 49:2:A is the CNT cell with 4, and "49:2:A * 2 + 2" gives
// 10, which equals AMT and passes; without the "+ 2" it gives 8 and is an error. The rules go
// straight to checkRule() without being stored in TABLE_EC.
TEST_F(EngineTest, EachRuleKindPassesAndFails) {
    // Fills a parameter slot that the kind under test does not use, so that a later positional
    // argument lands in the right one.
    const Variant N = Variant::null();
    // Several kinds decide differently from what their names suggest. Must_Be_Greater_Than_Value
    // and Must_Be_Less_Than_Value accept equality, so 10 against 10 passes both.
    // Boolean_Formula_True reports when its formula holds, whereas the Special kinds report when
    // it does not: "49:1:A > 50" is false for 10, which passes the first and is a finding for the
    // second. Kinds are trimmed but case-sensitive, so "required" is unknown and an error. A Null
    // cell counts as 0 in Must_Be_Equal_To_Value.
    const std::vector<KindCase> cases = {
        {"required filled", makeRule("AMT", "Required"), ""},
        {"required null", makeRule("EMPTYF", "Required"), "E"},
        {"required with blanks around", makeRule("EMPTYF", "  Required "), "E"},
        {"required zero", makeRule("ZERO", "Required"), ""},
        {"string warning equal", makeRule("NAME", "If_Equal_To_String_Then_Warning", Variant(" ABC ")), "W"},
        {"string warning other case", makeRule("NAME", "If_Equal_To_String_Then_Warning", Variant("abc")), ""},
        {"string warning null param", makeRule("NAME", "If_Equal_To_String_Then_Warning"), ""},
        {"value warning equal", makeRule("AMT", "If_Equal_To_Value_Then_Warning", Variant("10")), "W"},
        {"value warning differs", makeRule("AMT", "If_Equal_To_Value_Then_Warning", Variant("11")), ""},
        {"above zero warning", makeRule("AMT", "If_Greater_Than_0_Then_Warning"), "W"},
        {"above zero warning on 0", makeRule("ZERO", "If_Greater_Than_0_Then_Warning"), ""},
        {"line A No, own not 0", makeRule("AMT", "If_LineA_=_No_Then_=_0", Variant("49:4:A")), "E"},
        {"line A No, own 0", makeRule("ZERO", "If_LineA_=_No_Then_=_0", Variant("49:4:A")), ""},
        {"line A ABC", makeRule("AMT", "If_LineA_=_No_Then_=_0", Variant("49:3:A")), ""},
        {"line B missing", makeRule("AMT", "If_LineA_Then_LineB_Required", Variant("49:3:A"), 1, N, N,
                                    Variant("49:5:A")), "E"},
        {"line B present", makeRule("AMT", "If_LineA_Then_LineB_Required", Variant("49:3:A"), 1, N, N,
                                    Variant("49:1:A")), ""},
        {"formula equal", makeRule("AMT", "Must_Be_Equal_To_FORMULA", N, 1, Variant("49:2:A * 2 + 2")), ""},
        {"formula differs", makeRule("AMT", "Must_Be_Equal_To_FORMULA", N, 1, Variant("49:2:A * 2")), "E"},
        {"line equal", makeRule("CNT", "Must_Be_Equal_To_LineB", Variant("49:2:A")), ""},
        {"line differs", makeRule("AMT", "Must_Be_Equal_To_LineB", Variant("49:2:A")), "E"},
        {"string equal", makeRule("NAME", "Must_Be_Equal_To_String", Variant("ABC ")), ""},
        {"string differs", makeRule("NAME", "Must_Be_Equal_To_String", Variant("XYZ")), "E"},
        {"string null param", makeRule("NAME", "Must_Be_Equal_To_String"), ""},
        {"value equal", makeRule("AMT", "Must_Be_Equal_To_Value", Variant("10")), ""},
        {"value differs", makeRule("AMT", "Must_Be_Equal_To_Value", Variant("5")), "E"},
        {"null equals 0", makeRule("EMPTYF", "Must_Be_Equal_To_Value", Variant("0")), ""},
        {"greater than line", makeRule("AMT", "Must_Be_Greater_Than_LineB", Variant("49:2:A")), ""},
        {"less than line fails greater", makeRule("CNT", "Must_Be_Greater_Than_LineB", Variant("49:1:A")), "E"},
        {"greater equal value", makeRule("AMT", "Must_Be_Greater_Than_Value", Variant("10")), ""},
        {"greater below value", makeRule("AMT", "Must_Be_Greater_Than_Value", Variant("11")), "E"},
        {"less than line", makeRule("CNT", "Must_Be_Less_Than_LineB", Variant("49:1:A")), ""},
        {"above line fails less", makeRule("AMT", "Must_Be_Less_Than_LineB", Variant("49:2:A")), "E"},
        {"less equal value", makeRule("AMT", "Must_Be_Less_Than_Value", Variant("10")), ""},
        {"less above value", makeRule("AMT", "Must_Be_Less_Than_Value", Variant("9")), "E"},
        {"formula true", makeRule("AMT", "Boolean_Formula_True", N, 1, Variant(" 49:1:A > 5 ")), "E"},
        {"formula false", makeRule("AMT", "Boolean_Formula_True", N, 1, Variant("49:1:A > 50")), ""},
        {"formula true warning", makeRule("AMT", "Boolean_Formula_True_Warning", N, 1, Variant("49:1:A > 5")), "W"},
        {"special holds", makeRule("AMT", "Boolean_Formula_True_Special", N, 1, N, Variant("49:1:A > 5")), ""},
        {"special fails", makeRule("AMT", "Boolean_Formula_True_Special", N, 1, N, Variant("49:1:A > 50")), "W"},
        {"special error fails", makeRule("AMT", "Boolean_Formula_True_Special_Error", N, 1, N,
                                         Variant("49:1:A > 50")), "E"},
        {"new value", makeRule("AMT", "NewValue/MissingValue"), ""},
        {"variance", makeRule("AMT", "CheckVariance"), ""},
        {"blank kind", makeRule("AMT", "   "), ""},
        {"unknown kind", makeRule("AMT", "required"), "E"},
    };
    // One engine runs the whole table, so each passing case that follows a finding also shows that
    // the earlier verdict does not linger.
    clsECheck engine;
    for (const KindCase& c : cases) {
        const QString msg = engine.checkRule(c.rule);
        EXPECT_EQ(engine.ecErrType(), QString::fromLatin1(c.type)) << c.name;
        // Only the absence of a message is checked here. The wording of findings depends on the
        // message table and has a test of its own.
        if (QString::fromLatin1(c.type).isEmpty()) { EXPECT_TRUE(msg.isEmpty()) << c.name; }
    }
    // Null cells, null parameters and the unknown kind must all be decided without the engine
    // raising an unexpected-error box.
    EXPECT_EQ(exceptionBoxes(), 0);
}

// Guards the tolerance in both directions: it must forgive rounding noise, yet not grow so wide
// that a real difference of 0.001 passes.
TEST_F(EngineTest, AmountRulesLetNoiseDecideNothing) {
    // The row's AMT is 10. Differences below a millionth are no difference;
    // a thousandth is one.
    const Variant N = Variant::null();
    // The tolerance helps a Must_Be rule pass but makes a warning fire. Against 10.0000004 the
    // amount is 0.0000004 too low and still counts as not less, while 10.0000002 counts as equal
    // to 10 and so gives the "W". The formula cases apply the same limit to a computed value:
    // 49:1:A + 0.0000001 is 10.0000001.
    const std::vector<KindCase> cases = {
        {"equal to a value within noise", makeRule("AMT", "Must_Be_Equal_To_Value", Variant("10.0000001")), ""},
        {"a thousandth off a value", makeRule("AMT", "Must_Be_Equal_To_Value", Variant("10.001")), "E"},
        {"greater than a value within noise", makeRule("AMT", "Must_Be_Greater_Than_Value", Variant("10.0000004")),
         ""},
        {"less than a value within noise", makeRule("AMT", "Must_Be_Less_Than_Value", Variant("9.9999996")), ""},
        {"less than a value by a thousandth", makeRule("AMT", "Must_Be_Less_Than_Value", Variant("9.999")), "E"},
        {"warning value within noise", makeRule("AMT", "If_Equal_To_Value_Then_Warning", Variant("10.0000002")),
         "W"},
        {"formula within noise", makeRule("AMT", "Must_Be_Equal_To_FORMULA", N, 1, Variant("49:1:A + 0.0000001")),
         ""},
        {"formula a thousandth off", makeRule("AMT", "Must_Be_Equal_To_FORMULA", N, 1, Variant("49:1:A + 0.001")),
         "E"},
    };
    clsECheck engine;
    for (const KindCase& c : cases) {
        // The returned text is dropped because the type alone tells whether the difference was
        // taken as real.
        engine.checkRule(c.rule);
        EXPECT_EQ(engine.ecErrType(), QString::fromLatin1(c.type)) << c.name;
    }
    EXPECT_EQ(exceptionBoxes(), 0);
}

// Follows one engine through the ways a message is put together: the text of the message number,
// the constant in place of its marker, the rule's own text from param8, and the remedy. The rows
// numbered 1 to 4 come from the fixture's SetUp.
TEST_F(EngineTest, FindingMessagesComeFromTheMessageTable) {
    clsECheck engine;
    const Variant N = Variant::null();
    // A message with its remedy.
    EXPECT_EQ(engine.checkRule(makeRule("AMT", "Must_Be_Equal_To_Value", Variant("5"), 1)),
              QStringLiteral("Amount is wrong  REMEDY:Enter the right amount"));
    // Every #P1# becomes the constant; an empty remedy adds nothing.
    EXPECT_EQ(engine.checkRule(makeRule("AMT", "Must_Be_Greater_Than_Value", Variant("12.5"), 2)),
              QStringLiteral("Must be 12.5 and not less than 12.5"));
    // The free-hand marker takes the rule's own text, unless a remedy follows it.
    EXPECT_EQ(engine.checkRule(makeRule("AMT", "Must_Be_Equal_To_Value", Variant("5"), 3, N, N, N,
                                        Variant("Own words #P1#"))),
              QStringLiteral("Own words 5"));
    // Message 4 has the same marker text as message 3 but also a remedy. That keeps the marker in
    // the result, and the "Own words" in param8 are not used.
    EXPECT_EQ(engine.checkRule(makeRule("AMT", "Must_Be_Equal_To_Value", Variant("5"), 4, N, N, N,
                                        Variant("Own words"))),
              QStringLiteral("***Free Hand Error Message  REMEDY:Call us"));
    // Message 0 and a number without a row: an empty message, still a finding.
    EXPECT_EQ(engine.checkRule(makeRule("AMT", "Must_Be_Equal_To_Value", Variant("5"), 0)), QString());
    // An empty message is therefore no sign that a rule passed; callers have to look at the type.
    EXPECT_EQ(engine.ecErrType(), QStringLiteral("E"));
    EXPECT_EQ(engine.checkRule(makeRule("AMT", "Must_Be_Equal_To_Value", Variant("5"), 77)), QString());
    // A kind the interpreter does not know shows itself as stored.
    EXPECT_EQ(engine.checkRule(makeRule("AMT", " Must_Be_Equal_To_Valu ")),
              QStringLiteral(" Must_Be_Equal_To_Valu  *** Not Yet Implemented! ***"));
    // A rule that passes right after one that found something clears the verdict.
    engine.checkRule(makeRule("AMT", "Must_Be_Equal_To_Value", Variant("10")));
    // The rule just before was of an unknown kind and left a finding behind, so both accessors
    // must be reset by the passing check and not merely left untouched.
    EXPECT_EQ(engine.ecErrType(), QString());
    EXPECT_EQ(engine.ecErrMsg(), QString());
}

// A formula that cannot be evaluated must not look like a false one, since Boolean_Formula_True
// would then pass silently. It is reported as an error even for kinds that otherwise only warn,
// such as Boolean_Formula_True_Warning.
TEST_F(EngineTest, BrokenFormulaIsAFindingOfItsOwn) {
    clsECheck engine;
    const Variant N = Variant::null();
    // The formula is held a second time because its slot in the rule varies with the kind (param6
    // or param7), and the message has to quote it.
    struct Case {
        const char* name;
        RuleRow rule;
        const char* formula;
    } cases[] = {
        {"unbalanced", makeRule("AMT", "Boolean_Formula_True", N, 1, Variant("49:1:A > ( 5")), "49:1:A > ( 5"},
        {"unknown function on a warning rule",
         makeRule("AMT", "Boolean_Formula_True_Warning", N, 1, Variant("NOSUCH( 49:1:A )")), "NOSUCH( 49:1:A )"},
        {"special kind", makeRule("AMT", "Boolean_Formula_True_Special", N, 1, N, Variant("49:1:A >")), "49:1:A >"},
        {"value formula", makeRule("AMT", "Must_Be_Equal_To_FORMULA", N, 1, Variant("49:2:A * * 2")),
         "49:2:A * * 2"},
        {"malformed reference", makeRule("AMT", "Boolean_Formula_True", N, 1, Variant("pa49:1:A > 5")),
         "pa49:1:A > 5"},
        {"custom token with nothing registered", makeRule("AMT", "Boolean_Formula_True", N, 1,
                                                          Variant("<@S_41_1_A>")), "<@S_41_1_A>"},
    };
    // This loop must come before the registrations below, as its last case relies on the custom
    // token being unknown.
    for (const Case& c : cases) {
        const QString msg = engine.checkRule(c.rule);
        EXPECT_EQ(engine.ecErrType(), QStringLiteral("E")) << c.name;
        EXPECT_TRUE(msg.startsWith(QStringLiteral("The rule could not be evaluated."))) << c.name << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromLatin1(c.formula))) << c.name;
    }
    // Bad formula text is an expected condition, handled as a finding without an exception box.
    EXPECT_EQ(exceptionBoxes(), 0);

    // A registered token is computed; its truth decides the rule.
    CustomFunctions::registerFunction(QStringLiteral("<@S_41_1_A>"), [] { return Variant(true); });
    // The Special kind reports when its condition fails, so a token returning true leaves no
    // finding.
    engine.checkRule(makeRule("AMT", "Boolean_Formula_True_Special", N, 1, N, Variant("<@S_41_1_A>")));
    EXPECT_EQ(engine.ecErrType(), QString());
    // Registering the same token again replaces its function. The same engine then gives a
    // different verdict, so the earlier result must not be held on to between checks.
    CustomFunctions::registerFunction(QStringLiteral("<@S_41_1_A>"), [] { return Variant(false); });
    engine.checkRule(makeRule("AMT", "Boolean_Formula_True_Special", N, 1, N, Variant("<@S_41_1_A>")));
    EXPECT_EQ(engine.ecErrType(), QStringLiteral("W"));
}

// Covers the path where evaluation itself fails: the engine shows an exception box, and the answer
// Ignore lets it carry on and keep the finding.
TEST_F(EngineTest, UnexpectedFailureIsReportedAndIgnoreRecordsTheFinding) {
    clsECheck engine;
    // A strict number of a Null cell is an unexpected error, not a warning that
    // passes quietly; going on records the finding.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    // The answer has to be queued before this call, which raises the box. Ignore also matters at
    // the end of the test, because TearDown fails for an exception box that was answered with
    // Abort.
    engine.checkRule(makeRule("EMPTYF", "If_Greater_Than_0_Then_Warning"));
    // The procedure name is looked for in the box text, so this proves both where the failure was
    // caught and that it was shown once.
    EXPECT_EQ(exceptionBoxes(QStringLiteral("checkError_RS")), 1);
    // The type still follows from the rule's kind, a warning, and the text from its default
    // message number 1.
    EXPECT_EQ(engine.ecErrType(), QStringLiteral("W"));
    EXPECT_EQ(engine.ecErrMsg(), QStringLiteral("Amount is wrong  REMEDY:Enter the right amount"));
}

// The update changes FLAG to It's "No", which holds both quote characters. It runs before the
// engine is made, so the engine meets the changed cell.
TEST_F(EngineTest, TextCellsCompareInFormulas) {
    // A text cell is pasted into the formula as a string literal of the
    // evaluator, so a comparison with a text decides the rule both ways.
    exec("UPDATE HighRiskYouth SET FLAG = 'It''s \"No\"' WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2 "
         "AND SCHOOL_DISTRICT_ID = 99201");
    clsECheck engine;
    const Variant N = Variant::null();
    // Inside a formula a double quote within a text is written twice, so the literal "It's ""No"""
    // stands for the stored value, while "It's No" is another text and gives no finding.
    const struct {
        const char* name;
        const char* formula;
        const char* type;
    } cases[] = {
        {"text equal: finding", "49:3:A = \"ABC\"", "E"},
        {"text differs: passes", "49:3:A = \"XYZ\"", ""},
        {"text not equal: finding", "49:3:A <> \"XYZ\"", "E"},
        {"two text cells differ: passes", "49:3:A = 49:4:A", ""},
        {"quotes inside the text", "49:4:A = \"It's \"\"No\"\"\"", "E"},
        {"quotes inside the text differ", "49:4:A = \"It's No\"", ""},
        {"text and number together", "49:3:A = \"ABC\" AND 49:1:A > 5", "E"},
        {"text in a function", "LEN( 49:3:A ) = 3", "E"},
    };
    for (const auto& c : cases) {
        const QString msg = engine.checkRule(makeRule("AMT", "Boolean_Formula_True", N, 1, Variant(c.formula)));
        EXPECT_EQ(engine.ecErrType(), QString::fromLatin1(c.type)) << c.name;
        // An unevaluable formula also has type "E", so the type alone could not tell a comparison
        // that held from one that broke. This check separates the two.
        EXPECT_FALSE(msg.startsWith(QStringLiteral("The rule could not be evaluated."))) << c.name
                                                                                         << msg.toStdString();
    }
    // Looks at the pasted literal itself: outer quotes are added, inner double quotes are doubled,
    // and the apostrophe stays as it is.
    EXPECT_EQ(engine.ecGVType(QStringLiteral("49:4:A")).toString(), QStringLiteral("\"It's \"\"No\"\"\""));
    EXPECT_EQ(exceptionBoxes(), 0);
}
