// Every pair of a form and an LEA that the program lets a logon fill is a
// pair its certified export carries: for each form of the catalog and each
// LEA of the demo county whose forms grid lists the form and whose opening
// test lets it open, the export's applicability test takes the pair at the
// LEA's own logon and at the county office's. And the LEA's checked rows of a
// form kept per school go the whole way: certified and exported at its own
// logon, printed on its certification letter, imported at the county office,
// exported there again and listed on the county office's letter.

#include "exchange/exchange_fixture.h"

#include "exchange/CertificationLetters.h"
#include "exchange/CertifiedImport.h"
#include "foundation/FormHolders.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/FormApplicability.h"
#include "platform/report/Report.h"

#include <map>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

// An open LEA of the demo county in 2002 and what its opening tests read.
struct DemoLea {
    int district = 0;
    int school = 0;
    int type = 0;   // LEA_TYPE, also the user group of its own logon
    CharterLeaValues charter;
    QString districtType;
    std::int16_t allCharter = 0;
};

// The categories of the lists the LEA menu offers an LEA of each kind
// (attendance and revenue limits; the county auditor's taxes; the charter
// schools' attendance; the SELPAs').
QStringList listCategories(int type) {
    switch (type) {
    case 2: return {"A", "R", "T"};
    case 3: return {"A", "R"};
    case 4: return {"CA"};
    case 5: return {"S"};
    default: return {};
    }
}

class FillablePairs : public test::ExchangeTest {
protected:
    std::vector<DemoLea> demoLeas() {
        std::vector<DemoLea> out;
        db::Recordset rs;
        rs.open("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, CHARTER_TYPE, CS_BA_CHARTER_FILL_BY_DIST, "
                "CharterFundingType, DISTRICT_TYPE, AllCharterDistrict FROM OVM_LEAS WHERE FISCAL_YEAR = 2002 AND "
                "COUNTY_ID = 99 AND STAT_TYPE = 'OPEN' AND LEA_TYPE IN (2, 3, 4, 5) ORDER BY 1, 2",
                working);
        for (; !rs.EOF(); rs.moveNext()) {
            DemoLea l;
            l.district = rs.field(0).value().toLong();
            l.school = rs.field(1).value().toLong();
            l.type = rs.field(2).value().toLong();
            l.charter = {rs.field(3).value(), rs.field(4).value(), rs.field(5).value()};
            l.districtType = vb::strOrEmpty(rs.field(6).value());
            l.allCharter = triEquals(rs.field(7).value(), -1) == Tri::True ? -1 : 0;
            out.push_back(l);
        }
        return out;
    }

    // The catalog's entry forms of 2002 P-2, as the program's lists take them.
    std::vector<std::map<QString, QString>> entryForms() {
        std::vector<std::map<QString, QString>> out;
        db::Recordset rs;
        rs.open("SELECT FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, CATEGORY, COE, SCHD, CHARTER, SELPA, program_type FROM "
                "QTV_TRUV_FORMS WHERE 'Y' IN (COE, SCHD, CHARTER, SELPA) AND FY_2002 = 'Y' AND REPORTING_PERIOD LIKE "
                "'%P-2%' ORDER BY FORM_NO",
                working);
        for (; !rs.EOF(); rs.moveNext()) {
            std::map<QString, QString> row;
            for (int i = 0; i < rs.fieldCount(); ++i) row[rs.fieldInfo(i).name.toUpper()] = vb::strOrEmpty(rs.field(i).value());
            out.push_back(row);
        }
        return out;
    }

    // Whether the LEA's forms grid lists the form and its opening test lets
    // it open.
    static bool fills(const std::map<QString, QString>& form, const DemoLea& l) {
        const QString column = formsGridKindColumn(l.type, l.type, l.district);
        if (form.at(column) != "Y" || !listCategories(l.type).contains(form.at("CATEGORY"))) return false;
        const EntryScreenDispatch* entry = findEntryScreenDispatch(form.at("FORM_NAME").toUpper());
        if (!entry) return false;
        if (entry->test == EntryTest::Charter)
            return l.type == 4 && charterFormApplies(form.at("FORM_NAME"), l.charter, l.districtType);
        if (entry->test == EntryTest::District) return districtAttendanceFormApplies(form.at("FORM_NAME"), l.allCharter);
        return true;
    }

