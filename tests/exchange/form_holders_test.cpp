// The county office charter block grant's own row stands under a county
// office's charter school, the one kind of LEA that has the form: a row of it
// under the county office's own LEA, a district or a district's charter
// school is refused by the ASCII import and left out of a certified file by
// its import (the rest of the file goes in), each naming the LEA; a row of that kind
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
#include <QRegularExpression>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

const QString kNoSuchForm = QStringLiteral(
    " has no County Office Charter Block Grant Attendance (form 49): the form is kept for the county office's charter "
    "schools that their district does not fill in, of charter type 1 or 5.");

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

    // The certified import takes the opened file and leaves out each of its
    // rows of the table under an LEA without the form, naming it with why
    // (a sentence), and its status row; the rest of the file goes in.
    void expectLeftOutByTheImport(CertifiedSource& source, const QString& table, const QString& why, long rows = 1) {
        QString reason;
        ASSERT_TRUE(acceptCertifiedFile(source.conn(), working, office, &reason)) << reason.toStdString();
        const MergeResult m = mergeCertifiedFile(source.conn(), working, office, QDateTime(QDate(2003, 3, 14), QTime(9, 0)),
                                                 [](const QString&, const QString&) { return 6; });
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        const QString words = QString(why).chopped(1);
        const QRegularExpression row("Not Imported: " + QRegularExpression::escape(table) + ", row with [^\r]*: " +
                                     QRegularExpression::escape(words) + ", so that no figure here would add the row",
                                     QRegularExpression::CaseInsensitiveOption);
        EXPECT_EQ(m.log.count(row), rows) << m.log.toStdString();
        EXPECT_TRUE(m.log.contains(QRegularExpression("Not Imported: LEA_FORMS_STATUS, row with [^\r]*: " +
                                                      QRegularExpression::escape(words) +
                                                      ", and the file's rows of that LEA are not imported.")))
            << m.log.toStdString();
        EXPECT_GE(m.leftOut, rows + 1);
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
// file: taken under the county office's charter school, else refused by the
// ASCII import and left out by the certified import, each naming the LEA and
// whom the form is kept for.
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
        if (c.has) {
            QString reason;
            EXPECT_TRUE(acceptCertifiedFile(source.conn(), working, office, &reason)) << reason.toStdString();
        } else {
            expectLeftOutByTheImport(source, "AttCsBgCoe", refused);
        }
    }
}

