// Group forms: the further sections of a file, the group key and record count
// of every LEA in the file, further rows replaced by their own keys, and a
// transfer row of an unknown type refusing the whole file.
#include "ascii_fixture.h"
#include "forms/EntryBoxes.h"
#include "exchange/ImportedValues.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormTables.h"

#include <functional>
#include <map>

namespace pd::test {
namespace {

// Builds files in memory as column-to-value maps laid out by line() and header(), runs them
// through checkAsciiFormFile and, where rows are to be stored, passes that result on to
// saveAsciiFormFile. Both helpers take the column order from the working database, so a map names
// just the columns that matter and the rest go out empty.
class AsciiGroupImport : public AsciiSession {
protected:
    // The period and year are those of the session's scope, so a row built here fails on its
    // period only when a test changes it. School "0" stands for the district's or office's own
    // row.
    std::map<QString, QString> lea(const char* district, const char* school) {
        return {{"COUNTY_ID", "99"}, {"SCHOOL_DISTRICT_ID", district}, {"PERIOD_ID", "1"}, {"FISCAL_YEAR", "2002"},
                {"SCHOOL_ID", school}};
    }
    // The residence county and district are fixed, so two rows for the same school differ in the
    // value alone.
    std::map<QString, QString> ada(const char* district, const char* school, const char* value) {
        auto v = lea(district, school);
        v["RES_COUNTY_ID"] = "99";
        v["RES_SCHOOL_DISTRICT_ID"] = "99202";
        v["KindergartenElementary"] = value;
        return v;
    }
    // The county office's two charter schools' rows.
    QByteArray groupFile(const char* adaValue) {
        // The main values are the same in every file, and adaValue reaches the first school's
        // further row only. groupFile("1") and groupFile("7") therefore differ in one row out of
        // four.
        auto first = lea("10991", "9900021");
        first["KindergartenElementary"] = "12.5";
        auto second = lea("10991", "9900022");
        second["KindergartenElementary"] = "3";
        // The "End" line closes the main section; the further section then needs a header line of
        // its own.
        return header("ATTCSBGCOE") + line("ATTCSBGCOE", first) + line("ATTCSBGCOE", second) + "End\r\n" +
               header("AttCsBgCoeAda") + line("AttCsBgCoeAda", ada("10991", "9900021", adaValue)) +
               line("AttCsBgCoeAda", ada("10991", "9900022", "4"));
    }
    // Works the key out from the rows as stored, so the tests hold no literal key that a change of
    // the demo data would make stale.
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
    // Rows of both sections count: two main rows and two further rows.
    EXPECT_EQ(r.copied, 4);