    static ExportProgram programOf(const std::map<QString, QString>& form) {
        return {form.at("FORM_DISPLAY_NAME"), form.at("FORM_NO"), form.at("FORM_NAME"), "No", form.at("PROGRAM_TYPE")};
    }
    static ExportLea exportLea(const DemoLea& l) {
        return lea(QString::number(l.district), QString::number(l.school).rightJustified(7, '0'), QString::number(l.type));
    }

    // The export of the LEA's own logon, 2002 P-2.
    CertifiedExportRequest ownRequest(const DemoLea& l, const ExportProgram& program) {
        CertifiedExportRequest r = districtRequest();
        r.session.ReportPeriod = 2;
        r.session.LogonUserGroup = l.type;
        r.session.UserGroup = l.type;
        r.session.DistrictID = l.district;
        r.session.SchoolId = l.school;
        r.logon = {99, l.district, l.school};
        r.leas = {exportLea(l)};
        r.programs = {program};
        return r;
    }
};

}  // namespace

TEST_F(FillablePairs, EveryPairALogonMayFillIsAPairOfItsExportAndOfTheCountyOfficesExport) {
    const std::vector<DemoLea> leas = demoLeas();
    int pairs = 0;
    QStringList kinds;
    for (const auto& form : entryForms()) {
        const ExportProgram program = programOf(form);
        for (const DemoLea& l : leas) {
            if (!fills(form, l)) continue;
            ++pairs;
            const QString kind = QString::number(l.type) + (l.school != 0 && QString::number(l.district).startsWith("10")
                                                                ? QStringLiteral(" of the county office")
                                                                : QString());
            if (!kinds.contains(kind)) kinds << kind;
            SCOPED_TRACE(QString("form %1 (%2), LEA %3-%4").arg(form.at("FORM_NO"), form.at("FORM_NAME")).arg(l.district)
                             .arg(l.school)
                             .toStdString());
            EXPECT_TRUE(pairApplies(ownRequest(l, program), program, exportLea(l), working)) << "at its own logon";
            auto office = countyOfficeRequest(2, exportLea(l), program);
            EXPECT_TRUE(pairApplies(office, program, exportLea(l), working)) << "at the county office's logon";
        }
    }
    // Every kind of LEA fills some form.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"2", "3", "4", "4 of the county office", "5"}));
    EXPECT_GT(pairs, 30);
}