// Every form of the catalog whose own rows are held to the LEAs that have it
// (the forms kept per school and the district forms held to some districts), as
// the program finds them; of those kept for the county office's charter
// schools alone, each import takes a row of each only under a county office's
// charter school, whatever other rules the form's rows have, and refuses (or,
// the certified import, leaves out) one under any other LEA by its line or
// row, naming the LEA and the form.
TEST_F(FormHolders, EachImportHoldsTheOwnRowsOfEveryFormKeptForTheCountyOfficesCharterSchools) {
    QStringList held;
    db::Recordset catalog;
    catalog.open("SELECT FORM_NAME FROM QTV_TRUV_FORMS ORDER BY FORM_NAME", working);
    for (; !catalog.EOF(); catalog.moveNext()) {
        const QString form = catalog.field(0).value().toString();
        if (formtables::rowsHeldTo(working, form)) held << form;
    }
    EXPECT_EQ(held, (QStringList{"ATT_CS_BG_EHS", "ATT_CS_BG_U", "ATT_CS_RL", "ATT_SD_BS", "ATT_SD_SUPP", "ATTCOECHCCSE",
                                 "ATTCSBGCOE", "CS_BA", "EDS_CS", "HIGHRISKYOUTH", "INFANTFUNDING", "SCICS", "SE_SDCOE_ROCPH",
                                 "SECOSTPOOL", "SENPSLCI"}));
    for (const QString& form : {QStringLiteral("ATTCOECHCCSE"), QStringLiteral("ATTCSBGCOE"), QStringLiteral("SCICS")}) {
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
                                    ": the form is kept for the county office's charter schools that their district "
                                    "does not fill in, of charter type 1 or 5.";
            if (!c.has) {
                EXPECT_EQ(checked.reason, "Line 2: " + refused);
            }

            working.execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND PERIOD_ID = 2", {Variant(formNo)});
            passingStatus(formNo, c.district, c.school, 2);
            CertifiedSource source;
            openCertifiedFileOf(source, form, formNo);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            if (c.has) {
                QString reason;
                EXPECT_TRUE(acceptCertifiedFile(source.conn(), working, office, &reason)) << reason.toStdString();
            } else {
                expectLeftOutByTheImport(source, form, refused);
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

// The charter block grant (form 45, with form 43's rows in its table) is held
// by the charter schools its opening test opens it for, whichever district
// they stand under: those of a unified, high or elementary district, of
// charter type 2, 3, 4 or 6, funded otherwise than N or X, that their district
// does not fill in. The ASCII import takes such a school's row and refuses one
// under any other charter school in the words the exports use.
TEST_F(FormHolders, TheCharterBlockGrantIsHeldByTheSchoolsItsOpeningTestOpensItForAsTheImportTakesIt) {
    working.executeScript("CREATE TEMP TABLE resident AS SELECT * FROM ATT_CS_BG_U WHERE SCHOOL_ID = 9900013 AND "
                          "PERIOD_ID = 2 AND FISCAL_YEAR = 2002 AND TYPE = 1;"
                          // No district fills its charter schools' forms, so that the county office imports each.
                          "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = 0;");
    const formholders::Holders holders = formholders::holdersOf(working, "ATT_CS_BG_U");
    ASSERT_TRUE(holders.known);
    const struct {
        int district, school;
        const char* name;
        bool holds;
    } schools[] = {
        {99203, 9900011, "Brightpath Charter Academy", true},      // type 2, funding D
        {99201, 9900013, "Harbor Lights Charter School", true},    // type 3, funding L
        {99202, 9900014, "Summit Ridge Charter High", true},       // type 4, funding D
        {99203, 9900015, "Northstar Independent Charter", false},  // type 6, funding N
        {10991, 9900021, "Demo County Community Charter", false},  // type 1
        {10991, 9900022, "Riverbend Court Charter", false},        // type 5
    };
    for (const auto& s : schools) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(formholders::leaHoldsForm(working, "ATT_CS_BG_U", Variant(99), Variant(s.district), Variant(s.school),
                                            Variant(2002)),
                  s.holds);
        working.execute("DELETE FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = 2", {Variant(s.school)});
        working.executeScript(QString("CREATE TEMP TABLE r AS SELECT * FROM temp.resident;"
                                      "UPDATE r SET SCHOOL_DISTRICT_ID = %1, SCHOOL_ID = %2, RES_SCHOOL_DISTRICT_ID = 99202;"
                                      "INSERT INTO ATT_CS_BG_U SELECT * FROM r; DROP TABLE r;")
                                  .arg(s.district)
                                  .arg(s.school));
        const AsciiCheckResult checked = checkAsciiFormFile(
            working, asciiFileOfRows("ATT_CS_BG_U", "ATT_CS_BG_U", "SCHOOL_ID = ? AND PERIOD_ID = 2", {Variant(s.school)}),
            countyOffice);
        EXPECT_EQ(checked.accepted, s.holds) << checked.reason.toStdString();
        if (!s.holds) {
            EXPECT_EQ(checked.reason, "Line 2: " + formholders::noSuchFormText(holders, "99", QString::number(s.district),
                                                                              QString::number(s.school), s.name));
        }
    }
}

// A row of the charter block grant stored under the county office's charter
// school of type 1 (which no list shows the form to) is named, in the one
// rule's words, and left out by every road: the ASCII export, the county
// office's certified export whether the row was checked or not, and the
// certified import of a file that brings it.
TEST_F(FormHolders, ARowOfTheCharterBlockGrantUnderATypeOneSchoolIsNamedAndLeftOutByEveryRoad) {
    const formholders::Holders holders = formholders::holdersOf(working, "ATT_CS_BG_U");
    const QString why = formholders::noSuchFormText(holders, "99", "10991", "9900021", "Demo County Community Charter");
    ASSERT_TRUE(why.startsWith("the LEA 99-10991-9900021 (Demo County Community Charter) has no Charter Block Grant "
                               "Attendance (Unified) (form 45): the form is kept for "))
        << why.toStdString();
    // Brightpath's resident row of P-2, moved under the type 1 school.
    working.executeScript("CREATE TEMP TABLE r AS SELECT * FROM ATT_CS_BG_U WHERE SCHOOL_ID = 9900011 AND FISCAL_YEAR = 2002 "
                          "AND PERIOD_ID = 2 AND FORM_NO = 45 AND TYPE = 1;"
                          "DELETE FROM ATT_CS_BG_U WHERE PERIOD_ID = 2;"
                          "UPDATE r SET SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = 9900021;"
                          "INSERT INTO ATT_CS_BG_U SELECT * FROM r; DROP TABLE r;"
                          "DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 45 AND PERIOD_ID = 2;");
    passingStatus(45, 10991, 9900021, 2);
    const ExportProgram form45{"Charter Block Grant Attendance (Unified)", "45", "ATT_CS_BG_U", "No", "4"};
    const ExportLea school = lea("10991", "9900021", "4");

    AsciiExportRequest a;
    a.program = form45;
    a.leas = {school};
    a.reportYear = 2002;
    a.reportPeriod = 2;
    a.path = root.file("Export/form 45.txt");
    const AsciiExportResult ascii = writeAsciiFormFile(a, working);
    ASSERT_TRUE(ascii.completed) << ascii.message.toStdString();
    EXPECT_EQ(ascii.recordsExported, 0) << ascii.logLines.toStdString();
    // Each road names the row and says why in the same words.
    EXPECT_TRUE(ascii.logLines.contains("LEA: 10991-9900021 -- Export Failed: the row with ")) << ascii.logLines.toStdString();
    EXPECT_TRUE(ascii.logLines.contains(": " + why)) << ascii.logLines.toStdString();

    int run = 0;
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "checked" : "not checked");
        if (!checked)
            working.execute("UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = NULL WHERE FORM_NO = 45 AND PERIOD_ID = 2");
        auto r = countyOfficeRequest(2, school, form45);
        r.exportTime = QDateTime(QDate(2003, 3, 14), QTime(9, 0, ++run));
        const CertifiedExportResult res = runCertifiedExport(r, working);
        EXPECT_EQ(res.outcome, Outcome::NothingExported) << res.log.toStdString();
        EXPECT_TRUE(res.log.contains("LEA: 10991-9900021\t-- Export Failed: row of the district of residence "))
            << res.log.toStdString();
        EXPECT_TRUE(res.log.contains(": " + why + " No export carries its rows.")) << res.log.toStdString();
        EXPECT_FALSE(res.log.contains("not checked")) << res.log.toStdString();
    }

    CertifiedSource source;
    openCertifiedFileOf(source, "ATT_CS_BG_U", 45);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    expectLeftOutByTheImport(source, "ATT_CS_BG_U", why);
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
// school; an LEA whose kind the directory leaves empty is taken by neither
// import: the ASCII import refuses its row, the certified import leaves it
// out saying the empty fact leaves it undecided.
TEST_F(FormHolders, EachImportReadsTheLeasKindInTheRowsOwnYearAndAnEmptyKindTakesNoRow) {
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
    // The certified import takes the file and leaves the row out by name: an
    // empty fact is no proof either way, and nothing here would carry the row.
    CertifiedSource source;
    openCertifiedFileOf(source);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    expectLeftOutByTheImport(source, "AttCsBgCoe",
                             leaWords(charter) + " may have no County Office Charter Block Grant Attendance (form 49): the "
                                                 "form is kept for the county office's charter schools that their district "
                                                 "does not fill in, of charter type 1 or 5, and the directory here leaves "
                                                 "empty a fact of the LEA that decides it (an empty fact is no proof "
                                                 "either way).");
}

// The child rows of a form kept by school are held to the LEAs that have the
// form as its own rows are: the demo SELPA's Infant Funding (its row and the
// five rows of its two child tables) imports under the SELPA, and the same
// rows keyed to a district are left out, each row of each table by name.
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
        if (k.taken) {
            QString reason;
            EXPECT_TRUE(acceptCertifiedFile(source.conn(), working, office, &reason)) << reason.toStdString();
            continue;
        }
        // Each row, the child rows each by the child table's own test, left out by name.
        const QString why = "the LEA 99-99201-0 (Maple Run Elementary School District) has no Infant Funding (form 102): "
                            "the form is kept for the SELPAs in the infant program whose region is their administrative "
                            "unit's.";
        expectLeftOutByTheImport(source, "InfantFunding", why);
        const MergeResult again = mergeCertifiedFile(source.conn(), working, office, QDateTime(QDate(2003, 3, 14), QTime(9, 1)),
                                                     [](const QString&, const QString&) { return 6; });
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        for (const QString& child : {QStringLiteral("InfantFundingAllocation"), QStringLiteral("InfantFundingTransfer")})
            EXPECT_EQ(again.log.count(QRegularExpression("Not Imported: " + child + ", row with [^\\r]*: " +
                                                         QRegularExpression::escape(why.chopped(1)) + ", so that")),
                      source.conn().scalar(QString("SELECT COUNT(*) FROM %1").arg(child)).toLong())
                << again.log.toStdString();
    }
}

