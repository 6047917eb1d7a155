// The certified exports carry an LEA's rows of a form only where the rule of
// the rows that travel carries them (carriedrows, over formholders), whatever
// the export's lists offer: after the directory changes under stored rows,
// each LEA's rows are either in the file, which the program's own certified
// import at a receiver with the same directory takes whole, or named in the
// export's log and absent from the file. A SELPA's member pairs of a working
// database an earlier version made (its five-character SELPA district
// regions) are exported and imported as a fresh database's are.

#include "exchange_fixture.h"

#include "exchange/CertifiedExport.h"
#include "exchange/CertifiedImport.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"

#include <QDir>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

class ExportHeldRows : public test::ExchangeTest {
protected:
    static ExportProgram form49() {
        return {"County Office Charter Block Grant Attendance", "49", "ATTCSBGCOE", "No", "4"};
    }
    static ExportProgram form45() { return {"Charter Block Grant Attendance (Unified)", "45", "ATT_CS_BG_U", "No", "4"}; }
    static ExportProgram form22() { return {"Basic Aid Choice Attendance", "22", "ATT_SD_BS", "No", "3"}; }

    // Ridgecrest's (99202, which chose basic aid) form 22 rows of P-1 and
    // their status row, stored again in P-2 under the district given.
    static QString form22RowsUnder(int district) {
        return QString("CREATE TEMP TABLE r AS SELECT * FROM ATT_SD_BS WHERE SCHOOL_DISTRICT_ID = 99202 AND PERIOD_ID = 1;"
                       "UPDATE r SET PERIOD_ID = 2, SCHOOL_DISTRICT_ID = %1; INSERT INTO ATT_SD_BS SELECT * FROM r; DROP TABLE r;"
                       "CREATE TEMP TABLE r AS SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 22 AND "
                       "SCHOOL_DISTRICT_ID = 99202 AND PERIOD_ID = 1; UPDATE r SET PERIOD_ID = 2, SCHOOL_DISTRICT_ID = %1;"
                       "INSERT INTO LEA_FORMS_STATUS SELECT * FROM r; DROP TABLE r;")
            .arg(district);
    }

    // The rows of a form (its tables, and its status row) of one school in
    // P-2, moved under another LEA of the county.
    static void moveRows(db::Connection& c, const QStringList& tables, int formNo, int fromSchool, int district,
                         int school) {
        for (const QString& table : tables + QStringList{"LEA_FORMS_STATUS"})
            c.execute(QString("UPDATE %1 SET SCHOOL_DISTRICT_ID = ?, SCHOOL_ID = ? WHERE SCHOOL_ID = ? AND PERIOD_ID = 2%2")
                          .arg(table, table == "LEA_FORMS_STATUS" ? QString(" AND FORM_NO = %1").arg(formNo) : QString()),
                      {Variant(district), Variant(school), Variant(fromSchool)});
    }

    // The rows of the table that meet the condition; none where the
    // database has no such table (a file without the form).
    static long rowsOf(db::Connection& c, const QString& table, const QString& where, const db::Params& params = {}) {
        if (c.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {Variant(table)})
                .toLong() == 0)
            return 0;
        return c.scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where, params).toLong();
    }

    // A program folder laid out from the demo, its working database open on c.
    static void openDemo(const test::TempDir& folder, db::Connection& c) {
        test::layOutProgramFolderFromCopy(folder.path());
        c.open(test::connectionStringFor(folder.file("Data/OVMLEA.db")));
    }

    // The file imported whole by the working database given: the acceptance
    // takes it and the merge stores every row of it.
    static void importWhole(const QString& sealed, db::Connection& target, const ImportScope& scope) {
        CertifiedSource source;
        ASSERT_EQ(source.open(sealed, QStringLiteral("test password")), CertifiedSource::Failure::None);
        QString reason;
        ASSERT_TRUE(acceptCertifiedFile(source.conn(), target, scope, &reason)) << reason.toStdString();
        const MergeResult m = mergeCertifiedFile(source.conn(), target, scope, QDateTime(QDate(2003, 3, 20), QTime(9, 0)),
                                                 [](const QString&, const QString&) { return 6; });
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        EXPECT_EQ(m.leftOut, 0) << m.log.toStdString();
    }
};

// How the export is asked for: by the county office, the LEA chosen, every
// LEA listed, or listed by no list (a school whose district fills its basic
// aid, one closed, one that is no charter school: no LEA list offers it); or
// by the subject's district, its All list (its charter schools).
enum class Road { Selected, AllListed, AllNotListed, DistrictAll };

}  // namespace

