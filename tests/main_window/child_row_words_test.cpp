// A value refused in a form's child rows is named, by the form's Save and by
// the certified export alike, with the words the form's window shows for
// those rows (the title of their window), never by the table's name.

#include "navlea_fixture.h"
#include "export_line.h"

#include "entry_screen_services/FormValueRules.h"
#include "exchange/AsciiExport.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/db/Recordset.h"

using namespace pd;
using namespace pd::test;

namespace {

class ChildRowWordsTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        registerFormWindows();
    }
    // A value its box does not take stored in the first of the rows (the FROM
    // and WHERE part) of a child table, and how the form's Save then names it.
    static QString refusedStoredValue(const QString& table, const QString& set, const QString& rows,
                                      const QString& formTable) {
        db::Connection& conn = gAdoUtil().Conn();
        EXPECT_EQ(conn.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set +
                               QStringLiteral(" WHERE rowid = (SELECT min(rowid)") + rows + QStringLiteral(")")),
                  1);
        db::Recordset stored;
        stored.open(QStringLiteral("SELECT *") + rows, conn);
        const auto refused = firstRefusedValue(conn, table, stored, rowWordsOf(formTable));
        EXPECT_TRUE(refused.has_value());
        return refused ? refusedValueWords(*refused, formTable) : QString();
    }
};

TEST_F(ChildRowWordsTest, ACountyOfficeAllocationValueIsNamedByItsWindowsTitleOnEveryPath) {
    logOnAs(7, 99, 10991, 0);   // the county auditor
    // What the window's Save says of the stored allocation rows.
    const QString named = refusedStoredValue(
        QStringLiteral("AeCoe"), QStringLiteral("ADA = 1.555"),
        QStringLiteral(" FROM AeCoe WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0 AND "
                       "FISCAL_YEAR = 2002 AND PERIOD_ID = 1"),
        QStringLiteral("ATTCOE"));
    EXPECT_TRUE(named.startsWith(QStringLiteral("Adult Education COE row of the district of residence ")))
        << named.toStdString();

    // The export refuses the form in the same words.
    const QString line = certifiedExportLine(
        dir.path(), "10991", "2",
        {QStringLiteral("County Office Attendance"), QStringLiteral("26"), QStringLiteral("ATTCOE"), QStringLiteral("No"),
         QStringLiteral("2")},
        "coe@demo.example");
    EXPECT_TRUE(line.contains(QStringLiteral("-- Export Failed: ") + named)) << line.toStdString() << "\n"
                                                                            << named.toStdString();
    EXPECT_FALSE(line.contains(QLatin1String("AeCoe"))) << line.toStdString();
}

// The infant funding window's transfer rows: by the SELPA AU and district it
// names and the transfer's type, as its Transfer tab shows them.
TEST_F(ChildRowWordsTest, AnInfantFundingTransferValueIsNamedByItsTabSelpaDistrictAndType) {
    logOnAs(5, 99, 99301, 0);   // the SELPA
    gParam().ReportPeriod = 2;
    const QString named = refusedStoredValue(
        QStringLiteral("InfantFundingTransfer"), QStringLiteral("TrSDC1 = 1.555"),
        QStringLiteral(" FROM InfantFundingTransfer WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99301 AND SCHOOL_ID = 0 "
                       "AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2 AND SelpaDist = 99201"),
        QStringLiteral("INFANTFUNDING"));
    EXPECT_TRUE(named.startsWith(QStringLiteral("Transfer row of the SELPA AU Lakeside SELPA, the district Maple Run "
                                                "Elementary School District, Transfer In: the value \"1.555\"")))
        << named.toStdString();

    const QString line = certifiedExportLine(
        dir.path(), "99301", "5",
        {QStringLiteral("Infant Funding"), QStringLiteral("102"), QStringLiteral("INFANTFUNDING"), QStringLiteral("No"),
         QStringLiteral("5")},
        "selpa@demo.example");
    EXPECT_TRUE(line.contains(QStringLiteral("-- Export Failed: ") + named)) << line.toStdString() << "\n"
                                                                            << named.toStdString();
    for (const char* column : {"SelpaAU", "SelpaDist", "TrType", "InfantFundingTransfer"})
        EXPECT_FALSE(line.contains(QLatin1String(column))) << line.toStdString();
}

// A GATE form keeps the office's own row (school 0) and a row for each
// participating charter school: a refused value is named by the school whose
// row holds it, on the window's Save and in both exports.
TEST_F(ChildRowWordsTest, AGateValueIsNamedByTheSchoolOfItsRowInBothExports) {
    logOnAs(2, 99, 10991, 0);   // the county office
    const QString named = refusedStoredValue(
        QStringLiteral("Gate"), QStringLiteral("GateParticipation = 7"),
        QStringLiteral(" FROM Gate WHERE COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 9900022 AND "
                       "FISCAL_YEAR = 2002 AND PERIOD_ID = 1"),
        QStringLiteral("GATE"));
    EXPECT_TRUE(named.startsWith(QStringLiteral("row of Riverbend Court Charter: the value \"7\" of line A-1 is none of the "
                                                "answers its window gives (0, 1, 2).")))
        << named.toStdString();
    const exchange::ExportProgram gate{QStringLiteral("Gifted and Talented Education"), QStringLiteral("27"),
                                       QStringLiteral("GATE"), QStringLiteral("No"), QStringLiteral("2")};
    const QString line = certifiedExportLine(dir.path(), "10991", "2", gate, "coe@demo.example");
    EXPECT_TRUE(line.contains(QStringLiteral("-- Export Failed: ") + named)) << line.toStdString();

    exchange::AsciiExportRequest ascii;
    ascii.program = gate;
    exchange::ExportLea office;
    office.districtId = QStringLiteral("10991");
    office.schoolId = QStringLiteral("0000000");
    office.countyId = QStringLiteral("99");
    office.corrected = QStringLiteral("No");
    office.leaType = QStringLiteral("2");
    ascii.leas = {office};
    ascii.reportYear = 2002;
    ascii.reportPeriod = 1;
    ascii.path = dir.file("Export/gate.txt");
    const exchange::AsciiExportResult sent = exchange::writeAsciiFormFile(ascii, gAdoUtil().Conn());
    ASSERT_TRUE(sent.completed) << sent.message.toStdString();
    EXPECT_TRUE(sent.logLines.contains(QStringLiteral("-- Export Failed: row of Riverbend Court Charter: the value \"7\" of line A-1")))
        << sent.logLines.toStdString();
}

}  // namespace
