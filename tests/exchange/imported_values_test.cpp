// The value check both imports share: how a number may be written, its plain
// decimal text, and the widths of the forms' tables.
#include "ascii_fixture.h"

#include "exchange/ImportedValues.h"
#include "platform/db/TypeMap.h"

namespace pd::test {
namespace {

using exchange::ImportedValueRules;

TEST(ImportedValues, NumbersAreWrittenInPlainDecimalDigits) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {{"12", true},    {"-1234567.5", true}, {"+3", true},     {".5", true},    {"5.", true},
                 {" 7 ", true},   {"1e308", false},     {"1E+20", false}, {"&H10", false}, {"&O17", false},
                 {"0x10", false}, {"inf", false},       {"nan", false},   {"-", false},    {"1.2.3", false},
                 {"", false},     {"1 000", false}};
    for (const auto& c : cases) EXPECT_EQ(exchange::isPlainDecimalText(QString::fromLatin1(c.text)), c.plain) << c.text;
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
    for (const auto& c : cases) EXPECT_EQ(exchange::plainIntegerPart(c.value), QString::fromLatin1(c.whole));
    EXPECT_EQ(exchange::plainDecimalText(Variant(0.00001)), QStringLiteral("0.00001"));
    EXPECT_EQ(exchange::plainDecimalText(Variant(2.5)), QStringLiteral("2.5"));
}

class ImportedValueWidths : public AsciiSession {};

TEST_F(ImportedValueWidths, EachFormTableHasItsOwnWidths) {
    // Entry cells of forms the demo data does not describe.
    conn().executeScript(QStringLiteral(
        "INSERT INTO TABLE_INFO (table_name, field_name, LINE_ORDER) VALUES ('SE_SDCOE_ROCPH', 'ADA_DEAF_PERSONS', 1), "
        "('SE_SDCOE_ROCPH', 'EXP_DEAF_PERSONS', 2), ('SE_SDCOE_ROCPH', 'EXP_TOT', 3), ('GATE_ALL', 'TOT', 1);"));
    auto none = [](const QString&) { return Variant::null(); };
    auto schoolRow = [](const QString& c) { return c == QLatin1String("SCHOOL_ID") ? Variant(5) : Variant::null(); };
    const struct {
        const char* table;
        const char* column;
        bool schoolRow;
        int most;  // 0: not limited
    } cases[] = {
        {"ATT_SD", "ELEM_REGSCHL_KINDER", false, 7},      // an entry cell
        {"ATT_SD", "SOME_TOTAL", false, 10},               // any other number
        {"SE_SDCOE_ROCPH", "ADA_DEAF_PERSONS", false, 7},
        {"SE_SDCOE_ROCPH", "EXP_DEAF_PERSONS", false, 11},
        {"SE_SDCOE_ROCPH", "EXP_TOT", false, 12},
        {"SE_SDCOE_ROCPH", "SOME_TOTAL", false, 11},
        {"BASICAID", "ADA", false, 10},
        {"DISTRICTLIMITK12", "CommunityRedevelopmentFund", false, 10},
        {"DISTRICTLIMITK12", "ADAAdjustment", false, 7},
        {"DISTRICTLIMITK12", "SOME_TOTAL", false, 0},
        {"GATE_ALL", "TOT", false, 7},
        {"GATE_ALL", "TOT", true, 0},
        {"SENPSLCI", "ANY", false, 0},
        {"SECOSTPOOL", "ANY", false, 0},
        {"InfantFundingAllocation", "ANY", false, 0},
        {"BRL_SD_CSP_NEW", "ANY", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const ImportedValueRules rules(conn(), QString::fromLatin1(c.table));
        const auto most = rules.widthLimit(QString::fromLatin1(c.column),
                                           c.schoolRow ? std::function<Variant(const QString&)>(schoolRow) : none);
        EXPECT_EQ(most.value_or(0), c.most);
    }
}

TEST_F(ImportedValueWidths, TheValueCheckRefusesTypeInfinityWidthAndAMinusSignWhereNoBoxTakesOne) {
    struct Reset {
        ~Reset() { exchange::setEntryMinusSignSource({}); }
    } reset;
    const ImportedValueRules rules(conn(), QStringLiteral("ATT_SD"));
    const db::FieldInfo amount{QStringLiteral("ELEM_REGSCHL_KINDER"), db::adType::Double};
    const db::FieldInfo count{QStringLiteral("SCHOOL_ID"), db::adType::Integer};
    const db::FieldInfo computed{QStringLiteral("SOME_TOTAL"), db::adType::Double};
    auto faultOf = [&](const db::FieldInfo& f, const Variant& v) { return rules.fault(f, v, rules.widthLimit(f.name, {})); };
    EXPECT_TRUE(faultOf(amount, Variant(-5000.0)).isEmpty());  // no source: every box takes a minus sign
    exchange::setEntryMinusSignSource([](const QString&, const QString& column) -> std::optional<bool> {
        return column != QLatin1String("ELEM_REGSCHL_KINDER");
    });
    db::FieldInfo note;
    note.name = QStringLiteral("NOTE");
    note.type = db::adType::VarWChar;
    note.definedSize = 10;
    // Each refusal names the column and quotes the value, cut short when long.
    const struct {
        const db::FieldInfo& field;
        Variant value;
        const char* fault;  // "" passes
    } cases[] = {
        {amount, Variant(1234567.99), ""},
        {amount, Variant(1e308), "the value \"1E+308\" of ELEM_REGSCHL_KINDER has more than 7 characters before its "
                                 "decimal point."},
        {amount, Variant(std::numeric_limits<double>::infinity()),
         "the value \"Infinity\" of ELEM_REGSCHL_KINDER is not a finite number."},
        {amount, Variant(-5000.0), "the value \"-5000\" of ELEM_REGSCHL_KINDER is negative; its box takes no minus sign."},
        {amount, Variant(QStringLiteral("many")), "the value \"many\" does not fit the column ELEM_REGSCHL_KINDER."},
        {amount, Variant(QString(50, QLatin1Char('9')) + QStringLiteral("x")),
         "the value \"9999999999999999999999999999999999999...\" does not fit the column ELEM_REGSCHL_KINDER."},
        {amount, Variant::null(), ""},
        {computed, Variant(-999999999.0), ""},
        {computed, Variant(-9999999999.0), "the value \"-9999999999\" of SOME_TOTAL has more than 10 characters"},
        {count, Variant(static_cast<std::int64_t>(9223372036854775807LL)),
         "the value \"9.22337203685478E+18\" does not fit the column SCHOOL_ID."},
        {note, Variant(QStringLiteral("eleven char")), "the text \"eleven char\" of NOTE is longer than its 10 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vb::strOrEmpty(c.value).toStdString());
        const QString fault = faultOf(c.field, c.value);
        if (*c.fault == 0)
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.startsWith(QLatin1String(c.fault))) << fault.toStdString();
    }
}

}  // namespace
}  // namespace pd::test