TEST_F(ExportHeldRows, EachLeasRowsAreCarriedAndImportedOrNamedWhateverTheDirectorySaysSinceTheyWereStored) {
    // Riverbend Court (10991-9900022, charter type 5) holds form 49 and has
    // its rows in P-2; Harbor Lights (99201-9900013, type 3, funding L) holds
    // form 45 and has its rows; Ridgecrest (99202) chose basic aid and holds
    // form 22, kept per district. Each case plants rows under an LEA or
    // changes the directory under them, at the sender and at the receiver
    // alike.
    const struct Case {
        const char* what;
        const char* form;    // the subject's form: "49", "45" or "22"
        int district, school;   // the subject LEA
        const char* leaType;
        QString directory;   // run on both working databases
        int copyFrom;        // the rows moved under the subject from this school (0: its own rows)
        bool carried;
        QString senderRows = QString();   // run on the sender's working database first
    } cases[] = {
        {"a county office charter school that holds form 49", "49", 10991, 9900022, "4", "", 0, true},
        {"its district now fills in its basic aid", "49", 10991, 9900022, "4",
         "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID = 9900022", 0, false},
        {"the directory leaves that flag empty", "49", 10991, 9900022, "4",
         "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = NULL WHERE SCHOOL_ID = 9900022", 0, false},
        {"it is no longer a charter school", "49", 10991, 9900022, "4",
         "UPDATE OVM_LEAS SET CHARTER_ID = 'N' WHERE SCHOOL_ID = 9900022", 0, false},
        {"its charter type changed to one without form 49", "49", 10991, 9900022, "4",
         "UPDATE OVM_LEAS SET CHARTER_TYPE = 2 WHERE SCHOOL_ID = 9900022", 0, false},
        {"it closed within the year", "49", 10991, 9900022, "4",
         "UPDATE OVM_LEAS SET STAT_TYPE = 'CLOSED' WHERE SCHOOL_ID = 9900022", 0, false},
        {"the directory no longer holds it", "49", 10991, 9900022, "4",
         "DELETE FROM OVM_LEAS WHERE SCHOOL_ID = 9900022 AND FISCAL_YEAR = 2002", 0, false},
        {"form 49 rows under the ROC/P", "49", 99601, 0, "6", "", 9900022, false},
        {"a charter school of a district that holds form 45", "45", 99201, 9900013, "4", "", 0, true},
        {"form 45 rows under a district's non-charter school", "45", 99201, 9900012, "4", "", 9900013, false},
        {"the district's type left empty", "45", 99201, 9900013, "4",
         "UPDATE OVM_LEAS SET DISTRICT_TYPE = NULL WHERE SCHOOL_DISTRICT_ID = 99201", 0, false},
        {"its charter type changed to one without form 45", "45", 99201, 9900013, "4",
         "UPDATE OVM_LEAS SET CHARTER_TYPE = 1 WHERE SCHOOL_ID = 9900013", 0, false},
        {"its district now fills in its basic aid, form 45", "45", 99201, 9900013, "4",
         "UPDATE OVM_LEAS SET CS_BA_CHARTER_FILL_BY_DIST = -1 WHERE SCHOOL_ID = 9900013", 0, false},
        {"a district that chose basic aid holds form 22", "22", 99202, 0, "3", "", 0, true, form22RowsUnder(99202)},
        {"it stopped choosing basic aid", "22", 99202, 0, "3",
         "UPDATE OVM_LEAS SET IS_BASIC_AID_CHOICE = 0 WHERE SCHOOL_DISTRICT_ID = 99202", 0, false, form22RowsUnder(99202)},
        {"form 22 rows under a closed district that did not choose basic aid", "22", 99204, 0, "3", "", 0, false,
         form22RowsUnder(99204)},
        {"form 22 rows under the county office itself", "22", 10991, 0, "2", "", 0, false, form22RowsUnder(10991)},
        {"the type of the district that chose basic aid left empty", "22", 99202, 0, "3",
         "UPDATE OVM_LEAS SET LEA_TYPE = NULL WHERE SCHOOL_DISTRICT_ID = 99202 AND SCHOOL_ID = 0", 0, false,
         form22RowsUnder(99202)},
    };
    const ImportScope office{.year = 2002, .period = 2, .logonUserGroup = 2, .county = 99, .district = 10991,
                             .auRegion = QString()};
    for (const Case& c : cases) {
        for (const Road road : {Road::Selected, Road::AllListed, Road::AllNotListed, Road::DistrictAll}) {
            // Every LEA that holds a form is in the All list of its county office.
            if (c.carried && road == Road::AllNotListed) continue;
            if (road == Road::DistrictAll && c.district != 99201) continue;
            SCOPED_TRACE(std::string(c.what) + (road == Road::Selected      ? ", Selected"
                                                : road == Road::AllListed   ? ", All, the LEA listed"
                                                : road == Road::AllNotListed ? ", All, the LEA in no list"
                                                                             : ", the district's All"));
            // Each row on its own: a failed assertion ends the row alone.
            [&] {
                const bool is49 = QLatin1String(c.form) == QLatin1String("49");
                const bool is22 = QLatin1String(c.form) == QLatin1String("22");
                const ExportProgram subject = is22 ? form22() : is49 ? form49() : form45();
                const QStringList tables = is22   ? QStringList{"ATT_SD_BS"}
                                           : is49 ? QStringList{"AttCsBgCoe", "AttCsBgCoeAda"}
                                                  : QStringList{"ATT_CS_BG_U"};
                // The other form's LEA whose rows travel in every case (the
                // district's own revenue limit in its own export).
                const bool byDistrict = road == Road::DistrictAll;
                const int anchorDistrict = is49 || byDistrict ? 99201 : 10991;
                const int anchorSchool = byDistrict ? 0 : is49 ? 9900013 : 9900022;
                const ExportProgram anchorProgram =
                    byDistrict ? ExportProgram{"District Revenue Limit K-12", "92", "DISTRICTLIMITK12", "No", "3"}
                    : is49     ? form45()
                               : form49();
                const QStringList anchorTables = byDistrict ? QStringList{"DISTRICTLIMITK12"}
                                                 : is49     ? QStringList{"ATT_CS_BG_U"}
                                                            : QStringList{"AttCsBgCoe"};
                const QString school7 = QString::number(c.school).rightJustified(7, '0');
                const QString where = QString("SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2 AND PERIOD_ID = 2").arg(c.district).arg(c.school);

                test::TempDir sender;
                db::Connection s;
                openDemo(sender, s);
                s.executeScript(c.senderRows);
                s.execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_MODIFIED_DATE = '2003-03-01 09:00:00', "
                          "LAST_EDIT_CHECK_DATE = '2003-03-02 10:00:00' WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2");
                // Rows moved under the subject: the school they came from holds none.
                if (c.copyFrom != 0) moveRows(s, tables, is49 ? 49 : 45, c.copyFrom, c.district, c.school);
                s.executeScript(c.directory);
                const long stored = s.scalar("SELECT COUNT(*) FROM " + tables.front() + " WHERE " + where).toLong();
                ASSERT_GT(stored, 0);

                CertifiedExportRequest r = countyOfficeRequest(
                    2, lea(QString::number(anchorDistrict), QString::number(anchorSchool).rightJustified(7, '0'), byDistrict ? "3" : "4"),
                    anchorProgram);
                r.programs = {subject, anchorProgram};
                r.programFolder = sender.path();
                r.bSelected = road == Road::Selected;
                if (byDistrict) {
                    r.session.LogonUserGroup = r.session.UserGroup = 3;
                    r.session.DistrictID = 99201;
                    r.logon = {99, 99201, 0};
                }
                // The district's list holds its charter schools, not its other schools.
                const bool listed = road == Road::Selected || road == Road::AllListed || (byDistrict && c.school == 9900013);
                if (listed) r.leas.push_back(lea(QString::number(c.district), school7, c.leaType));
                const CertifiedExportResult sent = runCertifiedExport(r, s);
                ASSERT_EQ(sent.outcome, Outcome::Exported) << sent.message.toStdString() << sent.log.toStdString();
                const QString line = "\t\tLEA: " + QString::number(c.district) + (c.school == 0 ? "\t\t" : "-" + school7 + "\t");
                long inFile = 0;
                {
                    CertifiedSource source;
                    ASSERT_EQ(source.open(sent.filePath, QStringLiteral("test password")), CertifiedSource::Failure::None);
                    inFile = rowsOf(source.conn(), tables.front(), where);
                    EXPECT_GT(rowsOf(source.conn(), anchorTables.front(), "SCHOOL_ID = ?", {Variant(anchorSchool)}), 0)
                        << sent.log.toStdString();
                    if (!c.carried) {
                        for (const QString& t : tables + QStringList{"LEA_FORMS_STATUS"}) {
                            EXPECT_EQ(rowsOf(source.conn(), t, where), 0)
                                << t.toStdString() << "\n" << sent.log.toStdString();
                        }
                    }
                }
                if (c.carried) {
                    EXPECT_EQ(inFile, stored) << sent.log.toStdString();
                    EXPECT_TRUE(sent.log.contains(line + "-- Number of Records Exported = ")) << sent.log.toStdString();
                } else {
                    // Named: a line of the LEA that says why it is not exported,
                    // in the form's group.
                    const QString heading = "Export Group: " + subject.displayName + "\r\n";
                    const qsizetype group = sent.log.indexOf(heading);
                    ASSERT_GE(group, 0) << sent.log.toStdString();
                    const QString groupLines = sent.log.mid(group + heading.size()).section("Export Group: ", 0, 0);
                    const qsizetype at = groupLines.indexOf(line + "-- ");
                    ASSERT_GE(at, 0) << sent.log.toStdString();
                    const QString named = groupLines.mid(at, groupLines.indexOf("\r\n", at) - at);
                    EXPECT_TRUE(named.contains("-- Export Failed: ") || named.contains("-- Not Exported: ")) << named.toStdString();
                    EXPECT_FALSE(named.contains("Number of Records Exported")) << named.toStdString();
                }

                // A receiver with the same directory and none of the two forms'
                // rows of P-2 takes the file whole.
                test::TempDir receiver;
                db::Connection t;
                openDemo(receiver, t);
                t.executeScript("DELETE FROM AttCsBgCoe WHERE PERIOD_ID = 2; DELETE FROM AttCsBgCoeAda WHERE PERIOD_ID = 2;"
                                "DELETE FROM ATT_CS_BG_U WHERE PERIOD_ID = 2; DELETE FROM DISTRICTLIMITK12 WHERE PERIOD_ID = 2;"
                                "DELETE FROM ATT_SD_BS WHERE PERIOD_ID = 2;"
                                "DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO IN (22, 45, 49, 92) AND PERIOD_ID = 2;" +
                                c.directory);
                importWhole(sent.filePath, t, office);
                EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM " + tables.front() + " WHERE " + where).toLong(), c.carried ? stored : 0);
            }();
        }
    }
}

