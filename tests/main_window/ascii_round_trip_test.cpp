// The ASCII form file as the program writes and reads it, with the forms'
// boxes wired as at start-up: every form's file of the demo county, in every
// period, imports again into a fresh installation with the same rows; a total
// the file gives comes in as the form's Save computes it; the class size
// penalty form's values are held to the box of their grade.
#include "exchange/ascii_fixture.h"

#include "entry_screen_services/FormTables.h"
#include "exchange/AsciiExport.h"
#include "exchange/ImportedValues.h"
#include "exchange/SqlRows.h"
#include "edit_check/EngineSnapshot.h"
#include "edit_check/ServerClient.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/SaveCalculation.h"

#include <QFile>

namespace pd::test {
using exchange::quotedProgramName;
using exchange::tableNamed;
namespace {

// The import library alone, as a tool calls it: the forms' Save
// calculations are those it registers itself; no window is registered.
class AsciiRoundTrip : public AsciiSession {
protected:
    AsciiRoundTrip() { formsAsGiven = false; }
    void TearDown() override {
        setEntryBoxSource({});
        AsciiSession::TearDown();
    }

    // Every column of the table's rows of the county and period but the
    // certificate key, which the import works out again.
    QStringList formRows(db::Connection& c, const QString& table, int period) {
        QStringList columns;
        for (const QString& col : clsTableCols::columnsOn(c, table))
            if (col.compare(QLatin1String("CERT_KEY"), Qt::CaseInsensitive) != 0) columns << quotedProgramName(col);
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    quotedProgramName(table) + QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?"),
                c, {Variant(period)});
        QStringList out;
        for (; !rs.EOF(); rs.moveNext()) {
            QStringList values;
            for (int i = 0; i < rs.fieldCount(); ++i) values << vb::strOrEmpty(rs.field(i).value());
            out << values.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    // The demo's rows of a form whose Save computes its totals on the
    // calculation server, as that Save stores them (a total the demo left
    // empty is computed).
    void savedAsItsWindowWould(const QString& table, int period) {
        if (saveCalculationOf(table) != SaveCalculation::Server) return;
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM ") + quotedProgramName(table) +
                    QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?"),
                conn(), {Variant(period)});
        for (; !rs.EOF(); rs.moveNext()) {
            ASSERT_TRUE(calculateOnServer(table, rs)) << table.toStdString();
            if (rs.editMode() != db::EditMode::None) rs.update();
        }
        rs.updateBatch(&conn());
    }

    // Four demo values that their boxes do not take (a minus sign where the
    // box takes none, a third decimal) are put right first: the export's own
    // value check answers for them.
    void putDemoValuesRight() {
    conn().execute(QStringLiteral("UPDATE DistrictLimitK12 SET ADAAdjustment = 1.5 WHERE ADAAdjustment < 0"));
    conn().execute(QStringLiteral("UPDATE DistrictLimitK12 SET RevenueLimitAdjustmentpursuantLongerDay = 12000 WHERE "
                                  "RevenueLimitAdjustmentpursuantLongerDay < 0"));
    conn().execute(QStringLiteral("UPDATE ATT_CS_BG_EHS SET AG1to3ADA = 60.12, BG1to3ADA = 60.12 WHERE AG1to3ADA = 60.125"));
    }

    // The county office of the fresh installation imports the file of the
    // form's tables in the period, its own rows of them for the county and
    // period removed first (those of the LEA only when lea is given), and
    // then holds the same rows as this installation.
    void importsAgain(db::Connection& fresh, const QString& file, const QStringList& tables, int period,
                      const QString& lea = QString()) {
        for (const QString& t : tables)
            fresh.execute(QStringLiteral("DELETE FROM ") + quotedProgramName(t) +
                              QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?") + lea,
                          {Variant(period)});
        exchange::AsciiImportScope county = scope;
        county.reportPeriod = period;
        const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(fresh, file, county);
        EXPECT_TRUE(checked.accepted) << checked.reason.toStdString();
        if (!checked.accepted) return;
        const exchange::AsciiSaveResult saved =
            exchange::saveAsciiFormFile(fresh, checked, county, [](const QString&, const QString&) { return 1; });
        EXPECT_TRUE(saved.saved) << saved.message.toStdString();
        for (const QString& t : tables) EXPECT_EQ(formRows(fresh, t, period), formRows(conn(), t, period)) << t.toStdString();
    }

    // A district (school 0) or school of the demo county as the export's LEA list holds it.
    static exchange::ExportLea leaOf(long district, long school) {
        exchange::ExportLea l;
        l.districtId = QString::number(district);
        l.schoolId = QStringLiteral("%1").arg(school, 7, 10, QLatin1Char('0'));
        l.countyId = QStringLiteral("99");
        l.corrected = QStringLiteral("No");
        l.leaType = school == 0 ? QStringLiteral("3") : QStringLiteral("4");
        return l;
    }

