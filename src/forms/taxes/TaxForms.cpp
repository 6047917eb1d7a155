/*
 * Describes the property tax and miscellaneous funds windows as declarations of lines, columns and
 * kinds for the shared form classes, and plans the copy of period 1 tax rows into period 2. Each
 * window's constructor creates its page, takes over the page's residence header, adds the page and
 * then loads. In the tax window the chosen kind goes to gNewRecMode for the new-row dialog, and
 * each row shown makes SetLEAType open or close five boxes. The copy dialog receives two
 * functions, one for the plan of key columns and one for the districts to pick from.
 */
#include "forms/taxes/TaxForms.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include "platform/ui/MsgBox.h"

namespace pd {

namespace {

const QString kDollars = QStringLiteral("#,##0");

// Amounts take 10 digits unless the caller says otherwise. The Total lines pass 12 to leave room
// for a sum: ten amounts of 9,999,999,999 make 99,999,999,990, which has 11.
EntryLineDecl taxLine(const char* no, const QString& caption, const char* column, const char* tag,
                      const QString& tip, int digits = 10) {
    EntryLineDecl l;
    l.lineNo = QString::fromLatin1(no);
    l.caption = caption;
    l.unit = QStringLiteral("$");
    EntryBoxDecl b(QString::fromLatin1(column), QString::fromLatin1(tag), tip);
    b.format = kDollars;
    b.maxDigits = digits;
    b.allowNegative = true;
    l.boxes = {b};
    l.toolTip = tip;
    return l;
}

// The declaration both tax windows share: rows by residence, totals from the
// calculation, no check (a save is recorded as checked).
FormWindowDecl taxDecl(const QString& table, const QString& module, std::int32_t helpTopic) {
    FormWindowDecl d;
    d.table = table;
    d.moduleName = module;
    d.helpTopics = {helpTopic};
    d.calculated = true;
    d.validated = false;
    d.severalRows = true;
    d.rowOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
    return d;
}

// Goes by way of double, so a whole number stored in a floating or decimal column still gives its
// id, and a fraction is dropped. Null and empty give 0, so a missing flag does not equal -1.
std::int32_t idOf(const Variant& v) { return v.isNull() || v.isEmpty() ? 0 : static_cast<std::int32_t>(v.toDouble()); }

}  // namespace

// ---- The property tax page --------------------------------------------------------

EntryPageDecl ctlTax_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlTax_11");
    d.moduleName = QStringLiteral("ctlTax_1");
    d.lineNoAfterCaption = true;
    d.captionWidth = 380;
    // Three rows above the lines for what the constructor places there: the residence header in
    // row 0 and the two law references in rows 1 and 2.
    d.topRows = 3;
    const QString supplemental = QStringLiteral("Supplemental Taxes from Increased Assessment") + QString(27, u' ') +
                                 QStringLiteral("Revenue and Tax Code 75.70-75.72");
    // SetLEAType finds its boxes by the column names given here; a name it cannot find is skipped
    // there without an error.
    d.lines = {
        taxLine("A-1", QStringLiteral("Secured"), "Secured", "", QStringLiteral("Secured:")),
        taxLine("A-2", QStringLiteral("Unsecured"), "Unsecured", "", QStringLiteral("Unsecured:")),
        taxLine("A-3", QStringLiteral("HOX Subventions"), "HOX", "", QStringLiteral("HOX Subventions:")),
        taxLine("A-4", QStringLiteral("Misc. Taxes/Other Appropriate Local Revenues or Subventions"), "Subventions", "",
                QStringLiteral("Misc. Taxes/Other Appropriate Local Revenues or Subventions")),
        taxLine("A-5", QStringLiteral("Distribution of Timber Yield Taxes"), "DistributionTimberYieldTax", "",
                QStringLiteral("Distribution of Timber Yield Taxes:")),
        taxLine("A-6", QStringLiteral("Distribution of Prior Year Taxes"), "DistributionPriorYearTax", "",
                QStringLiteral("Distribution of Prior Year Taxes:")),
        taxLine("A-7", QStringLiteral("Release of Prior Year Tax Impounds [E.C.14240]"), "ReleasePriorYearTaxImpound",
                "", QStringLiteral("Release of Prior Year Tax Impounds [E.C.14240]")),
        taxLine("A-8", supplemental, "SupplementalTax", "A", supplemental),
        taxLine("A-9", QStringLiteral("Educational Revenue Augmentation Fund"), "EducationalRevenueAugmentationFund",
                "A", QStringLiteral("Educational Revenue Augmentation Fund:")),
        taxLine("A-10", QStringLiteral("Prior Year Restricted Monies [E.C.2558 (e)]"), "PriorYearRestrictedMonie", "C",
                QStringLiteral("Prior Year Restricted Monies [E.C.2558 (e)]:")),
        taxLine("A-11", QStringLiteral("Total"), "Total", "disabled", QStringLiteral("Total:"), 12),
        taxLine("A-12", QStringLiteral("College Districts ERAF"), "CollegeERAF", "C",
                QStringLiteral("College Districts ERAF:")),
        taxLine("A-13", QStringLiteral("Estimated Excess ERAF"), "EstExcessERAF", "C",
                QStringLiteral("Estimated Excess ERAF:")),
    };
    // Index 10 is the eleventh line, A-11. A line inserted above it shifts the index.
    d.lines[10].captionToolTip = QStringLiteral("Total");
    // Property taxes are whole dollars: a decimal typed on any line is refused by name.
    for (EntryLineDecl& l : d.lines)
        for (EntryBoxDecl& b : l.boxes) b.decimals = 0;
    return d;
}

