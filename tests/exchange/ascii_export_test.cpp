#include "exchange_fixture.h"

#include "exchange/AsciiExport.h"
#include "exchange/AsciiLine.h"
#include "exchange/ImportedValues.h"

#include <QFile>
#include <QFileInfo>

using namespace pd;
using namespace pd::exchange;

namespace {

class AsciiExportTest : public test::ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // A small form of our own: keys, a number, a text and a date, with line
        // labels on a page that has a B column.
        working.execute("CREATE TABLE TESTFORM (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
                        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, AMOUNT DOUBLE, NOTE TEXT(50), HIGH DOUBLE, "
                        "DUE DATETIME)");
        working.execute("INSERT INTO TABLE_INFO (table_name, field_name, Page_No, Column_No, line_name, LINE_ORDER) "
                        "VALUES ('TESTFORM', 'AMOUNT', 999, 'A', 'A-1', 1), ('TESTFORM', 'HIGH', 999, 'B', 'A-1', 2), "
                        "('TESTFORM', 'NOTE', 999, 'A', NULL, 3), ('TESTFORM', 'COUNTY_ID', 999, 'A', 'X-9', 4)");
    }
    AsciiExportRequest request(const LeaList& leas) {
        AsciiExportRequest r;
        r.program = {"Test Form", "999", "TESTFORM", "No", "3"};
        r.leas = leas;
        r.reportYear = 2002;
        r.reportPeriod = 1;
        r.path = root.file("Export/Test Form.txt");
        return r;
    }
    QStringList lines(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        EXPECT_TRUE(all.isEmpty() || all.endsWith("\r\n"));
        QStringList l = QString::fromLatin1(all).split("\r\n");
        l.removeLast();
        return l;
    }
    // Splits a line as the ASCII import reads it: quoted items may hold the
    // delimiter, quotes (doubled) and line breaks.
    static QStringList items(const QString& line) {
        QStringList out;
        QString cur;
        bool quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') cur += '"', ++i;
                else if (c == '"') quoted = false;
                else cur += c;
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                out << cur, cur.clear();
            } else {
                cur += c;
            }
        }
        return out << cur;
    }
};

TEST_F(AsciiExportTest, WritesOneSectionWithLineLabelsAndQuotesValuesThatWouldBreakTheLine) {
    working.execute("INSERT INTO TESTFORM VALUES (2002, 1, 99, 99201, 0, 12.5, 'Smith, \"Jr\"', NULL, '2002-12-16 "
                    "00:00:00'), (2002, 1, 99, 99201, 0, -3, 'two\r\nlines', 4, NULL), "
                    "(2001, 1, 99, 99201, 0, 1, 'other year', 1, NULL), (2002, 1, 99, 99203, 0, 7, NULL, 1, NULL)");
    const AsciiExportResult r = writeAsciiFormFile(request({lea("99201"), lea("99202"), lea("99203")}), working);
    ASSERT_TRUE(r.completed) << r.message.toStdString();
    QFile f(root.file("Export/Test Form.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.startsWith("TESTFORM,FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,A-1-E,NOTE,"
                                "A-1-H,DUE\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nTESTFORM,2002,1,99,99201,0,12.5,\"Smith, \"\"Jr\"\"\",,12/16/2002\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nTESTFORM,2002,1,99,99201,0,-3,\"two\r\nlines\",4,\r\n"));
    EXPECT_TRUE(text.endsWith("\r\nTESTFORM,2002,1,99,99203,0,7,,1,\r\n"));
    EXPECT_FALSE(text.contains("other year"));
    // Every row parses back into as many items as the header holds.
    const QStringList header = items("TESTFORM,FISCAL_YEAR,PERIOD_ID,COUNTY_ID,SCHOOL_DISTRICT_ID,SCHOOL_ID,A-1-E,NOTE,"
                                     "A-1-H,DUE");
    EXPECT_EQ(items("TESTFORM,2002,1,99,99201,0,12.5,\"Smith, \"\"Jr\"\"\",,12/16/2002").size(), header.size());
    EXPECT_EQ(items("TESTFORM,2002,1,99,99201,0,12.5,\"Smith, \"\"Jr\"\"\",,12/16/2002")[7], "Smith, \"Jr\"");

    EXPECT_TRUE(r.recordsExported);
    EXPECT_EQ(r.logLines, "\tLEA: 99201 -- Number of Records Exported = 2\r\n"
                          "\tLEA: 99202 -- No Record(s) to Export.\r\n"
                          "\tLEA: 99203 -- Number of Records Exported = 1\r\n");
    EXPECT_EQ(asciiExportLog(r, "Test Form", "/x/Test Form.txt", QDateTime(QDate(2002, 12, 16), QTime(9, 0)), "09:00:01"),
              "Export Date & Time: Dec-16-2002  09:00:01\r\n\r\nASCII Data FileName: /x/Test Form.txt\r\n\r\n"
              "Export Group: Test Form\r\n" + r.logLines + "\r\n\r\nExport Operation Completed.\r\n\r\n\r\n");
}

