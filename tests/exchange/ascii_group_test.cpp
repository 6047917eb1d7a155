// Group forms: the further sections of a file, the group key and record count
// of every LEA in the file, further rows replaced by their own keys, and a
// transfer row of an unknown type refusing the whole file.
#include "ascii_fixture.h"
#include "forms/EntryBoxes.h"
#include "exchange/ImportedValues.h"

#include "entry_screen_services/CertKeys.h"

namespace pd::test {
namespace {

class AsciiGroupImport : public AsciiSession {
protected:
    std::map<QString, QString> lea(const char* district, const char* school) {
        return {{"COUNTY_ID", "99"}, {"SCHOOL_DISTRICT_ID", district}, {"PERIOD_ID", "1"}, {"FISCAL_YEAR", "2002"},
                {"SCHOOL_ID", school}};
    }
    std::map<QString, QString> ada(const char* district, const char* school, const char* value) {
        auto v = lea(district, school);
        v["RES_COUNTY_ID"] = "99";
        v["RES_SCHOOL_DISTRICT_ID"] = "99202";
        v["KindergartenElementary"] = value;
        return v;
    }
    QByteArray groupFile(const char* adaValue) {
        auto first = lea("99203", "9900011");
        first["KindergartenElementary"] = "12.5";
        auto second = lea("99201", "9900012");
        second["KindergartenElementary"] = "3";
        return header("ATTCSBGCOE") + line("ATTCSBGCOE", first) + line("ATTCSBGCOE", second) + "End\r\n" +
               header("AttCsBgCoeAda") + line("AttCsBgCoeAda", ada("99203", "9900011", adaValue)) +
               line("AttCsBgCoeAda", ada("99201", "9900012", "4"));
    }
    std::int32_t keyOver(const QString& sql) {
        db::Recordset rs;
        rs.open(sql, conn());
        return certkey::groupKey(rs, QString());
    }
};

TEST_F(AsciiGroupImport, EveryLeaOfTheFileGetsItsGroupKeyAndCount) {
    const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn(), groupFile("1"), scope);
    ASSERT_TRUE(checked.accepted) << checked.reason.toStdString();
    ASSERT_EQ(checked.further.size(), 1u);
    const exchange::AsciiSaveResult r = exchange::saveAsciiFormFile(conn(), checked, scope, {});
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.copied, 4);

    for (const char* school : {"9900011", "9900012"}) {
        SCOPED_TRACE(school);
        const QString where = QStringLiteral(" WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND SCHOOL_ID = ") + school;
        const std::int32_t mainKey = keyOver(QStringLiteral("SELECT * FROM AttCsBgCoe") + where);
        const std::int32_t adaKey = keyOver(QStringLiteral("SELECT * FROM AttCsBgCoeAda") + where);
        const QStringList status = rowsOf(QStringLiteral("SELECT NUM_RECORD, CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 49") +
                                          where.mid(6).prepend(QStringLiteral(" AND ")));
        ASSERT_EQ(status.size(), 1);
        EXPECT_EQ(status.front(), QStringLiteral("2|") + QString::number(certkey::crc(QString::number(mainKey) + QString::number(adaKey))));
    }
}

TEST_F(AsciiGroupImport, FurtherRowsAreReplacedByTheirOwnKeys) {
    ASSERT_TRUE(exchange::saveAsciiFormFile(conn(), exchange::checkAsciiFormFile(conn(), groupFile("1"), scope), scope, {}).saved);
    // The first LEA's further row changes; the last main row is of the other LEA.
    const exchange::AsciiSaveResult r =
        exchange::saveAsciiFormFile(conn(), exchange::checkAsciiFormFile(conn(), groupFile("7"), scope), scope,
                                    [](const QString&, const QString&) { return 1; });
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.overwritten, 4);
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT SCHOOL_ID, KindergartenElementary FROM AttCsBgCoeAda WHERE PERIOD_ID = 1 ORDER BY SCHOOL_ID")),
              (QStringList{"9900011|7", "9900012|4"}));
}

TEST_F(AsciiGroupImport, BadFurtherSectionsRefuseTheWholeFile) {
    conn().execute(QStringLiteral("UPDATE OVM_LEAS SET InfantProgram = -1 WHERE SCHOOL_DISTRICT_ID = 99301"));
    auto selpa = lea("99301", "0");
    auto transfer = selpa;
    transfer["TrType"] = "3";
    const QByteArray infant = header("INFANTFUNDING") + line("INFANTFUNDING", selpa);
    ASSERT_TRUE(exchange::checkAsciiFormFile(conn(), infant, scope).accepted);

    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"transfer type 3", infant + "End\r\n" + header("InfantFundingTransfer") + line("InfantFundingTransfer", transfer), "TrType"},
        {"section of another form", infant + "End\r\n" + header("AeCoe") + line("AeCoe", selpa), "not a further table"},
        {"section without rows", groupFile("1").left(groupFile("1").indexOf("AttCsBgCoeAda,labels") + 22), "no rows"},
        {"further row of another period", groupFile("1").replace("AttCsBgCoeAda,99,99203,1,", "AttCsBgCoeAda,99,99203,2,"), "period"},
        {"further row too wide", groupFile("12345678"), "has more than 7 digits"},
    };
    // The further rows' boxes take 7 digits, as the main rows' do.
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    setEntryBoxSource([](const QString& table, const QString& column) -> std::optional<EntryBox> {
        if (table.compare(QLatin1String("AttCsBgCoeAda"), Qt::CaseInsensitive) == 0) return EntryBox{.maxDigits = 7, .takesMinusSign = false};
        return formEntryBox(table, column);
    });
    const QStringList before = rowsOf(QStringLiteral("SELECT * FROM AttCsBgCoe"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const exchange::AsciiCheckResult r = exchange::checkAsciiFormFile(conn(), c.bytes, scope);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.reason.contains(QLatin1String(c.reason))) << r.reason.toStdString();
    }
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM AttCsBgCoe")), before);
}

}  // namespace
}  // namespace pd::test
