/*
 * Prints the summary reports for a list of form numbers and returns a text log of the outcome. Two
 * tables built in code drive it: layout declarations, registered under their report names, and
 * cases, which tie a form's catalog name to its print passes, row query and caption changes.
 * SummaryRun::run reads the form from the catalog; printProgram then opens the rows of a pass,
 * creates the layout by name, binds, captions and prints it. Queries, layouts and captions meet
 * only through names, such as the key columns GROUP_KEY and G1 to G4, so a rename has to be made
 * on both sides.
 */
#include "reports/SummaryReports.h"

#include "entry_screen_services/FormTables.h"
#include "foundation/ErrHandler.h"
#include "foundation/CarriedRows.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/WaitMessage.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "printing/PrintState.h"
#include "printing/ReportCatalog.h"

#include <QHash>
#include <mutex>

namespace pd::reports {

namespace {

const QString kWait = QStringLiteral("Generating the Report and Printing...");
const QString kTotalAda = QStringLiteral("Total ADA and Classroom based ADA");

// arg replaces %1 alone; %p and %P stay in the text for the page numbering at print time.
QString sectionPage(int n) { return QStringLiteral("Section %1 Page %p of %P").arg(n); }

// ---- Layout declarations ---------------------------------------------------

SummaryField fld(const QString& control, const QString& field, double x, double w, const QString& fmt = QString()) {
    SummaryField f;
    f.control = control;
    f.field = field;
    f.x = x;
    f.width = w;
    f.format = fmt;
    return f;
}

// Leaves the defaults of the declaration in force: an E/H/T grid with its legend, two decimals and
// grand totals. The columns are filled here, so shape functions that run afterwards can change
// single columns.
SummaryLayoutDecl gridLayout(const QString& name, int part, const QString& columns) {
    SummaryLayoutDecl s;
    s.name = name;
    s.pageCaption = sectionPage(part);
    s.columns = columnsFrom(columns);
    return s;
}

// The attendance parts: a block per district (Text17, Text18) and a grid per row.
void addDistrictParts(std::vector<SummaryLayoutDecl>& out, const QString& prefix, const QStringList& parts,
                      const std::function<void(SummaryLayoutDecl&)>& shape) {
    // The part number is written twice in the name: with the prefix rptATT_SDSUMMARY_ the first
    // part becomes rptATT_SDSUMMARY_11 and the sixth rptATT_SDSUMMARY_66. The passes helper in
    // buildCases composes the same names, so both must keep this scheme. The shape runs last
    // because some shapes test the finished name and reach into the columns.
    for (int i = 0; i < parts.size(); ++i) {
        SummaryLayoutDecl s = gridLayout(prefix + QString::number(i + 1) + QString::number(i + 1), i + 1, parts[i]);
        shape(s);
        out.push_back(std::move(s));
    }
}

SummaryGroup group(const QString& header, const QString& footer, const QString& key,
                   std::vector<SummaryField> fields = {}) {
    SummaryGroup g;
    g.header = header;
    g.footer = footer;
    g.key = key;
    g.headerFields = std::move(fields);
    return g;
}

// Declares the layouts by family. Each family has a shape that adds its groups and detail fields.
// A group's key must be a column of the rows its case selects: GROUP_KEY is an alias made by the
// queries, ResDistrictType is read from the tax rows, and G1 to G4 come from basicAidRows. The
// control and section names given here are the ones the caption functions below look for.
std::vector<SummaryLayoutDecl> buildLayouts() {
    std::vector<SummaryLayoutDecl> out;

    // Property taxes and miscellaneous funds: one line per district of residence,
    // grouped by the residence district's type.
    auto taxLayout = [](const QString& name, int part, const QString& cols) {
        SummaryLayoutDecl s;
        s.name = name;
        // The table name follows from the report name: rptTaxMisc_11 gets TAXMISC and the
        // rptTaxSUMMARY layouts get TAX. A new layout made through this helper with another prefix
        // would also fall to TAX.
        s.table = name.startsWith(QLatin1String("rptTaxMisc")) ? QStringLiteral("TAXMISC") : QStringLiteral("TAX");
        s.pageCaption = sectionPage(part);
        // The tax columns are declared with two words and so have a total field only, which calls
        // for the line detail.
        s.grid = false;
        s.ehtLegend = false;
        s.valueFormat = kWholeFormat;
        s.columns = columnsFrom(cols);
        SummaryGroup g = group(QStringLiteral("Section4"), QStringLiteral("Section5"), QStringLiteral("ResDistrictType"),
                               {fld("txtResDistrictType", "ResDistrictType", 0, 180)});
        g.footerCaption = QStringLiteral("Sub Total");
        g.footerSums = true;
        s.groups.push_back(g);
        // The name field ends at 52 + 146 = 198, just short of the first figure column at 200. The
        // detail line carries figures, so a wider name would print over them.
        s.detailFields = {fld("txtResDistrictId", "RES_SCHOOL_DISTRICT_ID", 10, 40),
                          fld("txtResDistrictName", "ResSchoolDistName", 52, 146)};
        s.totalCaption = QStringLiteral("Grand Total");
        return s;
    };
    out.push_back(taxLayout(QStringLiteral("rptTaxSUMMARY_11"), 1,
                            "A-1 Secured; A-2 Unsecured; A-3 HOX; A-4 Subventions; A-5 DistributionTimberYieldTax"));
    {
        SummaryLayoutDecl s = taxLayout(QStringLiteral("rptTaxSUMMARY_22"), 2,
                                        "A-6 DistributionPriorYearTax; A-7 ReleasePriorYearTaxImpound; "
                                        "A-8 SupplementalTax; A-9 EducationalRevenueAugmentationFund; "
                                        "A-10 PriorYearRestrictedMonie; A-11 Total");
        s.legend = {
            QStringLiteral("A-1  :  Secured          A-2  :  Unsecured          A-3  :  HOX Subventions"),
            QStringLiteral("A-4  :  Misc Taxes/Other Appropriate Local Revenues or Subventions          "
                           "A-5  :  Distribution of Timber Yield Taxes [Revenue and Tax  Code 75.70-75.72]"),
            QStringLiteral("A-6  :  Distribution of Prior Year Taxes          A-7  :  Release of Prior Year Tax Impounds "
                           "[E.C. 14240]          A-8  :  Supplemental Taxes from Increased Assessment"),
            QStringLiteral("A-9  :  Educational Revenue Augmentation Fund          A-10 :  Prior Year Restricted Monies "
                           "[E.C. 2558(e)]          A-11 :  Total"),
        };
        out.push_back(std::move(s));
    }
    out.push_back(taxLayout(QStringLiteral("rptTaxMisc_11"), 1,
                            "A-1 RoyaltiesBonuses; A-2 FederalStateCountyLieuofTaxe; A-3 Total"));

    // County community school and special education, by district of residence.
    auto coeShape = [](SummaryLayoutDecl& s) {
        // These header fields may run past 200 because the header line shows no sums. The
        // residence county and district together form the block, matching the key that coeRows
        // builds.
        s.groups.push_back(group(QStringLiteral("Section6"), QStringLiteral("Section7"), QStringLiteral("GROUP_KEY"),
                                 {fld("txtResCountyId", "RES_COUNTY_ID", 0, 20, "00"),
                                  fld("txtResDistrictId", "RES_SCHOOL_DISTRICT_ID", 22, 40),
                                  fld("txtResCountyName", "ResCountyName", 64, 130),
                                  fld("txtResDistrictName", "ResSchoolDistName", 200, 300)}));
        s.totalCaption = QStringLiteral("Grand Total");
        // Has to run after the columns are filled, since it changes them in place. Only sums are
        // affected; the grid keeps the layout's format with negatives in parentheses.
        for (SummaryColumn& c : s.columns) c.totalFormat = QStringLiteral("#,##0.00");
    };
    const QString e = QStringLiteral("Elementary"), h = QStringLiteral("High");
    // Builds a four-word item. The stem SpecialDayClass with the endings Elementary and High gives
    // SpecialDayClassElementary, SpecialDayClassHigh and SpecialDayClass. The endings are
    // parameters because the community school stems use the spelling "Elemantary", which becomes
    // part of the bound field name and must stay as it is.
    auto coeCol = [](const QString& cap, const QString& stem, const QString& el, const QString& hi) {
        return cap + " " + stem + el + " " + stem + hi + " " + stem + "; ";
    };
    {
        // A-5 is written out in full because its total field ends in Extended too, while coeCol
        // always uses the bare stem as the total.
        SummaryLayoutDecl s = gridLayout(
            QStringLiteral("rptATTCOECCSESUMMARY_11"), 1,
            coeCol("A-1", "CountyCommunitySchools", "Elemantary", h) + coeCol("A-2", "SpecialDayClass", e, h) +
                coeCol("A-3", "SpecialDayClassExtendedYear", e, h) +
                coeCol("A-4", "NonPublicSchoolsLicensedChildrenInstitution", e, h) +
                "A-5 NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended "
                "NonPublicSchoolsLicensedChildrenInstitutionHighExtended NonPublicSchoolsLicensedChildrenInstitutionExtended; " +
                coeCol("A-6", "TotalADA", e, h));
        coeShape(s);
        out.push_back(std::move(s));
    }
    {
        SummaryLayoutDecl s = gridLayout(
            QStringLiteral("rptATTCOECHCCSESUMMARY_11"), 1,
            coeCol("A-1", "CountyCommunitySchools", "Elemantary", h) +
                coeCol("A-2", "ClassCountyCommunitySchools", "Elemantary", h) + coeCol("A-3", "SpecialDayClass", e, h) +
                coeCol("A-4", "ClassSpecialDayClass", e, h) + coeCol("A-5", "SpecialDayClassExtendedYear", e, h) +
                coeCol("A-6", "ClassSpecialDayClassExtendedYear", e, h));
        coeShape(s);
        out.push_back(std::move(s));
    }
    {
        SummaryLayoutDecl s = gridLayout(
            QStringLiteral("rptATTCOECHCCSESUMMARY_22"), 2,
            coeCol("A-7", "NonPublicSchoolsLicensedChildrenInstitution", e, h) +
                coeCol("A-8", "ClassNonPublicSchoolsLicensedChildrenInstitution", e, h) +
                "A-9 NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended "
                "NonPublicSchoolsLicensedChildrenInstitutionHighExtended NonPublicSchoolsLicensedChildrenInstitutionExtended; "
                "A-10 ClassNPSLCIElementaryExtended ClassNPSLCIHighExtended ClassNPSLCIExtended; " +
                coeCol("A-11", "TotalADA", e, h) + coeCol("A-12", "ClassTotalADA", e, h));
        coeShape(s);
        out.push_back(std::move(s));
    }

    // District attendance and the basic aid choice and supplemental forms.
    const QString a1to8 = QStringLiteral(
        "A-1 REGSCHL_KINDER ELEM_; A-2 REGSCHL_GRADE1TO3 ELEM_; A-3 REGSCHL_GRADE4TO6 ELEM_; A-4 REGSCHL_GRADE7TO8 ELEM_; "
        "A-5 REGSCHL_GRADE9TO12 ELEM_; A-6 REGSCHL_CONT ELEM_; A-7 REGSCHL_OPP ELEM_; A-8 REGSCHL_HOME ELEM_");
    // The attendance and the basic aid forms share these columns except for A-12, whose field stem
    // differs: COMM_DAYSCHL in one, SP_EDU_COMM in the others.
    auto a9toB1 = [](const QString& a12) {
        return QStringLiteral("A-9 SP_EDU_SP_DAY_CLASS ELEM_; A-10 SP_EDU_NONPUB_56366 ELEM_; A-11 SP_EDU_NONPUB_56836 ELEM_; "
                              "A-12 %1 ELEM_; A-13 EXT_YEAR_SP_EDU_DAY_CLASS ELEM_; A-14 EXT_YEAR_NONPUB_56366 ELEM_; "
                              "A-15 EXT_YEAR_NONPUB_56836 ELEM_; B-1 REG_OCCU_ADA ELEM_")
            .arg(a12);
    };
    // Ends in a separator so that the last column of the part can be appended directly. It is B-7
    // or C-1, depending on the form.
    const QString b2to6 = QStringLiteral(
        "B-2 ADULT_EDU_CONCURR ELEM_; B-3 ADULT_EDU_NOT_CONCURR ELEM_; B-4 ADULT_STU_18TH_FULL_STUDY ELEM_; "
        "B-5 ADULT_EDU_CORRECTIONAL ELEM_; B-6 ADA_TOT ELEM_; ");
    auto sdShape = [](SummaryLayoutDecl& s) {
        s.groups.push_back(group(QStringLiteral("Section6"), QStringLiteral("Section7"), QStringLiteral("GROUP_KEY"),
                                 {fld("Text17", "school_district_id", 0, 40), fld("Text18", "SCHOOL_DISTRICT_NAME", 42, 300)}));
    };
    // Six column texts make six parts, _11 to _66. The ATT_SD case asks for six passes, so adding
    // or removing a part here means changing that count as well.
    addDistrictParts(out, QStringLiteral("rptATT_SDSUMMARY_"),
                     {a1to8, a9toB1(QStringLiteral("COMM_DAYSCHL")),
                      b2to6 + QStringLiteral("C-1 SUMMERSCHL_GRADEK12_CORE ELEM_"),
                      QStringLiteral("C-2 SUMMERSCHL_GRADE7TO12 ELEM_; C-3 SUMMERSCHL_RISK_7TO9 ELEM_; "
                                     "C-4 SUMMERSCHL_RISK_2TO6 ELEM_; C-5 SUMMERSCHL_RISK_2TO6_1 ELEM_; "
                                     "C-6 SUMMERSCHL_STAR_2TO6 ELEM_; C-7 SUMMERSCHL_STAR_2TO6_1 ELEM_; "
                                     "C-8 SUMMERSCHL_INT_K4 ELEM_; C-9 SUMMERSCHL_GRADE7TO8_INT ELEM_"),
                      QStringLiteral("C-10 SUMMERSCHL_HR_TOT ELEM_; D-1 ADA_IND_STUDY ELEM_; D-2 ADA_CALWORK1 ELEM_; "
                                     "D-3 ADA_CALWORK2 ELEM_; D-4 APPRENTICE_HR ELEM_; D-5 CUM_ADA_TOT ELEM_; "
                                     "D-6 COMM_MAND_5TH_HR_ADA ELEM_; D-7 COMM_MAND_6TH_HR_ADA ELEM_"),
                      QStringLiteral("D-8 COMM_ALL_OTHR_5TH_HR_ADA ELEM_; D-9 COMM_ALL_OTHR_6TH_HR_ADA ELEM_; "
                                     "D-10 COMM_AFTER_7TH_HR ELEM_; D-11 COMM_AFTER_8TH_HR ELEM_")},
                     sdShape);
    auto resShape = [](SummaryLayoutDecl& s) {
        // The block is one district together with one county of residence, as in kDistrictResKey.
        // Text17 and Text18 name the district and are hidden on their own for a district logon, so
        // they have to remain separate from the residence fields.
        s.groups.push_back(group(QStringLiteral("Section6"), QStringLiteral("Section7"), QStringLiteral("GROUP_KEY"),
                                 {fld("txtResCountyId", "res_county_id", 0, 20, "00"),
                                  fld("Text17", "school_district_id", 22, 40),
                                  fld("Text18", "school_district_name", 64, 200),
                                  fld("txtResCountyName", "res_county_name", 270, 200)}));
        s.detailFields = {fld("txtResDistrictId", "res_school_district_id", 0, 40),
                          fld("txtResDistrictName", "res_school_district_name", 0, 170)};
        s.detailFields[1].y = 13;   // the residence district's name under its id, left of the grid
    };
    addDistrictParts(out, QStringLiteral("rptATT_SD_BSSUMMARY_"),
                     {a1to8, a9toB1(QStringLiteral("SP_EDU_COMM")),
                      b2to6 + QStringLiteral("B-7 GRADE1TO12_CUM_ADA ELEM_")},
                     [resShape](SummaryLayoutDecl& s) {
                         resShape(s);
                         // The last column of part three is B-7, printed without decimals. It has
                         // no total format of its own, so its grand total follows the whole-number
                         // format too.
                         if (s.name.endsWith(QLatin1String("_33"))) s.columns.back().format = kWholeFormat;
                     });
    addDistrictParts(out, QStringLiteral("rptATT_SD_SUPPSUMMARY_"),
                     {a1to8, a9toB1(QStringLiteral("SP_EDU_COMM")),
                      b2to6 + QStringLiteral("B-7 GRADE1TO12_CUM_ADA ELEM_")},
                     [resShape](SummaryLayoutDecl& s) {
                         resShape(s);
                         // Index 3 in part two is A-12, after A-9, A-10 and A-11. Only its grand
                         // total changes format; inserting a column before it would shift the
                         // setting to another column.
                         if (s.name.endsWith(QLatin1String("_22"))) s.columns[3].totalFormat = QStringLiteral("#,##0.00");
                     });

    // Charter schools by district: a block per district, a grid per school.
    auto charterShape = [](const QString& idControl, const QString& nameControl) {
        // The control names are captured by copy because the returned shape is used after this
        // call has ended.
        return [idControl, nameControl](SummaryLayoutDecl& s) {
            s.groups.push_back(group(QStringLiteral("Section6"), QStringLiteral("Section7"), QStringLiteral("GROUP_KEY"),
                                     {fld(idControl, "school_district_id", 0, 40),
                                      fld(nameControl, "school_district_name", 42, 300)}));
            // The caption code hides Text17 and Text20 in the detail for a school logon, where the
            // page header names the school instead. In this family they hold the school; in the
            // attendance layouts Text17 is the district's id in the block header.
            s.detailFields = {fld("Text17", "SCHOOL_ID", 0, 50, "0000000"), fld("Text20", "school_name", 0, 170)};
            s.detailFields[1].y = 13;
        };
    };
    // The included text has to expand to the entries of this list, one column text per part. The
    // ATT_CS_RL case prints eight passes, _11 to _88, and looks for a layout under each of those
    // names.
    addDistrictParts(out, QStringLiteral("rptATT_CS_RLSUMMARY_"),
                     {
#include "reports/CharterRevenueLimitColumns.inc"
                     },
                     charterShape(QStringLiteral("txtDistrictId"), QStringLiteral("txtDistrictName")));
    // The columns mix two kinds of field names. "A-3 GRADE1TO3 ELEM_" binds ELEM_GRADE1TO3,
    // HIGH_GRADE1TO3 and GRADE1TO3, while "A-4 1to3 AdaClass" binds AdaClassE1to3, AdaClassH1to3
    // and AdaClass1to3.
    addDistrictParts(
        out, QStringLiteral("rptATT_CS_BG_EHSSUMMARY_"),
        {QStringLiteral("A-1 KINDER ELEM_; A-2 K AdaClass; A-3 GRADE1TO3 ELEM_; A-4 1to3 AdaClass; A-5 GRADE4TO6 ELEM_; "
                        "A-6 4to6 AdaClass; A-7 GRADE7TO8 ELEM_; A-8 7to8 AdaClass"),
         QStringLiteral("A-9 GRADE9TO12 ELEM_; A-10 9to12 AdaClass; A-11 SpDay Elem; A-12 ClassA12 Elem; "
                        "A-13 ExtYrNpNs Elem; A-14 ClassA14 Elem; A-15 ExtYrNpNs1 Elem; A-16 ClassA16 Elem"),
         QStringLiteral("A-17 ADA_TOT ELEM_; A-18 ClassTot Elem; A-19 GRADE1TO12_CUM_ENROLL ELEM_; "
                        "B-1 SP_ED_56836_KINDER ELEM_; B-2 ClassB2 Elem; B-3 SP_ED_56836_1TO3 ELEM_; B-4 ClassB4 Elem"),
         QStringLiteral("B-5 SP_ED_56836_4TO6 ELEM_; B-6 ClassB6 Elem; B-7 SP_ED_56836_7TO8 ELEM_; B-8 ClassB8 Elem; "
                        "B-9 SP_ED_56836_9TO12 ELEM_; B-10 ClassB10 Elem; C-1 SUMMERSCHL_GRADEK12_CORE ELEM_"),
         QStringLiteral("C-2 SUMMERSCHL_GRADE7TO12 ELEM_; C-3 SUMMERSCHL_RET_7TO9 ELEM_; C-4 SUMMERSCHL_RET_2TO6 ELEM_; "
                        "C-5 G261 Elem; C-6 SUMMERSCHL_STAR_2TO6 ELEM_; C-7 G26Star1 Elem; "
                        "C-8 SUMMERSCHL_7TO8_INT_PGM ELEM_; C-9 SUPPL_INS_HR_TOT ELEM_")},
        [shape = charterShape(QStringLiteral("Text19"), QStringLiteral("Text21"))](SummaryLayoutDecl& s) {
            shape(s);
            // Only the A-1 total of the first part drops the thousands separator: 1234.5 prints as
            // 1234.50 there and as 1,234.50 in the other columns.
            if (s.name.endsWith(QLatin1String("_11"))) s.columns[0].totalFormat = QStringLiteral("0.00;(0.00)");
        });
    addDistrictParts(
        out, QStringLiteral("rptATT_CS_BG_USUMMARY_"),
        {QStringLiteral("A-1 KINDER RES_; A-2 K AdaResClass; A-3 GRADE1TO3 RES_; A-4 1to3 AdaResClass; "
                        "A-5 GRADE4TO6 RES_; A-6 4to6 AdaResClass; A-7 GRADE7TO8 RES_; A-8 7to8 AdaResClass"),
         QStringLiteral("A-9 GRADE9TO12 RES_; A-10 9to12 AdaResClass; A-11 SpDay Elem; A-12 ClassA12 Elem; "
                        "A-13 ExtYrNpNS Elem; A-14 ClassA14 Elem; A-15 ExtYrNpNS1 Elem; A-16 ClassA16 Elem"),
         QStringLiteral("A-17 ADA_TOT RES_; A-18 ClassTot Elem; A-19 GRADE1TO12_ENROLL RES_; A-20 KINDER NRES_; "
                        "A-21 K AdaNonResClass"),
         QStringLiteral("A-22 GRADE1TO3 NRES_; A-23 1to3 AdaNonResClass; A-24 GRADE4TO6 NRES_; A-26 GRADE7TO8 NRES_; "
                        "A-27 7to8 AdaNonResClass; A-28 GRADE9TO12 NRES_; A-29 9to12 AdaNonResClass"),
         QStringLiteral("A-30 SpDayNR Elem; A-31 ClassA31 Elem; A-32 ExtYrNpNSNR Elem; A-33 ClassA33 Elem; "
                        "A-34 ExtYrNpNS1NR Elem; A-35 ClassA35 Elem; A-36 ADA_TOT NRES_; A-37 ClassTotNR Elem"),
         QStringLiteral("A-38 GRADE1TO12_ENROLL NRES_; B-1 SP_ED_KINDER RES_; B-2 ClassB2 Elem; "
                        "B-3 SP_ED_56836_1TO3 RES_; B-4 ClassB4 Elem; B-5 SP_ED_56836_4TO6 RES_; B-6 ClassB6 Elem"),
         QStringLiteral("B-7 SP_ED_56836_7TO8 RES_; B-8 ClassB8 Elem; B-9 SP_ED_56836_9TO12 RES_; B-10 ClassB10 Elem; "
                        "B-11 SP_ED_KINDER NRES_; B-12 ClassB12 Elem; B-13 SP_ED_56836_1TO3 NRES_; B-14 ClassB14 Elem"),
         QStringLiteral("B-15 SP_ED_56836_4TO6 NRES_; B-16 ClassB16 Elem; B-17 SP_ED_56836_7TO8 NRES_; "
                        "B-18 ClassB18 Elem; B-19 SP_ED_56836_9TO12 NRES_; B-20 ClassB20 Elem; "
                        "C-1 SUMMERSCHL_GRADEK12_CORE ELEM_; C-2 SUMMERSCHL_GRADE7TO12 ELEM_"),
         QStringLiteral("C-3 SUMMERSCHL_RET_7TO9 ELEM_; C-4 SUMMERSCHL_RET_2TO6 ELEM_; C-5 G261 Elem; "
                        "C-6 SUMMERSCHL_STAR_2TO6 ELEM_; C-7 G26Star1 Elem; C-8 SUMMERSCHL_7TO8_INT_PGM ELEM_; "
                        "C-9 SUPPL_INS_HR_TOT ELEM_")},
        charterShape(QStringLiteral("Text19"), QStringLiteral("Text21")));

    // Charter basic aid: the county office's, the district's and the charter school's forms.
    auto basicAid = [](const QString& name) {
        // Common ground of the three basic aid layouts: two figures on one line, no E/H/T rows and
        // no grand totals. The report footer then shows just its rule, so a total has to come from
        // a group footer.
        SummaryLayoutDecl s;
        s.name = name;
        s.pageCaption = QStringLiteral("Page %p of %P");
        s.grid = false;
        s.ehtLegend = false;
        s.columns = columnsFrom(QStringLiteral("A-1 ADA_TOT; A-2 ClassADA"));
        s.grandTotals = false;
        return s;
    };
    {
        // Four nested levels, outermost first: county, district, county of residence, district of
        // residence. The rows of basicAidRows carry a key column for each. The order of the
        // push_back calls is the nesting order and must agree with the sort order of that query.
        SummaryLayoutDecl s = basicAid(QStringLiteral("rptCSBACOUNTYSUMMARY_11"));
        s.groups.push_back(group("COE_Header", "COE_Footer", "G1", {fld("txtCountyId", "COUNTY_ID", 0, 20, "00")}));
        SummaryGroup d = group("District_Header", "District_Footer", "G2",
                               {fld("txtDistrictId", "SCHOOL_DISTRICT_ID", 20, 40),
                                fld("txtDistrictName", "SCHOOL_DISTRICT_NAME", 62, 130)});
        d.footerCaption = kTotalAda;
        d.footerSums = true;
        s.groups.push_back(d);
        s.groups.push_back(group("ResCounty_Header", "ResCounty_Footer", "G3",
                                 {fld("txtResCountyId", "RES_COUNTY_ID", 30, 20, "00"),
                                  fld("txtResCountyName", "RES_COUNTY_NAME", 52, 140)}));
        SummaryGroup r = group("ResDist_Grouping_Header", "ResDist_Grouping_Footer", "G4",
                               {fld("txtResDistrictId", "RES_SCHOOL_DISTRICT_ID", 40, 40),
                                fld("txtResDistrictName", "RES_SCHOOL_DISTRICT_NAME", 82, 110)});
        // The detail is hidden in this layout, so the figures of a residence district appear as
        // sums in its own header line, beside the name. The name ends at 192, left of the figures.
        r.headerSums = true;
        s.groups.push_back(r);
        s.detailVisible = false;
        out.push_back(std::move(s));
    }
    {
        // The same four keys as the county office's layout, but with visible detail lines and sums
        // in the footers of all four levels. Section4 to Section6 are the blocks a district logon
        // hides, so these names are tied to basicAidCaptions.
        SummaryLayoutDecl s = basicAid(QStringLiteral("rptCS_BASUMMARY_11"));
        SummaryGroup c = group("Section4", "Section5", "G1",
                               {fld("txtCountyId", "COUNTY_ID", 0, 20, "00"), fld("txtCountyName", "COUNTY_NAME", 22, 170)});
        c.footerCaption = QStringLiteral("Grand Total");
        c.footerSums = true;
        SummaryGroup d = group("Section6", "Section7", "G2",
                               {fld("txtDistrictId", "SCHOOL_DISTRICT_ID", 10, 40),
                                fld("txtDistrictName", "SCHOOL_DISTRICT_NAME", 52, 140)});
        d.footerCaption = kTotalAda;
        d.footerSums = true;
        SummaryGroup rc = group("Section8", "Section9", "G3",
                                {fld("txtResCountyId", "RES_COUNTY_ID", 20, 20, "00"),
                                 fld("txtResCountyName", "RES_COUNTY_NAME", 42, 150)});
        rc.footerSums = true;
        SummaryGroup rd = group("Section10", "Section11", "G4");
        rd.footerSums = true;
        // The footer line names the district of residence its sums cover.
        rd.footerFields = {fld("txtResDistrictId", "RES_SCHOOL_DISTRICT_ID", 30, 40),
                           fld("txtResDistrictName", "RES_SCHOOL_DISTRICT_NAME", 72, 150)};
        s.groups = {c, d, rc, rd};
        s.detailFields = {};
        out.push_back(std::move(s));
    }
    {
        // One level is enough here because the rows belong to a single school. G1 is the county of
        // residence in this layout, not the school's own county as in the other two.
        SummaryLayoutDecl s = basicAid(QStringLiteral("rptCS_BACHARTERSUMMARY_11"));
        SummaryGroup g = group("Section4", "Section5", "G1",
                               {fld("txtResCountyId", "RES_COUNTY_ID", 0, 20, "00"),
                                fld("txtResCountyName", "RES_COUNTY_NAME", 22, 170)});
        g.footerCaption = kTotalAda;
        g.footerSums = true;
        s.groups.push_back(g);
        s.detailFields = {fld("txtResDistrictId", "RES_SCHOOL_DISTRICT_ID", 10, 40),
                          fld("txtResDistrictName", "RES_SCHOOL_DISTRICT_NAME", 52, 140)};
        out.push_back(std::move(s));
    }

    // Small high school ROC/P: a block per ROC/P and ROC/P district.
    {
        SummaryLayoutDecl s;
        s.name = QStringLiteral("rptROCPSUMMARY");
        s.pageCaption = sectionPage(1);
        s.grid = false;
        s.ehtLegend = false;
        s.valueFormat = QStringLiteral("#,##0.00");
        // Two-word items again, one field a column. The layout's format has no part for negatives,
        // so they are not put in parentheses as under kAdaFormat.
        s.columns = columnsFrom(QStringLiteral(
            "A-1 PriorYearConcurrentlyEnrolledAnnualROCP; A-2 TotalGrades9to12ADASmallHighSchool; "
            "A-3 ConcurrentlyEnrolledAnnualROCPADASmallHighSchool; A-4 NumberROCPCertifiedEmployeesSmallHighSchool"));
        SummaryGroup g = group("Section4", "Section5", "GROUP_KEY",
                               {fld("txtROP", "ROP", 0, 30, "0"), fld("txtROPNAME", "ROPNAME", 32, 160),
                                fld("txtROP_DISTRICT", "ROP_DISTRICT", 200, 50, "0"),
                                fld("txtROPDISTNAME", "ROPDISTNAME", 252, 200)});
        g.footerCaption = QStringLiteral("Sub Total");
        g.footerSums = true;
        s.groups.push_back(g);
        s.detailFields = {fld("txtSchoolId", "SCHOOL_ID", 10, 50, "0"), fld("txtHighSchool", "HIGHSCHOOL", 62, 136)};
        s.totalCaption = QStringLiteral("Grand Total");
        out.push_back(std::move(s));
    }
    return out;
}

// ---- Rows of each case -------------------------------------------------------

std::int32_t logonGroup(const ReportContext& rc) { return rc.session.LogonUserGroup; }

// The rows of a summary source for the logon's scope: the county (group 2),
// the district (3) or the school (4) of the session, for its year and period.
// groups lists the logon groups the summary has a scope for; form is the
// summary's form (its catalog name), whose rows, for a form held to the LEAs
// that have it, are only those the certified export carries.
SummaryRows scopedRows(const ReportContext& rc, const QString& source, std::initializer_list<int> groups,
                       const QString& groupKey, const QString& order, const QString& form = QString()) {
    // Adds the filters step by step and extends the parameters in the same order as the question
    // marks. For a district logon the list is county, year, period, district; for a school logon
    // the school follows. A filter inserted between them must place its parameter at the same
    // position.
    const int g = logonGroup(rc);
    // A logon group not listed gets an empty statement. printProgram takes that as "not available
    // for this logon", which is different from a query that finds no rows.
    if (std::find(groups.begin(), groups.end(), g) == groups.end()) return {};
    const clsGlobalParam& s = rc.session;
    SummaryRows r;
    // Source, key and order become part of the SQL text and are passed as constants by the cases
    // below; the session's values are bound as parameters. The key is selected under the alias
    // GROUP_KEY, the column the layouts' blocks break on.
    r.sql = QStringLiteral("SELECT *, %1 AS GROUP_KEY FROM \"%2\" WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?")
                .arg(groupKey, source);
    r.params = {s.CountyID, s.ReportYear, s.ReportPeriod};
    // A form whose rows stand only under the LEAs that have it: a row no
    // certified export carries (an earlier import left it under an LEA
    // without the form, or one the directory does not hold) is no row of the
    // summary.
    if (!form.isEmpty() && formtables::rowsHeldTo(gAdoUtil().Conn(), form))
        r.sql += QStringLiteral(" AND ") +
                 carriedrows::carriedRowSql(gAdoUtil().Conn(), form, QLatin1Char('"') + source + QLatin1Char('"'));
    if (g == 3 || g == 4) {
        r.sql += QStringLiteral(" AND SCHOOL_DISTRICT_ID = ?");
        r.params.emplace_back(s.DistrictID);
    }
    if (g == 4) {
        r.sql += QStringLiteral(" AND SCHOOL_ID = ?");
        r.params.emplace_back(s.SchoolId);
    }
    r.sql += QStringLiteral(" ORDER BY ") + order;
    return r;
}

// The slash keeps neighbouring ids apart: county 1 with district 23 gives 1/23 and county 12 with
// district 3 gives 12/3, where plain joining would make both 123.
const QString kDistrictKey = QStringLiteral("COUNTY_ID || '/' || SCHOOL_DISTRICT_ID");
// Joining a null in SQL makes the whole text null. Without IFNULL the rows lacking a residence
// county would lose their district from the key as well, and different districts would share one
// block.
const QString kDistrictResKey = QStringLiteral("COUNTY_ID || '/' || SCHOOL_DISTRICT_ID || '/' || IFNULL(RES_COUNTY_ID, '')");

QString firstText(db::Recordset& rows, const QString& field) {
    // Reads the row the recordset stands on and does not move it. No row or no such field gives an
    // empty text rather than an error.
    return rows.EOF() || !rows.hasField(field) ? QString() : rows.value(field).toString();
}

void setCaption(FormReport& rpt, const QString& control, const QString& text) {
    // Covers the page header only. A layout without the control is left as it is, which lets the
    // same caption functions serve layouts with different labels.
    if (report::Control* c = rpt.control(QStringLiteral("Section1"), control)) c->caption = text;
}
void hideSection(FormReport& rpt, const QString& name) {
    if (report::Section* s = rpt.layout().section(name)) s->visible = false;
}
void hideControl(FormReport& rpt, const QString& section, const QString& name) {
    if (report::Control* c = rpt.control(section, name)) c->visible = false;
}

void countyFromFirstRow(FormReport& rpt, db::Recordset& rows) {
    setCaption(rpt, QStringLiteral("lblCountyID"), vb::format(rows.EOF() ? Variant() : rows.value("COUNTY_ID"), "00"));
    setCaption(rpt, QStringLiteral("lblCountyName"), QStringLiteral("County: ") + firstText(rows, "county_name"));
}

// District captions of the attendance summaries: empty for a county office;
// the main window's district for a district; hidden blocks as the case says.
void districtCaptions(FormReport& rpt, const ReportContext& rc) {
    // The values come from the main window's context, while setCommonCaptions takes them from the
    // session. Callers use this function to replace the texts set there.
    setCaption(rpt, QStringLiteral("lblDistrictName"), QStringLiteral("District: ") + rc.mainCtx.DistrictName);
    setCaption(rpt, QStringLiteral("lblDistrictID"), QString::number(rc.mainCtx.DistrictID));
}

void attendanceCaptions(FormReport& rpt, db::Recordset& rows, const ReportContext& rc) {
    // The common captions have already named the session's district, so it is cleared first: a
    // county office sees many districts, each named by its own block. For a district logon the
    // name returns to the page header and the blocks, which would only repeat it, are hidden.
    setCaption(rpt, QStringLiteral("lblDistrictName"), QString());
    setCaption(rpt, QStringLiteral("lblDistrictID"), QString());
    if (logonGroup(rc) == 3) {
        districtCaptions(rpt, rc);
        hideSection(rpt, QStringLiteral("Section6"));
        hideSection(rpt, QStringLiteral("Section7"));
    }
    countyFromFirstRow(rpt, rows);
}

void residenceCaptions(FormReport& rpt, db::Recordset& rows, const ReportContext& rc) {
    setCaption(rpt, QStringLiteral("lblDistrictName"), QString());
    setCaption(rpt, QStringLiteral("lblDistrictID"), QString());
    if (logonGroup(rc) == 3) {
        districtCaptions(rpt, rc);
        // The block header stays visible, unlike in attendanceCaptions, because it also names the
        // county of residence, which changes within one district. Only the two controls that
        // repeat the district are hidden.
        hideControl(rpt, QStringLiteral("Section6"), QStringLiteral("Text17"));
        hideControl(rpt, QStringLiteral("Section6"), QStringLiteral("Text18"));
    }
    countyFromFirstRow(rpt, rows);
}

void charterCaptions(FormReport& rpt, db::Recordset& rows, const ReportContext& rc) {
    // The narrower the logon, the more moves from the blocks to the page header. A county office
    // keeps the district blocks and loses the header labels; a district loses the blocks; a school
    // loses the blocks and the school's id and name in the detail lines. Other groups keep the
    // common district captions.
    switch (logonGroup(rc)) {
    case 2:
        hideControl(rpt, QStringLiteral("Section1"), QStringLiteral("lblDistrictName"));
        hideControl(rpt, QStringLiteral("Section1"), QStringLiteral("lblDistrictID"));
        break;
    case 3:
        districtCaptions(rpt, rc);
        hideSection(rpt, QStringLiteral("Section6"));
        hideSection(rpt, QStringLiteral("Section7"));
        break;
    case 4:
        districtCaptions(rpt, rc);
        hideControl(rpt, QStringLiteral("Section3"), QStringLiteral("Text17"));
        hideControl(rpt, QStringLiteral("Section3"), QStringLiteral("Text20"));
        hideSection(rpt, QStringLiteral("Section6"));
        hideSection(rpt, QStringLiteral("Section7"));
        // The id is padded to seven digits, so 12345 shows as 0012345.
        setCaption(rpt, QStringLiteral("lblSchoolID"), vb::format(rc.session.SchoolId, "0000000"));
        // Follows districtCaptions on purpose of order: it replaces the name set there with
        // district and school together, while the district id stays.
        setCaption(rpt, QStringLiteral("lblDistrictName"),
                   QStringLiteral("District: ") + firstText(rows, "school_district_name") + QStringLiteral(" : ") +
                       rc.session.SchoolName);
        break;
    default:
        break;
    }
    countyFromFirstRow(rpt, rows);
}

// Charter basic aid, by logon group. The county office's form leaves out the
// districts of its own county and year whose charter data their district fills.
SummaryRows basicAidRows(const ReportContext& rc, const QString&) {
    const clsGlobalParam& s = rc.session;
    SummaryRows r;
    // The joins are inner joins: a row lacking its county, district or residence county record in
    // the same year and period drops out of the summary. G1 to G4 each extend the key before them,
    // so a change of district also changes the keys below it.
    const QString levels = QStringLiteral(
        "SELECT r.*, c.COUNTY_NAME, d.SCHOOL_DISTRICT_NAME, rc.RES_COUNTY_NAME, "
        "r.COUNTY_ID AS G1, r.COUNTY_ID || '/' || r.SCHOOL_DISTRICT_ID AS G2, "
        "r.COUNTY_ID || '/' || r.SCHOOL_DISTRICT_ID || '/' || r.RES_COUNTY_ID AS G3, "
        "r.COUNTY_ID || '/' || r.SCHOOL_DISTRICT_ID || '/' || r.RES_COUNTY_ID || '/' || r.RES_SCHOOL_DISTRICT_ID AS G4 "
        "FROM \"%1\" r "
        "JOIN CS_County c ON c.FISCAL_YEAR = r.FISCAL_YEAR AND c.PERIOD_ID = r.PERIOD_ID AND c.COUNTY_ID = r.COUNTY_ID "
        "JOIN Cs_District d ON d.FISCAL_YEAR = r.FISCAL_YEAR AND d.PERIOD_ID = r.PERIOD_ID "
        "AND d.COUNTY_ID = r.COUNTY_ID AND d.SCHOOL_DISTRICT_ID = r.SCHOOL_DISTRICT_ID "
        "JOIN cs_ResCounty rc ON rc.FISCAL_YEAR = r.FISCAL_YEAR AND rc.PERIOD_ID = r.PERIOD_ID "
        "AND rc.COUNTY_ID = r.COUNTY_ID AND rc.SCHOOL_DISTRICT_ID = r.SCHOOL_DISTRICT_ID "
        "AND rc.RES_COUNTY_ID = r.RES_COUNTY_ID "
        "WHERE r.COUNTY_ID = ? AND r.FISCAL_YEAR = ? AND r.PERIOD_ID = ?");
    // Sorts by the same ids, in the same sequence, from which G1 to G4 are built, so the rows of a
    // block follow one another at all four levels. The school id only settles the order inside the
    // innermost block.
    const QString order = QStringLiteral(
        " ORDER BY r.COUNTY_ID, r.SCHOOL_DISTRICT_ID, r.RES_COUNTY_ID, r.RES_SCHOOL_DISTRICT_ID, r.SCHOOL_ID");
    switch (logonGroup(rc)) {
    case 2:
        // A null fill flag counts as 0, so such a district stays in the report. County and year
        // appear twice in the parameters because the inner select has question marks of its own,
        // after the three of the outer one.
        r.sql = levels.arg(QStringLiteral("csresDist1")) +
                QStringLiteral(" AND r.SCHOOL_DISTRICT_ID NOT IN (SELECT SCHOOL_DISTRICT_ID FROM OVM_LEAS "
                               "WHERE IFNULL(CS_BA_CHARTER_FILL_BY_DIST, 0) <> 0 AND COUNTY_ID = ? AND FISCAL_YEAR = ?)") +
                order;
        r.params = {s.CountyID, s.ReportYear, s.ReportPeriod, s.CountyID, s.ReportYear};
        break;
    case 3:
        r.sql = levels.arg(QStringLiteral("csresDist")) + QStringLiteral(" AND r.SCHOOL_DISTRICT_ID = ?") + order;
        r.params = {s.CountyID, s.ReportYear, s.ReportPeriod, s.DistrictID};
        break;
    case 4:
        // Reads the form's table without the joins, since the school's layout uses only the
        // residence fields and the one key G1. The question marks begin with district and school
        // here, so the parameters stand in another order than in the branches above.
        r.sql = QStringLiteral(
            "SELECT *, RES_COUNTY_ID AS G1 FROM CS_BA WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? "
            "AND COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? "
            "ORDER BY RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
        r.params = {s.DistrictID, s.SchoolId, s.CountyID, s.ReportYear, s.ReportPeriod};
        break;
    default:
        break;
    }
    return r;
}

// For a district logon the county block and the district's header line are hidden, but Section7
// stays: it carries the district's total. The county's Grand Total in Section5 would repeat that
// figure, as the rows hold one district. The county name is taken from the session, while its id
// is read from the rows.
void basicAidCaptions(FormReport& rpt, db::Recordset& rows, const ReportContext& rc) {
    const clsGlobalParam& s = rc.session;
    setCaption(rpt, QStringLiteral("lblDistrictName"), QString());
    setCaption(rpt, QStringLiteral("lblDistrictID"), QString());
    if (logonGroup(rc) == 3) {
        districtCaptions(rpt, rc);
        for (const char* sec : {"Section4", "Section5", "Section6"}) hideSection(rpt, QLatin1String(sec));
    } else if (logonGroup(rc) == 4) {
        setCaption(rpt, QStringLiteral("lblDistrictID"), QString::number(rc.mainCtx.DistrictID));
        setCaption(rpt, QStringLiteral("lblSchoolID"), vb::format(s.SchoolId, "0000000"));
        setCaption(rpt, QStringLiteral("lblDistrictName"),
                   QStringLiteral("District: ") + s.DistrictName + QStringLiteral(" : ") + s.SchoolName);
    }
    setCaption(rpt, QStringLiteral("lblCountyID"), vb::format(rows.EOF() ? Variant() : rows.value("COUNTY_ID"), "00"));
    setCaption(rpt, QStringLiteral("lblCountyName"), QStringLiteral("County: ") + s.CountyName);
}

// The functions stored in the cases are called long after this one has returned, so they capture
// local values by copy. A case must provide rows, because printProgram calls it unchecked;
// captions may stay empty.
std::vector<SummaryCase> buildCases() {
    std::vector<SummaryCase> out;
    auto passes = [](const QString& prefix, int n, const QString& source) {
        std::vector<SummaryCase::Pass> p;
        // Composes the names that addDistrictParts gives its parts: three passes become _11, _22
        // and _33. A count higher than the number of declared parts leads to a layout name that is
        // not found.
        for (int i = 1; i <= n; ++i) p.push_back({prefix + QString::number(i) + QString::number(i), source});
        return p;
    };

    {
        SummaryCase c;
        c.name = QStringLiteral("TAX");
        c.anyCase = true;
        // Tab counts place the message in the log behind the display name. There are two because
        // the message for missing records can be set at another position than the others: seven
        // tabs against four here.
        c.tabsNoRecords = 7;
        c.tabsPrinted = 4;
        c.taxChoice = true;
        c.passes = {{QStringLiteral("rptTaxSUMMARY_11"), QStringLiteral("Tax")},
                    {QStringLiteral("rptTaxSUMMARY_22"), QStringLiteral("Tax")}};
        // gTaxSummaryType is read when the rows are fetched, not when the case is built, so
        // printProgram must have settled the choice by then. Both passes run the same query and
        // differ only in the columns their layouts show.
        c.rows = [](const ReportContext& rc, const QString&) {
            const clsGlobalParam& s = rc.session;
            return SummaryRows{QStringLiteral("SELECT * FROM Tax WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? "
                                              "AND TaxType = ? ORDER BY ResDistrictType, ResSchoolDistName"),
                               {s.CountyID, s.ReportYear, s.ReportPeriod, static_cast<int>(gTaxSummaryType)}};
        };
        c.captions = [](FormReport& rpt, db::Recordset&, const ReportContext&) {
            // Appends to the title, which works because setCommonCaptions has just set it on a
            // newly made layout. Run twice on one layout, it would add the suffix twice.
            if (report::Control* f = rpt.control(QStringLiteral("Section1"), QStringLiteral("lblFormName")))
                f->caption += gTaxSummaryType == 0 ? QStringLiteral(" - County") : QStringLiteral(" - District");
            // With choice 0 the residence type blocks disappear together with their Sub Total
            // lines; the Grand Total in the report footer remains.
            if (gTaxSummaryType == 0) {
                hideSection(rpt, QStringLiteral("Section4"));
                hideSection(rpt, QStringLiteral("Section5"));
            }
        };
        out.push_back(c);
    }
    {
        SummaryCase c;
        c.name = QStringLiteral("TAXMISC");
        c.anyCase = true;
        c.tabsNoRecords = 7;
        c.tabsPrinted = 2;
        c.passes = {{QStringLiteral("rptTaxMisc_11"), QStringLiteral("TaxMisc")}};
        c.rows = [](const ReportContext& rc, const QString&) {
            const clsGlobalParam& s = rc.session;
            return SummaryRows{QStringLiteral("SELECT * FROM TaxMisc WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? "
                                              "AND PERIOD_ID = ? ORDER BY ResDistrictType, ResSchoolDistName"),
                               {s.CountyID, s.ReportYear, s.ReportPeriod}};
        };
        out.push_back(c);
    }
    const QString resKey = QStringLiteral("IFNULL(RES_COUNTY_ID, '') || '/' || IFNULL(RES_SCHOOL_DISTRICT_ID, '')");
    // Sorts by the two ids of the block key first, so that the rows of one block follow one
    // another; the names only order the lines inside it.
    const QString resOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME");
    auto coeRows = [resKey, resOrder](const QString& form) {
        return [resKey, resOrder, form](const ReportContext& rc, const QString& source) {
            // Every logon group: the session's county, year and period.
            ReportContext county = rc;
            // Passing group 2 satisfies the scope check in scopedRows and keeps it from adding a
            // district or school filter. The logon group therefore does not narrow these two
            // summaries.
            county.session.LogonUserGroup = 2;
            return scopedRows(county, source, {2}, resKey, resOrder, form);
        };
    };
    {
        SummaryCase c;
        c.name = QStringLiteral("ATTCOECCSE");
        c.anyCase = true;
        c.tabsNoRecords = 7;
        c.tabsPrinted = 2;
        c.passes = {{QStringLiteral("rptATTCOECCSESUMMARY_11"), QStringLiteral("AttCoeCcSeSummary")}};
        c.rows = coeRows(c.name);
        out.push_back(c);
    }
    {
        SummaryCase c;
        c.name = QStringLiteral("ATTCOECHCCSE");
        c.anyCase = true;
        c.tabsNoRecords = 2;
        c.tabsPrinted = 2;
        c.passes = passes(QStringLiteral("rptATTCOECHCCSESUMMARY_"), 2, QStringLiteral("AttCoeCHCcSeSummary"));
        c.rows = coeRows(c.name);
        out.push_back(c);
    }
    // The name comes first for the reader, the id right after it: two districts of the same name
    // would otherwise have their rows mixed, and their blocks would break again and again.
    const QString districtOrder = QStringLiteral("SCHOOL_DISTRICT_NAME, SCHOOL_DISTRICT_ID, SCHOOL_NAME, SCHOOL_ID");
    {
        SummaryCase c;
        c.name = QStringLiteral("ATT_SD");
        c.tabsNoRecords = 4;
        c.tabsPrinted = 4;
        c.passes = passes(QStringLiteral("rptATT_SDSUMMARY_"), 6, QStringLiteral("ATT_SD_Summary"));
        // The case name doubles as the form's catalog name, by which scopedRows decides whether
        // rows are held to the LEAs that have the form. A school logon is not in the list and gets
        // the "not available" line.
        c.rows = [=, form = c.name](const ReportContext& rc, const QString& src) {
            return scopedRows(rc, src, {2, 3}, kDistrictKey, districtOrder, form);
        };
        c.captions = attendanceCaptions;
        out.push_back(c);
    }
    // Name and id alternate for district and residence county for the same reason as in
    // districtOrder: the block key holds both ids, so rows must be adjacent down to the residence
    // county.
    const QString residenceOrder =
        QStringLiteral("SCHOOL_DISTRICT_NAME, SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_NAME");
    {
        SummaryCase c;
        c.name = QStringLiteral("ATT_SD_BS");
        c.tabsNoRecords = 3;
        c.tabsPrinted = 3;
        c.passes = passes(QStringLiteral("rptATT_SD_BSSUMMARY_"), 3, QStringLiteral("ATT_SD_BS_Summary"));
        c.rows = [=, form = c.name](const ReportContext& rc, const QString& src) {
            return scopedRows(rc, src, {2, 3}, kDistrictResKey, residenceOrder, form);
        };
        c.captions = residenceCaptions;
        out.push_back(c);
    }
    {
        SummaryCase c;
        c.name = QStringLiteral("ATT_SD_SUPP");
        c.tabsNoRecords = 4;
        c.tabsPrinted = 4;
        c.passes = passes(QStringLiteral("rptATT_SD_SUPPSUMMARY_"), 3, QStringLiteral("ATT_SD_SUPP_Summary"));
        c.rows = [=, form = c.name](const ReportContext& rc, const QString& src) {
            return scopedRows(rc, src, {2, 3}, kDistrictResKey, residenceOrder, form);
        };
        c.captions = residenceCaptions;
        out.push_back(c);
    }
    // The charter schools' summaries: a block per district, the scope of a
    // county office, a district or the school itself.
    auto charterCase = [&](const char* name, int tabs, const QString& prefix, int parts, const QString& source,
                           const QString& order) {
        // The same tab count serves both messages in this family. The rows function takes its
        // source from the pass, so one case can read different sources for different parts.
        SummaryCase c;
        c.name = QLatin1String(name);
        c.tabsNoRecords = tabs;
        c.tabsPrinted = tabs;
        c.passes = passes(prefix, parts, source);
        c.rows = [order, form = c.name](const ReportContext& rc, const QString& src) {
            return scopedRows(rc, src, {2, 3, 4}, kDistrictKey, order, form);
        };
        c.captions = charterCaptions;
        return c;
    };
    out.push_back(charterCase("ATT_CS_RL", 3, QStringLiteral("rptATT_CS_RLSUMMARY_"), 8,
                              QStringLiteral("ATT_CS_RL_Summary"), districtOrder));
    out.push_back(charterCase("ATT_CS_BG_EHS", 1, QStringLiteral("rptATT_CS_BG_EHSSUMMARY_"), 5,
                              QStringLiteral("ATT_CS_BG_EHS_Summary"), districtOrder));
    {
        SummaryCase c = charterCase("ATT_CS_BG_U", 3, QStringLiteral("rptATT_CS_BG_USUMMARY_"), 9,
                                    QStringLiteral("ATT_CS_BG_U_SUMM_1"), districtOrder + QStringLiteral(", TYPE"));
        // Index 5 is the sixth part, _66, whose columns begin at A-38. Parts one to five read the
        // first source, six to nine the second. Moving a column across that border in buildLayouts
        // also changes the source it is read from.
        for (size_t i = 5; i < c.passes.size(); ++i) c.passes[i].source = QStringLiteral("ATT_CS_BG_U_SUMM_2");
        out.push_back(c);
    }
    {
        SummaryCase c;
        c.name = QStringLiteral("CS_BA");
        c.tabsNoRecords = 4;
        c.tabsPrinted = 4;
        c.passes = {{QString(), QStringLiteral("CS_BA")}};   // the layout follows the logon group
        c.rows = basicAidRows;
        c.captions = basicAidCaptions;
        out.push_back(c);
    }
    {
        SummaryCase c;
        c.name = QStringLiteral("ROCPSCHOOL");
        c.anyCase = true;
        c.tabsNoRecords = 2;
        c.tabsPrinted = 4;
        c.reportCaption = true;
        c.passes = {{QStringLiteral("rptROCPSUMMARY"), QStringLiteral("RocpSchool")}};
        c.rows = [](const ReportContext& rc, const QString&) {
            const clsGlobalParam& s = rc.session;
            // Two group values decide the scope. Logon and kind both 3, or both 2, give the
            // session's district; logon 2 with kind 3 gives the whole county. Other pairs leave
            // the statement empty, which is logged as not available.
            const int logon = s.LogonUserGroup, kind = s.UserGroup;
            SummaryRows r;
            const QString head = QStringLiteral(
                "SELECT *, ROP || '/' || IFNULL(ROPNAME, '') || '/' || ROP_DISTRICT || '/' || IFNULL(ROPDISTNAME, '') "
                "AS GROUP_KEY FROM RocpSchool WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
            // Rows are ordered by the two ids of the block. The key also contains both names, with
            // IFNULL so that a missing name does not turn the whole key into null.
            const QString order = QStringLiteral(" ORDER BY ROP, ROP_DISTRICT, SCHOOL_ID");
            if ((logon == 3 && kind == 3) || (logon == 2 && kind == 2)) {
                r.sql = head + QStringLiteral(" AND SCHOOL_DISTRICT_ID = ?") + order;
                r.params = {s.CountyID, s.ReportYear, s.ReportPeriod, s.DistrictID};
            } else if (logon == 2 && kind == 3) {
                r.sql = head + order;
                r.params = {s.CountyID, s.ReportYear, s.ReportPeriod};
            }
            return r;
        };
        c.captions = [](FormReport& rpt, db::Recordset&, const ReportContext& rc) {
            districtCaptions(rpt, rc);
            setCaption(rpt, QStringLiteral("lblCountyID"), vb::format(rc.session.CountyID, "00"));
            setCaption(rpt, QStringLiteral("lblCountyName"), QStringLiteral("County: ") + rc.session.CountyName);
        };
        out.push_back(c);
    }
    return out;
}

// Must cover the same groups as basicAidRows, since the key columns of each query fit the layout
// chosen here. For other groups the empty statement ends the run before a layout name is needed.
QString basicAidLayout(int logonGroup) {
    switch (logonGroup) {
    case 2: return QStringLiteral("rptCSBACOUNTYSUMMARY_11");
    case 3: return QStringLiteral("rptCS_BASUMMARY_11");
    case 4: return QStringLiteral("rptCS_BACHARTERSUMMARY_11");
    default: return QString();
    }
}

}  // namespace

const std::vector<SummaryLayoutDecl>& summaryLayouts() {
    // Built on the first call. The declarations take their default format from kAdaFormat, which
    // is defined in another translation unit; a global vector built at start-up might read it
    // before it is initialised.
    static const std::vector<SummaryLayoutDecl> layouts = buildLayouts();
    return layouts;
}

void registerSummaryLayouts() {
    static std::once_flag once;
    // The registered makers keep a reference to their declaration. That holds because the vector
    // is static and is not changed after it has been built. call_once makes repeated registration
    // harmless, as each SummaryRun asks for it.
    std::call_once(once, [] {
        for (const SummaryLayoutDecl& s : summaryLayouts())
            registerReportLayout(s.name, [&s] { return makeSummaryLayout(s); });
    });
}

const std::vector<SummaryCase>& summaryCases() {
    static const std::vector<SummaryCase> cases = buildCases();
    return cases;
}

// Names marked anyCase are compared in upper case, so the case's own name has to be written in
// capitals: "Tax" finds TAX. The others must match exactly apart from surrounding blanks; "att_sd"
// finds nothing. The pointer refers into the static table and stays valid.
const SummaryCase* summaryCaseFor(const QString& programName) {
    const QString trimmed = programName.trimmed();
    for (const SummaryCase& c : summaryCases()) {
        if (c.anyCase ? trimmed.toUpper() == c.name : trimmed == c.name) return &c;
    }
    return nullptr;
}

// Decides by catalog number, while printProgram looks the case up by name. A new summary needs its
// number here, a case under its catalog name and its layouts; with the number alone it is logged
// as not applicable.
bool formHasSummary(int formNo) {
    static const int withSummary[] = {21, 22, 23, 25, 29, 30, 41, 43, 47, 50, 95};
    return std::find(std::begin(withSummary), std::end(withSummary), formNo) != std::end(withSummary);
}

// The tab count varies by form so that the message can be placed to suit the display name. Form 28
// gives a tab, the name, three tabs and the text; a form not listed gets five. Forms 24, 88 and 89
// also carry a blank after the text.
QString notApplicableEntry(int formNo, const QString& display) {
    int tabs = 5;
    QString text = QStringLiteral(" - Not Applicable");
    switch (formNo) {
    case 24: case 88: case 89: tabs = 4; text += QLatin1Char(' '); break;
    case 110: case 212: tabs = 1; break;
    case 94: case 111: tabs = 2; break;
    case 28: case 49: case 55: case 112: tabs = 3; break;
    case 7: case 27: case 45: case 48: tabs = 4; break;
    default: break;
    }
    return QStringLiteral("\t") + display + QString(tabs, QLatin1Char('\t')) + text + kCrLf + kCrLf;
}

SummaryRun::SummaryRun(ReportContext rc, db::Connection& conn) : m_rc(std::move(rc)), m_conn(conn) {
    // Registration has to come before the first makeReportLayout, which finds the layouts by name.
    registerSummaryLayouts();
}

void SummaryRun::entry(const QString& display, int tabs, const QString& message) {
    m_log += QStringLiteral("\t") + display + QString(tabs, QLatin1Char('\t')) + message + kCrLf + kCrLf;
}

// Runs before the case's own captions, which clear, replace or extend what is set here; in the
// opposite order the session's district would return to reports that must not show it. The version
// label joins the main window's report year and the version text with a hyphen.
void SummaryRun::setCommonCaptions(FormReport& rpt, const SummaryProgram& p) {
    const clsGlobalParam& s = m_rc.session;
    setCaption(rpt, QStringLiteral("lblDistrictName"), QStringLiteral("District: ") + s.DistrictName);
    setCaption(rpt, QStringLiteral("lblDistrictID"), QString::number(s.DistrictID));
    setCaption(rpt, QStringLiteral("lblCountyID"), vb::format(s.CountyID, "00"));
    setCaption(rpt, QStringLiteral("lblCountyName"), QStringLiteral("County: ") + s.CountyName);
    setCaption(rpt, QStringLiteral("lblFormName"), p.title);
    setCaption(rpt, QStringLiteral("LBLFISCALYEAR"), printing::fiscalYearCaption(s));
    setCaption(rpt, QStringLiteral("LBLPERIOD"), m_rc.mainCtx.PeriodText);
    if (report::Control* v = rpt.control(QStringLiteral("Sec45"), QStringLiteral("lblVersion")))
        v->caption = QString::number(m_rc.mainCtx.ReportYear) + QLatin1Char('-') + gVersionText;
    if (report::Control* t = rpt.control(QStringLiteral("Sec45"), QStringLiteral("label13")))
        t->caption = titleLine(m_rc);
}

// Adds one log entry per program, whichever way it ends: no case, cancelled choice, failure,
// nothing to print, or printed. The passes run inside guarded, and the entry is written after it
// from ok, failure and printedHere, so new exits in the body should set failure.
void SummaryRun::printProgram(const SummaryProgram& p) {
    const SummaryCase* c = summaryCaseFor(p.name);
    if (!c) {
        // A program without a case of its own still gets its line.
        entry(p.display, 5, QStringLiteral(" - Not Applicable"));
        return;
    }
    ShowWaitMsg(kWait);
    // Its destructor clears the wait message on each way out, including the early return after a
    // cancelled choice.
    struct WaitOff {
        ~WaitOff() { ShowWaitMsg(QString()); }
    } waitOff;
    if (c->taxChoice) {
        // 999 marks "nothing chosen" and is set before asking, so an earlier answer cannot carry
        // over. If no askTaxChoice is set, the value stays and the program is logged as cancelled.
        // The wait message is taken down while the question is open.
        gTaxSummaryType = 999;
        ShowWaitMsg(QString());
        if (askTaxChoice) askTaxChoice();
        if (gTaxSummaryType == 999) {
            entry(p.display, c->tabsPrinted, QStringLiteral(" - Print Cancelled"));
            return;
        }
        ShowWaitMsg(kWait);
    }
    int printedHere = 0;
    QString failure;
    const bool ok = guarded(QStringLiteral("frmMain"), QStringLiteral("mnuFile_Summary_Print_Click"), [&] {
        // Starts the count again whenever the body is entered, so it reflects the latest run of
        // the body alone.
        printedHere = 0;
        for (const SummaryCase::Pass& pass : c->passes) {
            const SummaryRows rows = c->rows(m_rc, pass.source);
            // Leaves the body, not just this pass: the remaining parts are not tried, and the one
            // message stands for the whole program.
            if (rows.sql.isEmpty()) {
                failure = QStringLiteral(" - Report not available for this logon");
                return;
            }
            db::Recordset rs;
            rs.open(rows.sql, m_conn, rows.params);
            if (rs.EOF()) {
                failure = QStringLiteral(" - No Records to Print");
                return;
            }
            // Only the CS_BA case leaves the layout name open; its layout depends on the logon
            // group of the session.
            const QString layoutName = pass.layout.isEmpty() ? basicAidLayout(m_rc.session.LogonUserGroup) : pass.layout;
            std::unique_ptr<FormReport> rpt = makeReportLayout(layoutName);
            if (!rpt) raise(5, QStringLiteral("No layout ") + layoutName);
            rpt->bind(rs);
            rpt->layout().orientation = QPageLayout::Landscape;
            setCommonCaptions(*rpt, p);
            // Comes after the common captions and before printing. The case receives the open
            // recordset because several captions are read from its current row.
            if (c->captions) c->captions(*rpt, rs, m_rc);
            if (c->reportCaption)
                rpt->layout().title = p.display + QStringLiteral(" \\ ") + printing::fiscalYearCaption(m_rc.session) +
                                      QStringLiteral(" \\ ") + m_rc.mainCtx.PeriodText + QStringLiteral(" \\ County: ") +
                                      m_rc.mainCtx.CountyName + QStringLiteral(" \\ District: ") +
                                      m_rc.mainCtx.DistrictName;
            // Returns to the first row, so printing does not depend on where binding or the
            // captions left the recordset.
            rs.moveFirst();
            printing::printReport(*rpt);
            ++printedHere;
            ++m_printed;
            m_names << layoutName;
            doEvents();
        }
    });
    if (!ok) {
        // Parts already sent to the printer are not taken back, so the entry says how many there
        // were. A failure after two passes reads "Print failed after 2 part(s)".
        entry(p.display, c->tabsPrinted,
              printedHere > 0 ? QStringLiteral(" - Print failed after %1 part(s)").arg(printedHere)
                              : QStringLiteral(" - Print failed"));
    } else if (!failure.isEmpty()) {
        // The tab count is chosen by searching the message for "No Records". Rewording that
        // message above would silently switch the entry to the other position.
        entry(p.display, failure.contains(QLatin1String("No Records")) ? c->tabsNoRecords : c->tabsPrinted, failure);
    } else {
        entry(p.display, c->tabsPrinted, QStringLiteral(" - Report Printed"));
    }
}

// Handles the form numbers in the given order and collects one entry for each; a number unknown to
// the catalog does not stop the rest. The log is emptied first, so the returned text covers this
// run alone, between a heading with the start time and a closing line.
QString SummaryRun::run(const QStringList& formNos, const QDateTime& started) {
    const QString stamp = runStamp(started);
    m_log.clear();
    for (const QString& no : formNos) {
        db::Recordset cat;
        // toInt gives 0 for text that is not a number, so such an entry is looked up as form 0.
        // Where no row is found, the entry shows the given text in place of a display name.
        cat.open(QStringLiteral("SELECT * FROM QTV_TRUV_FORMS WHERE FORM_NO = ?"), m_conn, {no.toInt()});
        if (cat.EOF()) {
            entry(no, 5, QStringLiteral(" - Not Applicable"));
            continue;
        }
        SummaryProgram p{cat.value("FORM_NAME").toString(), cat.value("FORM_TITLE1").toString(),
                         cat.value("FORM_DISPLAY_NAME").toString()};
        if (formHasSummary(no.toInt())) printProgram(p);
        else m_log += notApplicableEntry(no.toInt(), p.display);
    }
    const QString text = QStringLiteral("Summary Reports Printing.. Date & Time: ") + stamp + kCrLf + kCrLf + m_log +
                         kCrLf + kCrLf + QStringLiteral(" Print Operation Completed.");
    return text;
}

}  // namespace pd::reports