TEST_F(AsciiExportTest, LeasOfAnotherCountyGetTheirOwnRows) {
    // County 98 with its county office and its district 98001, open as the
    // demo county's are (the import looks both up).
    working.execute("CREATE TEMP TABLE county98 AS SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND "
                    "SCHOOL_ID = 0 AND (LEA_TYPE = 2 OR SCHOOL_DISTRICT_ID = 99201)");
    working.execute("UPDATE county98 SET COUNTY_ID = 98, SCHOOL_DISTRICT_ID = CASE WHEN LEA_TYPE = 2 THEN 98000 ELSE 98001 END");
    working.execute("INSERT INTO OVM_LEAS SELECT * FROM county98");
    working.execute("INSERT INTO TESTFORM (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, AMOUNT) "
                    "VALUES (2002, 1, 98, 98001, 0, 5), (2002, 1, 99, 99201, 0, 6)");
    ExportLea other = lea("98001");
    other.countyId = "98";
    const AsciiExportResult r = writeAsciiFormFile(request({lea("99201"), other}), working);
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(lines(root.file("Export/Test Form.txt")).size(), 3);
    EXPECT_EQ(r.logLines, "\tLEA: 99201 -- Number of Records Exported = 1\r\n"
                          "\tLEA: 98001 -- Number of Records Exported = 1\r\n");
}

TEST_F(AsciiExportTest, NoRowsLeaveTheHeaderAloneAndTheLogWithoutAFileLine) {
    const AsciiExportResult r = writeAsciiFormFile(request({lea("99201"), lea("99201", "0012345", "4")}), working);
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(lines(root.file("Export/Test Form.txt")).size(), 1);
    EXPECT_FALSE(r.recordsExported);
    EXPECT_EQ(r.logLines, "\tLEA: 99201 -- No Record(s) to Export.\r\n"
                          "\tLEA: 99201-0012345 -- No Record(s) to Export.\r\n");
    const QString log = asciiExportLog(r, "Test Form", "f", QDateTime(QDate(2002, 12, 16), QTime(9, 0)), "09:00:01");
    EXPECT_FALSE(log.contains("ASCII Data FileName"));
    EXPECT_TRUE(log.endsWith("Export Operation Completed. Nothing was exported.")) << log.toStdString();
}