    // The county office's ASCII export of a form's P-1 rows of the LEAs into
    // the file named.
    exchange::AsciiExportRequest p1Request(const QString& display, const QString& formNo, const QString& table,
                                           const QString& programType, const QString& fileName, exchange::LeaList leas) {
        exchange::AsciiExportRequest r;
        r.program = {display, formNo, table, QStringLiteral("No"), programType};
        r.reportYear = 2002;
        r.reportPeriod = 1;
        r.path = dir.file(fileName);
        r.leas = std::move(leas);
        return r;
    }

    // The ASCII export of the form for every LEA the forms grid lists it on
    // (the LEAs of its status rows), as the county office writes it.
    QString exportOf(const QString& formNo, const QString& table, const QString& display, int period) {
        exchange::AsciiExportRequest r;
        r.program = {display, formNo, table, QStringLiteral("No"), QStringLiteral("3")};
        r.reportYear = 2002;
        r.reportPeriod = period;
        r.path = dir.file(table + QStringLiteral("_") + QString::number(period) + QStringLiteral(".txt"));
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT DISTINCT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND "
                               "COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ? ORDER BY 1, 2"),
                conn(), {Variant(formNo.toInt()), Variant(period)});
        for (; !rs.EOF(); rs.moveNext()) r.leas.push_back(leaOf(rs.field(0).value().toLong(), rs.field(1).value().toLong()));
        const exchange::AsciiExportResult written = exchange::writeAsciiFormFile(r, conn());
        EXPECT_TRUE(written.completed) << written.message.toStdString();
        return r.path;
    }
};

// A file the program writes imports again: the county office's ASCII file of
// each form with demo rows, in each period, taken by the county office of a
// fresh installation whose rows of that form were removed, stores the rows
// the file was written from.
TEST_F(AsciiRoundTrip, EveryFormsFileOfTheDemoImportsAgainWithTheSameRows) {
    TempDir freshDir;
    layOutProgramFolderFromCopy(freshDir.path());
    db::Connection fresh;
    fresh.open(connectionStringFor(freshDir.file(QStringLiteral("Data/OVMLEA.db"))));
    db::Recordset forms;
    forms.open(QStringLiteral("SELECT FORM_NO, FORM_NAME, FORM_DISPLAY_NAME FROM QTV_TRUV_FORMS WHERE COE = 'Y' OR "
                              "SCHD = 'Y' OR CHARTER = 'Y' OR SELPA = 'Y' ORDER BY FORM_NO"),
               conn());
    putDemoValuesRight();
    int tried = 0;
    QStringList seen;
    for (; !forms.EOF(); forms.moveNext()) {
        const QString formNo = QString::number(forms.field(0).value().toLong());
        const QString table = tableNamed(conn(), forms.field(1).value().toString());
        if (table.isEmpty()) continue;
        for (int period : {1, 2, 3}) {
            if (formRows(conn(), table, period).isEmpty()) continue;
            SCOPED_TRACE((table + QStringLiteral(" in period ") + QString::number(period)).toStdString());
            ++tried;
            seen << table + QLatin1Char('/') + QString::number(period);
            ASSERT_TRUE(ComponentStatus(2002, period));
            savedAsItsWindowWould(table, period);
            const QString file = exportOf(formNo, table, forms.field(2).value().toString(), period);
            QStringList tables{table};
            for (const QString& g : formtables::childTables(table)) tables << tableNamed(fresh, g);
            importsAgain(fresh, file, tables, period);
        }
    }
    // The demo's forms of districts, the county office, charter schools and
    // the SELPA, among them those of the district that fills its charter's.
    EXPECT_GE(tried, 20) << seen.join(QStringLiteral(", ")).toStdString();
    for (const char* one : {"ATT_SD_BS/1", "ATT_SD_SUPP/1", "BasicAid/1", "DistrictLimitK12/1", "BRL_SD_CSP_NEW/2",
                            "SeCostPool/1"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(one), Qt::CaseInsensitive)) << one;
}