// The working database of an earlier version (its demo's SELPA district
// regions of five characters, 99010 to 99014), opened by today's program, its
// SELPA's list as the directory leaves it: the SELPA's Selected and All
// exports of the cost pool carry each member's pair, the county office with
// the same directory imports the file whole, and its own All export carries
// the pairs on; a member whose regions the directory no longer holds is named
// by the All export and sent by none.
TEST_F(ExportHeldRows, TheSelpasMemberPairsOfAnEarlierVersionsDatabaseAreExportedAndImported) {
    const struct {
        const char* what;
        const char* directory;   // run on the upgraded database, which the receiver copies
        QString willowbend;      // how Willowbend's (99203) line begins, after "LEA: 99203"; "" none
        bool carried;            // Willowbend's pair travels
    } cases[] = {
        {"as the earlier version left it", "", "\t\t-- Number of Records Exported = 1", true},
        {"Willowbend's region brought up to four characters",
         "UPDATE OVM_LEAS SET SELPA_DISTRICTREGION = '9913' WHERE SCHOOL_DISTRICT_ID = 99203",
         "-9913\t-- Number of Records Exported = 1", true},
        {"Willowbend no longer in a SELPA's list",
         "UPDATE OVM_LEAS SET SELPA_DISTRICTREGION = NULL WHERE SCHOOL_DISTRICT_ID = 99203",
         "\t\t-- Export Failed: SECOSTPOOL: the LEA 99-99203-0 (Willowbend Unified School District) has no ", false},
    };
    const ExportProgram costPool{"Special Education Cost Pool", "100", "SECOSTPOOL", "No", "5"};
    for (const auto& c : cases) {
        for (const bool selected : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (selected ? ", Selected" : ", All"));
            [&] {
                test::TempDir sender;
                for (const char* sub : {"Data", "Import", "Export", "Help"}) QDir(sender.path()).mkpath(sub);
                ASSERT_TRUE(test::writeEarlierWorkingDb(sender.file("Data/OVMLEA.db")));
                {
                    // Upgraded as the program opens it.
                    createGlobalParam();
                    gParam().BasePath = sender.path();
                    createGlobalAdoUtil();
                    gAdoUtil().OpenConn();
                    gAdoUtil().CloseConn();
                    destroyGlobalAdoUtil();
                    destroyGlobalParam();
                }
                db::Connection s;
                s.open(test::connectionStringFor(sender.file("Data/OVMLEA.db")));
                ASSERT_EQ(s.scalar("SELECT SELPA_DISTRICTREGION FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND "
                                   "SCHOOL_DISTRICT_ID = 99201 AND SCHOOL_ID = 0")
                              .toString(),
                          "99011");
                s.execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_MODIFIED_DATE = '2003-03-01 09:00:00', "
                          "LAST_EDIT_CHECK_DATE = '2003-03-02 10:00:00' WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1");
                s.executeScript(QLatin1String(c.directory));

                CertifiedExportRequest r = selpaRequest();
                r.bSelected = selected;
                r.programFolder = sender.path();
                r.exportTime = QDateTime(QDate(2003, 3, 14), QTime(9, 0, 0));
                // The SELPA's list: the LEAs of its region that carry both regions.
                for (const auto& row :
                     queryRows(s, "SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, SELPA_DISTRICTREGION, AU_COUNTY FROM "
                                  "OVM_LEAS WHERE FISCAL_YEAR = 2002 AND STAT_TYPE = 'OPEN' AND LEA_TYPE IN (2, 3, 5) AND "
                                  "SELPA_AU_REGION = '9901' AND SELPA_DISTRICTREGION IS NOT NULL ORDER BY 1")
                         .rows) {
                    ExportLea e = lea(row[0].toString(), QString::number(row[1].toLong()).rightJustified(7, '0'),
                                      row[2].toString());
                    e.selpaRegion = row[3].toString();
                    e.selpaLocation = row[4].toString();
                    r.leas.push_back(e);
                }
                r.programs = {costPool};
                const CertifiedExportResult sent = runCertifiedExport(r, s);
                ASSERT_EQ(sent.outcome, Outcome::Exported) << sent.message.toStdString() << sent.log.toStdString();
                // A region of five characters: the line names the district alone.
                EXPECT_TRUE(sent.log.contains("\t\tLEA: 99201\t\t-- Number of Records Exported = 1\r\n")) << sent.log.toStdString();
                // A Selected export names only the LEAs chosen.
                if (c.carried || !selected) {
                    EXPECT_TRUE(sent.log.contains("\t\tLEA: 99203" + c.willowbend)) << sent.log.toStdString();
                } else {
                    EXPECT_FALSE(sent.log.contains("\t\tLEA: 99203")) << sent.log.toStdString();
                }

                // The county office, its directory the same, without cost pool rows.
                test::TempDir receiver;
                for (const char* sub : {"Data", "Import", "Export", "Help"}) QDir(receiver.path()).mkpath(sub);
                s.close();
                ASSERT_TRUE(QFile::copy(sender.file("Data/OVMLEA.db"), receiver.file("Data/OVMLEA.db")));
                db::Connection t;
                t.open(test::connectionStringFor(receiver.file("Data/OVMLEA.db")));
                t.execute("DELETE FROM SeCostPool");
                t.execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = 100");
                importWhole(sent.filePath, t,
                            {.year = 2002, .period = 1, .logonUserGroup = 2, .county = 99, .district = 10991,
                             .auRegion = QString()});
                const QStringList members = c.carried ? QStringList{"99201|0", "99203|0"} : QStringList{"99201|0"};
                EXPECT_EQ(test::dumpRows(t, "SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM SeCostPool ORDER BY 1"), members);
                // The county office's All export carries them on: its list
                // holds the members of the SELPAs its county administers.
                CertifiedExportRequest office = countyOfficeRequest(1, lea("10991", "0000000", "2"), costPool);
                office.programFolder = receiver.path();
                office.exportTime = r.exportTime.addSecs(60);
                office.leas = r.leas;
                const CertifiedExportResult onwards = runCertifiedExport(office, t);
                ASSERT_EQ(onwards.outcome, Outcome::Exported) << onwards.message.toStdString() << onwards.log.toStdString();
                EXPECT_TRUE(onwards.log.contains("\t\tLEA: 99201\t\t-- Number of Records Exported = 1\r\n"))
                    << onwards.log.toStdString();
                if (c.carried) {
                    EXPECT_TRUE(onwards.log.contains("\t\tLEA: 99203" + c.willowbend)) << onwards.log.toStdString();
                }
            }();
        }
    }
}