TEST_F(AsciiExportTest, ChildSectionsFollowForEveryLeaWithChildRows) {
    // The first chosen LEA has no allocation rows, the second has. Both are
    // SELPAs of the infant program whose region is their administrative
    // unit's, whose rows the import takes; the allocation's district takes
    // part in the allocation program.
    working.execute("UPDATE OVM_LEAS SET LEA_TYPE = 5, InfantProgram = -1, SELPA_DISTRICTREGION = SELPA_AU_REGION WHERE "
                    "FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND "
                    "SCHOOL_ID = 0 AND SCHOOL_DISTRICT_ID IN (99201, 99203)");
    working.execute("INSERT INTO InfantFunding (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID) "
                    "VALUES (99201, 99, 0, 2002, 1), (99203, 99, 0, 2002, 1)");
    working.execute("INSERT INTO InfantFundingAllocation (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, "
                    "PERIOD_ID, SelpaAUDist, SelpaAUDistSchoolId) VALUES (99203, 99, 0, 2002, 1, 99203, 0)");
    AsciiExportRequest req = request({lea("99201"), lea("99203")});
    req.program = {"Infant Funding", "102", "INFANTFUNDING", "No", "5"};
    const AsciiExportResult r = writeAsciiFormFile(req, working);
    ASSERT_TRUE(r.completed) << r.message.toStdString();
    const QStringList l = lines(req.path);
    ASSERT_EQ(l.size(), 6) << l.join("|").toStdString() << r.logLines.toStdString();
    EXPECT_TRUE(l[0].startsWith("INFANTFUNDING,"));
    EXPECT_EQ(l[3], "End");
    EXPECT_TRUE(l[4].startsWith("InfantFundingAllocation,SCHOOL_DISTRICT_ID,"));
    EXPECT_TRUE(l[5].startsWith("InfantFundingAllocation,99203,99,0,2002,1,99203,0"));
    EXPECT_EQ(r.logLines, "\tLEA: 99201      -- Number of Records Exported = 1\r\n"
                          "\tLEA: 99203      -- Number of Records Exported = 2\r\n");
    EXPECT_EQ(r.logNote, "LEA(s) represented with () Indicates Selpa AU.");
}

// The file carries only rows the ASCII import takes: an LEA whose rows hold
// a value its box does not take (a minus sign where the box takes none, a
// fraction where it takes whole numbers) writes none of them, and its log
// line names the form's line and the file's own column key and says what
// the box takes; the other LEAs' rows go.
TEST_F(AsciiExportTest, AnLeaWhoseRowsTheImportWouldRefuseWritesNoneAndItsLogLineNamesTheLineAndTheFilesKey) {
    const test::ScopedEntryBoxes boxes([](const QString& table, const QString& column) -> std::optional<EntryBox> {
        if (table.compare(QLatin1String("TESTFORM"), Qt::CaseInsensitive) != 0) return std::nullopt;
        if (column == QLatin1String("AMOUNT"))
            return EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 2, .line = QStringLiteral("A-1")};
        if (column == QLatin1String("HIGH"))
            return EntryBox{.maxDigits = 7, .takesMinusSign = false, .maxDecimals = 0, .line = QStringLiteral("A-1")};
        return std::nullopt;
    });
    working.execute("INSERT INTO TESTFORM (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, AMOUNT, "
                    "HIGH) VALUES (2002, 1, 99, 99201, 0, 12.5, 3), (2002, 1, 99, 99202, 0, -1.5, 3), "
                    "(2002, 1, 99, 99203, 0, 7, 820.5)");
    const AsciiExportResult r = writeAsciiFormFile(request({lea("99201"), lea("99202"), lea("99203")}), working);
    ASSERT_TRUE(r.completed) << r.message.toStdString();
    EXPECT_EQ(r.logLines.toStdString(),
              "\tLEA: 99201 -- Number of Records Exported = 1\r\n"
              "\tLEA: 99202 -- Export Failed: the value \"-1.5\" of line A-1 (the file's A-1-E, AMOUNT) is negative; its "
              "box takes no minus sign. Type a value its box takes, then Check/Save again.\r\n"
              "\tLEA: 99203 -- Export Failed: the value \"820.5\" of line A-1 (the file's A-1-H, HIGH) is not a whole "
              "number; its box takes whole numbers only. Type a value its box takes, then Check/Save again.\r\n");
    const QStringList l = lines(root.file("Export/Test Form.txt"));
    ASSERT_EQ(l.size(), 2) << l.join("|").toStdString();
    EXPECT_TRUE(l[1].startsWith("TESTFORM,2002,1,99,99201,0,12.5,")) << l[1].toStdString();
}

