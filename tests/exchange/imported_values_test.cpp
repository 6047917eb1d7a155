// The value check both imports share: how a number may be written, its plain
// decimal text, and the widths of the forms' boxes and of the column types.
#include "ascii_fixture.h"
#include "exchange_fixture.h"

#include "exchange/ImportedValues.h"
#include "platform/db/TypeMap.h"

#include <limits>
#include <memory>
#include <vector>
#include <ostream>
#include <string>

namespace pd::test {
namespace {

TEST(ImportedValues, NumbersAreWrittenInPlainDecimalDigits) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {{"12", true},    {"-1234567.5", true}, {"+3", true},     {".5", true},    {"5.", true},
                 {" 7 ", true},   {"1e308", false},     {"1E+20", false}, {"&H10", false}, {"&O17", false},
                 {"0x10", false}, {"inf", false},       {"nan", false},   {"-", false},    {"1.2.3", false},
                 {"", false},     {"1 000", false}};
    for (const auto& c : cases) EXPECT_EQ(isPlainDecimalText(QString::fromLatin1(c.text)), c.plain) << c.text;
}

TEST(ImportedValues, IntegerPartIsMeasuredOnThePlainText) {
    const struct {
        Variant value;
        const char* whole;
    } cases[] = {{Variant(1e20), "100000000000000000000"},
                 {Variant(-1234567.5), "-1234567"},
                 {Variant(0.00001), "0"},
                 {Variant(1e15), "1000000000000000"},
                 {Variant(static_cast<std::int64_t>(9223372036854775807LL)), "9223372036854775808"},
                 {Variant::null(), "0"}};
    for (const auto& c : cases) EXPECT_EQ(plainIntegerPart(c.value), QString::fromLatin1(c.whole));
    EXPECT_EQ(plainDecimalText(Variant(0.00001)), QStringLiteral("0.00001"));
    EXPECT_EQ(plainDecimalText(Variant(2.5)), QStringLiteral("2.5"));
}

// A number has more decimals than a box takes only when both its shortest
// text and the runtime's text have more: on either side of the limit, for
// whole, small, large and negative numbers, sums with binary noise and Singles.
TEST(ImportedValues, DecimalsAreCountedOnTheShortestAndTheRuntimeText) {
    const struct {
        Variant value;
        int decimals;
        bool more;
    } cases[] = {{Variant(0.5), 1, false},          {Variant(0.55), 1, true},
                 {Variant(820.55), 2, false},       {Variant(820.555), 2, true},
                 {Variant(0.1 + 0.2), 1, false},    {Variant(0.1 + 0.2), 0, true},
                 {Variant(0.00001), 5, false},      {Variant(0.00001), 4, true},
                 {Variant(123456789012.25), 2, false}, {Variant(123456789012.25), 1, true},
                 {Variant(100000.0), 0, false},     {Variant(1e20), 0, false},
                 {Variant(-2.5), 0, true},          {Variant(-2.5), 1, false},
                 {Variant(0.0), 0, false},          {Variant(0.125), 2, true},
                 {Variant(0.125), 3, false},        {Variant(0.1f), 1, false},
                 {Variant(0.15f), 1, true},         {Variant(7), 0, false},
                 {Variant(QStringLiteral("1.25")), 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(hasMoreDecimalsThan(c.value, c.decimals), c.more) << vb::str(c.value).toStdString() << " " << c.decimals;
}

// The boxes of a few forms, as the forms' pages declare them.
void boxes() {
    setEntryBoxSource([](const QString& table, const QString& column) -> std::optional<EntryBox> {
        const QString key = table.toUpper() + QLatin1Char('.') + column.toUpper();
        if (key == QLatin1String("ATT_SD.ELEM_REGSCHL_KINDER")) return EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 2};
        if (key == QLatin1String("ATT_SD.ELEM_ADA_TOT")) return EntryBox{.maxDigits = 7, .takesMinusSign = false, .typed = false};   // computed
        if (key == QLatin1String("TAX.SECURED")) return EntryBox{.maxDigits = 10};
        if (table.compare(QLatin1String("AB602"), Qt::CaseInsensitive) == 0)
            return EntryBox{};   // no digits of its own
        return std::nullopt;
    });
}

class ImportedValueWidths : public AsciiSession {
protected:
    void TearDown() override {
        setEntryBoxSource({});
        AsciiSession::TearDown();
    }
};

TEST_F(ImportedValueWidths, ATypedInColumnTakesItsBoxsDigitsAndAnyOtherItsTypes) {
    boxes();
    const struct {
        const char* table;
        const char* column;
        int type;
        int most;  // 0: not limited
    } cases[] = {
        {"ATT_SD", "ELEM_REGSCHL_KINDER", db::adType::Double, 7},
        {"att_sd", "elem_regschl_kinder", db::adType::Double, 7},   // names in any case
        {"ATT_SD", "ELEM_ADA_TOT", db::adType::Double, 15},        // a box that shows a computed total
        {"ATT_SD", "NO_BOX", db::adType::Double, 15},
        {"Tax", "Secured", db::adType::Double, 10},
        {"AB602", "A13", db::adType::Double, 15},
        {"ATT_SD", "NO_BOX", db::adType::Single, 7},
        {"ATT_SD", "NO_BOX", db::adType::Currency, 15},
        {"ATT_SD", "NO_BOX", db::adType::Integer, 0},              // its range is its type's check
        {"ATT_SD", "NO_BOX", db::adType::VarWChar, 0},
        {"SENPSLCI", "ANY", db::adType::Double, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const FormValueRules rules(conn(), QString::fromLatin1(c.table));
        const db::FieldInfo field{QString::fromLatin1(c.column), c.type};
        EXPECT_EQ(rules.widthLimit(field).value_or(0), c.most);
    }
    // Without the forms' boxes every number may take its type's digits.
    setEntryBoxSource([](const QString&, const QString&) { return std::optional<EntryBox>(); });
    const FormValueRules rules(conn(), QStringLiteral("ATT_SD"));
    EXPECT_EQ(rules.widthLimit({QStringLiteral("ELEM_REGSCHL_KINDER"), db::adType::Double}), std::optional<int>(15));
}

// One set of rules asked about its columns again and again, as an import
// asks for each value of each row: each name is answered by its own box
// however its text is held (a name let go and another made where it stood,
// many names at once), after a change of the boxes, and in a copy of the rules.
TEST_F(ImportedValueWidths, EveryAskingOfAColumnFindsItsOwnBox) {
    boxes();
    const db::FieldInfo boxed{QStringLiteral("ELEM_REGSCHL_KINDER"), db::adType::Double};
    const Variant eightDigits(12345678.0);
    auto rules = std::make_unique<FormValueRules>(conn(), QStringLiteral("ATT_SD"));
    const auto faultOf = [&](const FormValueRules& r, const QString& name) {
        return !r.fault(db::FieldInfo{name, db::adType::Double}, eightDigits).isEmpty();
    };
    // Names of the same length made and let go in turn.
    for (int i = 0; i < 200; ++i) {
        const QString name = QString::fromLatin1(i % 2 ? "ELEM_REGSCHL_KINDEX" : "ELEM_REGSCHL_KINDER");
        EXPECT_EQ(faultOf(*rules, name), i % 2 == 0) << i;
    }
    // More names at once than the rules keep at hand.
    std::vector<QString> names;
    for (int i = 0; i < 300; ++i) names.push_back(i % 3 ? QStringLiteral("NO_BOX_%1").arg(i) : boxed.name + QString());
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(faultOf(*rules, names[i]), i % 3 == 0) << i;
    // A copy answers alone.
    const FormValueRules copy = *rules;
    rules.reset();
    EXPECT_TRUE(faultOf(copy, boxed.name));
    EXPECT_FALSE(faultOf(copy, names[1]));
    // New boxes are read again.
    setEntryBoxSource([](const QString&, const QString&) { return std::optional<EntryBox>(); });
    EXPECT_FALSE(faultOf(copy, boxed.name));
}

TEST_F(ImportedValueWidths, WithoutTheFormsBoxesEveryBoxTakesAMinusSign) {
    const test::ScopedEntryBoxes none([](const QString&, const QString&) { return std::optional<EntryBox>(); });
    const FormValueRules attSd(conn(), QStringLiteral("ATT_SD"));
    EXPECT_TRUE(attSd.fault({QStringLiteral("ELEM_REGSCHL_KINDER"), db::adType::Double}, Variant(-5000.0)).isEmpty());
}

// The value check of one value of a column: what it says ("" passes).
enum class Column { Amount, Secured, Count, Computed, Note };
struct FaultCase {
    const char* name;
    Column column;
    Variant value;
    const char* fault;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name << " " << vb::strOrEmpty(c.value).toStdString(); }

// The demo county, copied for each case.
class ImportedValueFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        layOutProgramFolderFromCopy(dir.path());
        createGlobalParam();
        gParam().BasePath = dir.path();
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        boxes();
    }
    void TearDown() override {
        setEntryBoxSource({});
        destroyGlobalAdoUtil();
        destroyGlobalParam();
    }
    static db::Connection& conn() { return gAdoUtil().Conn(); }
    TempDir dir;
};

// Each refusal names the column and quotes the value, cut short when long.
const FaultCase kFaults[] = {
    {"AmountOfSevenDigits", Column::Amount, Variant(1234567.99), ""},
    {"AmountOfEightDigits", Column::Amount, Variant(12345678.0),
     "the value \"12345678\" of ELEM_REGSCHL_KINDER has more than 7 digits before its decimal point; its box takes 7 "
     "at most."},
    {"HugeAmount", Column::Amount, Variant(1e308), "the value \"1E+308\" of ELEM_REGSCHL_KINDER has more than 7 digits"},
    {"InfiniteAmount", Column::Amount, Variant(std::numeric_limits<double>::infinity()),
     "the value \"Infinity\" of ELEM_REGSCHL_KINDER is not a finite number."},
    {"NegativeAmount", Column::Amount, Variant(-5000.0),
     "the value \"-5000\" of ELEM_REGSCHL_KINDER is negative; its box takes no minus sign."},
    {"TextForAnAmount", Column::Amount, Variant(QStringLiteral("many")),
     "the value \"many\" does not fit the column ELEM_REGSCHL_KINDER."},
    {"LongTextForAnAmount", Column::Amount, Variant(QString(50, QLatin1Char('9')) + QStringLiteral("x")),
     "the value \"9999999999999999999999999999999999999...\" does not fit the column ELEM_REGSCHL_KINDER."},
    {"NullAmount", Column::Amount, Variant::null(), ""},
    // The tax boxes take ten digits and a minus sign, which is no digit.
    {"TaxOfEightDigits", Column::Secured, Variant(12500000.0), ""},
    {"NegativeTaxOfTenDigits", Column::Secured, Variant(-9999999999.99), ""},
    {"TaxOfElevenDigits", Column::Secured, Variant(12345678901.0),
     "the value \"12345678901\" of Secured has more than 10 digits"},
    // A computed total holds what its type holds.
    {"TotalOfEightDigits", Column::Computed, Variant(10001721.06), ""},
    {"TotalOfFifteenDigits", Column::Computed, Variant(999999999999999.0), ""},
    {"TotalOfSeventeenDigits", Column::Computed, Variant(1e16),
     "the value \"1E+16\" of ELEM_ADA_TOT has more than 15 digits"},
    // The digits of the whole part are counted, and a value is quoted as it
    // is, not as the runtime rounds it.
    {"TotalOfFifteenDigitsAndAHalf", Column::Computed, Variant(999999999999999.5), ""},
    {"TotalOfSixteenDigitsAndAHalf", Column::Computed, Variant(1234567890123456.5),
     "the value \"1234567890123456.5\" of ELEM_ADA_TOT has more than 15 digits before its decimal point."},
    // A typed-in box takes its own decimals (the computed total has none of
    // its own).
    {"AmountOfTwoDecimals", Column::Amount, Variant(820.55), ""},
    {"AmountWithNoise", Column::Amount, Variant(0.1 + 0.2), ""},
    {"AmountOfThreeDecimals", Column::Amount, Variant(820.555),
     "the value \"820.555\" of ELEM_REGSCHL_KINDER has more than 2 digits after its decimal point; its box takes 2 at "
     "most."},
    {"TextOfThreeDecimals", Column::Amount, Variant(QStringLiteral("12.345")),
     "the value \"12.345\" of ELEM_REGSCHL_KINDER has more than 2 digits after"},
    {"AmountOfFiveDecimals", Column::Amount, Variant(0.00001),
     "the value \"1E-05\" of ELEM_REGSCHL_KINDER has more than 2 digits after"},
    {"TotalOfFourDecimals", Column::Computed, Variant(10001721.0625), ""},
    // A whole-number column takes no fraction, as a number or as its text.
    {"WholeNumber", Column::Count, Variant(2002.0), ""},
    {"WholeNumberText", Column::Count, Variant(QStringLiteral("2002")), ""},
    {"Fraction", Column::Count, Variant(2002.5), "the value \"2002.5\" of SCHOOL_ID is not a whole number."},
    {"FractionText", Column::Count, Variant(QStringLiteral(" 1.25 ")),
     "the value \" 1.25 \" of SCHOOL_ID is not a whole number."},
    {"WholeNumberPastItsType", Column::Count, Variant(static_cast<std::int64_t>(9223372036854775807LL)),
     "the value \"9223372036854775808\" does not fit the column SCHOOL_ID."},
    {"TextTooLong", Column::Note, Variant(QStringLiteral("eleven char")),
     "the text \"eleven char\" of NOTE is longer than its 10 characters."},
};

TEST_P(ImportedValueFaults, TheValueCheckRefusesTypeFractionInfinityWidthAndAMinusSignWhereNoBoxTakesOne) {
    const FaultCase& c = GetParam();
    db::FieldInfo field;
    switch (c.column) {
    case Column::Amount: field = {QStringLiteral("ELEM_REGSCHL_KINDER"), db::adType::Double}; break;
    case Column::Secured: field = {QStringLiteral("Secured"), db::adType::Double}; break;
    case Column::Count: field = {QStringLiteral("SCHOOL_ID"), db::adType::Integer}; break;
    case Column::Computed: field = {QStringLiteral("ELEM_ADA_TOT"), db::adType::Double}; break;
    case Column::Note:
        field.name = QStringLiteral("NOTE");
        field.type = db::adType::VarWChar;
        field.definedSize = 10;
        break;
    }
    const FormValueRules rules(conn(), c.column == Column::Secured ? QStringLiteral("Tax") : QStringLiteral("ATT_SD"));
    const QString fault = rules.fault(field, c.value);
    if (*c.fault == 0)
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    else
        EXPECT_TRUE(fault.startsWith(QLatin1String(c.fault))) << fault.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryValue, ImportedValueFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pd::test
