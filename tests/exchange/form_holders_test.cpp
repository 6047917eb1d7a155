// The county office charter block grant's own row stands under a county
// office's charter school, the one kind of LEA that has the form: a row of it
// under the county office's own LEA, a district or a district's charter
// school is refused by both imports, naming the LEA, and a row of that kind
// already stored is named by both exports and goes into no file. The same
// holds for the own rows of every form kept for the county office's charter
// schools alone.

#include "exchange_fixture.h"

#include "exchange/AsciiExport.h"
#include "exchange/AsciiImport.h"
#include "exchange/CertifiedImport.h"
#include "entry_screen_services/FormTables.h"
#include "foundation/FormHolders.h"
#include "platform/db/Recordset.h"

#include <QFile>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

const QString kNoSuchForm = QStringLiteral(
    " has no County Office Charter Block Grant Attendance (form 49): the form is kept for the county office's charter "
    "schools.");

// An LEA of the demo county and whether it has the form.
const struct Case {
    const char* what;
    int district;
    int school;
    const char* name;   // as the directory names the LEA
    bool has;
} kLeas[] = {
    {"the county office's own", 10991, 0, "Demo County Office of Education", false},
    {"a district's own", 99201, 0, "Maple Run Elementary School District", false},
    {"a charter school of a district", 99201, 9900013, "Harbor Lights Charter School", false},
    {"a charter school of the county office", 10991, 9900022, "Riverbend Court Charter", true},
};

class FormHolders : public test::ExchangeTest {
protected:
    void SetUp() override {
        test::ExchangeTest::SetUp();
        // The demo's row of the county office's charter school in P-2, which each case copies.
        working.executeScript("CREATE TEMP TABLE demo AS SELECT * FROM AttCsBgCoe WHERE SCHOOL_ID = 9900022 AND "
                              "PERIOD_ID = 2 AND FISCAL_YEAR = 2002;");
        ASSERT_EQ(count("SELECT COUNT(*) FROM temp.demo"), 1);
    }

    // The LEA's one row of the form in P-2, the demo's under its keys, with
    // a status row; no other LEA's.
    void storeRowOf(const Case& c) {
        working.execute("DELETE FROM AttCsBgCoe WHERE PERIOD_ID = 2");
        working.execute("DELETE FROM AttCsBgCoeAda WHERE PERIOD_ID = 2");
        working.execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 49 AND PERIOD_ID = 2");
        working.executeScript(QString("CREATE TEMP TABLE r AS SELECT * FROM temp.demo;"
                                      "UPDATE r SET SCHOOL_DISTRICT_ID = %1, SCHOOL_ID = %2;"
                                      "INSERT INTO AttCsBgCoe SELECT * FROM r; DROP TABLE r;")
                                  .arg(c.district)
                                  .arg(c.school));
        passingStatus(49, c.district, c.school, 2);
    }

    // The row of the LEA as an ASCII form file holds it, made by hand.
    QByteArray asciiFileOf(const Case& c) {
        return asciiFileOfRows("ATTCSBGCOE", "AttCsBgCoe", "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = 2",
                               {Variant(c.district), Variant(c.school)});
    }

    // A certified data file of the form's rows of P-2 (the county office
    // charter block grant's unless named), with children those of its child
    // tables too, their status rows and listed pairs.
    void openCertifiedFileOf(CertifiedSource& source, const QString& form = QStringLiteral("AttCsBgCoe"), int formNo = 49,
                             bool children = false) {
        const QString path = root.file("made.db");
        {
            db::Connection f;
            openFileLikeWorking(f, path,
                                QStringList{form} + formtables::childTables(form) +
                                    QStringList{"LEA_FORMS_STATUS", "EXPORT_FILE_INFO"});
            for (const QString& table : QStringList{form} + (children ? formtables::childTables(form) : QStringList()))
                f.execute(QString("INSERT INTO %1 SELECT * FROM w.%1 WHERE PERIOD_ID = 2").arg(table));
            f.execute("INSERT INTO LEA_FORMS_STATUS SELECT * FROM w.LEA_FORMS_STATUS WHERE FORM_NO = ? AND PERIOD_ID = 2",
                      {Variant(formNo)});
            f.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID) SELECT ?, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS",
                      {Variant(form.toUpper())});
            f.execute("DETACH w");
            f.close();
        }
        ASSERT_EQ(source.openPlain(path), CertifiedSource::Failure::None);
    }

    static QString leaWords(const Case& c) {
        return QStringLiteral("the LEA 99-%1-%2 (%3)").arg(c.district).arg(c.school).arg(QString::fromLatin1(c.name));
    }

    static ExportProgram form49() {
        // The program group the catalog gives it: the charter schools'.
        return {"County Office Charter Block Grant Attendance", "49", "ATTCSBGCOE", "No", "4"};
    }

    // The county office's logon of P-2, as each import takes it.
    const AsciiImportScope countyOffice{99, 10991, 2, 2002, 2};
    const ImportScope office{.year = 2002, .period = 2, .logonUserGroup = 2, .county = 99, .district = 10991,
                              .auRegion = QString()};
};

}  // namespace