// A row a window stores in any period the forms grid offers its form in
// travels: each LEA's demo rows of each form (its further tables' with them),
// stored again in every other period of the form's catalog row, go out in the
// county office's ASCII file with none left out and import into a fresh
// installation with the same rows. Each rule of the import's stages that
// reads a row's period, its LEA or its directory entries meets a row here:
// the charter meal counts and the miscellaneous funds in every period, the
// property taxes of both types, the charter forms' dates, the cost pool's and
// the NPS/LCI claims, the infant funding SELPA, the ROC/P and its member
// district, the GATE charter school row. The class size penalty form goes
// through the same walk: its catalog row offers it in P-2 alone, the period
// the import takes it in.
TEST_F(AsciiRoundTrip, ARowStoredInAnyPeriodTheGridOffersTravelsAndImportsAgain) {
    TempDir freshDir;
    layOutProgramFolderFromCopy(freshDir.path());
    db::Connection fresh;
    fresh.open(connectionStringFor(freshDir.file(QStringLiteral("Data/OVMLEA.db"))));
    putDemoValuesRight();
    db::Recordset forms;
    forms.open(QStringLiteral("SELECT FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, REPORTING_PERIOD FROM QTV_TRUV_FORMS WHERE "
                              "COE = 'Y' OR SCHD = 'Y' OR CHARTER = 'Y' OR SELPA = 'Y' ORDER BY FORM_NO"),
               conn());
    const std::map<QString, int> periodOf{{QStringLiteral("P-1"), 1}, {QStringLiteral("P-2"), 2}, {QStringLiteral("Annual"), 3}};
    QStringList seen;
    for (; !forms.EOF(); forms.moveNext()) {
        const QString formNo = QString::number(forms.field(0).value().toLong());
        const QString table = tableNamed(conn(), forms.field(1).value().toString());
        if (table.isEmpty()) continue;
        QStringList tables{table};
        for (const QString& g : formtables::childTables(table)) tables << tableNamed(conn(), g);
        std::vector<int> offered;
        for (const QString& name : forms.field(3).value().toString().split(QLatin1Char(',')))
            if (const auto it = periodOf.find(name.trimmed()); it != periodOf.end()) offered.push_back(it->second);
        // The LEAs of the demo's rows, each with the first period it has rows in.
        db::Recordset leas;
        leas.open(QStringLiteral("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, MIN(PERIOD_ID) FROM ") + quotedProgramName(table) +
                      QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 GROUP BY SCHOOL_DISTRICT_ID, SCHOOL_ID"),
                  conn());
        for (; !leas.EOF(); leas.moveNext()) {
            const long district = leas.field(0).value().toLong(), school = leas.field(1).value().toLong();
            const int from = leas.field(2).value().toLong();
            const QString lea = QStringLiteral(" AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2").arg(district).arg(school);
            const QString ofLea = QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002") + lea + QStringLiteral(" AND PERIOD_ID = ");
            for (const int period : offered) {
                if (period == from) continue;
                SCOPED_TRACE((table + QStringLiteral(" of ") + QString::number(district) + QLatin1Char('-') +
                              QString::number(school) + QStringLiteral(" in period ") + QString::number(period))
                                 .toStdString());
                seen << table + QLatin1Char('/') + QString::number(period);
                // The LEA's rows of the form, stored again in the period.
                for (const QString& t : tables) {
                    const QString q = quotedProgramName(t);
                    conn().execute(QStringLiteral("DELETE FROM ") + q + ofLea + QString::number(period));
                    conn().execute(QStringLiteral("DROP TABLE IF EXISTS temp.copied"));
                    conn().execute(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM ") + q + ofLea + QString::number(from));
                    conn().execute(QStringLiteral("UPDATE temp.copied SET PERIOD_ID = ?"), {Variant(period)});
                    conn().execute(QStringLiteral("INSERT INTO ") + q + QStringLiteral(" SELECT * FROM temp.copied"));
                }
                ASSERT_TRUE(ComponentStatus(2002, period));
                savedAsItsWindowWould(table, period);

                exchange::AsciiExportRequest r;
                r.program = {forms.field(2).value().toString(), formNo, table, QStringLiteral("No"), QStringLiteral("3")};
                r.reportYear = 2002;
                r.reportPeriod = period;
                r.path = dir.file(QStringLiteral("stored.txt"));
                r.leas = {leaOf(district, school)};
                const exchange::AsciiExportResult written = exchange::writeAsciiFormFile(r, conn());
                ASSERT_TRUE(written.completed) << written.message.toStdString();
                EXPECT_TRUE(written.logLines.contains(QStringLiteral("-- Number of Records Exported = ")))
                    << written.logLines.toStdString();

                importsAgain(fresh, r.path, tables, period, lea);
            }
        }
    }
    for (const char* one : {"EDS_CS/3", "EDS_CS/2", "TAXMISC/1", "TAXMISC/3", "TAX/1", "ATT_CS_RL/3", "ATT_CS_BG_U/1",
                            "ATTCSBGCOE/3", "SeCostPool/2", "SeNpsLci/3", "InfantFunding/1", "RocpDistrict/3", "Gate/2"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(one), Qt::CaseInsensitive)) << one << " " << seen.join(", ").toStdString();
}

// Rows the demo does not hold, as their windows store them, each meeting a
// row rule the demo's rows leave alone: a charter form's date (DATER), and
// the county office's SELPA allocations by SELPA of residence, named as the
// directory names the SELPA.
TEST_F(AsciiRoundTrip, RowsTheDemoDoesNotHoldTravelAndImportAgain) {
    TempDir freshDir;
    layOutProgramFolderFromCopy(freshDir.path());
    db::Connection fresh;
    fresh.open(connectionStringFor(freshDir.file(QStringLiteral("Data/OVMLEA.db"))));
    const struct {
        const char* table;
        const char* formNo;
        int period;
        long district, school;
        const char* store;   // the statement that stores the row
    } cases[] = {
        {"ATT_CS_RL", "41", 2, 99203, 9900015, "UPDATE ATT_CS_RL SET Dater = '9/4/2001' WHERE SCHOOL_ID = 9900015"},
        {"ATTCSBGCOE", "49", 2, 10991, 9900022, "UPDATE ATTCSBGCOE SET Dater = '11/30/2001' WHERE SCHOOL_ID = 9900022"},
        {"SELPAADAALLOC", "88", 1, 10991, 0,
         "INSERT INTO SELPAADAALLOC (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, RES_SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ResSchoolDistName, AttCOE, AttCOEOP, DistADA, ADAAdjust, Total) VALUES (99, 10991, 2002, 1, 99301, 0, "
         "'Demo County SELPA', 12.5, 0, 40.25, 0, 52.75)"},
        {"SPEDTAXALLOC", "89", 1, 10991, 0,
         "INSERT INTO SPEDTAXALLOC (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_SCHOOL_DISTRICT_ID, "
         "TaxPer, TaxAmount, ResSchoolDistName) VALUES (99, 10991, 2002, 1, 0, 99301, 100, 2500, 'Demo County SELPA')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        conn().execute(QLatin1String(c.store));
        ASSERT_TRUE(ComponentStatus(2002, c.period));
        const QString table = tableNamed(conn(), QLatin1String(c.table));
        savedAsItsWindowWould(table, c.period);
        exchange::AsciiExportRequest r = p1Request(QLatin1String(c.table), QLatin1String(c.formNo), table, QStringLiteral("3"),
                                                   QStringLiteral("stored.txt"), {leaOf(c.district, c.school)});
        r.reportPeriod = c.period;
        const exchange::AsciiExportResult written = exchange::writeAsciiFormFile(r, conn());
        ASSERT_TRUE(written.completed) << written.message.toStdString();
        EXPECT_TRUE(written.logLines.contains(QStringLiteral("-- Number of Records Exported = "))) << written.logLines.toStdString();
        QStringList tables{table};
        for (const QString& g : formtables::childTables(table)) tables << tableNamed(fresh, g);
        importsAgain(fresh, r.path, tables, c.period,
                     QStringLiteral(" AND SCHOOL_DISTRICT_ID = %1 AND SCHOOL_ID = %2").arg(c.district).arg(c.school));
    }
}

// A value a further table's box does not take keeps its LEA's rows out of
// the file, as one of the form's own table does: the LEA's log line names
// the value and what to do, and the file holds none of its rows.
TEST_F(AsciiRoundTrip, AValueAFurtherTablesBoxDoesNotTakeKeepsItsLeaOutOfTheFile) {
    const struct {
        const char* table;      // the further table
        const char* column;
        const char* form;       // its form's table, number and display name
        const char* formNo;
        const char* display;
        int period;
        long district;
        long school;
    } cases[] = {
        {"AeCoe", "ADA", "ATTCOE", "26", "County Office Attendance", 1, 10991, 0},
        {"AttCsBgCoeAda", "KindergartenElementary", "ATTCSBGCOE", "49", "County Office Charter Block Grant Attendance", 2,
         10991, 9900022},
        {"InfantFundingAllocation", "P1AllocSDC1Se", "INFANTFUNDING", "102", "Infant Funding", 2, 99301, 0},
        {"InfantFundingTransfer", "TrSDC1", "INFANTFUNDING", "102", "Infant Funding", 2, 99301, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString ofLea = QStringLiteral(" WHERE COUNTY_ID = 99 AND FISCAL_YEAR = 2002 AND PERIOD_ID = %1 AND "
                                             "SCHOOL_DISTRICT_ID = %2 AND SCHOOL_ID = %3")
                                  .arg(c.period)
                                  .arg(c.district)
                                  .arg(c.school);
        const QString table = quotedProgramName(QLatin1String(c.table));
        const QString column = quotedProgramName(QLatin1String(c.column));
        const Variant before = conn().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + ofLea +
                                             QStringLiteral(" ORDER BY rowid LIMIT 1"));
        ASSERT_FALSE(before.isNull());
        conn().execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = 1.555 WHERE rowid = "
                                                                                                        "(SELECT rowid FROM ") +
                       table + ofLea + QStringLiteral(" ORDER BY rowid LIMIT 1)"));
        exchange::AsciiExportRequest r = p1Request(QLatin1String(c.display), QLatin1String(c.formNo), QLatin1String(c.form),
                                                   QStringLiteral("3"), QStringLiteral("further.txt"),
                                                   {leaOf(c.district, c.school)});
        r.reportPeriod = c.period;
        const exchange::AsciiExportResult written = exchange::writeAsciiFormFile(r, conn());
        ASSERT_TRUE(written.completed) << written.message.toStdString();
        // The row named as the window names it, then the value.
        EXPECT_TRUE(written.logLines.contains(QStringLiteral("-- Export Failed: ")) &&
                    written.logLines.contains(QStringLiteral(" row of ")) &&
                    written.logLines.contains(QStringLiteral(": the value \"1.555\" of line ")) &&
                    written.logLines.contains(QStringLiteral("Type a value its box takes")))
            << written.logLines.toStdString();
        EXPECT_FALSE(written.recordsExported);
        QFile file(r.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("1.555"));
        conn().execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ? WHERE ") +
                           column + QStringLiteral(" = 1.555"),
                       {before});
    }
}

