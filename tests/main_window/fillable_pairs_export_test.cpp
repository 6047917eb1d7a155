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

#include <algorithm>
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

namespace {

// The open LEAs of the demo county that may fill each form kept per school,
// by the lists and opening tests of the forms grid: a charter form goes to the
// charter schools of the list that shows it (a district's charter schools, of
// other charter types than 4, list the forms for charter schools; a county
// office's those for county offices; a school's own logon its own list) whose
// charter type, fill-in flag, funding type and district type its opening test
// takes; the cost pool and NPS/LCI to every LEA of a SELPA's list (the
// districts, the county office and the SELPA that carry both regions), the
// infant funding to a SELPA of the infant program whose region is its
// administrative unit's. Written from the demo directory:
//   99203/9900011 type 2, funding D, a unified district's
//   99201/9900013 type 3, funding L, an elementary district's
//   99202/9900014 type 4, funding D, its district fills its basic aid
//   99203/9900015 type 6, funding N
//   10991/9900021 type 1 and 10991/9900022 type 5, the county office's
const struct HeldBy {
    const char* form;
    std::vector<std::pair<int, int>> leas;
} kHeldBy[] = {
    {"ATT_CS_RL", {{99203, 9900015}}},
    {"EDS_CS", {{99201, 9900013}, {99203, 9900011}}},
    {"SCICS", {{10991, 9900021}, {10991, 9900022}}},
    {"ATT_CS_BG_U", {{99201, 9900013}, {99203, 9900011}}},
    {"ATTCOECHCCSE", {{10991, 9900021}, {10991, 9900022}}},
    {"ATTCSBGCOE", {{10991, 9900021}, {10991, 9900022}}},
    {"CS_BA", {{99201, 9900013}, {99202, 9900014}, {99203, 9900011}}},
    {"SECOSTPOOL", {{10991, 0}, {99201, 0}, {99202, 0}, {99203, 0}, {99301, 0}}},
    {"SENPSLCI", {{10991, 0}, {99201, 0}, {99202, 0}, {99203, 0}, {99301, 0}}},
    {"INFANTFUNDING", {{99301, 0}}},
};

}  // namespace

// The one rule of which LEAs hold a form kept per school agrees, LEA by LEA,
// with the table above; and every pair of it is one the certified export of
// some logon carries: the LEA's own, or for a SELPA's form the SELPA's, whose
// list gives each member its SELPA region (of four characters) and the
// county of its administrative unit.
TEST_F(FillablePairs, TheLeasThatHoldEachFormKeptPerSchoolAreThoseItsListsAndOpeningTestsLetFillIt) {
    db::Recordset rs;
    rs.open("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, SELPA_DISTRICTREGION, AU_COUNTY FROM OVM_LEAS WHERE "
            "FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND STAT_TYPE = 'OPEN' ORDER BY 1, 2",
            working);
    struct Open {
        int district, school, type;
        QString region, auCounty;
    };
    std::vector<Open> open;
    for (; !rs.EOF(); rs.moveNext())
        open.push_back({int(rs.field(0).value().toLong()), int(rs.field(1).value().toLong()),
                        int(rs.field(2).value().toLong()), vb::strOrEmpty(rs.field(3).value()),
                        vb::strOrEmpty(rs.field(4).value())});
    ASSERT_GE(open.size(), 14u);
    std::map<std::pair<int, int>, DemoLea> kinds;
    for (const DemoLea& l : demoLeas()) kinds[{l.district, l.school}] = l;
    const std::vector<std::map<QString, QString>> forms = entryForms();
    for (const HeldBy& f : kHeldBy) {
        const auto row = std::find_if(forms.begin(), forms.end(), [&](const auto& r) { return r.at("FORM_NAME") == f.form; });
        ASSERT_NE(row, forms.end()) << f.form;
        db::Recordset catalog;
        catalog.open("SELECT FORM_NO, FORM_DISPLAY_NAME, program_type FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?", working,
                     {Variant(QString::fromLatin1(f.form))});
        ASSERT_FALSE(catalog.EOF()) << f.form;
        const ExportProgram program{vb::strOrEmpty(catalog.field(1).value()), vb::strOrEmpty(catalog.field(0).value()),
                                    QString::fromLatin1(f.form), "No", vb::strOrEmpty(catalog.field(2).value())};
        const bool selpaForm = program.programType == "5";
        for (const Open& l : open) {
            SCOPED_TRACE(QString("%1, LEA %2-%3").arg(f.form).arg(l.district).arg(l.school).toStdString());
            const bool held = std::find(f.leas.begin(), f.leas.end(), std::make_pair(l.district, l.school)) != f.leas.end();
            EXPECT_EQ(formholders::leaHoldsForm(working, f.form, 99, l.district, l.school, 2002), held);
            // A charter school's own list and the opening test let it fill the form.
            if (!selpaForm && l.type == 4 && kinds.count({l.district, l.school})) {
                EXPECT_EQ(fills(*row, kinds.at({l.district, l.school})), held) << "its own list and opening test";
            }
            if (!held) continue;
            ExportLea e = lea(QString::number(l.district), QString::number(l.school).rightJustified(7, '0'),
                              QString::number(l.type));
            CertifiedExportRequest r = districtRequest();
            r.bSelected = false;
            r.session.ReportPeriod = 2;
            if (selpaForm) {
                // The SELPA's logon, its All list: each LEA with its region and location.
                e.selpaRegion = l.region;
                e.selpaLocation = l.auCounty;
                EXPECT_EQ(l.region.size(), 4) << l.region.toStdString();
                r.session.LogonUserGroup = r.session.UserGroup = 5;
                r.session.DistrictID = 99301;
                r.logon = {99, 99301, 0};
            } else {
                r.session.LogonUserGroup = r.session.UserGroup = 4;
                r.session.DistrictID = l.district;
                r.session.SchoolId = l.school;
                r.logon = {99, l.district, l.school};
            }
            r.leas = {e};
            r.programs = {program};
            EXPECT_TRUE(pairApplies(r, program, e, working));
        }
    }
}