    for (const char* school : {"9900021", "9900022"}) {
        SCOPED_TRACE(school);
        const QString where = QStringLiteral(" WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND SCHOOL_ID = ") + school;
        const std::int32_t mainKey = keyOver(QStringLiteral("SELECT * FROM AttCsBgCoe") + where);
        const std::int32_t adaKey = keyOver(QStringLiteral("SELECT * FROM AttCsBgCoeAda") + where);
        // mid(6) drops the six characters " WHERE", leading space included, so the same condition
        // can follow the FORM_NO test after " AND ". The text of where must keep starting with
        // exactly that.
        const QStringList status = rowsOf(QStringLiteral("SELECT NUM_RECORD, CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE FORM_NO = 49") +
                                          where.mid(6).prepend(QStringLiteral(" AND ")));
        ASSERT_EQ(status.size(), 1);
        // Each school has one main and one further row, hence 2. The certificate is the crc of the
        // two keys' digits joined, main key first: keys 12 and 34 would give the crc of "1234",
        // not of their sum.
        EXPECT_EQ(status.front(), QStringLiteral("2|") + QString::number(certkey::crc(QString::number(mainKey) + QString::number(adaKey))));
    }
}

TEST_F(AsciiGroupImport, FurtherRowsAreReplacedByTheirOwnKeys) {
    // Stores the first file, so that the second save meets rows with the same keys.
    ASSERT_TRUE(exchange::saveAsciiFormFile(conn(), exchange::checkAsciiFormFile(conn(), groupFile("1"), scope), scope, {}).saved);
    // The first LEA's further row changes; the last main row is of the other LEA.
    const exchange::AsciiSaveResult r =
        exchange::saveAsciiFormFile(conn(), exchange::checkAsciiFormFile(conn(), groupFile("7"), scope), scope,
                                    [](const QString&, const QString&) { return 1; });
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    // The three unchanged rows are replaced and counted as well, not just the one whose value went
    // from 1 to 7.
    EXPECT_EQ(r.overwritten, 4);
    // Had the further rows been replaced under the last main row's LEA, 9900021 would not show its
    // new value here.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT SCHOOL_ID, KindergartenElementary FROM AttCsBgCoeAda WHERE PERIOD_ID = 1 ORDER BY SCHOOL_ID")),
              (QStringList{"9900021|7", "9900022|4"}));
}

TEST_F(AsciiGroupImport, BadFurtherSectionsRefuseTheWholeFile) {
    // The INFANTFUNDING cases are built on this SELPA, which is given the infant program first.
    conn().execute(QStringLiteral("UPDATE OVM_LEAS SET InfantProgram = -1 WHERE SCHOOL_DISTRICT_ID = 99301"));
    auto selpa = lea("99301", "0");
    auto transfer = selpa;
    transfer["TrType"] = "3";
    const QByteArray infant = header("INFANTFUNDING") + line("INFANTFUNDING", selpa);
    // The main section passes alone, so a refusal below comes from the section added to it.
    ASSERT_TRUE(exchange::checkAsciiFormFile(conn(), infant, scope).accepted);

    // Each reason is a fragment of the expected message. The case without rows cuts the file just
    // behind the further header. The period case relies on county, district and period being the
    // table's first columns; in another order the replace would find nothing and the file would
    // stay valid.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"transfer type 3", infant + "End\r\n" + header("InfantFundingTransfer") + line("InfantFundingTransfer", transfer), "TrType"},
        {"section of another form", infant + "End\r\n" + header("AeCoe") + line("AeCoe", selpa), "not a further table"},
        {"section without rows",
         groupFile("1").left(groupFile("1").indexOf(header("AttCsBgCoeAda")) + header("AttCsBgCoeAda").size()), "no rows"},
        // its first row taken for the header it lacks
        {"further section without its header line", QByteArray(groupFile("1")).replace(header("AttCsBgCoeAda"), ""),
         "the section's header line is missing"},
        {"further row of another period", groupFile("1").replace("AttCsBgCoeAda,99,10991,1,", "AttCsBgCoeAda,99,10991,2,"), "period"},
        {"further row too wide", groupFile("12345678"), "has more than 7 digits"},
    };
    // The further rows' boxes take 7 digits, as the main rows' do.
    struct Reset {
        // The box source outlives the test, so it is put back on every way out, a failed ASSERT
        // included.
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    // The box holds for any column of the further table: 12345678 has eight digits and is refused,
    // while a school number such as 9900021 just fits. Other tables keep their usual boxes.
    setEntryBoxSource([](const QString& table, const QString& column) -> std::optional<EntryBox> {
        if (table.compare(QLatin1String("AttCsBgCoeAda"), Qt::CaseInsensitive) == 0) return EntryBox{.maxDigits = 7, .takesMinusSign = false};
        return formEntryBox(table, column);
    });
    // The main rows in several cases are good, so this shows that a refused check stores none of
    // them.
    const QStringList before = rowsOf(QStringLiteral("SELECT * FROM AttCsBgCoe"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const exchange::AsciiCheckResult r = exchange::checkAsciiFormFile(conn(), c.bytes, scope);
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.reason.contains(QLatin1String(c.reason))) << r.reason.toStdString();
    }
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM AttCsBgCoe")), before);
}

// A child row of a form kept per school is the row of an LEA that has the
// form, as its forms list shows it; a row of any other LEA the directory
// holds is refused by its line, naming the LEA. Every such form of the
// catalog, each of its child tables, under an LEA of each kind.
TEST_F(AsciiGroupImport, AChildRowOfAFormKeptPerSchoolIsOfAnLeaThatHasTheForm) {
    conn().execute(QStringLiteral("UPDATE OVM_LEAS SET InfantProgram = -1, AllocationProgram = -1 WHERE SCHOOL_DISTRICT_ID = 99301"));
    const auto nameOf = [&](const char* district) {
        return conn().scalar(QStringLiteral("SELECT SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0"),
                             {Variant(QString::fromLatin1(district))}).toString();
    };
    // Each form's main row, of an LEA that has it, and a row of each child
    // table under the LEA given.
    const std::map<QString, std::map<QString, QString>> mainRows{{"ATTCSBGCOE", lea("10991", "9900021")},
                                                                 {"INFANTFUNDING", lea("99301", "0")}};
    // Functions rather than fixed rows, because the LEA changes from case to case while the other
    // columns keep their values.
    const std::map<QString, std::function<std::map<QString, QString>(const char*, const char*)>> childRows{
        {"AttCsBgCoeAda", [&](const char* d, const char* s) { return ada(d, s, "4"); }},
        {"InfantFundingAllocation",
         [&](const char* d, const char* s) {
             auto v = lea(d, s);
             v["SelpaAUDist"] = "99301";
             v["SelpaAUDistSchoolId"] = "0";
             return v;
         }},
        {"InfantFundingTransfer",
         [&](const char* d, const char* s) {
             auto v = lea(d, s);
             v["TrType"] = "1";
             // The names are read from the directory for the same numbers as SelpaAU and SelpaDist
             // below, so name and number agree.
             v["SelpaAuName"] = nameOf("99301");
             v["SelpaAuSchoolId"] = "0";
             v["SelpaAU"] = "99301";
             v["SelpaDistrictName"] = nameOf("99201");
             v["SelpaDistSchoolId"] = "0";
             v["SelpaDist"] = "99201";
             return v;
         }},
    };
    // An LEA of each kind, and which of those forms it has.
    const struct {
        const char* what;
        const char* district;
        const char* school;
        // The one form whose child rows are accepted under this LEA; for any other form a refusal
        // is expected.
        const char* has;
    } leas[] = {
        {"the county office's own", "10991", "0", ""},
        {"a charter school of the county office", "10991", "9900021", "ATTCSBGCOE"},
        {"a district's own", "99201", "0", ""},
        {"a charter school of a district", "99201", "9900013", ""},
        {"a SELPA's own", "99301", "0", "INFANTFUNDING"},
    };
    // Collected to be compared at the end, so the test cannot pass because the filter let no form
    // through.
    QStringList forms;
    db::Recordset catalog;
    // The order is fixed because the collected names are compared as a list.
    catalog.open(QStringLiteral("SELECT FORM_NAME, FORM_DISPLAY_NAME, FORM_NO FROM QTV_TRUV_FORMS ORDER BY FORM_NAME"), conn());
    for (; !catalog.EOF(); catalog.moveNext()) {
        const QString form = catalog.value(QStringLiteral("FORM_NAME")).toString();
        if (!formtables::keepsStatusBySchool(form) || formtables::childTables(form).isEmpty()) continue;
        forms << form;
        const QString display = catalog.value(QStringLiteral("FORM_DISPLAY_NAME")).toString() + " (form " +
                                catalog.value(QStringLiteral("FORM_NO")).toString() + ")";
        // A form newly kept per school with child tables stops the test here until a main row is
        // added for it; without this, at() below would throw.
        ASSERT_TRUE(mainRows.count(form)) << form.toStdString();
        for (const QString& child : formtables::childTables(form)) {
            ASSERT_TRUE(childRows.count(child)) << child.toStdString();
            for (const auto& l : leas) {
                SCOPED_TRACE(child.toStdString() + ", " + l.what);
                // The main row is of an LEA that has the form in every case, so the child row's
                // LEA alone decides the outcome.
                const QByteArray file = header(form) + line(form, mainRows.at(form)) + "End\r\n" + header(child) +
                                        line(child, childRows.at(child)(l.district, l.school));
                const exchange::AsciiCheckResult r = exchange::checkAsciiFormFile(conn(), file, scope);
                if (form == QLatin1String(l.has)) {
                    EXPECT_TRUE(r.accepted) << r.reason.toStdString();
                } else {
                    EXPECT_FALSE(r.accepted);
                    // Lines are counted over the whole file: main header 1, main row 2, "End" 3,
                    // child header 4, child row 5.
                    const QString named = QStringLiteral("Line 5: the LEA 99-%1-%2 (").arg(l.district, l.school);
                    EXPECT_TRUE(r.reason.startsWith(named)) << r.reason.toStdString();
                    EXPECT_TRUE(r.reason.contains(") has no " + display + ": the form is kept for ")) << r.reason.toStdString();
                }
            }
        }
    }
    // The forms of the catalog kept per school with child tables.
    EXPECT_EQ(forms, (QStringList{"ATTCSBGCOE", "INFANTFUNDING"}));
}

}  // namespace
}  // namespace pd::test
