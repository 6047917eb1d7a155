// The value check of the imports as the program wires it at start-up: the
// forms' pages decide, for every form, whether a box takes a minus sign and
// how many digits it takes.
#include "WorkingDbFixture.h"
#include "exchange/exchange_fixture.h"

#include "exchange/AsciiExport.h"
#include "exchange/AsciiImport.h"
#include "exchange/CertifiedExport.h"
#include "exchange/CertifiedImport.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/db/Recordset.h"
#include "platform/db/SealedFile.h"
#include "platform/db/TypeMap.h"

#include <QFile>

#include <gtest/gtest.h>

namespace pd {
namespace {

class ImportedMinusSigns : public test::WorkingDbTest {
protected:
    void SetUp() override {
        test::WorkingDbTest::SetUp();
        registerFormWindows();
    }
    void TearDown() override {
        setEntryBoxSource({});
        test::WorkingDbTest::TearDown();
    }
};

TEST_F(ImportedMinusSigns, ANegativeIsRefusedOnlyInAFormsBoxThatTakesNoMinusSign) {
    // A typed-in number of each form, negative: refused, naming the column
    // and the value, unless the form's box takes a minus sign.
    const struct {
        const char* table;
        const char* column;
        bool takes;
    } cases[] = {
        {"ATT_SD", "ELEM_REGSCHL_KINDER", false},
        {"ATT_SD_SUPP", "ELEM_ADULT_EDU_CONCURR", false},
        {"Tax", "Secured", true},
        {"DistrictLimitK12", "AverageDailyAttendanceADA", true},
        {"DistrictLimitK12", "SecondPrincipalADA", false},
        {"ATT_CS_BG_U", "RES_ELEM_ADA_TOT", true},
        {"ATT_CS_BG_U", "AKADA", false},   // a track of the days of operation
        {"ATT_CS_RL", "BG1to3ClassADA", false},
        {"AttCsBgCoe", "CHECKSBEAppWa", false},
        {"SciCs", "ADAIncludedAdultsHigh", false},
        {"AttCoeCcSe", "CountyCommunitySchoolsHigh", false},
        {"BRL_SD_NSES_ADA", "NumberOfTeacher", false},
        {"BRL_SD_CSP_NEW", "NO_CLASSES_SIZE", false},
        {"InfantFundingAllocation", "P1AllocDIS", false},
        {"HighRiskYouth", "DaysOfEnrollmentFT", false},
        {"RocpSchool", "TotalGrades9to12ADASmallHighSchool", false},
        {"SelpaADAAlloc", "ADAAdjust", false},
        {"AB602", "A13", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const FormValueRules rules(conn, QString::fromLatin1(c.table));
        db::FieldInfo field;
        field.name = QString::fromLatin1(c.column);
        field.type = db::adType::Double;
        ASSERT_TRUE(rules.isEntry(field.name));
        EXPECT_TRUE(rules.fault(field, Variant(1.0)).isEmpty());
        const QString fault = rules.fault(field, Variant(-1.0));
        if (c.takes)
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.startsWith(QStringLiteral("the value \"-1\" of ")) && fault.contains(field.name) &&
                        fault.endsWith(QStringLiteral(" is negative; its box takes no minus sign.")))
                << fault.toStdString();
    }
}

// Whatever a window can save another installation imports: a typed-in value
// is held to the digits its box takes, a computed total to its type's.
TEST_F(ImportedMinusSigns, AValueIsHeldToTheDigitsOfTheBoxThatTookIt) {
    const struct {
        const char* table;
        const char* column;
        double value;
        const char* fault;  // "" passes
    } cases[] = {
        {"Tax", "Secured", 12500000.0, ""},                                  // the tax boxes take 10 digits
        {"Tax", "Secured", -9999999999.0, ""},                               // and a minus sign, no digit
        {"Tax", "Secured", 12345678901.0, "has more than 10 digits"},
        {"ATT_SD", "ELEM_EXT_YEAR_NONPUB_56366", 9999999999.99, ""},
        {"ATT_SD", "ELEM_EXT_YEAR_NONPUB_56366", 10000000000.0, "has more than 10 digits"},
        {"ATT_SD", "ELEM_ADA_TOT", 10001721.06, ""},                         // computed by the calculation
        {"ATT_SD", "ELEM_ADA_TOT", 99999999999.5, ""},
        {"ATT_SD", "ELEM_ADA_TOT", 1e16, "has more than 15 digits"},
        {"BRL_SD_NSES_ADA", "NumberOfTeacher", 1234567.0, ""},              // a box of 7 digits
        {"BRL_SD_NSES_ADA", "NumberOfTeacher", 12345678.0, "has more than 7 digits"},
        // A typed-in value takes the decimals its box takes, a computed
        // total any.
        {"ATT_SD", "ELEM_REGSCHL_KINDER", 820.55, ""},
        {"ATT_SD", "ELEM_REGSCHL_KINDER", 820.555, "has more than 2 digits after its decimal point; its box takes 2 at most."},
        {"ATT_SD", "ELEM_ADA_TOT", 2919.645, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString fault = FormValueRules(conn, QString::fromLatin1(c.table))
                                  .fault({QString::fromLatin1(c.column), db::adType::Double}, Variant(c.value));
        if (*c.fault == 0)
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.contains(QLatin1String(c.fault))) << fault.toStdString();
    }
}

// What one installation exports another imports: every row of every table
// of the demo passes the imports' own value check, with the forms' boxes as
// the program wires them.
TEST_F(ImportedMinusSigns, EveryRowOfTheDemoPassesTheImportsValueCheck) {
    QStringList faults;
    for (const auto& row : exchange::queryRows(conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"))
                               .rows) {
        const QString table = row[0].toString();
        if (const QString fault = exchange::importedTableFault(conn, conn, table); !fault.isEmpty()) faults << fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A refusal names the value's box by the form's line it stands on, and says
// what the box takes in the box's words.
TEST_F(ImportedMinusSigns, ARefusalNamesTheFormsLineAndWhatItsBoxTakes) {
    const struct {
        const char* table;
        const char* column;
        double value;
        const char* fault;
    } cases[] = {
        {"DistrictLimitK12", "ADAAdjustment", -1.5,
         "the value \"-1.5\" of line A-3 (ADAAdjustment) is negative; its box takes no minus sign."},
        {"ATT_CS_BG_EHS", "AG1to3ADA", 60.125,
         "the value \"60.125\" of line C-5 (AG1to3ADA) has more than 2 digits after its decimal point; its box takes 2 "
         "at most."},
        {"AttCoe", "Th7hourADAElementary", 2150.5,
         "the value \"2150.5\" of line A-17 (Th7hourADAElementary) is not a whole number; its box takes whole numbers "
         "only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString fault = FormValueRules(conn, QString::fromLatin1(c.table))
                                  .fault({QString::fromLatin1(c.column), db::adType::Double}, Variant(c.value));
        EXPECT_EQ(fault.toStdString(), c.fault);
    }
}

// A class size value checked with its row takes its grade's box, the letter
// in any case; a row of a grade the form has not, or a value checked without
// its row, takes what every box of its column takes.
TEST_F(ImportedMinusSigns, AClassSizeValueTakesTheBoxOfItsRowsGrade) {
    const FormValueRules rules(conn, QStringLiteral("BRL_SD_CSP_NEW"));
    const db::FieldInfo fraction{QStringLiteral("FRACTION_IN_SESSION"), db::adType::Double};
    const struct {
        const char* grade;   // null: no row
        double value;
        const char* fault;   // "" passes
    } cases[] = {
        {"f", 62.55, "the value \"62.55\" of line B-2 (FRACTION_IN_SESSION) has more than 1 digit after its decimal "
                     "point; its box takes 1 at most."},
        {"o", 1.5, ""},
        {"k", 2.5, ""},
        {"k", 12.5, "the value \"12.5\" of line A-3 (FRACTION_IN_SESSION) has more than 1 digit before"},
        {"X", 62.55, ""},
        {"X", 0.555, "the value \"0.555\" of line A-3 (FRACTION_IN_SESSION) has more than 2 digits after"},
        {"", 12345678, "the value \"12345678\" of line A-3 (FRACTION_IN_SESSION) has more than 7 digits before"},
        {nullptr, 1234567.25, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grade ? c.grade : "no row") + " " + std::to_string(c.value));
        const RowValues row = [&c](const QString& column) {
            return column == QLatin1String("GRADE") ? Variant(QString::fromLatin1(c.grade)) : Variant::null();
        };
        const QString fault = rules.fault(fraction, Variant(c.value), c.grade ? row : RowValues{});
        if (*c.fault == 0)
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else
            EXPECT_TRUE(fault.startsWith(QLatin1String(c.fault))) << fault.toStdString();
    }
}

// The class size penalty form keeps its grades K-3 rows and its grades 4-8
// row in one table: FRACTION_IN_SESSION is a K-3 row's fraction of the period
// (line A-3: 1 digit, 2 decimals) and the 4-8 row's full-time teachers (line
// B-2: 7 digits, 1 decimal). Every road a value takes holds it to the box of
// its row's grade and names that box's line: Check/Save, both exports and
// both imports, each over the demo district's rows with one value changed.
class ClassSizeValuePaths : public test::ExchangeTest {
protected:
    void SetUp() override {
        test::ExchangeTest::SetUp();
        registerFormWindows();
        // Saved rows carry their record keys.
        working.execute("UPDATE BRL_SD_CSP_NEW SET CERT_KEY = rowid * 7919 - 40000");
    }
    void TearDown() override {
        setEntryBoxSource({});
        test::ExchangeTest::TearDown();
    }

    static exchange::ExportProgram classSize() {
        return {QStringLiteral("Class Size Penalty"), QStringLiteral("24"), QStringLiteral("BRL_SD_CSP_NEW"),
                QStringLiteral("No"), QStringLiteral("3")};
    }
    // The district's certified export of its P-2 form.
    exchange::CertifiedExportResult certifiedExport(int run) {
        exchange::CertifiedExportRequest r = districtRequest();
        r.session.ReportPeriod = 2;
        r.session.DistrictID = 99203;
        r.logon = {99, 99203, 0};
        r.leas = {lea(QStringLiteral("99203"))};
        r.programs = {classSize()};
        r.exportTime = QDateTime(QDate(2003, 2, 11), QTime(9, 0, run));
        return exchange::runCertifiedExport(r, working);
    }
    // The county office's ASCII export of the district's P-2 form.
    exchange::AsciiExportResult asciiExport(const QString& path) {
        exchange::AsciiExportRequest r;
        r.program = classSize();
        r.leas = {lea(QStringLiteral("99203"))};
        r.reportYear = 2002;
        r.reportPeriod = 2;
        r.path = path;
        return exchange::writeAsciiFormFile(r, working);
    }
    // The first value of the district's P-2 rows Check/Save refuses ("" for none).
    QString checkSaveRefusal() {
        db::Recordset rows;
        rows.open(QStringLiteral("SELECT * FROM BRL_SD_CSP_NEW WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99203 AND "
                                 "FISCAL_YEAR = 2002 AND PERIOD_ID = 2"),
                  working);
        const auto refused = firstRefusedValue(working, QStringLiteral("BRL_SD_CSP_NEW"), rows);
        return refused ? refused->why : QString();
    }
};

TEST_F(ClassSizeValuePaths, EveryPathHoldsAValueToTheBoxOfItsRowsGradeAndNamesItsLine) {
    // The program's own files of the demo rows, written before any change.
    const exchange::CertifiedExportResult certified = certifiedExport(0);
    ASSERT_EQ(certified.outcome, exchange::CertifiedExportResult::Outcome::Exported) << certified.log.toStdString();
    const QString asciiPath = root.file("Export/csp.txt");
    ASSERT_TRUE(asciiExport(asciiPath).completed);
    QFile asciiFile(asciiPath);
    ASSERT_TRUE(asciiFile.open(QIODevice::ReadOnly));
    const QByteArray asciiText = asciiFile.readAll();
    asciiFile.close();

    const struct {
        const char* name;
        const char* row;        // the demo row's GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE
        const char* was;        // its FRACTION_IN_SESSION
        const char* value;      // the value it holds instead
        const char* line;       // the line a refusal names; null: every path takes it
        const char* what;       // what the refusal says of the value
    } cases[] = {
        {"a kindergarten row's fraction of three decimals", "K,0,28,6", "1", "0.555", "A-3",
         " has more than 2 digits after its decimal point; its box takes 2 at most."},
        {"a grades 1-3 row's fraction of two digits", "O,0,29,14", "1", "12.5", "A-3",
         " has more than 1 digit before its decimal point; its box takes 1 at most."},
        {"a grades 1-3 row's fraction of two decimals", "O,1,30,3", "0.5", "0.55", nullptr, nullptr},
        {"the grades 4-8 row's teachers of two decimals", "F,0,1840,0", "62.5", "62.55", "B-2",
         " has more than 1 digit after its decimal point; its box takes 1 at most."},
        {"the grades 4-8 row's teachers of eight digits", "F,0,1840,0", "62.5", "12345678", "B-2",
         " has more than 7 digits before its decimal point; its box takes 7 at most."},
        {"the grades 4-8 row's teachers of one decimal", "F,0,1840,0", "62.5", "62.5", nullptr, nullptr},
        {"the grades 4-8 row's teachers of seven digits", "F,0,1840,0", "62.5", "1234567.5", nullptr, nullptr},
        {"an excluded small school's row, with the K-3 rows", "S,0,0,0", "0", "0.555", "A-3",
         " has more than 2 digits after its decimal point; its box takes 2 at most."},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList key = QString::fromLatin1(c.row).split(QLatin1Char(','));
        const QString where = QStringLiteral(" WHERE SCHOOL_DISTRICT_ID = 99203 AND PERIOD_ID = 2 AND GRADE = '%1' AND "
                                             "FULL_PERIOD = %2 AND AVG_CLASS_ENROLL_SIZE = %3 AND FRACTION_IN_SESSION = ")
                                  .arg(key[0], key[1], key[2]);
        const QString change = QStringLiteral("UPDATE BRL_SD_CSP_NEW SET FRACTION_IN_SESSION = ") + c.value + where + c.was;
        // What a refusal says, with the file's own key of the column where the
        // file names it so.
        const auto refusal = [&](bool fileKey) {
            return QStringLiteral("the value \"") + c.value + QStringLiteral("\" of line ") + c.line +
                   (fileKey ? QStringLiteral(" (the file's A-3-E, FRACTION_IN_SESSION)") : QStringLiteral(" (FRACTION_IN_SESSION)")) +
                   c.what;
        };

        // The value stored in the working database.
        working.execute(change);
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BRL_SD_CSP_NEW") + where + c.value), 1);
        // The window, and the export that sends what the window stored, name
        // the line as the window shows it, without the column.
        const QString inWindow = QStringLiteral("the value \"") + c.value + QStringLiteral("\" of line ") + c.line + c.what;
        {
            SCOPED_TRACE("Check/Save");
            const QString why = checkSaveRefusal();
            if (c.line) EXPECT_EQ(why, inWindow);
            else EXPECT_EQ(why, QString());
        }
        {
            SCOPED_TRACE("certified export");
            const exchange::CertifiedExportResult r = certifiedExport(++run);
            if (c.line) EXPECT_TRUE(r.log.contains(inWindow)) << r.log.toStdString();
            else EXPECT_FALSE(r.log.contains(QLatin1String("its box takes"))) << r.log.toStdString();
            EXPECT_EQ(r.log.contains(QLatin1String("LEA: 99203\t\t-- Number of Records Exported = 6")), !c.line)
                << r.log.toStdString();
        }
        {
            SCOPED_TRACE("ASCII export");
            const exchange::AsciiExportResult r = asciiExport(root.file("Export/csp_again.txt"));
            ASSERT_TRUE(r.completed) << r.message.toStdString();
            if (c.line)
                // The row named as the window names it, then the value.
                EXPECT_TRUE(r.logLines.contains(QLatin1String("-- Export Failed: row of ")) &&
                            r.logLines.contains(QLatin1String(": ") + refusal(true)))
                    << r.logLines.toStdString();
            else
                EXPECT_FALSE(r.logLines.contains(QLatin1String("Export Failed"))) << r.logLines.toStdString();
        }
        working.execute(QStringLiteral("UPDATE BRL_SD_CSP_NEW SET FRACTION_IN_SESSION = ") + c.was + where + c.value);

        // The value in a file another installation sent.
        {
            SCOPED_TRACE("ASCII import");
            QByteArray text = asciiText;
            const QByteArray row = QByteArray(",") + c.row + ",";
            ASSERT_EQ(text.count(row + c.was + ","), 1);
            text.replace(row + c.was + ",", row + c.value + ",");
            const exchange::AsciiCheckResult checked =
                exchange::checkAsciiFormFile(working, text, exchange::AsciiImportScope{99, 99101, 2, 2002, 2});
            EXPECT_EQ(checked.accepted, !c.line) << checked.reason.toStdString();
            if (c.line) {
                EXPECT_TRUE(checked.reason.endsWith(refusal(true))) << checked.reason.toStdString();
            }
        }
        {
            SCOPED_TRACE("certified import");
            const QString plain = root.file("crafted.db");
            const QString sealed = root.file("Export/V_crafted");
            QFile::remove(plain);
            QFile::remove(sealed);
            db::sealed::unsealFile(certified.filePath, plain, "test password");
            {
                db::Connection file;
                file.open(test::connectionStringFor(plain));
                file.execute(change);
            }
            db::sealed::sealFile(plain, sealed, "test password", db::sealed::Limits::minimal());
            exchange::CertifiedSource source;
            ASSERT_EQ(source.open(sealed, QStringLiteral("test password")), exchange::CertifiedSource::Failure::None);
            exchange::ImportScope office;
            office.year = 2002;
            office.period = 2;
            office.logonUserGroup = 2;
            office.county = 99;
            office.district = 99101;
            QString reason;
            EXPECT_EQ(exchange::acceptCertifiedFile(source.conn(), working, office, &reason), !c.line) << reason.toStdString();
            if (c.line) {
                EXPECT_TRUE(reason.endsWith(refusal(false))) << reason.toStdString();
            }
        }
    }
}


// A check box, option list or grade choice gives only its answers (GATE's
// participation 0, 1 or 2, a charter school's ceased-operation answer 0 or
// 1, the class size grades K, O, F and S, a list's items, a kind chooser's
// kinds, the new-row dialog's record types): a value none of them is refused
// on every road, each over a demo row with that value. The imports are handed
// the files of an installation whose boxes knew no answers.
class AnswerValuePaths : public ClassSizeValuePaths {};

TEST_F(AnswerValuePaths, AValueNoneOfItsBoxsAnswersIsRefusedOnEveryPath) {
    const struct {
        const char* name;
        exchange::ExportProgram program;
        int period;
        const char* district;
        const char* school;
        const char* type;         // the LEA's type
        const char* column;
        const char* was;          // the demo row's value
        const char* value;        // the value it holds instead
        const char* named;        // how a refusal names the value's box
        const char* answers;
    } cases[] = {
        {"GATE participation", {"Gifted and Talented Education", "27", "GATE", "No", "2"}, 1, "10991", "0000000", "2",
         "GateParticipation", "1", "7", "line A-1 (GateParticipation)", "0, 1, 2"},
        {"a charter school's ceased-operation answer", {"Charter Attendance", "41", "ATT_CS_RL", "No", "4"}, 2, "99203",
         "9900015", "4", "OptionDay", "0", "9999", "OptionDay", "1, 0"},
        {"a block grant charter's ceased-operation answer", {"Charter Block Grant", "45", "ATT_CS_BG_U", "No", "4"}, 2,
         "99201", "9900013", "4", "OptionDay", "0", "9", "OptionDay", "1, 0"},
        {"a class size grade", classSize(), 2, "99203", "0000000", "3", "GRADE", "K", "Z", "GRADE", "K, O, F, S"},
        {"a class size period", classSize(), 2, "99203", "0000000", "3", "FULL_PERIOD", "0", "7", "FULL_PERIOD", "0, 1"},
        {"a charter school's calendar waiver", {"Charter Attendance", "41", "ATT_CS_RL", "No", "4"}, 2, "99203",
         "9900015", "4", "CHECKSBEAppWa", "0", "7", "CHECKSBEAppWa", "0, 1"},
        {"a block grant charter's calendar waiver", {"Charter Block Grant", "45", "ATT_CS_BG_U", "No", "4"}, 2,
         "99201", "9900013", "4", "CHECKSBEAppWa", "0", "7", "CHECKSBEAppWa", "0, 1"},
        {"a block grant charter's record type", {"Charter Block Grant", "45", "ATT_CS_BG_U", "No", "4"}, 2, "99203",
         "9900011", "4", "TYPE", "11", "5", "TYPE", "1, 11, 2"},
        {"a property tax row's kind", {"Property Taxes", "29", "TAX", "No", "2"}, 2, "10991", "0000000", "2", "TaxType",
         "0", "5", "TaxType", "0, 1"},
        {"the infant funding payment recipient", {"Infant Funding", "102", "INFANTFUNDING", "No", "5"}, 2, "99301",
         "0000000", "5", "InPmtType", "SelpaAU", "Bogus", "line A-8 (InPmtType)", "SelpaAU, Districts"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.program.formName;
        const std::int32_t school = QString::fromLatin1(c.school).toInt();
        const QString lea = QStringLiteral(" WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2 AND "
                                           "FISCAL_YEAR = 2002 AND PERIOD_ID = %3")
                                .arg(QString::fromLatin1(c.district)).arg(school).arg(c.period);
        bool number = false;
        QString::fromLatin1(c.was).toDouble(&number);
        const bool text = !number;
        const auto quoted = [&](const char* v) { return text ? QStringLiteral("'%1'").arg(v) : QString::fromLatin1(v); };
        const QString pick = lea + QStringLiteral(" AND ") + c.column + QStringLiteral(" = ");
        ASSERT_GE(count(QStringLiteral("SELECT COUNT(*) FROM ") + table + pick + quoted(c.was)), 1);
        // One row of the LEA takes the value; its form passes its check.
        const QString change = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + c.column +
                               QStringLiteral(" = ") + quoted(c.value) + QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM ") +
                               table + pick + quoted(c.was) + QStringLiteral(")");
        passingStatus(c.program.formNo.toInt(), QString::fromLatin1(c.district).toInt(), school, c.period,
                      count(QStringLiteral("SELECT COUNT(*) FROM ") + table + lea));
        working.execute(change);
        const QString refusal = QStringLiteral("the value \"") + c.value + QStringLiteral("\" of ") + c.named +
                                QStringLiteral(" is none of the answers its window gives (") + c.answers +
                                QStringLiteral(").");

        exchange::CertifiedExportRequest r = countyOfficeRequest(
            c.period, this->lea(QString::fromLatin1(c.district), QString::fromLatin1(c.school), QString::fromLatin1(c.type)),
            c.program);
        exchange::AsciiExportRequest ascii;
        ascii.program = c.program;
        ascii.leas = r.leas;
        ascii.reportYear = 2002;
        ascii.reportPeriod = c.period;
        ascii.path = root.file(QStringLiteral("Export/answers%1.txt").arg(run));
        // The window, and the export that sends what it stored, name the line
        // in the window's words, without the column.
        QString inWindow = refusal;
        inWindow.replace(QStringLiteral(" (") + QString::fromLatin1(c.column) + QLatin1Char(')'), QString());
        {
            SCOPED_TRACE("Check/Save");
            db::Recordset rows;
            rows.open(QStringLiteral("SELECT * FROM ") + table + lea, working);
            const auto refused = firstRefusedValue(working, table, rows);
            ASSERT_TRUE(refused.has_value());
            EXPECT_EQ(refused->why, inWindow);
        }
        {
            SCOPED_TRACE("certified export");
            r.exportTime = QDateTime(QDate(2003, 3, 11), QTime(9, 0, ++run));
            const exchange::CertifiedExportResult e = exchange::runCertifiedExport(r, working);
            EXPECT_TRUE(e.log.contains(QStringLiteral("-- Export Failed: ")) && e.log.contains(inWindow)) << e.log.toStdString();
        }
        {
            SCOPED_TRACE("ASCII export");
            const exchange::AsciiExportResult e = exchange::writeAsciiFormFile(ascii, working);
            ASSERT_TRUE(e.completed) << e.message.toStdString();
            EXPECT_TRUE(e.logLines.contains(QStringLiteral("-- Export Failed: "))) << e.logLines.toStdString();
            EXPECT_TRUE(e.logLines.contains(QStringLiteral(" is none of the answers its window gives (") + c.answers))
                << e.logLines.toStdString();
        }

        // The files of an installation whose boxes know no answers.
        setEntryBoxSource([](const QString&, const QString&) { return std::optional<EntryBox>(); });
        r.exportTime = QDateTime(QDate(2003, 3, 11), QTime(9, 0, ++run));
        const exchange::CertifiedExportResult sent = exchange::runCertifiedExport(r, working);
        const exchange::AsciiExportResult sentAscii = exchange::writeAsciiFormFile(ascii, working);
        setEntryBoxSource({});
        ASSERT_EQ(sent.outcome, exchange::CertifiedExportResult::Outcome::Exported) << sent.log.toStdString();
        ASSERT_TRUE(sentAscii.completed) << sentAscii.message.toStdString();
        {
            SCOPED_TRACE("certified import");
            exchange::CertifiedSource source;
            ASSERT_EQ(source.open(sent.filePath, QStringLiteral("test password")), exchange::CertifiedSource::Failure::None);
            exchange::ImportScope office;
            office.year = 2002;
            office.period = c.period;
            office.logonUserGroup = 2;
            office.county = 99;
            office.district = 99101;
            QString reason;
            EXPECT_FALSE(exchange::acceptCertifiedFile(source.conn(), working, office, &reason));
            EXPECT_TRUE(reason.endsWith(refusal)) << reason.toStdString();
        }
        {
            SCOPED_TRACE("ASCII import");
            QFile file(ascii.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (!bytes.contains(QByteArray(",") + c.value + ",")) {
                // A rule of the import's own stages (not a box's answers) refuses
                // the value: the export, which runs those stages, left it out.
                EXPECT_TRUE(sentAscii.logLines.contains(QStringLiteral("-- Export Failed: ")) &&
                            sentAscii.logLines.contains(QString::fromLatin1(c.column)))
                    << sentAscii.logLines.toStdString();
            } else {
                const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(
                    working, bytes, exchange::AsciiImportScope{99, 99101, 2, 2002, c.period});
                EXPECT_FALSE(checked.accepted);
                EXPECT_TRUE(checked.reason.contains(QString::fromLatin1(c.column))) << checked.reason.toStdString();
            }
        }
        working.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + c.column + QStringLiteral(" = ") +
                        quoted(c.was) + lea + QStringLiteral(" AND ") + c.column + QStringLiteral(" = ") + quoted(c.value));
    }
}

}  // namespace
}  // namespace pd