ctlTax_1::ctlTax_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    residence = new ResidenceHeader;
    addControl(residence, 0, 0, -1);
    auto* label1 = new QLabel(QStringLiteral("E.C. 41760.2"));
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setToolTip(QStringLiteral("Education Code Section 41760.2"));
    auto* label2 = new QLabel(QStringLiteral("Revenue and Taxation Code Sections 95 - 100.9 (applicable to county "
                                             "taxes), and 75.70(f) (applicable to school district taxes)"));
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setToolTip(label2->text());
    label2->setWordWrap(true);
    addControl(label1, 1, 0, -1);
    addControl(label2, 2, 0, -1);
    // The window opens and closes the tagged boxes itself, for the row shown.
    leaTypeAtLayout = false;
}

// Reads one district's flags from its first open OVM_LEAS row. LEA_TYPE DESC puts a row of type 3
// before one of type 2, and SCHOOL_ID settles ties. A district id of 0 or less, or no row found,
// returns the flags at their defaults.
ctlTax_1::DistrictFlags ctlTax_1::districtFlags(std::int32_t fiscalYear, std::int32_t countyId,
                                                std::int32_t districtId) {
    DistrictFlags f;
    if (districtId <= 0) return f;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT IS_BASIC_AID, taxSlpExp FROM OVM_LEAS WHERE LEA_TYPE IN (3, 2) AND "
                           "STAT_TYPE = 'OPEN' AND SCHOOL_DISTRICT_ID = ? AND COUNTY_ID = ? AND FISCAL_YEAR = ? "
                           "ORDER BY LEA_TYPE DESC, SCHOOL_ID"),
            gAdoUtil().Conn(), {Variant(districtId), Variant(countyId), Variant(fiscalYear)});
    if (rs.EOF()) return f;
    // A flag counts as set at -1; null, 0 and 1 leave it false.
    f.basicAid = idOf(rs.value(QStringLiteral("IS_BASIC_AID"))) == -1;
    f.taxSlpExp = idOf(rs.value(QStringLiteral("taxSlpExp"))) == -1;
    return f;
}

void ctlTax_1::SetLEAType(const clsGlobalParam& ctx, std::int16_t taxType) {
    guarded(QStringLiteral("ctlTax_1"), QStringLiteral("SetLEAType"), [&] {
        const std::int32_t county = residence->countyId();
        const bool ownCounty = county != 0 && county == ctx.CountyID;
        // The query is spared for other counties, where SupplementalTax stays closed whatever the
        // flags say.
        const DistrictFlags flags = ownCounty ? districtFlags(ctx.ReportYear, county, residence->districtId())
                                              : DistrictFlags{};
        auto set = [&](const char* column, bool open) {
            QWidget* b = box(QString::fromLatin1(column));
            if (!b) return;
            if (open) EnableControl(b);
            else DisableControl(b);
        };
        // Kind 0 is County, the other kind District. Both branches set the same five boxes, so
        // nothing stays open from the row shown before. For a district in its own county, basicAid
        // true and taxSlpExp false give true && (false || false), and SupplementalTax closes; with
        // taxSlpExp true it opens.
        if (taxType == 0) {
            set("SupplementalTax", ownCounty);
            set("EducationalRevenueAugmentationFund", ownCounty);
            set("PriorYearRestrictedMonie", true);
            set("CollegeERAF", ownCounty);
            set("EstExcessERAF", ownCounty);
        } else {
            set("SupplementalTax", ownCounty && (!flags.basicAid || flags.taxSlpExp));
            set("EducationalRevenueAugmentationFund", ownCounty);
            set("PriorYearRestrictedMonie", false);
            set("CollegeERAF", false);
            set("EstExcessERAF", false);
        }
    });
}

// ---- The miscellaneous funds page and window ------------------------------------