// A row of a form kept per district whose rows name no school (the district
// revenue limit form here) stands under the district itself: the ASCII import
// takes Maple Run's row under school 0 and refuses the same row under a
// school id the directory does not hold or under one of the district's own
// schools, by its line.
TEST_F(FormHolders, TheAsciiImportRefusesARowOfADistrictFormUnderASchool) {
    const QString form = "DISTRICTLIMITK12";
    working.executeScript("CREATE TEMP TABLE own AS SELECT * FROM DistrictLimitK12 WHERE SCHOOL_DISTRICT_ID = 99201 AND "
                          "SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2;");
    ASSERT_EQ(count("SELECT COUNT(*) FROM temp.own"), 1);
    const AsciiImportScope district{99, 99201, 3, 2002, 2};
    const struct {
        int school;
        bool accepted;
    } cases[] = {{0, true}, {5, false}, {9900012, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.school);
        working.executeScript(QString("DELETE FROM DistrictLimitK12 WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2;"
                                      "CREATE TEMP TABLE r AS SELECT * FROM temp.own; UPDATE r SET SCHOOL_ID = %1;"
                                      "INSERT INTO DistrictLimitK12 SELECT * FROM r; DROP TABLE r;")
                                  .arg(c.school));
        const QByteArray file = asciiFileOfRows(form, "DistrictLimitK12", "SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2", {});
        working.execute("DELETE FROM DistrictLimitK12 WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2");
        const AsciiCheckResult checked = checkAsciiFormFile(working, file, district);
        EXPECT_EQ(checked.accepted, c.accepted) << checked.reason.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(checked.reason, QString("Line 2: the form is kept per district, and its rows stand under the district "
                                              "(school 0), not under the school %1.")
                                          .arg(c.school));
        }
    }
}