// The import computes what a form's Save computes, so every entry form whose
// rows the working database keeps says which calculation that Save runs,
// those the forms grid opens no window of among them, without the windows'
// registration.
TEST_F(AsciiRoundTrip, EveryFormsSaveCalculationIsKnown) {
    db::Recordset forms;
    forms.open(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE COE = 'Y' OR SCHD = 'Y' OR CHARTER = 'Y' OR "
                              "SELPA = 'Y' ORDER BY FORM_NO"),
               conn());
    QStringList unknown;
    int known = 0;
    for (; !forms.EOF(); forms.moveNext()) {
        const QString form = forms.field(0).value().toString();
        if (tableNamed(conn(), form).isEmpty()) continue;
        if (saveCalculationOf(form)) ++known;
        else unknown << form;
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(known, 30);
    EXPECT_EQ(saveCalculationOf(QStringLiteral("att_sd")), SaveCalculation::Server);
    EXPECT_EQ(saveCalculationOf(QStringLiteral("DistrictLimitK12")), SaveCalculation::None);
    EXPECT_EQ(saveCalculationOf(QStringLiteral("InfantFunding")), SaveCalculation::Engine);
}

// A computed total comes in as the form's Save computes it, whatever the
// file says: C-10 of School District Attendance is the sum of its lines.
TEST_F(AsciiRoundTrip, ATotalIsComputedAsTheFormsSaveComputesIt) {
    ASSERT_TRUE(ComponentStatus(2002, 1));
    const QString row = QStringLiteral(" FROM ATT_SD WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND COUNTY_ID = 99 AND "
                                       "SCHOOL_DISTRICT_ID = 99201");
    // Lines C-1 to C-9 add to 9,615.5; the file's C-10 says 9,999.125.
    conn().execute(QStringLiteral("UPDATE ATT_SD SET ELEM_SUMMERSCHL_GRADE7TO12 = 820.5, ELEM_SUMMERSCHL_HR_TOT = 9999.125 "
                                  "WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201"));
    const exchange::AsciiExportRequest r = p1Request(QStringLiteral("School District Attendance"), QStringLiteral("21"),
                                                     QStringLiteral("ATT_SD"), QStringLiteral("3"), QStringLiteral("att.txt"),
                                                     {leaOf(99201, 0)});
    ASSERT_TRUE(exchange::writeAsciiFormFile(r, conn()).completed);
    QFile file(r.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.readAll().contains(",9999.125,"));

    const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn(), r.path, scope);
    ASSERT_TRUE(checked.accepted) << checked.reason.toStdString();
    const exchange::AsciiSaveResult saved =
        exchange::saveAsciiFormFile(conn(), checked, scope, [](const QString&, const QString&) { return 1; });
    ASSERT_TRUE(saved.saved) << saved.message.toStdString();
    EXPECT_EQ(saved.overwritten, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ELEM_SUMMERSCHL_HR_TOT") + row).toDouble(), 9615.5);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ELEM_SUMMERSCHL_GRADE7TO12") + row).toDouble(), 820.5);
}

