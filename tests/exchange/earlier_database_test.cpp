// A working database as an earlier version left it (the demo county, made by
// that version's own database builder from its own schema and data; kept
// compressed in tests/fixtures/, made by make_earlier_working_db.sh there)
// opened by today's program offers, exports and certifies the same forms as a
// fresh database of today's: its catalog takes the changes since, once.

#include "exchange_fixture.h"

#include "exchange/CertificationLetters.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QRegularExpression>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

class EarlierDatabase : public test::ExchangeTest {
protected:
    // A program folder whose working database the earlier version made.
    static void layOutEarlierFolder(const QString& root) {
        for (const char* sub : {"Data", "Import", "Export", "Help"}) QDir(root).mkpath(sub);
        ASSERT_TRUE(test::writeEarlierWorkingDb(root + QStringLiteral("/Data/OVMLEA.db")));
    }
    // Opens the folder's working database as the program does, and closes it.
    static void openAsTheProgramDoes(const QString& root) {
        createGlobalParam();
        gParam().BasePath = root;
        createGlobalAdoUtil();
        gAdoUtil().OpenConn();
        gAdoUtil().CloseConn();
        destroyGlobalAdoUtil();
        destroyGlobalParam();
    }

    static QStringList catalog(db::Connection& c) {
        return test::dumpRows(c, "SELECT FORM_NO, FORM_NAME, CATEGORY, COE, SCHD, CHARTER, SELPA, FY_2002, "
                                 "REPORTING_PERIOD, program_type FROM QTV_TRUV_FORMS ORDER BY FORM_NO");
    }

    // The county office's File > Export > Certified Data > All of 2002 P-2,
    // every status row of the period checked: its log's pair lines.
    QStringList exportedPairs(db::Connection& c, const QString& root, CertifiedExportResult* result = nullptr) {
        c.execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, LAST_MODIFIED_DATE = '2003-03-01 09:00:00', "
                  "LAST_EDIT_CHECK_DATE = '2003-03-02 10:00:00' WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 2");
        CertifiedExportRequest r = countyOfficeRequest(2, lea("10991", "0000000", "2"), attSd());
        r.leas.clear();
        r.programs.clear();
        r.programFolder = root;
        r.exportTime = QDateTime(QDate(2003, 3, 14), QTime(9, 0, 0));
        // The county office's LEAs and programs, as its All lists them.
        for (const auto& row : queryRows(c, "SELECT SCHOOL_DISTRICT_ID, printf('%07d', SCHOOL_ID), SCHOOL_DISTRICT_NAME, "
                                            "SCHOOL_NAME, LEA_TYPE, IFNULL(SELPA_DISTRICTREGION, ''), IFNULL(AU_COUNTY, '') "
                                            "FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND STAT_TYPE = "
                                            "'OPEN' ORDER BY 1, 2").rows) {
            ExportLea l;
            l.districtId = row[0].toString();
            l.schoolId = row[1].toString();
            l.districtName = row[2].toString();
            l.schoolName = row[3].toString();
            l.countyId = QStringLiteral("99");
            l.corrected = QStringLiteral("No");
            l.leaType = row[4].toString();
            l.selpaRegion = row[5].toString();
            l.selpaLocation = row[6].toString();
            r.leas.push_back(l);
        }
        for (const auto& row : queryRows(c, "SELECT FORM_DISPLAY_NAME, FORM_NO, FORM_NAME, program_type FROM QTV_TRUV_FORMS "
                                            "WHERE COE = 'Y' AND CATEGORY IN ('A', 'T', 'CA', 'R') UNION SELECT "
                                            "FORM_DISPLAY_NAME, FORM_NO, FORM_NAME, program_type FROM QTV_TRUV_FORMS WHERE "
                                            "SCHD = 'Y' AND CATEGORY IN ('A', 'R') UNION SELECT FORM_DISPLAY_NAME, FORM_NO, "
                                            "FORM_NAME, program_type FROM QTV_TRUV_FORMS WHERE SELPA = 'Y' AND CATEGORY = "
                                            "'S' ORDER BY 4").rows)
            r.programs.push_back({row[0].toString(), row[1].toString(), row[2].toString(), "No", row[3].toString()});
        const CertifiedExportResult res = runCertifiedExport(r, c);
        if (result) *result = res;
        QStringList pairs;
        for (const QString& line : res.log.split("\r\n"))
            if (line.contains("-- Number of Records Exported")) pairs << line.trimmed();
        return pairs;
    }

    // File > Print > Certification of every exported pair, and the county
    // office's letter: the logs, without their times.
    static QString letters(db::Connection& c, const CertifiedExportRequest& r) {
        LetterContext ctx;
        ctx.session = r.session;
        ctx.session.CountyName = "Demo County";
        ctx.session.PeriodText = "P-2";
        ctx.versionText = "2.05";
        const LetterOutput none = [](report::Report&) {};
        return runCertificationLetters(c, ctx, r.leas, r.programs, "t", none) +
               runCoeCertification(c, ctx, r.programs, "t", none);
    }
};

}  // namespace