// The basic aid choice attendance (form 22) is kept per district and held to
// the districts that chose basic aid (Ridgecrest, not Maple Run). The same
// resident row of P-2 under each: the ASCII import takes it under Ridgecrest
// alone, and under Maple Run every road names it in the one rule's words and
// leaves it out: the ASCII import and export, the district's Selected and the
// county office's All certified export, and the certified import of a file
// that brings it.
TEST_F(FormHolders, TheBasicAidChoiceFormIsHeldToTheDistrictsThatChoseBasicAidByEveryRoad) {
    working.executeScript("CREATE TEMP TABLE resident AS SELECT * FROM ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = 99202 AND "
                          "RES_SCHOOL_DISTRICT_ID = 99203 AND PERIOD_ID = 1 AND FISCAL_YEAR = 2002;"
                          "UPDATE resident SET PERIOD_ID = 2;");
    ASSERT_EQ(count("SELECT COUNT(*) FROM temp.resident"), 1);
    const QString why = "the LEA 99-99201-0 (Maple Run Elementary School District) has no Basic Aid Choice Attendance "
                        "(form 22): the form is kept for the districts that chose basic aid.";
    EXPECT_EQ(formholders::noSuchFormText(formholders::holdersOf(working, "ATT_SD_BS"), "99", "99201", "0",
                                          "Maple Run Elementary School District"),
              why);
    const auto storeUnder = [&](int district) {
        working.executeScript(QString("DELETE FROM ATT_SD_BS WHERE PERIOD_ID = 2;"
                                      "DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 22 AND PERIOD_ID = 2;"
                                      "CREATE TEMP TABLE r AS SELECT * FROM temp.resident;"
                                      "UPDATE r SET SCHOOL_DISTRICT_ID = %1;"
                                      "INSERT INTO ATT_SD_BS SELECT * FROM r; DROP TABLE r;")
                                  .arg(district));
        passingStatus(22, district, 0, 2);
    };
    const ExportProgram form22{"Basic Aid Choice Attendance", "22", "ATT_SD_BS", "No", "3"};
    const struct {
        int district;
        bool holds;
    } districts[] = {{99202, true}, {99201, false}};
    int run = 0;
    for (const auto& d : districts) {
        SCOPED_TRACE(d.district);
        EXPECT_EQ(formholders::leaHoldsForm(working, "ATT_SD_BS", Variant(99), Variant(d.district), Variant(0), Variant(2002)),
                  d.holds);
        storeUnder(d.district);
        const AsciiCheckResult checked = checkAsciiFormFile(
            working, asciiFileOfRows("ATT_SD_BS", "ATT_SD_BS", "PERIOD_ID = 2", {}), countyOffice);
        EXPECT_EQ(checked.accepted, d.holds) << checked.reason.toStdString();
        AsciiExportRequest a;
        a.program = form22;
        a.leas = {lea(QString::number(d.district))};
        a.reportYear = 2002;
        a.reportPeriod = 2;
        a.path = root.file(QStringLiteral("Export/form 22 %1.txt").arg(++run));
        const AsciiExportResult ascii = writeAsciiFormFile(a, working);
        ASSERT_TRUE(ascii.completed) << ascii.message.toStdString();
        EXPECT_EQ(ascii.recordsExported, d.holds ? 1 : 0) << ascii.logLines.toStdString();
        if (d.holds) continue;
        EXPECT_EQ(checked.reason, "Line 2: " + why);
        EXPECT_TRUE(ascii.logLines.contains(": " + why)) << ascii.logLines.toStdString();
    }

    // Maple Run's stray row, by the district's Selected export and the county office's All.
    auto selected = districtRequest();
    selected.session.ReportPeriod = 2;
    selected.programs = {form22};
    auto all = countyOfficeRequest(2, lea("99201"), form22);
    for (CertifiedExportRequest* r : {&selected, &all}) {
        SCOPED_TRACE(r->bSelected ? "Selected" : "All");
        r->exportTime = QDateTime(QDate(2003, 3, 14), QTime(9, 0, ++run));
        const CertifiedExportResult res = runCertifiedExport(*r, working);
        EXPECT_EQ(res.outcome, Outcome::NothingExported) << res.log.toStdString();
        EXPECT_TRUE(res.log.contains(": " + why + " No export carries its rows.")) << res.log.toStdString();
    }

    CertifiedSource source;
    openCertifiedFileOf(source, "ATT_SD_BS", 22);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    expectLeftOutByTheImport(source, "ATT_SD_BS", why);
}