TEST_F(AsciiExportTest, AFailureLeavesNoFileAndSaysWhy) {
    AsciiExportRequest req = request({lea("99201")});
    req.path = root.file("no such folder/out.txt");
    AsciiExportResult r = writeAsciiFormFile(req, working);
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(r.message.startsWith("The ASCII export failed"));
    EXPECT_FALSE(QFileInfo::exists(req.path));

    // A table the database does not hold.
    req = request({lea("99201")});
    req.program.formName = "NOSUCHFORM";
    QFile::remove(req.path);
    r = writeAsciiFormFile(req, working);
    EXPECT_FALSE(r.completed);
    EXPECT_FALSE(QFileInfo::exists(req.path));
    // What failed and what to do, and the database's reason without the
    // statement on the second line.
    const QStringList lines = r.message.split("\r\n");
    ASSERT_EQ(lines.size(), 2) << r.message.toStdString();
    EXPECT_EQ(lines[0], "The ASCII export failed; no file was written. Export again; if it fails again, report the "
                        "reason below.");
    EXPECT_TRUE(lines[1].contains("NOSUCHFORM")) << r.message.toStdString();
    EXPECT_FALSE(lines[1].contains("SELECT", Qt::CaseInsensitive)) << r.message.toStdString();
}


// A file marked read-only is refused, as a plain write refuses it, and keeps
// its content; a name as long as the folder takes is written.
TEST_F(AsciiExportTest, AWriteProtectedFileIsRefusedAndALongNameIsWritten) {
    working.execute("INSERT INTO TESTFORM (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, AMOUNT) "
                    "VALUES (2002, 1, 99, 99201, 0, 12.5)");
    AsciiExportRequest req = request({lea("99201")});
    QDir().mkpath(QFileInfo(req.path).path());
    {
        QFile f(req.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(req.path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const AsciiExportResult refused = writeAsciiFormFile(req, working);
    EXPECT_FALSE(refused.completed);
    EXPECT_TRUE(refused.message.contains("Test Form.txt could not be written: it is write protected"))
        << refused.message.toStdString();
    QFile::setPermissions(req.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(lines(req.path), QStringList{"earlier"});

    req.path = root.file("Export/" + QString(236, QLatin1Char('n')) + ".txt");
    const AsciiExportResult written = writeAsciiFormFile(req, working);
    EXPECT_TRUE(written.completed) << written.message.toStdString();
    EXPECT_EQ(lines(req.path).size(), 2);
}

TEST_F(AsciiExportTest, TextIsWrittenAndReadInTheWindowsCodePageAndWhatItLacksIsLogged) {
    // A character the page lacks, before and after those it has.
    const QString note = QStringLiteral("\u2603 5 \u20AC \u201Cquoted\u201D \u2013 caf\u00E9 \u2603");
    working.execute("INSERT INTO TESTFORM (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, NOTE) "
                    "VALUES (2002, 1, 99, 99201, 0, ?)",
                    {Variant(note)});
    const AsciiExportResult r = writeAsciiFormFile(request({lea("99201")}), working);
    ASSERT_TRUE(r.completed) << r.message.toStdString();
    QFile f(root.file("Export/Test Form.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains(",? 5 \x80 \x93quoted\x94 \x96 caf\xE9 ?,")) << bytes.toStdString();

    // The import's reader gives the text back; only the snowman is lost, and the log names it.
    const FormFileLayout layout = readFormFileLayout(bytes);
    ASSERT_TRUE(layout.ok());
    ASSERT_EQ(layout.sections.front().rows.size(), 1u);
    EXPECT_EQ(layout.sections.front().rows.front().values.at(6), QString(note).replace(QChar(0x2603), QLatin1Char('?')));
    EXPECT_EQ(r.unmapped, QString(QChar(0x2603)));
    const QString log = asciiExportLog(r, "Test Form", "f", QDateTime(QDate(2002, 12, 16), QTime(9, 0)), "09:00:01");
    EXPECT_TRUE(log.contains(QStringLiteral("written as \"?\": \u2603 (U+2603)"))) << log.toStdString();
}

// The directory names a row carries are checked as the file writes them: a
// name with a letter the page holds goes out, one with a letter it lacks
// would name no ROC/P at the other installation and is refused here.
TEST_F(AsciiExportTest, ADirectoryNameIsCheckedAsTheFileWritesIt) {
    AsciiExportRequest req = request({lea("10991", "0000000", "2")});
    req.program = {"County, Joint Powers and School District ROC/P", "94", "ROCPDISTRICT", "No", "2"};
    const struct {
        QString name;
        const char* logLine;
    } cases[] = {
        {QStringLiteral("Tri-Valley Ma\u00F1ana ROP"), "\tLEA: 10991 -- Number of Records Exported = 1\r\n"},
        {QStringLiteral("Tri-Valley \u0141\u00F3d\u017A ROP"),
         "\tLEA: 10991 -- Export Failed: the row with ROP = 99601, ROP_DISTRICT = 99202: the ROC/P is not open under "
         "that name. The file cannot hold \u0141 (U+0141), \u017A (U+017A) of the rows' text; each is written \"?\".\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        working.execute("UPDATE OVM_LEAS SET SCHOOL_DISTRICT_NAME = ? WHERE SCHOOL_DISTRICT_ID = 99601", {Variant(c.name)});
        working.execute("UPDATE ROCPDISTRICT SET ROPNAME = ?", {Variant(c.name)});
        const AsciiExportResult r = writeAsciiFormFile(req, working);
        ASSERT_TRUE(r.completed) << r.message.toStdString();
        EXPECT_EQ(r.logLines.toStdString(), std::string(c.logLine));
    }
    QFile f(req.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("ROCPDISTRICT,2002"));
}

// Each LEA is checked on its own rows: a district refused in the middle of
// its class size rows (after its grades were counted) leaves nothing to the
// district after it, whichever comes first.
TEST_F(AsciiExportTest, EachLeaIsCheckedOnItsOwnRows) {
    // 99202 sends a grade S row alone, too long a class size; 99203's six rows pass.
    working.execute("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, "
                    "FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION) "
                    "VALUES (2002, 2, 99, 99202, 9900014, 'S', 0, 123, 0, 0)");
    const std::string refused = "\tLEA: 99202 -- Export Failed: the row with SCHOOL_ID = 9900014, GRADE = S, FULL_PERIOD = 0, "
                                "AVG_CLASS_ENROLL_SIZE = 123, FRACTION_IN_SESSION = 0: AVG_CLASS_ENROLL_SIZE is too long.\r\n";
    const std::string passed = "\tLEA: 99203 -- Number of Records Exported = 6\r\n";
    for (const bool refusedFirst : {true, false}) {
        SCOPED_TRACE(refusedFirst);
        AsciiExportRequest req = request(refusedFirst ? LeaList{lea("99202"), lea("99203")} : LeaList{lea("99203"), lea("99202")});
        req.program = {"Class Size Penalty", "24", "BRL_SD_CSP_NEW", "No", "3"};
        req.reportPeriod = 2;
        const AsciiExportResult r = writeAsciiFormFile(req, working);
        ASSERT_TRUE(r.completed) << r.message.toStdString();
        EXPECT_EQ(r.logLines.toStdString(), refusedFirst ? refused + passed : passed + refused);
    }
}

TEST_F(AsciiExportTest, ADistrictWideProgramWritesTheDistrictsRowsOnceWhenASchoolOfItIsChosenToo) {
    // The district and its charter school 9900013.
    working.execute("DELETE FROM Gate");
    working.execute("INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, GateParticipation) "
                    "VALUES (99, 99201, 2002, 1, 0, 1), (99, 99201, 2002, 1, 9900013, 1)");
    AsciiExportRequest req = request({lea("99201"), lea("99201", "9900013", "4")});
    req.program = {"Gifted and Talented Education", "27", "Gate", "No", "3"};
    const AsciiExportResult r = writeAsciiFormFile(req, working);
    ASSERT_TRUE(r.completed) << r.message.toStdString();
    const QStringList l = lines(req.path);
    EXPECT_EQ(l.size(), 3) << l.join("|").toStdString();
    EXPECT_EQ(l.filter(QStringLiteral("99201,2002,1,9900013")).size(), 1);
    EXPECT_EQ(r.logLines, "\tLEA: 99201 -- Number of Records Exported = 2\r\n"
                          "\tLEA: 99201-9900013 -- No Record(s) to Export.\r\n");
}

}  // namespace