// The form's own row under an LEA of each kind, as each import finds it in a
// file: taken under the county office's charter school, else refused, the
// refusal naming the LEA and whom the form is kept for.
TEST_F(FormHolders, EachImportTakesTheFormsOwnRowOnlyUnderAnLeaThatHasTheForm) {
    for (const Case& c : kLeas) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND SCHOOL_DISTRICT_ID = ? AND "
                        "SCHOOL_ID = ? AND (SCHOOL_ID = 0 AND SCHOOL_DISTRICT_NAME = ? OR SCHOOL_ID <> 0 AND "
                        "SCHOOL_NAME = ?)",
                        {Variant(c.district), Variant(c.school), Variant(QString::fromLatin1(c.name)),
                         Variant(QString::fromLatin1(c.name))}),
                  1);
        storeRowOf(c);
        const QString refused = leaWords(c) + kNoSuchForm;

        const AsciiCheckResult checked = checkAsciiFormFile(working, asciiFileOf(c), countyOffice);
        EXPECT_EQ(checked.accepted, c.has) << checked.reason.toStdString();
        if (!c.has) {
            EXPECT_EQ(checked.reason, "Line 2: " + refused);
        }

        CertifiedSource source;
        openCertifiedFileOf(source);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        QString reason;
        EXPECT_EQ(acceptCertifiedFile(source.conn(), working, office, &reason), c.has) << reason.toStdString();
        if (!c.has) {
            EXPECT_TRUE(reason.startsWith("AttCsBgCoe, row with ", Qt::CaseInsensitive)) << reason.toStdString();
            EXPECT_TRUE(reason.endsWith(": " + refused)) << reason.toStdString();
        }
    }
}

// Every form of the catalog whose own rows are held to the LEAs that have it
// (the county office's forms kept per charter school), as the program finds
// them: each import takes a row of each only under a county office's charter
// school, whatever other rules the form's rows have, and refuses one under
// any other LEA by its line or row, naming the LEA and the form.
TEST_F(FormHolders, EachImportHoldsTheOwnRowsOfEveryFormKeptForTheCountyOfficesCharterSchools) {
    QStringList held;
    db::Recordset catalog;
    catalog.open("SELECT FORM_NAME FROM QTV_TRUV_FORMS ORDER BY FORM_NAME", working);
    for (; !catalog.EOF(); catalog.moveNext()) {
        const QString form = catalog.field(0).value().toString();
        if (formtables::rowsHeldTo(working, form)) held << form;
    }
    EXPECT_EQ(held, (QStringList{"ATTCOECHCCSE", "ATTCSBGCOE", "SCICS"}));
    for (const QString& form : held) {
        const formholders::Holders holders = formholders::holdersOf(working, form);
        const int formNo = working.scalar("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?", {Variant(form)}).toInt();
        // A row of the demo's, of any period, made the P-2 row of each LEA in turn.
        working.executeScript(QString("DROP TABLE IF EXISTS temp.one; CREATE TEMP TABLE one AS SELECT * FROM %1 "
                                      "WHERE FISCAL_YEAR = 2002 LIMIT 1;")
                                  .arg(form));
        ASSERT_EQ(count("SELECT COUNT(*) FROM temp.one"), 1) << form.toStdString();
        for (const Case& c : kLeas) {
            SCOPED_TRACE(form.toStdString() + ", " + c.what);
            working.execute(QString("DELETE FROM %1 WHERE PERIOD_ID = 2").arg(form));
            working.executeScript(QString("CREATE TEMP TABLE r AS SELECT * FROM temp.one;"
                                          "UPDATE r SET SCHOOL_DISTRICT_ID = %2, SCHOOL_ID = %3, PERIOD_ID = 2;"
                                          "INSERT INTO %1 SELECT * FROM r; DROP TABLE r;")
                                      .arg(form)
                                      .arg(c.district)
                                      .arg(c.school));
            const AsciiCheckResult checked = checkAsciiFormFile(
                working,
                asciiFileOfRows(form, form, "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND PERIOD_ID = 2",
                                {Variant(c.district), Variant(c.school)}),
                countyOffice);
            EXPECT_EQ(checked.accepted, c.has) << checked.reason.toStdString();
            const QString refused = leaWords(c) + " has no " + holders.form +
                                    ": the form is kept for the county office's charter schools.";
            if (!c.has) {
                EXPECT_EQ(checked.reason, "Line 2: " + refused);
            }

            working.execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND PERIOD_ID = 2", {Variant(formNo)});
            passingStatus(formNo, c.district, c.school, 2);
            CertifiedSource source;
            openCertifiedFileOf(source, form, formNo);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            QString reason;
            EXPECT_EQ(acceptCertifiedFile(source.conn(), working, office, &reason), c.has) << reason.toStdString();
            if (!c.has) {
                EXPECT_TRUE(reason.endsWith(": " + refused)) << reason.toStdString();
            }
        }
    }
}