// The district forms whose opening looks the district up are held to the
// districts (and county offices) the lookup finds, whatever the directory
// said when the rows were typed: the ASCII import takes a row of one of
// them and refuses a row of any other district in the words every road
// uses, naming whom the form is kept for.
TEST_F(FormHolders, TheDistrictFormsOfALookedUpDistrictAreHeldToTheDistrictsTheLookupFinds) {
    const struct {
        const char* form;
        const char* table;
        int fromDistrict;   // a demo district with rows of it
        int holder, other;  // a district that has the form, one that has it not
        const char* otherName;
        const char* keptFor;
    } forms[] = {
        {"ATT_SD_BS", "ATT_SD_BS", 99202, 99202, 99201, "Maple Run Elementary School District",
         "the districts that chose basic aid"},
        {"ATT_SD_SUPP", "ATT_SD_SUPP", 99202, 99202, 99203, "Willowbend Unified School District",
         "the districts the directory marks for supplemental attendance"},
        {"HIGHRISKYOUTH", "HighRiskYouth", 10991, 99203, 99201, "Maple Run Elementary School District",
         "the districts and county offices in the high risk youth program"},
    };
    for (const auto& f : forms) {
        const formholders::Holders holders = formholders::holdersOf(working, f.form);
        ASSERT_TRUE(holders.known) << f.form;
        // The demo's rows of the form, made the P-2 rows of each district in turn.
        working.executeScript(QString("DROP TABLE IF EXISTS temp.src; CREATE TEMP TABLE src AS SELECT * FROM %1 WHERE "
                                      "SCHOOL_DISTRICT_ID = %2 AND FISCAL_YEAR = 2002 AND PERIOD_ID = (SELECT MAX(PERIOD_ID) "
                                      "FROM %1 WHERE SCHOOL_DISTRICT_ID = %2);")
                                  .arg(f.table)
                                  .arg(f.fromDistrict));
        for (const int district : {f.holder, f.other}) {
            SCOPED_TRACE(std::string(f.form) + " under " + std::to_string(district));
            working.executeScript(QString("DELETE FROM %1 WHERE PERIOD_ID = 2;"
                                          "CREATE TEMP TABLE r AS SELECT * FROM temp.src;"
                                          "UPDATE r SET SCHOOL_DISTRICT_ID = %2, PERIOD_ID = 2;"
                                          "INSERT INTO %1 SELECT * FROM r; DROP TABLE r;")
                                      .arg(f.table)
                                      .arg(district));
            ASSERT_GT(count(QString("SELECT COUNT(*) FROM %1 WHERE PERIOD_ID = 2").arg(f.table)), 0);
            const bool holds = district == f.holder;
            EXPECT_EQ(formholders::leaHoldsForm(working, f.form, 99, district, 0, 2002), holds);
            const AsciiCheckResult checked = checkAsciiFormFile(
                working, asciiFileOfRows(f.form, f.table, "SCHOOL_DISTRICT_ID = ? AND PERIOD_ID = 2", {Variant(district)}),
                countyOffice);
            EXPECT_EQ(checked.accepted, holds) << checked.reason.toStdString();
            if (!holds) {
                EXPECT_EQ(checked.reason, QString("Line 2: the LEA 99-%1-0 (%2) has no %3: the form is kept for %4.")
                                              .arg(district)
                                              .arg(f.otherName, holders.form, f.keptFor));
            }
        }
    }
}

