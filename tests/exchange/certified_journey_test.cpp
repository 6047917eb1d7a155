// A district's certified file travels through the county office to the state:
// three installations, each a program folder with its own working database,
// whose users may bear the same name. What one installation exports, the next
// imports, and the file it exports in turn imports at the next.

#include "exchange_fixture.h"

#include "exchange/CertifiedImport.h"
#include "exchange/CertifiedImportRules.h"
#include "exchange/SqlRows.h"

#include <QDateTime>
#include <QFileInfo>

using namespace pd;
using namespace pd::exchange;

namespace {

class CertifiedJourneyTest : public test::ExchangeTest {
protected:
    void SetUp() override {
        test::ExchangeTest::SetUp();
        for (const auto& [dir, conn] : {std::pair{&countyDir, &county}, std::pair{&stateDir, &state}}) {
            test::layOutProgramFolderFromCopy(dir->path());
            conn->open(test::connectionStringFor(dir->file("Data/OVMLEA.db")));
            // The district's rows of the period are the file's alone.
            conn->execute("DELETE FROM ATT_SD WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201");
        }
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
        working.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, "
                        "Qn1, Qn1Comments) VALUES (99, 99201, 0, 2002, 1, 1, 'district answers')");
    }
    void TearDown() override {
        county.close();
        state.close();
        test::ExchangeTest::TearDown();
    }

    static ImportScope scopeOf(std::int32_t group, std::int32_t district) {
        ImportScope s;
        s.year = 2002;
        s.period = 1;
        s.logonUserGroup = group;
        s.county = 99;
        s.district = district;
        return s;
    }
    // Imports the sealed file into the installation's database; "" when it
    // was accepted and merged, else why not.
    QString importInto(db::Connection& into, const QString& sealed, const ImportScope& scope, MergeResult* merged = nullptr) {
        CertifiedSource source;
        if (source.open(sealed, QStringLiteral("test password")) != CertifiedSource::Failure::None)
            return QStringLiteral("the file does not open");
        QString reason;
        if (!acceptCertifiedFile(source.conn(), into, scope, &reason))
            return QStringLiteral("refused: ") + (reason.isEmpty() ? QStringLiteral("(no reason)") : reason);
        const MergeResult m = mergeCertifiedFile(source.conn(), into, scope, QDateTime(QDate(2002, 12, 20), QTime(9, 30, 5)),
                                                 [](const QString&, const QString&) { return 6; });
        if (merged) *merged = m;
        return m.ok ? QString() : QStringLiteral("not merged: ") + m.error;
    }
    // The file's own LEA and its contact rows, as text.
    static QStringList fileLeas(const QString& sealed) {
        CertifiedSource source;
        if (source.open(sealed, QStringLiteral("test password")) != CertifiedSource::Failure::None) return {"unopened"};
        QStringList out;
        const rules::OwnLea own = rules::fileOwnLea(source.conn());
        out << (own.lea ? QStringLiteral("own %1/%2/%3")
                              .arg(std::get<0>(*own.lea))
                              .arg(std::get<1>(*own.lea))
                              .arg(std::get<2>(*own.lea))
                        : QStringLiteral("own none"));
        for (const auto& row : queryRows(source.conn(), "SELECT SCHOOL_DISTRICT_ID, CONTACT FROM ImportContactInfo ORDER BY 1").rows)
            out << row[0].toString() + "|" + row[1].toString();
        return out;
    }
    static QStringList dump(db::Connection& c, const QString& sql) { return test::dumpRows(c, sql); }

    test::TempDir countyDir, stateDir;
    db::Connection county, state;
};

}  // namespace

// The district's user and the county office's bear the same name; the county
// office imports the district's file and exports the district's form with its
// own certification, once on another clock than the district's and once on
// the same clock, and then again on the same clock as its first export. Each
// file names its exporter's LEA as its own, and the state takes each whole:
// the district's rows, both contact rows, both LEAs' answers.
TEST_F(CertifiedJourneyTest, NamesakesOnEveryInstallationAndASameClockReExportImportAtTheNextInstallation) {
    const QString namesake = QStringLiteral("Pat Ormsby");
    auto district = districtRequest();
    district.session.Username = namesake;
    const CertifiedExportResult fromDistrict = runCertifiedExport(district, working);
    ASSERT_EQ(fromDistrict.outcome, CertifiedExportResult::Outcome::Exported) << fromDistrict.message.toStdString();
    EXPECT_EQ(fileLeas(fromDistrict.filePath), (QStringList{"own 99/99201/0", "99201|" + namesake}));
    ASSERT_EQ(importInto(county, fromDistrict.filePath, scopeOf(2, 10991)), QString());
    county.execute("INSERT INTO TruvLeaNotes (County_id, School_District_id, SCHOOL_ID, Fiscal_Year, period_id, Qn1, "
                   "Qn1Comments) VALUES (99, 10991, 0, 2002, 1, 1, 'county answers')");
    const QStringList districtRows = dump(working, "SELECT * FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND "
                                                   "FISCAL_YEAR = 2002 AND PERIOD_ID = 1 ORDER BY 1, 2, 3, 4, 5, 6");
    ASSERT_FALSE(districtRows.isEmpty());

    const struct {
        const char* what;
        QDateTime clock;
    } exports[] = {
        {"on a clock of its own", QDateTime(QDate(2002, 12, 17), QTime(8, 0, 0))},
        {"on the district's clock", district.exportTime},
        {"again on the same clock", district.exportTime},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.what);
        auto office = countyOfficeRequest(1, lea("99201"), attSd());
        office.programFolder = countyDir.path();
        office.session.Username = namesake;
        office.exportTime = e.clock;
        const CertifiedExportResult fromCounty = runCertifiedExport(office, county);
        ASSERT_EQ(fromCounty.outcome, CertifiedExportResult::Outcome::Exported) << fromCounty.message.toStdString();
        EXPECT_EQ(fileLeas(fromCounty.filePath),
                  (QStringList{"own 99/10991/0", "10991|" + namesake, "99201|" + namesake}));

        state.execute("DELETE FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201");
        state.execute("DELETE FROM TruvLeaNotes");
        state.execute("DELETE FROM ImportContactInfo");
        MergeResult merged;
        // The state's installation takes the county's file under the county's logon.
        ASSERT_EQ(importInto(state, fromCounty.filePath, scopeOf(2, 10991), &merged), QString());
        EXPECT_FALSE(merged.log.contains("Not Imported")) << merged.log.toStdString();
        EXPECT_EQ(dump(state, "SELECT * FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 99201 AND FISCAL_YEAR = 2002 AND "
                              "PERIOD_ID = 1 ORDER BY 1, 2, 3, 4, 5, 6"),
                  districtRows);
        EXPECT_EQ(dump(state, "SELECT School_District_id, Qn1Comments FROM TruvLeaNotes ORDER BY 1"),
                  (QStringList{"10991|county answers", "99201|district answers"}));
        // Each contact row as its LEA's own installation wrote it: the
        // district's of its export, the county office's of this one.
        const auto stamp = [](const QDateTime& t) { return t.toString("yyyy-MM-dd hh:mm:ss"); };
        EXPECT_EQ(dump(state, "SELECT SCHOOL_DISTRICT_ID, CONTACT, CERTIFIED_DATE FROM ImportContactInfo ORDER BY 1"),
                  (QStringList{"10991|" + namesake + "|" + stamp(e.clock),
                               "99201|" + namesake + "|" + stamp(district.exportTime)}));
    }
}