// A row of the form that an earlier import stored under an LEA without the
// form is named by the ASCII export, which writes none of it; the county
// office's charter school's row goes out.
TEST_F(FormHolders, TheAsciiExportNamesAStoredRowOfAnLeaWithoutTheFormAndLeavesItOut) {
    int run = 0;
    for (const Case& c : kLeas) {
        SCOPED_TRACE(c.what);
        storeRowOf(c);
        AsciiExportRequest r;
        r.program = form49();
        r.leas = {lea(QString::number(c.district), QString::number(c.school).rightJustified(7, '0'),
                      c.school == 0 ? (c.district == 10991 ? "2" : "3") : "4")};
        r.reportYear = 2002;
        r.reportPeriod = 2;
        r.path = root.file(QStringLiteral("Export/form 49 %1.txt").arg(++run));
        const AsciiExportResult exported = writeAsciiFormFile(r, working);
        ASSERT_TRUE(exported.completed) << exported.message.toStdString();
        EXPECT_EQ(exported.recordsExported, c.has) << exported.logLines.toStdString();
        if (c.has) {
            EXPECT_TRUE(exported.logLines.contains("Number of Records Exported = 1")) << exported.logLines.toStdString();
        } else {
            EXPECT_TRUE(exported.logLines.contains(" -- Export Failed: " + leaWords(c) + kNoSuchForm))
                << exported.logLines.toStdString();
            QFile f(r.path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().count("\r\n"), 1) << "the header alone";
        }
    }
}

// The county office's certified export of its own LEA names such a row,
// checked or not, and seals nothing: the import's words, then that no export
// carries it (no window of the LEA opens the form, so no value is to mend).
TEST_F(FormHolders, TheCertifiedExportNamesAStoredRowOfTheCountyOfficesOwnAndSealsNothing) {
    const Case& own = kLeas[0];
    int run = 0;
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "checked" : "not checked");
        storeRowOf(own);
        if (!checked)
            working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = NULL WHERE FORM_NO = 49 AND PERIOD_ID = 2");
        auto r = countyOfficeRequest(2, lea("10991", "0000000", "2"), form49());
        r.exportTime = QDateTime(QDate(2003, 3, 14), QTime(9, 0, ++run));
        const CertifiedExportResult res = runCertifiedExport(r, working);
        EXPECT_EQ(res.outcome, Outcome::NothingExported) << res.log.toStdString();
        EXPECT_TRUE(res.log.contains("-- Export Failed: " + leaWords(own) + kNoSuchForm + " No export carries its rows."))
            << res.log.toStdString();
        EXPECT_FALSE(res.log.contains("Number of Records Exported")) << res.log.toStdString();
    }
}

