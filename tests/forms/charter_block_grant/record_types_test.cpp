// The charter block grant's record types by kind of district, on every path a
// row of the form travels: each kind of district of the directory takes the
// record types the new-row dialog offers its charter schools, and no other.

#include "exchange/exchange_fixture.h"

#include "exchange/AsciiExport.h"
#include "exchange/AsciiImport.h"
#include "exchange/CertifiedImport.h"
#include "exchange/SqlRows.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <functional>
#include <map>
#include <string_view>

using namespace pd;
using namespace pd::exchange;

namespace {

class RecordTypesTest : public test::ExchangeTest {
protected:
    void SetUp() override {
        test::ExchangeTest::SetUp();
        // A charter school of the high school district and one of the county
        // office, as the elementary district's stands in the directory.
        working.executeScript("CREATE TEMP TABLE c AS SELECT * FROM OVM_LEAS WHERE SCHOOL_ID = 9900013 AND FISCAL_YEAR = 2002;"
                              "UPDATE c SET SCHOOL_DISTRICT_ID = 99202, SCHOOL_ID = 9900090;"
                              "INSERT INTO OVM_LEAS SELECT * FROM c;"
                              "UPDATE c SET SCHOOL_DISTRICT_ID = 10991, SCHOOL_ID = 9900091;"
                              "INSERT INTO OVM_LEAS SELECT * FROM c;"
                              "DROP TABLE c;"
                              // The high school district fills none of its charters' forms, so
                              // that the ASCII import takes the charter's.
                              "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = 0 WHERE SCHOOL_DISTRICT_ID = 99202;"
                              // The elementary district's charter's resident row, which each case copies.
                              "CREATE TEMP TABLE resident AS SELECT * FROM ATT_CS_BG_U WHERE SCHOOL_ID = 9900013 AND "
                              "PERIOD_ID = 2 AND FISCAL_YEAR = 2002 AND TYPE = 1;");
        ASSERT_EQ(count("SELECT COUNT(*) FROM temp.resident"), 1);
    }

    // The charter school's one row of the form in P-2: the elementary
    // district's charter's resident row, of the record type.
    void putRow(int district, int school, const QString& type, int form) {
        working.execute("DELETE FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = 2", {Variant(school)});
        ASSERT_EQ(count("SELECT COUNT(*) FROM temp.resident"), 1);
        working.executeScript(QString("CREATE TEMP TABLE r AS SELECT * FROM temp.resident;"
                                      "UPDATE r SET SCHOOL_DISTRICT_ID = %1, SCHOOL_ID = %2, TYPE = %3, "
                                      "RES_SCHOOL_DISTRICT_ID = %1, FORM_NO = %4;"
                                      "INSERT INTO ATT_CS_BG_U SELECT * FROM r; DROP TABLE r;")
                                  .arg(district)
                                  .arg(school)
                                  .arg(type)
                                  .arg(form));
        // An ATT_CS_BG_U status row of the school that passes, for the exports.
        working.execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 45 AND SCHOOL_ID = ? AND PERIOD_ID = 2",
                        {Variant(school)});
        working.execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                        "PERIOD_ID, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, "
                        "LAST_MODIFIED_DATE, PY_FORMS_CORRECTED) VALUES (45, 99, ?, ?, 2002, 2, 6699, 1, 0, 0, "
                        "'2003-03-02 10:00:00', '2003-03-01 09:00:00', 'No')",
                        {Variant(district), Variant(school)});
    }

    // The county office's logon of P-2, as each import takes it.
    const AsciiImportScope countyOffice{99, 10991, 2, 2002, 2};
    const ImportScope office{.year = 2002, .period = 2, .logonUserGroup = 2, .county = 99, .district = 10991,
                              .auRegion = QString()};

    // The school's rows as an ASCII form file writes them, made by hand.
    QByteArray asciiFileOf(int school) {
        return asciiFileOfRows("ATT_CS_BG_U", "ATT_CS_BG_U", "SCHOOL_ID = ? AND PERIOD_ID = 2", {Variant(school)});
    }

    // A certified data file holding the school's rows, status row and
    // listed pair, opened as the import opens one.
    void openCertifiedFileOf(CertifiedSource& source, int school) {
        const QString path = root.file("made.db");
        QFile::remove(path);
        test::makeScriptedDb(path);
        {
            db::Connection c;
            c.open(test::connectionStringFor(path));
            c.execute("ATTACH ? AS w", {Variant(dbPath())});
            for (const char* table : {"ATT_CS_BG_U", "LEA_FORMS_STATUS", "EXPORT_FILE_INFO"})
                c.execute(working.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?",
                                         {Variant(QString::fromLatin1(table))})
                              .toString());
            c.execute("INSERT INTO ATT_CS_BG_U SELECT * FROM w.ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = 2",
                      {Variant(school)});
            c.execute("INSERT INTO LEA_FORMS_STATUS SELECT * FROM w.LEA_FORMS_STATUS WHERE FORM_NO = 45 AND SCHOOL_ID = ? "
                      "AND PERIOD_ID = 2",
                      {Variant(school)});
            c.execute("INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID) SELECT 'ATT_CS_BG_U', FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                      "SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS");
            c.execute("DETACH w");
            c.close();
        }
        ASSERT_EQ(source.openPlain(path), CertifiedSource::Failure::None);
    }
};

}  // namespace