// The demo's rows of each form kept per school that a charter school or
// SELPA the form opens for holds, in the period the demo holds them.
TEST_F(FillablePairs, ACheckedFormOfEachSchoolThatMayFillItIsCertifiedExportedImportedAndPrinted) {
    test::TempDir countyDir;
    test::layOutProgramFolderFromCopy(countyDir.path());
    db::Connection county;
    county.open(test::connectionStringFor(countyDir.file("Data/OVMLEA.db")));
    std::map<std::pair<int, int>, DemoLea> leas;
    for (const DemoLea& l : demoLeas()) leas[{l.district, l.school}] = l;
    QStringList travelled;
    int run = 0;
    for (const auto& form : entryForms()) {
        const QString name = form.at("FORM_NAME");
        if (!formholders::keptPerSchool(name)) continue;
        const ExportProgram program = programOf(form);
        db::Recordset held;
        held.open("SELECT DISTINCT s.SCHOOL_DISTRICT_ID, s.SCHOOL_ID, s.PERIOD_ID FROM LEA_FORMS_STATUS s WHERE "
                  "s.FORM_NO = ? AND s.FISCAL_YEAR = 2002 AND s.COUNTY_ID = 99 AND s.SCHOOL_ID <> 0 AND s.NUM_RECORD > 0 "
                  "ORDER BY 1, 2, 3",
                  working, {Variant(form.at("FORM_NO").toInt())});
        for (; !held.EOF(); held.moveNext()) {
            const auto at = leas.find({int(held.field(0).value().toLong()), int(held.field(1).value().toLong())});
            if (at == leas.end() || !fills(form, at->second)) continue;
            const DemoLea& l = at->second;
            const int period = held.field(2).value().toLong();
            const QString code = QString("%1-%2").arg(l.district).arg(l.school, 7, 10, QChar('0'));
            SCOPED_TRACE(QString("form %1 (%2), LEA %3, P-%4").arg(form.at("FORM_NO"), name, code).arg(period).toStdString());
            const QString keys = QString("FISCAL_YEAR = 2002 AND PERIOD_ID = %1 AND COUNTY_ID = 99 AND "
                                         "SCHOOL_DISTRICT_ID = %2 AND SCHOOL_ID = %3")
                                     .arg(period)
                                     .arg(l.district)
                                     .arg(l.school);
            // Checked since its last change, without errors.
            working.execute("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, NUM_WARNING = 0, LAST_MODIFIED_DATE = "
                            "'2003-03-01 09:00:00', LAST_EDIT_CHECK_DATE = '2003-03-02 10:00:00', PY_FORMS_CORRECTED = "
                            "'No' WHERE FORM_NO = ? AND " + keys,
                            {Variant(form.at("FORM_NO").toInt())});
            auto own = ownRequest(l, program);
            own.session.ReportPeriod = period;
            own.exportTime = QDateTime(QDate(2003, 3, 14), QTime(9, 0, ++run));
            const CertifiedExportResult sent = runCertifiedExport(own, working);
            ASSERT_EQ(sent.outcome, Outcome::Exported) << sent.message.toStdString() << "\n" << sent.log.toStdString();
            EXPECT_TRUE(sent.log.contains("LEA: " + code + "\t-- Number of Records Exported = ")) << sent.log.toStdString();

            // Its letter at its own installation.
            LetterContext ctx;
            ctx.session = own.session;
            ctx.session.CountyName = "Demo County";
            ctx.session.PeriodText = QString("P-%1").arg(period);
            ctx.versionText = "2.05";
            int letters = 0;
            const QString printedLog = runCertificationLetters(working, ctx, own.leas, own.programs, "t",
                                                               [&](report::Report&) { ++letters; });
            EXPECT_TRUE(printedLog.contains("LEA: " + code + " - Certification Letter Generated")) << printedLog.toStdString();
            EXPECT_EQ(letters, 1);

            // The county office imports it over rows of its own and exports it again.
            const QStringList rows = test::dumpRows(working, "SELECT * FROM " + name + " WHERE " + keys + " ORDER BY 1, 2, 3, 4, 5, 6");
            ASSERT_FALSE(rows.isEmpty());
            county.execute("DELETE FROM " + name + " WHERE " + keys);
            county.execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND " + keys, {Variant(form.at("FORM_NO").toInt())});
            ImportScope scope{.year = 2002, .period = period, .logonUserGroup = 2, .county = 99, .district = 10991,
                              .auRegion = QString()};
            {
                CertifiedSource source;
                ASSERT_EQ(source.open(sent.filePath, QStringLiteral("test password")), CertifiedSource::Failure::None);
                QString reason;
                ASSERT_TRUE(acceptCertifiedFile(source.conn(), county, scope, &reason)) << reason.toStdString();
                const MergeResult merged = mergeCertifiedFile(source.conn(), county, scope,
                                                              QDateTime(QDate(2003, 3, 15), QTime(9, 0, run)),
                                                              [](const QString&, const QString&) { return 6; });
                ASSERT_TRUE(merged.ok) << merged.error.toStdString();
                EXPECT_FALSE(merged.log.contains("Not Imported")) << merged.log.toStdString();
            }
            EXPECT_EQ(test::dumpRows(county, "SELECT * FROM " + name + " WHERE " + keys + " ORDER BY 1, 2, 3, 4, 5, 6"), rows);
            auto office = countyOfficeRequest(period, exportLea(l), program);
            office.programFolder = countyDir.path();
            office.exportTime = QDateTime(QDate(2003, 3, 16), QTime(9, 0, run));
            const CertifiedExportResult onward = runCertifiedExport(office, county);
            ASSERT_EQ(onward.outcome, Outcome::Exported) << onward.message.toStdString() << "\n" << onward.log.toStdString();
            EXPECT_TRUE(onward.log.contains("LEA: " + code + "\t-- Number of Records Exported = ")) << onward.log.toStdString();
            ctx.session = office.session;
            ctx.session.CountyName = "Demo County";
            ctx.session.PeriodText = QString("P-%1").arg(period);
            QStringList listed;
            const QString coeLog = runCoeCertification(county, ctx, office.programs, "t",
                                                       [&](report::Report& letter) {
                                                           letter.renderToPdf(root.file("letter.pdf"));
                                                           listed = letter.drawnTexts();
                                                       });
            EXPECT_TRUE(listed.join("|").contains("99-" + code)) << coeLog.toStdString() << listed.join("|").toStdString();
            travelled << form.at("FORM_NO") + " " + QString::number(l.type);
        }
    }
    county.close();
    // Each of the forms kept for the county office's charter schools went.
    for (const char* f : {"44 4", "49 4", "47 4"}) EXPECT_TRUE(travelled.contains(f)) << travelled.join(", ").toStdString();
}