// The demo SELPA's logon (Corwin Ashdale), P-1: the cost pool that its list
// lets it type for Maple Run, checked, goes into its certified All export
// under the member's SELPA region, the county office imports it, and the
// county office's own All export carries it on.
TEST_F(FillablePairs, TheSelpasCostPoolOfAMemberDistrictIsCertifiedExportedAndImported) {
    working.execute("DELETE FROM SeCostPool");
    working.execute("INSERT INTO SeCostPool (SCHOOL_DISTRICT_ID, COUNTY_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                    "SelpaLocation, LicenseNumber, Name, Address, City, State, Zip, UserAdded, StudentBirthDate, "
                    "StudentPlacementDate, CASEMISStudentID, TotalNonPubSinglePlace, CERT_KEY) VALUES (99201, 99, 0, "
                    "2002, 1, 99, '990000102', 'Oakridge Academy for Exceptional Children', '42 Quarry Road', "
                    "'Maple Run', 'CA', '99502', 0, '4/12/1994', '9/3/2002', 4401, 61250, 6699)");
    passingStatus(100, 99201, 0, 1);
    const ExportProgram costPool{"Special Education Cost Pool", "100", "SECOSTPOOL", "No", "5"};
    CertifiedExportRequest r = selpaRequest();
    // The SELPA's All list: the LEAs of its region that carry both regions.
    db::Recordset rs;
    rs.open("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, SELPA_DISTRICTREGION, AU_COUNTY FROM OVM_LEAS WHERE "
            "FISCAL_YEAR = 2002 AND STAT_TYPE = 'OPEN' AND LEA_TYPE IN (2, 3, 5) AND SELPA_AU_REGION = '9901' AND "
            "SELPA_DISTRICTREGION IS NOT NULL ORDER BY 1",
            working);
    for (; !rs.EOF(); rs.moveNext()) {
        ExportLea e = lea(vb::strOrEmpty(rs.field(0).value()), QString::number(rs.field(1).value().toLong()).rightJustified(7, '0'),
                          vb::strOrEmpty(rs.field(2).value()));
        e.selpaRegion = vb::strOrEmpty(rs.field(3).value());
        e.selpaLocation = vb::strOrEmpty(rs.field(4).value());
        r.leas.push_back(e);
    }
    ASSERT_EQ(r.leas.size(), 5u);
    r.programs = {costPool};
    const CertifiedExportResult sent = runCertifiedExport(r, working);
    ASSERT_EQ(sent.outcome, Outcome::Exported) << sent.message.toStdString() << "\n" << sent.log.toStdString();
    EXPECT_TRUE(sent.log.contains("LEA: 99201-9911\t-- Number of Records Exported = 1")) << sent.log.toStdString();
    const QStringList rows{"99201|0|1|990000102|61250"};
    {
        CertifiedSource source;
        ASSERT_EQ(source.open(sent.filePath, QStringLiteral("test password")), CertifiedSource::Failure::None);
        EXPECT_EQ(test::dumpRows(source.conn(), "SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, PERIOD_ID, LicenseNumber, "
                                                "TotalNonPubSinglePlace FROM SeCostPool"),
                  rows);
    }

    // The county office, whose directory holds the same SELPA, imports it.
    test::TempDir countyDir;
    test::layOutProgramFolderFromCopy(countyDir.path());
    db::Connection county;
    county.open(test::connectionStringFor(countyDir.file("Data/OVMLEA.db")));
    county.execute("DELETE FROM SeCostPool");
    const ImportScope scope{.year = 2002, .period = 1, .logonUserGroup = 2, .county = 99, .district = 10991,
                            .auRegion = QString()};
    {
        CertifiedSource source;
        ASSERT_EQ(source.open(sent.filePath, QStringLiteral("test password")), CertifiedSource::Failure::None);
        QString reason;
        ASSERT_TRUE(acceptCertifiedFile(source.conn(), county, scope, &reason)) << reason.toStdString();
        const MergeResult merged = mergeCertifiedFile(source.conn(), county, scope, QDateTime(QDate(2003, 3, 15), QTime(9, 0)),
                                                      [](const QString&, const QString&) { return 6; });
        ASSERT_TRUE(merged.ok) << merged.error.toStdString();
        EXPECT_FALSE(merged.log.contains("Not Imported")) << merged.log.toStdString();
    }
    EXPECT_EQ(test::dumpRows(county, "SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, PERIOD_ID, LicenseNumber, "
                                     "TotalNonPubSinglePlace FROM SeCostPool"),
              rows);
    ExportLea member = lea("99201");
    member.selpaRegion = "9911";
    member.selpaLocation = "99";
    auto office = countyOfficeRequest(1, member, costPool);
    office.programFolder = countyDir.path();
    office.exportTime = QDateTime(QDate(2003, 3, 16), QTime(9, 0));
    const CertifiedExportResult onward = runCertifiedExport(office, county);
    ASSERT_EQ(onward.outcome, Outcome::Exported) << onward.message.toStdString() << "\n" << onward.log.toStdString();
    EXPECT_TRUE(onward.log.contains("LEA: 99201-9911\t-- Number of Records Exported = 1")) << onward.log.toStdString();
    county.close();
}