// A claim the import's row rules refuse keeps its LEA's rows out of the cost
// pool file: the LEA's log line names the claim and why, and the file, with
// the other LEA's claim, imports.
TEST_F(AsciiRoundTrip, ACostPoolClaimTheImportRefusesIsLeftOutWithItsReason) {
    const struct {
        const char* change;
        const char* location;   // the claim's SELPA location after the change
        const char* why;
    } cases[] = {
        {"SelpaLocation = 98", "98", "the LEA is not open in the SELPA's county."},
        {"Name = 'Bayside Day School'", "99", "990000103 is not in the directory OVMNPS."},
        {"StudentPlacementDate = '2/30/2002'", "99", "StudentPlacementDate holds no valid date."},
        {"UserAdded = -1", "99", "the school was added by a user."},
    };
    const QString mapleRun = QStringLiteral(" WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND COUNTY_ID = 99 AND "
                                            "SCHOOL_DISTRICT_ID = 99201");
    const exchange::AsciiExportRequest r =
        p1Request(QStringLiteral("Special Education Cost Pool"), QStringLiteral("100"), QStringLiteral("SeCostPool"),
                  QStringLiteral("5"), QStringLiteral("costpool.txt"), {leaOf(99201, 0), leaOf(99203, 0)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        conn().execute(QStringLiteral("UPDATE SeCostPool SET ") + QLatin1String(c.change) + mapleRun);
        const exchange::AsciiExportResult written = exchange::writeAsciiFormFile(r, conn());
        ASSERT_TRUE(written.completed) << written.message.toStdString();
        EXPECT_TRUE(written.logLines.contains(QStringLiteral("LEA: 99201 -- Export Failed: the row with SelpaLocation = ") +
                                              QLatin1String(c.location) + QStringLiteral(", LicenseNumber = 990000103: ") +
                                              QLatin1String(c.why)))
            << written.logLines.toStdString();
        EXPECT_TRUE(written.logLines.contains(QStringLiteral("LEA: 99203      -- Number of Records Exported = 1")))
            << written.logLines.toStdString();
        QFile file(r.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_FALSE(text.contains("SeCostPool,99201,"));
        EXPECT_TRUE(text.contains("SeCostPool,99203,"));
        const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(conn(), r.path, scope);
        EXPECT_TRUE(checked.accepted) << checked.reason.toStdString();
        conn().execute(QStringLiteral("UPDATE SeCostPool SET SelpaLocation = 99, Name = 'High Desert Therapeutic School', "
                                      "StudentPlacementDate = '9/3/2001', UserAdded = 0") +
                       mapleRun);
    }
}

// A demo row of an engine-computed form, a total its formulas compute and
// what its demo lines add to, and one of those lines.
struct EngineForm {
    const char* table;
    const char* formNo;
    const char* display;
    int period;
    long district;
    long school;
    const char* total;
    double computed;
    const char* line;   // a line the total adds
};

const EngineForm kEngineForms[] = {
    {"ATT_CS_BG_EHS", "43", "Charter Block Grant Attendance (Elementary/High)", 2, 99201, 9900013, "ELEM_ADA_TOT", 318.75,
     "ELEM_KINDER"},
    {"INFANTFUNDING", "102", "Infant Funding", 2, 99301, 0, "InOpTotal", 26.0, "InSeSDC1"},
};

// The forms whose Save computes their cells with the table-driven engine's
// formulas (the formulas read the row as stored).
class AsciiEngineTotals : public AsciiRoundTrip {
protected:
    void TearDown() override {
        EngineSnapshot::resetShared();
        AsciiRoundTrip::TearDown();
    }

    static QString keyWhere(const EngineForm& f) {
        return QStringLiteral(" WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND PERIOD_ID = %1 AND SCHOOL_DISTRICT_ID = %2 "
                              "AND SCHOOL_ID = %3")
            .arg(f.period)
            .arg(f.district)
            .arg(f.school);
    }
    static QString rowWhere(const EngineForm& f) { return QStringLiteral(" FROM ") + QLatin1String(f.table) + keyWhere(f); }
    // Sets a column of the form's demo row.
    void setStored(const EngineForm& f, const char* column, const QString& value) {
        conn().execute(QStringLiteral("UPDATE ") + QLatin1String(f.table) + QStringLiteral(" SET ") + QLatin1String(column) +
                       QStringLiteral(" = ") + value + keyWhere(f));
    }
    static Variant valueIn(db::Connection& c, const EngineForm& f, const char* column) {
        return c.scalar(QStringLiteral("SELECT ") + QLatin1String(column) + rowWhere(f));
    }

    // The county office's ASCII file of the form's LEA, written from the
    // stored row.
    QString exportOf(const EngineForm& f) {
        exchange::AsciiExportRequest r;
        r.program = {QLatin1String(f.display), QLatin1String(f.formNo), QLatin1String(f.table), QStringLiteral("No"),
                     f.school == 0 ? QStringLiteral("3") : QStringLiteral("4")};
        r.reportYear = 2002;
        r.reportPeriod = f.period;
        r.path = dir.file(QLatin1String(f.table) + QStringLiteral(".txt"));
        r.leas = {leaOf(f.district, f.school)};
        const exchange::AsciiExportResult written = exchange::writeAsciiFormFile(r, conn());
        EXPECT_TRUE(written.completed) << written.message.toStdString();
        return r.path;
    }

    exchange::AsciiSaveResult import(db::Connection& into, const QString& file, int period) {
        exchange::AsciiImportScope county = scope;
        county.reportPeriod = period;
        const exchange::AsciiCheckResult checked = exchange::checkAsciiFormFile(into, file, county);
        EXPECT_TRUE(checked.accepted) << checked.reason.toStdString();
        return exchange::saveAsciiFormFile(into, checked, county, [](const QString&, const QString&) { return 1; });
    }

    // A file whose total says 9999.25 over lines that add to less.
    QString fileWithAWrongTotal(const EngineForm& f) {
        setStored(f, f.total, QStringLiteral("9999.25"));
        const QString file = exportOf(f);
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_TRUE(in.readAll().contains(",9999.25,"));
        return file;
    }

    // Whether the stored row's record key is the one worked out over its
    // values as they now stand.
    static bool keyedAsStored(db::Connection& c, const EngineForm& f) {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT *") + rowWhere(f), c);
        if (rs.EOF()) return false;
        const Variant stored = rs.value(QStringLiteral("CERT_KEY"));
        certkey::setKeys(QString::fromLatin1(f.table), rs, true);
        return !stored.isNull() && rs.value(QStringLiteral("CERT_KEY")).toLong() == stored.toLong();
    }
};

// Every engine-computed form, imported into the session's own database with
// the session as logged on, with the session on the charter schools' tab
// after another form was opened (the school chosen in the grid and the
// session's form are no business of the file's row), and into another
// installation's database whose row is not the session's.
TEST_F(AsciiEngineTotals, AFilesTotalIsReplacedByWhatItsLinesAddTo) {
    ASSERT_EQ(saveCalculationOf(QStringLiteral("ATT_CS_BG_EHS")), SaveCalculation::Engine);
    ASSERT_EQ(saveCalculationOf(QStringLiteral("INFANTFUNDING")), SaveCalculation::Engine);
    const struct {
        const char* name;
        int userGroup, formNo;   // the session's
        bool another;            // into another installation's database
    } intos[] = {
        {"into the session's database", 2, 0, false},
        {"with the session on the charter schools' tab after another form", 4, 111, false},
        {"into another installation's database", 2, 0, true},
    };
    for (const EngineForm& f : kEngineForms) {
        for (const auto& into : intos) {
            SCOPED_TRACE(std::string(f.table) + " " + into.name);
            gParam().UserGroup = into.userGroup;
            gParam().FormNo = into.formNo;
            gParam().SchoolId = 0;
            const Variant line = valueIn(conn(), f, f.line);
            const QString file = fileWithAWrongTotal(f);

            TempDir otherDir;
            db::Connection other;
            db::Connection* target = &conn();
            if (into.another) {
                layOutProgramFolderFromCopy(otherDir.path());
                other.open(connectionStringFor(otherDir.file(QStringLiteral("Data/OVMLEA.db"))));
                target = &other;
                // The session's row now adds to 100 more: the other database's
                // row is the file's.
                setStored(f, f.line, QLatin1String(f.line) + QStringLiteral(" + 100"));
            }

            const exchange::AsciiSaveResult saved = import(*target, file, f.period);
            ASSERT_TRUE(saved.saved) << saved.message.toStdString();
            EXPECT_DOUBLE_EQ(valueIn(*target, f, f.total).toDouble(), f.computed);
            EXPECT_DOUBLE_EQ(valueIn(*target, f, f.line).toDouble(), line.toDouble());
            EXPECT_TRUE(keyedAsStored(*target, f));

            if (into.another) {
                other.close();
                setStored(f, f.line, vb::strOrEmpty(line));
            }
        }
    }
}

// A total whose formula cannot be worked out: the file is refused by the
// row's line and nothing of it is written, the status row included.
TEST_F(AsciiEngineTotals, AFormulaThatCannotBeWorkedOutRefusesTheFileAndWritesNothing) {
    const EngineForm& f = kEngineForms[0];
    const QString file = fileWithAWrongTotal(f);
    conn().execute(QStringLiteral("UPDATE TABLE_INFO SET CT_Fields = '43:1:A * / 43:3:A' WHERE TABLE_NAME = ? AND "
                                  "FIELD_NAME = ?"),
                   {Variant(QLatin1String(f.table)), Variant(QLatin1String(f.total))});
    EngineSnapshot::resetShared();
    const QString status = QStringLiteral("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 43 AND FISCAL_YEAR = 2002 AND "
                                          "PERIOD_ID = 2 AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = 99201");
    const QStringList statusBefore = rowsOf(status);
    const QStringList rowBefore = rowsOf(QStringLiteral("SELECT *") + rowWhere(f));
    ui::MsgBoxScript::push(ui::Answer::Ignore);

    const exchange::AsciiSaveResult saved = import(conn(), file, f.period);
    // The engine said which formula it could not work out.
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxScript::shown()[0].text.contains(QStringLiteral("43:1:A * / 43:3:A")))
        << ui::MsgBoxScript::shown()[0].text.toStdString();
    EXPECT_FALSE(saved.saved);
    EXPECT_TRUE(saved.message.contains(QStringLiteral("Line 2: the totals of the row could not be computed as the Save of ")))
        << saved.message.toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT *") + rowWhere(f)), rowBefore);
    EXPECT_EQ(rowsOf(status), statusBefore);
}

// The class size penalty window builds its own boxes; the import holds its
// values to them: a grades K-3 row's fraction of the period takes 2 decimals,
// the grades 4-8 row's teachers (the same column) 7 digits and 1 decimal, and
// the grades 1-3 rows (GRADE "O") that the window stores come in.
TEST_F(AsciiRoundTrip, TheClassSizeFormsValuesAreHeldToTheBoxesOfTheirGrade) {
    exchange::AsciiImportScope p2 = scope;
    p2.reportPeriod = 2;
    // A row of district 99203, or of a school of the small district 99201.
    const auto row = [&](const char* grade, const char* full, const char* size, const char* classes, const char* fraction,
                         const char* school = nullptr) {
        return line(QStringLiteral("BRL_SD_CSP_NEW"), {{"FISCAL_YEAR", "2002"}, {"PERIOD_ID", "2"}, {"COUNTY_ID", "99"},
                                                       {"SCHOOL_DISTRICT_ID", school ? "99201" : "99203"},
                                                       {"SCHOOL_ID", school ? school : "0"},
                                                       {"GRADE", grade}, {"FULL_PERIOD", full},
                                                       {"AVG_CLASS_ENROLL_SIZE", size}, {"NO_CLASSES_SIZE", classes},
                                                       {"FRACTION_IN_SESSION", fraction}});
    };
    const struct {
        const char* name;
        QByteArray row;
        const char* refusal;  // "" when the file passes
    } cases[] = {
        {"grades 1-3, less than the full period", row("O", "1", "24", "3", "0.55"), ""},
        {"kindergarten", row("K", "0", "25", "2", "1"), ""},
        {"a third decimal of the fraction", row("K", "1", "25", "2", "0.555"), "FRACTION_IN_SESSION"},
        {"the grades 4-8 row", row("F", "0", "1840", "0", "62.5"), ""},
        {"a second decimal of the teachers", row("F", "0", "1840", "0", "62.55"), "FRACTION_IN_SESSION"},
        {"eight digits of teachers", row("F", "0", "1840", "0", "12345678"), "FRACTION_IN_SESSION"},
        {"eight digits of pupils", row("F", "0", "12345678", "0", "62.5"), "AVG_CLASS_ENROLL_SIZE"},
        {"a grade the window has not", row("X", "0", "25", "2", "1"), "GRADE"},
        // An excluded small school's row is held to the K-3 boxes.
        {"an excluded small school", row("S", "1", "25", "2", "0.55", "9900013"), ""},
        {"two digits of a small school's fraction", row("S", "1", "25", "2", "12", "9900013"), "FRACTION_IN_SESSION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const exchange::AsciiCheckResult checked =
            exchange::checkAsciiFormFile(conn(), header(QStringLiteral("BRL_SD_CSP_NEW")) + c.row, p2);
        if (*c.refusal == 0) {
            EXPECT_TRUE(checked.accepted) << checked.reason.toStdString();
        } else {
            EXPECT_FALSE(checked.accepted);
            EXPECT_TRUE(checked.reason.startsWith(QStringLiteral("Line 2: ")) && checked.reason.contains(QLatin1String(c.refusal)))
                << checked.reason.toStdString();
        }
    }
}

}  // namespace
}  // namespace pd::test