TEST_F(EarlierDatabase, OpenedByTodaysProgramItOffersExportsAndCertifiesWhatAFreshDatabaseDoes) {
    test::TempDir earlier;
    layOutEarlierFolder(earlier.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    db::Connection before;
    before.open(test::connectionStringFor(earlier.file("Data/OVMLEA.db")));
    // As the earlier version left it: form 45 not marked for county offices.
    EXPECT_EQ(before.scalar("SELECT IFNULL(COE, '') FROM QTV_TRUV_FORMS WHERE FORM_NO = 45").toString(), "");
    EXPECT_EQ(before.scalar("PRAGMA user_version").toLong(), 0);
    before.close();

    openAsTheProgramDoes(earlier.path());
    db::Connection upgraded;
    upgraded.open(test::connectionStringFor(earlier.file("Data/OVMLEA.db")));
    // A fresh database of today's.
    db::Connection& made = working;
    // The forms each list offers and their program groups.
    EXPECT_EQ(catalog(upgraded), catalog(made));
    EXPECT_EQ(upgraded.scalar("PRAGMA user_version").toLong(), catalogVersion());

    CertifiedExportResult fromUpgraded, fromFresh;
    const QStringList upgradedPairs = exportedPairs(upgraded, earlier.path(), &fromUpgraded);
    const QStringList freshPairs = exportedPairs(made, root.path(), &fromFresh);
    ASSERT_EQ(fromFresh.outcome, Outcome::Exported) << fromFresh.message.toStdString();
    EXPECT_EQ(upgradedPairs.size(), freshPairs.size()) << fromUpgraded.log.toStdString();
    EXPECT_EQ(upgradedPairs, freshPairs);
    // Form 45 of the districts' charter schools and the county office's
    // charter schools' forms among them.
    EXPECT_GE(freshPairs.filter(QRegularExpression("^LEA: 99\\d{3}-\\d{7}")).size(), 2) << freshPairs.join("\n").toStdString();
    EXPECT_GE(freshPairs.filter(QRegularExpression("^LEA: 10991-99000")).size(), 2) << freshPairs.join("\n").toStdString();

    CertifiedExportRequest r;
    r.session.UserGroup = 2;
    r.session.ReportYear = 2002;
    r.session.ReportPeriod = 2;
    r.session.CountyID = 99;
    for (const auto& row : queryRows(made, "SELECT SCHOOL_DISTRICT_ID, printf('%07d', SCHOOL_ID), LEA_TYPE FROM OVM_LEAS "
                                           "WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND STAT_TYPE = 'OPEN' ORDER BY 1, 2").rows) {
        ExportLea l;
        l.districtId = row[0].toString();
        l.schoolId = row[1].toString();
        l.countyId = "99";
        l.leaType = row[2].toString();
        r.leas.push_back(l);
    }
    for (const auto& row : queryRows(made, "SELECT FORM_DISPLAY_NAME, FORM_NO, FORM_NAME, program_type FROM QTV_TRUV_FORMS "
                                           "WHERE 'Y' IN (COE, SCHD, CHARTER, SELPA) ORDER BY FORM_NO").rows)
        r.programs.push_back({row[0].toString(), row[1].toString(), row[2].toString(), "No", row[3].toString()});
    const QString printed = letters(made, r);
    EXPECT_TRUE(printed.contains("Certification Letter Generated")) << printed.toStdString();
    EXPECT_EQ(letters(upgraded, r), printed);
    upgraded.close();

    // Once: the next opening writes nothing.
    const QString path = earlier.file("Data/OVMLEA.db");
    db::Connection again;
    again.open(test::connectionStringFor(path));
    upgradeWorkingDatabase(again);
    EXPECT_EQ(again.scalar("SELECT total_changes()").toLong(), 0);
    again.close();
}