// The rule of which LEAs hold a charter form is the opening test of the forms
// grid, read over the directory: for a charter school of a district and one of
// the county office, under every combination of charter type, fill-in flag,
// funding type and district type (missing values and letter case among them),
// the school holds each charter form exactly where the list of its kind shows
// the form and the opening test opens it.
TEST_F(FillablePairs, TheSchoolsThatHoldACharterFormAreThoseItsOpeningTestOpensItFor) {
    // The forms the list of each kind of charter school shows.
    const QStringList districts{"ATT_CS_RL", "EDS_CS", "ATT_CS_BG_U", "CS_BA"};
    const QStringList countyOffices{"SCICS", "ATTCOECHCCSE", "ATTCSBGCOE", "ATT_CS_BG_U"};
    const QStringList forms{"ATT_CS_RL", "EDS_CS", "ATT_CS_BG_U", "CS_BA", "SCICS", "ATTCOECHCCSE", "ATTCSBGCOE"};
    const Variant none = Variant::null();
    const auto n = [](int v) { return Variant(static_cast<std::int16_t>(v)); };
    const auto t = [](const char* s) { return Variant(QString::fromLatin1(s)); };
    const std::vector<Variant> types{none, n(1), n(2), n(3), n(4), n(5), n(6), n(7)};
    const std::vector<Variant> flags{none, n(0), n(-1), n(1)};
    const std::vector<Variant> fundings{none, t("N"), t("X"), t("L"), t("D"), t("n"), t("")};
    const std::vector<Variant> districtTypes{t("UNIFIED"), t("HIGH"), t("ELEMENTARY"), t("UNIF"), t("unified"), none};
    const struct School {
        int district, school;
        const QStringList* listed;
    } schools[] = {{99203, 9900011, &districts}, {10991, 9900021, &countyOffices}};
    int holding = 0;
    for (const School& s : schools)
        for (const Variant& type : types)
            for (const Variant& flag : flags)
                for (const Variant& funding : fundings)
                    for (const Variant& districtType : districtTypes) {
                        working.execute("UPDATE OVM_LEAS SET CHARTER_TYPE = ?, CS_BA_CHARTER_FILL_BY_DIST = ?, "
                                        "CharterFundingType = ?, DISTRICT_TYPE = ? WHERE FISCAL_YEAR = 2002 AND "
                                        "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?",
                                        {type, flag, funding, districtType, Variant(s.district), Variant(s.school)});
                        const std::optional<CharterLeaValues> row = CharterLeaValues{type, flag, funding};
                        for (const QString& form : forms) {
                            const bool opens = s.listed->contains(form) &&
                                               charterFormApplies(form, row, vb::strOrEmpty(districtType));
                            const bool holds = formholders::leaHoldsForm(working, form, Variant(99), Variant(s.district),
                                                                         Variant(s.school), Variant(2002));
                            holding += holds;
                            EXPECT_EQ(holds, opens)
                                << form.toStdString() << " at " << s.district << "-" << s.school << ": type "
                                << vb::strOrEmpty(type).toStdString() << ", flag " << vb::strOrEmpty(flag).toStdString()
                                << ", funding '" << vb::strOrEmpty(funding).toStdString() << "', district type '"
                                << vb::strOrEmpty(districtType).toStdString() << "'";
                        }
                    }
    EXPECT_GT(holding, 100);
}
