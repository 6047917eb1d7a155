// The server component check against the configuration rows and the built
// server libraries.
#include "client_fixture.h"

namespace pd::test {
namespace {

// The tests change the configuration rows of their own working database, call ComponentStatus, and
// compare three results: its answer, the text of the box and the two global identifiers.
class ComponentStatusTest : public ClientTest {
protected:
    // Replaces the rows of one period in fiscal year 2002. Both kinds are deleted first, so
    // repeated calls do not pile up; validation is then stored as type 1 and calculation as type
    // 2. A null name leaves its row out, whereas an empty but non-null text would still be
    // inserted.
    void configure(int period, const QString& validateName, const QString& calculateName) {
        db::Connection& c = gAdoUtil().Conn();
        c.execute(QStringLiteral("DELETE FROM ComponentConfiguration WHERE Fiscal_Year = 2002 AND Period_ID = ?"),
                  {Variant(period)});
        if (!validateName.isNull())
            c.execute(QStringLiteral("INSERT INTO ComponentConfiguration VALUES (1, 2002, ?, ?)"),
                      {Variant(period), Variant(validateName)});
        if (!calculateName.isNull())
            c.execute(QStringLiteral("INSERT INTO ComponentConfiguration VALUES (2, 2002, ?, ?)"),
                      {Variant(period), Variant(calculateName)});
    }
};

TEST_F(ComponentStatusTest, TheDemoPeriodsFindBothBuiltServers) {
    // All three periods lead to the same pair of libraries. An identifier is the library name, a
    // dot and the class name.
    for (int period : {1, 2, 3}) {
        EXPECT_TRUE(ComponentStatus(2002, period)) << period;
        EXPECT_EQ(gValidationProgID, QStringLiteral("Veritask2002_P2.clsValidate"));
        EXPECT_EQ(gCalculationProgID, QStringLiteral("Sumwright2002_P2.clsCalculate"));
    }
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
}

TEST_F(ComponentStatusTest, MissingOrMisnamedComponentsAreListedInOneBox) {
    struct Case {
        const char* what;
        QString validate, calculate;
        QString box;
        QString validationId, calculationId;
    };
    // It has to be default-constructed: configure tests isNull, and a QString made from "" is not
    // null.
    const QString none;   // a null text: no row of that kind
    // The box has one line per problem, validation before calculation, each ended by a lone \r. An
    // identifier is empty only where the row is missing; a name that cannot be found still yields
    // one, such as Veritask1999.clsValidate.
    const Case cases[] = {
        {"nothing configured", none, none,
         "No Validation Component defined in database\rNo Calculation Component defined in database\r", "", ""},
        {"validation only", "Veritask2002_P2", none, "No Calculation Component defined in database\r",
         "Veritask2002_P2.clsValidate", ""},
        // The identifier is trimmed, the line keeps the stored blank.
        {"misnamed validation with a trailing blank", "Nosuch2002 ", "Sumwright2002_P2",
         "Nosuch2002  not present\r", "Nosuch2002.clsValidate", "Sumwright2002_P2.clsCalculate"},
        {"both misnamed", "Veritask1999", "Sumwright1999",
         "Veritask1999 not present\rSumwright1999 not present\r", "Veritask1999.clsValidate",
         "Sumwright1999.clsCalculate"},
        // A library that has no class of that kind.
        {"servers swapped", "Sumwright2002_P2", "Veritask2002_P2",
         "Sumwright2002_P2 not present\rVeritask2002_P2 not present\r", "Sumwright2002_P2.clsValidate",
         "Veritask2002_P2.clsCalculate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the same period, so ComponentStatus has to read the table anew and
        // cannot rely on an earlier answer.
        configure(2, c.validate, c.calculate);
        ui::MsgBoxScript::clear();
        EXPECT_FALSE(ComponentStatus(2002, 2));
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        const ui::ShownBox& box = ui::MsgBoxScript::shown().front();
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.style, ui::mb::Exclamation | ui::mb::OKOnly);
        EXPECT_EQ(gValidationProgID, c.validationId);
        EXPECT_EQ(gCalculationProgID, c.calculationId);
    }
}

TEST_F(ComponentStatusTest, AFailingLookupIsAnUnknownErrorAndClearsTheIdentifiers) {
    // A successful check comes first to fill both identifiers. SetUp leaves them empty, so without
    // this step the checks for empty at the end would prove nothing.
    ASSERT_TRUE(ComponentStatus(2002, 3));
    // The configuration rows stay in place; the missing table makes the lookup itself fail, which
    // is a different path from finding no row.
    gAdoUtil().Conn().executeScript(QStringLiteral("DROP TABLE ComponentType"));
    EXPECT_FALSE(ComponentStatus(2002, 3));
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    // Only the start of the text is fixed, because the database's own error message may follow it.
    EXPECT_TRUE(ui::MsgBoxScript::shown().front().text.startsWith(QStringLiteral("Unknown Error in ComponentStatus - ")));
    EXPECT_TRUE(gValidationProgID.isEmpty());
    EXPECT_TRUE(gCalculationProgID.isEmpty());
}

TEST_F(ComponentStatusTest, AnIdentifierThatIsNoNameNeverReachesTheFileSystem) {
    // The calculation name is a valid one, so the false answer comes from the validation name
    // alone. The box repeats the stored text with its path part.
    configure(1, QStringLiteral("../Veritask2002_P2"), QStringLiteral("Sumwright2002_P2"));
    EXPECT_FALSE(ComponentStatus(2002, 1));
    EXPECT_EQ(boxesWith(QStringLiteral("../Veritask2002_P2 not present")), 1);
}

}  // namespace
}  // namespace pd::test