// The charter block grant (form 45, with form 43's rows in its table) is a
// charter school's form whichever district it stands under, the county
// office's among them: for each charter school of the directory the catalog's
// rule gives it the form, and the ASCII import takes its row of the form, so
// that the forms grid, which lists a county office's charter school the forms
// marked for county offices, agrees with what the imports and the record
// types take.
TEST_F(FormHolders, EveryCharterSchoolHasTheCharterBlockGrantByTheCatalogAsTheImportTakesIt) {
    const formholders::Holders holders = formholders::holdersOf(working, "ATT_CS_BG_U");
    ASSERT_TRUE(holders.known);
    working.executeScript("CREATE TEMP TABLE resident AS SELECT * FROM ATT_CS_BG_U WHERE SCHOOL_ID = 9900013 AND "
                          "PERIOD_ID = 2 AND FISCAL_YEAR = 2002 AND TYPE = 1;"
                          // No district fills its charter schools' forms, so that the county office imports each.
                          "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = 0;");
    db::Recordset charters;
    charters.open("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, CHARTER_TYPE FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND "
                  "LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND STAT_TYPE = 'OPEN' ORDER BY SCHOOL_DISTRICT_ID, SCHOOL_ID",
                  working);
    QStringList countyOffices;
    for (; !charters.EOF(); charters.moveNext()) {
        const int district = charters.field(0).value().toLong(), school = charters.field(1).value().toLong();
        SCOPED_TRACE(QString("%1-%2").arg(district).arg(school).toStdString());
        if (QString::number(district).startsWith("10")) countyOffices << QString::number(school);
        EXPECT_EQ(count("SELECT COUNT(*) FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND SCHOOL_DISTRICT_ID = ? AND "
                        "SCHOOL_ID = ? AND (" + holders.kinds + ")",
                        {Variant(district), Variant(school)}),
                  1);
        working.execute("DELETE FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = 2", {Variant(school)});
        working.executeScript(QString("CREATE TEMP TABLE r AS SELECT * FROM temp.resident;"
                                      "UPDATE r SET SCHOOL_DISTRICT_ID = %1, SCHOOL_ID = %2, RES_SCHOOL_DISTRICT_ID = 99202;"
                                      "INSERT INTO ATT_CS_BG_U SELECT * FROM r; DROP TABLE r;")
                                  .arg(district)
                                  .arg(school));
        const AsciiCheckResult checked = checkAsciiFormFile(
            working, asciiFileOfRows("ATT_CS_BG_U", "ATT_CS_BG_U", "SCHOOL_ID = ? AND PERIOD_ID = 2", {Variant(school)}),
            countyOffice);
        EXPECT_TRUE(checked.accepted) << checked.reason.toStdString();
    }
    // The county office's charter schools are among them.
    EXPECT_EQ(countyOffices, (QStringList{"9900021", "9900022"}));
}

// The county office's All export of the form, of its own LEA and its charter
// schools, with the program group the catalog gives the form: the charter
// school's rows go into the file; a stray row under the county office's own
// LEA (no pair of the form) is named and stays out of it; the file imports at
// the next installation.
TEST_F(FormHolders, TheCountyOfficesExportCarriesItsCharterSchoolsRowsAndLeavesAStrayRowOfItsOwnOut) {
    storeRowOf(kLeas[3]);
    working.executeScript("CREATE TEMP TABLE r AS SELECT * FROM temp.demo; UPDATE r SET SCHOOL_ID = 0;"
                          "INSERT INTO AttCsBgCoe SELECT * FROM r; DROP TABLE r;");
    passingStatus(49, 10991, 0, 2);
    const ExportProgram program = form49();
    ASSERT_EQ(working.scalar("SELECT program_type FROM QTV_TRUV_FORMS WHERE FORM_NO = 49").toString(), program.programType);
    auto r = countyOfficeRequest(2, lea("10991", "0000000", "2"), program);
    r.leas.push_back(lea("10991", "9900022", "4"));
    const CertifiedExportResult res = runCertifiedExport(r, working);
    ASSERT_EQ(res.outcome, Outcome::Exported) << res.message.toStdString() << res.log.toStdString();
    EXPECT_TRUE(res.log.contains("LEA: 10991-9900022\t-- Number of Records Exported = 1")) << res.log.toStdString();
    EXPECT_TRUE(res.log.contains("LEA: 10991\t\t-- Export Failed: " + leaWords(kLeas[0]) + kNoSuchForm))
        << res.log.toStdString();
    CertifiedSource source;
    ASSERT_EQ(source.open(res.filePath, QStringLiteral("test password")), CertifiedSource::Failure::None);
    EXPECT_EQ(test::dumpRows(source.conn(), "SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM AttCsBgCoe"),
              QStringList{"10991|9900022"});
    QString reason;
    EXPECT_TRUE(acceptCertifiedFile(source.conn(), working, office, &reason)) << reason.toStdString();
}