// Rows of a form stored under an LEA that has the form not are each named by
// the county office's All export, in one line of the LEA that says why, which
// seals none of them: two basic aid choice rows of a district that did not
// choose basic aid; a county office charter block grant row and its two ADA
// rows under the county office's own LEA (school 0), the child rows too.
TEST_F(FormHolders, TheCertifiedExportNamesEveryRowOfAFormStoredUnderAnLeaWithoutIt) {
    const struct {
        const char* what;
        const char* plant;    // the rows, made the LEA's P-2 rows
        int formNo, district;
        ExportLea lea;
        ExportProgram program;
        const char* named;    // the rows the line names, by district of residence
        long rows;
        const char* noSuchForm;
    } cases[] = {
        {"basic aid choice rows of a district that did not choose basic aid",
         "DELETE FROM ATT_SD_BS WHERE PERIOD_ID = 2;"
         "CREATE TEMP TABLE r AS SELECT * FROM ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = 99202 AND PERIOD_ID = 1;"
         "UPDATE r SET SCHOOL_DISTRICT_ID = 99201, PERIOD_ID = 2;"
         "INSERT INTO ATT_SD_BS SELECT * FROM r; DROP TABLE r;",
         22, 99201, lea("99201", "0000000", "3"), {"Basic Aid Choice Attendance", "22", "ATT_SD_BS", "No", "3"},
         "SELECT RES_SCHOOL_DISTRICT_ID FROM ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = 99201 AND PERIOD_ID = 2", 2,
         " has no Basic Aid Choice Attendance (form 22)"},
        {"a county office charter block grant row and its two ADA rows under the county office's own LEA",
         "CREATE TEMP TABLE r AS SELECT * FROM AttCsBgCoe WHERE SCHOOL_ID = 9900022 AND PERIOD_ID = 2;"
         "CREATE TEMP TABLE a AS SELECT * FROM AttCsBgCoeAda WHERE SCHOOL_ID = 9900022 AND PERIOD_ID = 2;"
         "DELETE FROM AttCsBgCoe WHERE PERIOD_ID = 2; DELETE FROM AttCsBgCoeAda WHERE PERIOD_ID = 2;"
         "DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 49 AND PERIOD_ID = 2;"
         "UPDATE r SET SCHOOL_ID = 0; INSERT INTO AttCsBgCoe SELECT * FROM r; DROP TABLE r;"
         "UPDATE a SET SCHOOL_ID = 0; INSERT INTO AttCsBgCoeAda SELECT * FROM a; DROP TABLE a;",
         49, 10991, lea("10991", "0000000", "2"), form49(),
         "SELECT RES_SCHOOL_DISTRICT_ID FROM AttCsBgCoeAda WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0 AND "
         "PERIOD_ID = 2",
         2, " has no County Office Charter Block Grant Attendance (form 49)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        working.executeScript(k.plant);
        passingStatus(k.formNo, k.district, 0, 2);
        const CertifiedExportResult res = runCertifiedExport(countyOfficeRequest(2, k.lea, k.program), working);
        EXPECT_EQ(res.outcome, Outcome::NothingExported) << res.log.toStdString();
        const QStringList lines = res.log.split("\r\n").filter(QString("LEA: %1").arg(k.district));
        ASSERT_EQ(lines.size(), 1) << res.log.toStdString();
        db::Recordset rows;
        rows.open(k.named, working);
        long named = 0;
        for (; !rows.EOF(); rows.moveNext(), ++named) {
            const QString residence = working
                                          .scalar("SELECT SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND "
                                                  "SCHOOL_ID = 0 AND SCHOOL_DISTRICT_ID = ?",
                                                  {rows.field(0).value()})
                                          .toString()
                                          .trimmed();
            EXPECT_TRUE(lines.front().contains("the district of residence " + residence))
                << residence.toStdString() << "\n" << lines.front().toStdString();
        }
        EXPECT_EQ(named, k.rows);
        EXPECT_EQ(lines.front().count(k.noSuchForm), 1) << lines.front().toStdString();
        EXPECT_TRUE(lines.front().endsWith(" No export carries its rows.")) << lines.front().toStdString();
    }
}