EntryPageDecl ctlTaxMisc_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlTaxMisc_11");
    d.moduleName = QStringLiteral("ctlTaxMisc_1");
    d.lineNoAfterCaption = true;
    d.captionWidth = 380;
    d.topRows = 1;
    d.lines = {
        taxLine("A-1", QStringLiteral("Royalties and Bonuses"), "RoyaltiesBonuses", "",
                QStringLiteral("Royalties and Bonuses:")),
        taxLine("A-2", QStringLiteral("Federal, State, County, or Local Payments in Lieu of Taxes"),
                "FederalStateCountyLieuofTaxe", "",
                QStringLiteral("Federal, State, County, or Local Payments in Lieu of Taxes:")),
        taxLine("A-3", QStringLiteral("Total"), "Total", "disabled", QStringLiteral("Total:"), 12),
    };
    return d;
}

ctlTaxMisc_1::ctlTaxMisc_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    residence = new ResidenceHeader;
    addControl(residence, 0, 0, -1);
    leaTypeAtLayout = false;
}

TaxFormWindow::TaxFormWindow(FormWindowDecl decl, QWidget* parent) : ResidenceFormWindow(std::move(decl), parent) {
    countyNameColumn = QStringLiteral("ResCountyName");
    districtNameColumn = QStringLiteral("ResSchoolDistName");
}

void TaxFormWindow::setNewRowKeys(db::Recordset& rs) const {
    // The base class sets its keys first; this adds the school and, if one is found, the district
    // type of the new row's residence.
    ResidenceFormWindow::setNewRowKeys(rs);
    // The rows belong to the school the window reads them with.
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(static_cast<std::int32_t>(GParam.SchoolId)));
    // Takes the type from the residence district's open row for the context's year, with LEA_TYPE
    // 3 before 2, the same preference districtFlags has. Without such a row ResDistrictType is not
    // written here.
    const Variant type = gAdoUtil().Conn().scalar(
        QStringLiteral("SELECT DISTRICT_TYPE FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' AND "
                       "LEA_TYPE IN (3, 2) AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? ORDER BY LEA_TYPE DESC, "
                       "SCHOOL_ID"),
        {Variant(GParam.ReportYear), Variant(newResCountyId()), Variant(newResDistrictId())});
    if (!type.isNull() && !type.isEmpty()) rs.setValue(QStringLiteral("ResDistrictType"), type);
}

FormWindowDecl frmTaxMisc::formDeclaration() {
    return taxDecl(QStringLiteral("TaxMisc"), QStringLiteral("frmTaxMisc"), 66);
}

frmTaxMisc::frmTaxMisc(QWidget* parent) : TaxFormWindow(formDeclaration(), parent) {
    ctlTaxMisc_11 = new ctlTaxMisc_1;
    residence = ctlTaxMisc_11->residence;
    addPage(ctlTaxMisc_11, QStringLiteral("Miscellaneous Funds"));
    Form_Load();
}

// ---- The property tax window ---------------------------------------------------

FormWindowDecl frmTax::formDeclaration() {
    FormWindowDecl d = taxDecl(QStringLiteral("Tax"), QStringLiteral("frmTax"), 179);
    d.kindColumn = QStringLiteral("TaxType");
    d.kindCaption = QStringLiteral("Select TAX Type");
    d.kindComboName = QStringLiteral("cboTaxType");
    // The numbers are the values of TaxType and the argument of SetLEAType; the position in this
    // list is what ChooseKind expects.
    d.kinds = {{QStringLiteral("County"), 0}, {QStringLiteral("District"), 1}};
    return d;
}

frmTax::frmTax(QWidget* parent) : TaxFormWindow(formDeclaration(), parent) {
    ctlTax_11 = new ctlTax_1;
    residence = ctlTax_11->residence;
    addPage(ctlTax_11, QStringLiteral("Taxes"));
    mnuCopy = addCopyMenu(menuBar, QStringLiteral("&Copy P-1 to P-2"));
    connect(mnuCopy, &QAction::triggered, this, &frmTax::mnuCopy_Click);
    // Called from this constructor and not from a base class constructor, so the overrides of this
    // class already apply. rowShown works through ctlTax_11 and mnuCopy, so both are assigned
    // before.
    Form_Load();
    enableCopy();
}

void frmTax::enableCopy() { mnuCopy->setEnabled(GParam.ReportPeriod == 2 && !bDirty()); }

// Turns a TaxType value into its position in kinds, which ChooseKind takes. A value not in the
// list selects nothing.
void frmTax::chooseTaxType(int taxType) {
    for (int i = 0; i < static_cast<int>(declaration().kinds.size()); ++i)
        if (declaration().kinds[static_cast<size_t>(i)].value == taxType) ChooseKind(i);
}