// Whether an LEA has the form is read in the directory of the row's own
// year: an honest file of the county office's charter school imports where
// the directory holds another year's row in which that school is no charter
// school; an LEA whose kind the directory leaves empty has no such form, on
// either import.
TEST_F(FormHolders, EachImportReadsTheLeasKindInTheRowsOwnYearAndAnEmptyKindHasNoForm) {
    const Case& charter = kLeas[3];
    working.executeScript("CREATE TEMP TABLE other AS SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND SCHOOL_ID = 9900022;"
                          "UPDATE other SET FISCAL_YEAR = 2001, LEA_TYPE = 3, CHARTER_ID = 'N';"
                          "INSERT INTO OVM_LEAS SELECT * FROM other; UPDATE other SET FISCAL_YEAR = 2003;"
                          "INSERT INTO OVM_LEAS SELECT * FROM other; DROP TABLE other;");
    storeRowOf(charter);
    const AsciiCheckResult honest = checkAsciiFormFile(working, asciiFileOf(charter), countyOffice);
    EXPECT_TRUE(honest.accepted) << honest.reason.toStdString();
    {
        CertifiedSource source;
        openCertifiedFileOf(source);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        QString reason;
        EXPECT_TRUE(acceptCertifiedFile(source.conn(), working, office, &reason)) << reason.toStdString();
    }

    // The same school with its kind left empty in this year's directory row.
    working.execute("UPDATE OVM_LEAS SET LEA_TYPE = NULL WHERE FISCAL_YEAR = 2002 AND SCHOOL_ID = 9900022");
    const QString refused = leaWords(charter) + kNoSuchForm;
    const AsciiCheckResult empty = checkAsciiFormFile(working, asciiFileOf(charter), countyOffice);
    EXPECT_FALSE(empty.accepted);
    EXPECT_EQ(empty.reason, "Line 2: " + refused);
    CertifiedSource source;
    openCertifiedFileOf(source);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QString reason;
    EXPECT_FALSE(acceptCertifiedFile(source.conn(), working, office, &reason));
    EXPECT_TRUE(reason.endsWith(": " + refused)) << reason.toStdString();
}

// The child rows of a form kept by school are held to the LEAs that have the
// form as its own rows are: the demo SELPA's Infant Funding (its row and the
// five rows of its two child tables) imports under the SELPA, and the same
// rows keyed to a district are refused by their child row, naming the LEA.
TEST_F(FormHolders, TheCertifiedImportHoldsTheChildRowsOfAFormKeptBySchoolToItsLeas) {
    const QStringList tables{"InfantFunding", "InfantFundingAllocation", "InfantFundingTransfer"};
    long rows = 0;
    for (const QString& t : tables) rows += count(QString("SELECT COUNT(*) FROM %1 WHERE PERIOD_ID = 2").arg(t));
    ASSERT_EQ(rows, 6);
    passingStatus(102, 99301, 0, 2);
    const struct {
        const char* what;
        int district;
        bool taken;
    } keys[] = {{"under the SELPA", 99301, true}, {"keyed to a district", 99201, false}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        const QStringList rekeyed = QStringList(tables) << "LEA_FORMS_STATUS";
        for (const QString& t : rekeyed)
            working.execute(QString("UPDATE %1 SET SCHOOL_DISTRICT_ID = ? WHERE PERIOD_ID = 2 AND COUNTY_ID = 99 AND "
                                    "SCHOOL_DISTRICT_ID IN (99201, 99301)%2")
                                .arg(t, t == "LEA_FORMS_STATUS" ? " AND FORM_NO = 102" : ""),
                            {Variant(k.district)});
        CertifiedSource source;
        openCertifiedFileOf(source, "InfantFunding", 102, true);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(source.conn().scalar("SELECT COUNT(*) FROM InfantFundingAllocation").toLong(), 3);
        QString reason;
        EXPECT_EQ(acceptCertifiedFile(source.conn(), working, office, &reason), k.taken) << reason.toStdString();
        if (!k.taken) {
            EXPECT_TRUE(reason.startsWith("InfantFundingAllocation, row with ", Qt::CaseInsensitive)) << reason.toStdString();
            EXPECT_TRUE(reason.endsWith(": the LEA 99-99201-0 (Maple Run Elementary School District) has no Infant Funding "
                                        "(form 102): the form is kept for the SELPAs."))
                << reason.toStdString();
        }
    }
}