// Each kind of district of the directory (the county office's among them),
// each record type any kind takes and one none does, on each path: the
// ASCII export of the stored row and the import of the file it writes (or,
// where it writes none, of the row written by hand), and the certified
// import's acceptance of a file holding the row, which both of its merges
// take. The dialog's record types of each kind are checked against this
// table by the box answers test.
TEST_F(RecordTypesTest, EachKindOfDistrictTakesItsOwnRecordTypesOnEveryPath) {
    const std::map<QString, QStringList> typesOf{
        {"UNIFIED", {"1", "11", "2"}}, {"ELEMENTARY", {"1", "2"}}, {"HIGH", {"1", "2"}}};
    const struct {
        const char* what;
        int district;
        int school;
    } charters[] = {
        {"elementary", 99201, 9900013},
        {"high school", 99202, 9900090},
        {"unified", 99203, 9900011},
        {"county office", 10991, 9900091},
    };
    // Each path gives "" where it takes the row, else why not.
    const struct {
        const char* name;
        std::function<QString(int district, int school)> run;
    } paths[] = {
        {"ASCII export and import",
         [&](int district, int school) -> QString {
             AsciiExportRequest r;
             r.program = {"Charter School Block Grant Attendance", "45", "ATT_CS_BG_U", "No", "4"};
             r.leas = {lea(QString::number(district), QString::number(school), "4")};
             r.reportYear = 2002;
             r.reportPeriod = 2;
             r.path = root.file("Export/block grant.txt");
             QFile::remove(r.path);
             const AsciiExportResult exported = writeAsciiFormFile(r, working);
             if (!exported.completed) return "the export failed: " + exported.message;
             const bool written = exported.logLines.contains("Number of Records Exported = 1");
             // The import reads the file the export wrote, or the row
             // written by hand where the export refused it.
             QByteArray bytes = asciiFileOf(school);
             if (written) {
                 QFile f(r.path);
                 if (!f.open(QIODevice::ReadOnly)) return "the exported file is not there";
                 bytes = f.readAll();
             }
             const AsciiCheckResult checked = checkAsciiFormFile(working, bytes, countyOffice);
             if (written != checked.accepted)
                 return "the export " + QString(written ? "wrote" : "refused") + " what the import " +
                        (checked.accepted ? "takes" : "refuses") + ": " + exported.logLines + checked.reason;
             // Refused, each says why.
             return written ? QString() : exported.logLines + "\n" + checked.reason;
         }},
        {"certified import",
         [&](int, int school) -> QString {
             CertifiedSource source;
             openCertifiedFileOf(source, school);
             if (::testing::Test::HasFatalFailure()) return "the file does not open";
             QString reason;
             if (acceptCertifiedFile(source.conn(), working, office, &reason)) return QString();
             return reason.isEmpty() ? "refused without a reason" : reason;
         }},
    };
    QStringList kindsSeen;
    for (const auto& c : charters) {
        const QString kind = working
                                 .scalar("SELECT upper(DISTRICT_TYPE) FROM OVM_LEAS WHERE COUNTY_ID = 99 AND "
                                         "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002",
                                         {Variant(c.district)})
                                 .toString();
        SCOPED_TRACE(std::string(c.what) + " district, of the kind " + kind.toStdString());
        const auto takes = typesOf.find(kind);
        ASSERT_NE(takes, typesOf.end()) << "a kind of district no record types are known for";
        if (!kindsSeen.contains(kind)) kindsSeen << kind;
        for (const QString type : {"1", "2", "11", "3"}) {
            SCOPED_TRACE("record type " + type.toStdString());
            putRow(c.district, c.school, type, kind == "UNIFIED" ? 45 : 43);
            ASSERT_EQ(count("SELECT COUNT(*) FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = 2 AND TYPE = ?",
                            {Variant(c.school), Variant(type.toInt())}),
                      1);
            for (const auto& p : paths) {
                SCOPED_TRACE(p.name);
                const QString why = p.run(c.district, c.school);
                if (takes->second.contains(type)) {
                    EXPECT_EQ(why, QString());
                } else {
                    // Each refusal of the path names the value and what the kind takes.
                    const QString said = "the value \"" + type + "\" of ";
                    const QString takesWords =
                        " is none of the answers its window gives (" + takes->second.join(", ") + ").";
                    EXPECT_EQ(why.count(said), why.count(takesWords)) << why.toStdString();
                    EXPECT_EQ(why.count(takesWords), std::string_view(p.name).starts_with("ASCII") ? 2 : 1)
                        << why.toStdString();
                }
            }
        }
    }
    // Every kind of district of the directory is walked.
    const SqlResult kinds = queryRows(working, "SELECT DISTINCT upper(DISTRICT_TYPE) FROM OVM_LEAS WHERE LEA_TYPE = 3 AND "
                                               "DISTRICT_TYPE IS NOT NULL ORDER BY 1");
    QStringList directoryKinds;
    for (const auto& row : kinds.rows) directoryKinds << row[0].toString();
    kindsSeen.sort();
    EXPECT_EQ(kindsSeen, directoryKinds);
}