void frmTax::kindChosen() {
    gNewRecMode = currentKind();
    enableCopy();
}

bool frmTax::chooseNewRow() {
    // The dialog lists the residences of the chosen tax type.
    gNewRecMode = currentKind();
    return TaxFormWindow::chooseNewRow();
}

void frmTax::rowShown() {
    // The base class shows the row first, because SetLEAType reads county and district from the
    // residence header. With no row and no new record there is nothing to set, and the boxes stay
    // as they are.
    TaxFormWindow::rowShown();
    // The open boxes follow the row shown, the window's own context and the type.
    if (rows() || bNewRecord()) ctlTax_11->SetLEAType(GParam, currentKind());
    enableCopy();
}

void frmTax::mnuCopy_Click() {
    if (GParam.ReportPeriod != 2) return;
    // Once copied, the window shows the stored rows, so no save writes over them.
    openPeriodCopy(*this, frmTaxCopy::copyPlan(GParam), [this] { return std::make_unique<frmTaxCopy>(this); });
}

// ---- The copy of P-1 tax rows into P-2 -----------------------------------------

PeriodCopyPlan frmTaxCopy::copyPlan(const clsGlobalParam& ctx) {
    PeriodCopyPlan s;
    s.table = QStringLiteral("Tax");
    // Names and values pair up by position, so a column added here needs its value at the same
    // place in leaValues.
    s.leaColumns = {QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"), QStringLiteral("FISCAL_YEAR"),
                    QStringLiteral("SCHOOL_ID")};
    s.leaValues = {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear),
                   Variant(static_cast<std::int32_t>(ctx.SchoolId))};
    // One pick column, matching the single id that items puts in each entry's QVariantList; the
    // two must keep the same count and order.
    s.pickColumns = {QStringLiteral("RES_SCHOOL_DISTRICT_ID")};
    // Picking goes by district alone, matching by county, district and tax type: a district with a
    // County row and a District row is one entry to pick but two different rows to match.
    s.matchColumns = {QStringLiteral("RES_COUNTY_ID"), QStringLiteral("RES_SCHOOL_DISTRICT_ID"),
                      QStringLiteral("TaxType")};
    s.fromPeriod = 1;
    s.toPeriod = 2;
    return s;
}

QList<ChooserItem> frmTaxCopy::items(const clsGlobalParam& ctx) {
    QList<ChooserItem> out;
    db::Recordset rs;
    // DISTINCT folds the pairs the join makes, so a district with two tax rows and two OVM_LEAS
    // rows of the same name yields one line instead of four. The fixed PERIOD_ID = 1 goes with
    // fromPeriod in copyPlan.
    rs.open(QStringLiteral("SELECT DISTINCT d.SCHOOL_DISTRICT_ID AS DistrictId, d.SCHOOL_DISTRICT_NAME AS Name "
                           "FROM OVM_LEAS d INNER JOIN Tax t ON d.SCHOOL_DISTRICT_ID = t.RES_SCHOOL_DISTRICT_ID "
                           "WHERE d.STAT_TYPE = 'OPEN' AND d.LEA_TYPE IN (2, 3) AND d.FISCAL_YEAR = t.FISCAL_YEAR AND "
                           "t.PERIOD_ID = 1 AND t.COUNTY_ID = ? AND t.SCHOOL_DISTRICT_ID = ? AND t.FISCAL_YEAR = ? "
                           "AND t.SCHOOL_ID = ? ORDER BY d.SCHOOL_DISTRICT_NAME"),
            gAdoUtil().Conn(),
            {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear),
             Variant(static_cast<std::int32_t>(ctx.SchoolId))});
    for (; !rs.EOF(); rs.moveNext()) {
        const std::int32_t id = idOf(rs.value(QStringLiteral("DistrictId")));
        out.push_back({QString::number(id) + QStringLiteral("     ") + rs.value(QStringLiteral("Name")).toString(),
                       QVariantList{id}});
    }
    return out;
}

// The base class gets pointers to copyPlan and items, which are static and so need no dialog
// object. The designated initializers must keep the order of the members in PeriodCopyTexts.
frmTaxCopy::frmTaxCopy(QWidget* parent)
    : PeriodCopyDialog(PeriodCopyTexts{.caption = QStringLiteral("District List"),
                                       .leftCaption = QStringLiteral("P-1 Tax Data Captured"),
                                       .rightCaption = QStringLiteral("P-1 Tax Data to Copy to P-2"),
                                       .copyCaption = QStringLiteral("&Copy Tax Data"),
                                       .closeQuestion = QStringLiteral("Do you want to copy the data?"),
                                       .module = QStringLiteral("frmTaxCopy")},
                       &frmTaxCopy::copyPlan, &frmTaxCopy::items, parent) {}

}  // namespace pd