// Where the directory does not tell the kind of a row's district (it has lost
// the district's own row, or holds it without a DISTRICT_TYPE), a record type
// is held to those some kind of district takes, and each import's log says
// what the directory lacks; a refused type is refused for what it is, never
// for the directory's gap named as another. A district of a known kind takes
// its own types alone, and the log says nothing of the directory.
TEST_F(RecordTypesTest, ADistrictTheDirectoryTellsNoKindOfTakesTheTypesOfSomeKindAndTheLogSaysWhy) {
    const QString ofDistrict = "the district 99201 of county 99";
    const struct {
        const char* what;
        const char* directory;   // what becomes of the elementary district's own row
        QStringList takes;       // of the record types 1, 11 and 3
        QString gap;             // what the log says the directory lacks ("": nothing)
    } cases[] = {
        {"row lost", "DELETE FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0", {"1", "11"},
         "the directory holds no row of " + ofDistrict},
        {"empty DISTRICT_TYPE", "UPDATE OVM_LEAS SET DISTRICT_TYPE = '' WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0",
         {"1", "11"}, "the directory's row of " + ofDistrict + " has no DISTRICT_TYPE"},
        {"no DISTRICT_TYPE", "UPDATE OVM_LEAS SET DISTRICT_TYPE = NULL WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0",
         {"1", "11"}, "the directory's row of " + ofDistrict + " has no DISTRICT_TYPE"},
        {"a kind no window knows", "UPDATE OVM_LEAS SET DISTRICT_TYPE = 'ELEM' WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0",
         {"1", "11"}, "the directory gives " + ofDistrict + " the DISTRICT_TYPE ELEM, for which the window offers no answers"},
        {"known kind", "SELECT 1", {"1"}, ""},
        // The kind of the district's latest year where the directory holds
        // none of the row's year: the district is not lost.
        {"row of another fiscal year only",
         "UPDATE OVM_LEAS SET FISCAL_YEAR = 2003 WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0", {"1"}, ""},
        {"rows of other fiscal years, the latest elementary",
         "UPDATE OVM_LEAS SET FISCAL_YEAR = 2003 WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0;"
         "INSERT INTO OVM_LEAS SELECT * FROM temp.district;"
         "UPDATE OVM_LEAS SET FISCAL_YEAR = 2001, DISTRICT_TYPE = 'UNIFIED' WHERE SCHOOL_DISTRICT_ID = 99201 AND "
         "SCHOOL_ID = 0 AND FISCAL_YEAR = 2002;",
         {"1"}, ""},
    };
    const QString heldTo = "; its rows' TYPE was held to the answers the window gives some kind of district (1, 11, 2).";
    // The ASCII import's save reads the program's working database.
    createGlobalParam();
    struct Ended {
        ~Ended() { destroyGlobalParam(); }
    } ended;
    gParam().BasePath = root.path();
    working.execute("CREATE TEMP TABLE district AS SELECT * FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        working.execute("DELETE FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0");
        working.execute("INSERT INTO OVM_LEAS SELECT * FROM temp.district");
        working.executeScript(c.directory);
        for (const QString type : {"1", "11", "3"}) {
            SCOPED_TRACE("record type " + type.toStdString());
            putRow(99201, 9900013, type, 43);
            // Its pupils reside in another district, which the directory holds.
            working.execute("UPDATE ATT_CS_BG_U SET RES_SCHOOL_DISTRICT_ID = 99202 WHERE SCHOOL_ID = 9900013 AND PERIOD_ID = 2");
            const bool taken = c.takes.contains(type);
            // A refusal names the value, the types it was held to and, where
            // the directory lacks the kind, what it lacks.
            const QString refused = "the value \"" + type + "\" of TYPE is none of the answers its window gives (" +
                                    (c.gap.isEmpty() ? "1, 2)." : "1, 11, 2: those of every kind of district, as " + c.gap + ").");
            const QString logged = c.gap.isEmpty() ? QString() : "ATT_CS_BG_U: " + c.gap + heldTo;

            const AsciiCheckResult checked = checkAsciiFormFile(working, asciiFileOf(9900013), countyOffice);
            EXPECT_EQ(checked.accepted, taken) << checked.reason.toStdString();
            if (checked.accepted) {
                const AsciiSaveResult saved = saveAsciiFormFile(working, checked, countyOffice, {});
                ASSERT_TRUE(saved.saved) << saved.message.toStdString();
                EXPECT_EQ(saved.groupLog.contains(heldTo), !logged.isEmpty()) << saved.groupLog.toStdString();
                if (!logged.isEmpty()) {
                    EXPECT_TRUE(saved.groupLog.contains(logged + "\r\n")) << saved.groupLog.toStdString();
                }
            } else {
                EXPECT_TRUE(checked.reason.endsWith(refused)) << checked.reason.toStdString();
            }

            CertifiedSource source;
            openCertifiedFileOf(source, 9900013);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            QString reason;
            const bool accepted = acceptCertifiedFile(source.conn(), working, office, &reason);
            EXPECT_EQ(accepted, taken) << reason.toStdString();
            if (accepted) {
                const MergeResult merged = mergeCertifiedFile(source.conn(), working, office, QDateTime(QDate(2003, 1, 6), QTime(9, 0)),
                                                              [](const QString&, const QString&) { return 6; });
                ASSERT_TRUE(merged.ok) << merged.error.toStdString();
                EXPECT_EQ(merged.log.contains(heldTo), !logged.isEmpty()) << merged.log.toStdString();
                if (!logged.isEmpty()) {
                    EXPECT_TRUE(merged.log.contains(logged + "\r\n")) << merged.log.toStdString();
                }
            } else {
                EXPECT_TRUE(reason.endsWith(refused)) << reason.toStdString();
            }
        }
    }
}
