/*
 * Implements two entry windows in which a county office keeps one row per SELPA, one for tax
 * percentages and one for attendance, plus the dialog that copies percentages from the previous
 * period. The selpa functions read totals and ratios from other forms' tables, and the windows
 * call them when saving so that stored results follow the current source data. A shared window
 * base handles choosing a SELPA for a new row, writing its keys and showing its heading. In the
 * tax window saveAllowed must run before writeRowExtras, because it fetches the total and ratio
 * that the amounts are made from. The copy dialog recomputes amounts through the same function as
 * a save.
 */
#include "forms/selpa/SelpaAllocation.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "foundation/ErrHandler.h"
#include "foundation/PreloadReader.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

namespace pd {

namespace {

// Null and empty both count as 0, so sums over no rows and boxes left blank need no separate
// handling by the callers.
double numberOrZero(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }
// Reads the id through a double, so an id that arrives as a floating value is accepted; a fraction
// would be cut off.
std::int32_t idOf(const Variant& v) { return v.isNull() || v.isEmpty() ? 0 : static_cast<std::int32_t>(v.toDouble()); }

const QString kTaxTable = QStringLiteral("SpEdTaxAlloc");
const QString kAdaTable = QStringLiteral("SelpaADAAlloc");
const QString kTwoDecimals = QStringLiteral("#,##0.00; (#,##0.00)");

// The 22 lines of the county office attendance form that make its attendance.
const QStringList& attCoeColumns() {
    // These names are pasted into the SELECT of attendanceCoe as they stand, since column names
    // cannot be bound as parameters. Each must therefore be an exact column of AttCoe, and adding
    // or dropping one changes the attendance total.
    static const QStringList c = {
        "CountySchoolTuitionFundElementary", "CountySchoolTuitionFundHigh", "JuvenileHallsHomesCampsElementary",
        "JuvenileHallsHomesCampsHigh", "CountyGroupHomeInstitutionPupilsElementary",
        "CountyGroupHomeInstitutionPupilsHigh", "CommunitySchoolsPupilsElementary1", "CommunitySchoolsPupilsHigh1",
        "CommunitySchoolsPupilsElementary2", "CommunitySchoolsPupilsHigh2", "CommunitySchoolsPupilsElementary3",
        "CommunitySchoolsPupilsHigh3", "OpportunitySchoolsElementary", "OpportunitySchoolsHigh",
        "SpecializedSchoolsElementary", "SpecializedSchoolsHigh", "TechAGNationalResourceElementary",
        "TechAGNationalResourceHigh", "MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh",
        "AllOtherPupilsElementary", "AllOtherPupilsHigh"};
    return c;
}

// The declaration both allocation windows share: several rows by SELPA, no
// calculation server.
FormWindowDecl selpaDecl(const QString& table, const QString& module, bool validated) {
    // Apart from table and module name, validated is the one setting in which the two windows
    // differ.
    FormWindowDecl d;
    d.table = table;
    d.moduleName = module;
    d.helpTopics = {606};
    d.calculated = false;
    d.validated = validated;
    d.severalRows = true;
    // Rows are ordered by the two columns that identify the SELPA, not by its name.
    d.rowOrder = QStringLiteral("RES_SCHOOL_DISTRICT_ID, SCHOOL_ID");
    return d;
}

// The values are bound by position: a query using this list must have its placeholders in the
// order county, district, fiscal year, period.
db::Params leaPeriod(const clsGlobalParam& ctx) {
    return {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear), Variant(ctx.ReportPeriod)};
}

}  // namespace

// ---- Values drawn from other forms ------------------------------------------------

namespace selpa {

// Sums over the whole county, with no district condition. SUM over no rows gives Null, which
// becomes 0 here, so a county without tax rows and one whose rows add up to 0 look the same to the
// caller.
double countyTaxTotal(db::Connection& conn, std::int32_t county, std::int32_t year, std::int32_t period) {
    return numberOrZero(conn.scalar(QStringLiteral("SELECT SUM(Total) FROM Tax WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? "
                                                   "AND PERIOD_ID = ? AND TaxType = 0"),
                                    {Variant(county), Variant(year), Variant(period)}));
}

namespace {

// The key order is year, period, county, district, school, unlike the parameter order of this
// function. School id 0 picks the county office's own row.
preload::Keys countyOffice(std::int32_t county, std::int32_t district, std::int32_t year, std::int32_t period) {
    return preload::Keys{Variant(year), Variant(period), Variant(county), Variant(district), Variant(0)};
}

}  // namespace

double requiredRatio(db::Connection& conn, std::int32_t county, std::int32_t district, std::int32_t year,
                     std::int32_t period) {
    return preload::requiredSpecialEducationRatio(conn, countyOffice(county, district, year, period));
}

// Rewrites TaxAmount in every row of the recordset, not just the current one. A Null TaxPer counts
// as 0 and gives an amount of 0. With a total of 1,000 and a ratio of 0.5, a row of 25 percent
// gets 0.5 x ((25 / 100) x 1,000) = 125.
void setTaxAmounts(db::Recordset& rows, double total, double ratio) {
    // BOF and EOF together mean an empty recordset, which has no first row to move to.
    if (rows.BOF() && rows.EOF()) return;
    // The loop below ends past the last row, so the caller's place is noted first and put back
    // afterwards. Without this the caller would go on with no current row.
    const long at = rows.absolutePosition();
    for (rows.moveFirst(); !rows.EOF(); rows.moveNext())
        rows.setValue(QStringLiteral("TaxAmount"),
                      Variant(taxAmount(numberOrZero(rows.value(QStringLiteral("TaxPer"))), total, ratio)));
    // Only a positive position denotes a row that can be returned to.
    if (at > 0) rows.setAbsolutePosition(at);
}

AllocationNow allocationNow(db::Connection& conn, std::int32_t county, std::int32_t district, std::int32_t year,
                            std::int32_t period) {
    AllocationNow out;
    out.countyTax = countyTaxTotal(conn, county, year, period);
    // With no county tax every amount is 0 whatever the ratio, so the ratio stays at 0 and its
    // absence raises no error.
    if (out.countyTax != 0.0) out.ratio = requiredRatio(conn, county, district, year, period);
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT TaxPer FROM SpEdTaxAlloc WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                           "FISCAL_YEAR = ? AND PERIOD_ID = ?"),
            conn, {Variant(county), Variant(district), Variant(year), Variant(period)});
    // Amounts are worked out again from TaxPer, not read from the stored TaxAmount, which may date
    // from a save made under other totals. The ratio and tax must be set before this loop because
    // out.amount uses them.
    for (; !rs.EOF(); rs.moveNext()) {
        const double per = numberOrZero(rs.value(QStringLiteral("TaxPer")));
        out.allocatedPercent += per;
        out.allocatedAmount += out.amount(per);
    }
    return out;
}

// Adds the columns of a row inside SQL, so nothing is summed across rows; the ordering puts the
// lowest SCHOOL_ID first for the single value taken. No row at all gives 0.
double attendanceCoe(db::Connection& conn, const clsGlobalParam& ctx) {
    QStringList terms;
    // In SQL a Null operand makes the whole addition Null. Without ifnull, one blank line would
    // turn the entire attendance into 0.
    for (const QString& c : attCoeColumns()) terms << QStringLiteral("ifnull(") + c + QStringLiteral(", 0)");
    return numberOrZero(conn.scalar(QStringLiteral("SELECT ") + terms.join(QStringLiteral(" + ")) +
                                        QStringLiteral(" FROM AttCoe WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                                                       "AND FISCAL_YEAR = ? AND PERIOD_ID = ? ORDER BY SCHOOL_ID"),
                                    leaPeriod(ctx)));
}

// Here the sum does run across rows. The inner ifnull calls matter for rows with one blank side:
// elementary 10 and high Null count as 10, whereas a plain addition would give Null and SUM would
// skip the row.
double attendanceOperatedPrograms(db::Connection& conn, const clsGlobalParam& ctx) {
    return numberOrZero(conn.scalar(QStringLiteral("SELECT SUM(ifnull(TotalADAElementary, 0) + ifnull(TotalADAHigh, 0)) "
                                                   "FROM AttCoeCcSe WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                                   "FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                                    leaPeriod(ctx)));
}

}  // namespace selpa

// ---- Pages -------------------------------------------------------------------------

SelpaHeader::SelpaHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picSelpaHeader"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 4, 12, 8);
    grid->setHorizontalSpacing(24);
    auto* caption = new QLabel(QStringLiteral("SELPA AU"), this);
    caption->setObjectName(QStringLiteral("lblFieldsHE"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    lblCountyID = new QLabel(this);
    lblCountyID->setObjectName(QStringLiteral("lblCountyID"));
    lblCountyName = new QLabel(this);
    lblCountyName->setObjectName(QStringLiteral("lblCountyName"));
    for (QLabel* l : {lblCountyID, lblCountyName}) l->setFont(bold);
    // Room for seven digits is reserved so that the name beside it keeps its place when ids of
    // different lengths are shown.
    lblCountyID->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("0000000")));
    grid->addWidget(caption, 0, 0);
    grid->addWidget(lblCountyID, 0, 1);
    grid->addWidget(lblCountyName, 0, 2);
    grid->setColumnStretch(2, 1);
}

// Clears both labels for an id of 0 or less, so a window without a current row shows no leftover
// SELPA.
void SelpaHeader::setSelpa(std::int32_t districtId, std::int32_t schoolId, std::int32_t fiscalYear) {
    if (districtId <= 0) {
        lblCountyID->clear();
        lblCountyName->clear();
        return;
    }
    // Pads to two digits without cutting longer ids: 7 shows as 07, 123 as 123.
    lblCountyID->setText(QStringLiteral("%1").arg(districtId, 2, 10, QLatin1Char('0')));
    // Starts empty, so a SELPA without an open directory row shows its id and a blank name, not
    // the name of the row shown before.
    QString name;
    guarded(QStringLiteral("ctlSpEdTaxAlloc_1"), QStringLiteral("RES_SCHOOL_DISTRICT_ID[Let]"), [&] {
        // The ordering prefers the directory row of the requested year and otherwise falls back to
        // the newest one. Asked for 2004 with rows for 2003 and 2005, it yields the 2005 name;
        // with a 2004 row present, that one wins.
        const Variant v = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? "
                           "AND LEA_TYPE = 5 AND STAT_TYPE = 'OPEN' ORDER BY CASE WHEN FISCAL_YEAR = ? THEN 0 ELSE 1 "
                           "END, FISCAL_YEAR DESC"),
            {Variant(districtId), Variant(schoolId), Variant(fiscalYear)});
        name = v.isNull() || v.isEmpty() ? QString() : v.toString();
    });
    lblCountyName->setText(name);
}

SelpaAllocationPage::SelpaAllocationPage(const EntryPageDecl& decl, QWidget* parent) : EntryPage(parent) {
    build(decl);
    // The header sits in row 0, which goes with topRows = 1 in both page declarations.
    header = new SelpaHeader;
    addControl(header, 0, 0, -1);
    addControl(header->lblCountyID);
    addControl(header->lblCountyName);
    leaTypeAtLayout = false;
}

namespace {

// Builds a form line with a single box. The column name is also the name by which the window later
// reads and sets the box, so it must match the table column exactly.
EntryLineDecl line(const char* no, const char* caption, const char* column, const QString& format, bool closed,
                   const char* unit = nullptr) {
    EntryLineDecl l;
    l.lineNo = QString::fromLatin1(no);
    l.caption = QString::fromLatin1(caption);
    // A closed box is declared disabled because its figure is filled in by code; an open one gets
    // an empty setting and takes typing.
    EntryBoxDecl b(QString::fromLatin1(column), closed ? QStringLiteral("disabled") : QString(),
                   QString::fromLatin1(caption) + QLatin1Char(':'));
    b.format = format;
    b.maxDigits = 12;
    l.boxes = {b};
    (void)unit;
    return l;
}

}  // namespace

EntryPageDecl ctlSpEdTaxAlloc_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlSpEdTaxAlloc_11");
    d.moduleName = QStringLiteral("ctlSpEdTaxAlloc_1");
    d.columnHeadings = {QStringLiteral("%")};
    d.lineNoAfterCaption = true;
    d.captionWidth = 360;
    d.topRows = 1;
    EntryLineDecl l = line("A-1", "Percentage of Tax Allocation", "TaxPer", QStringLiteral("#,##0.000000000"), false);
    // Replaces the 12 set by line(), as this box holds a percentage and not an attendance figure.
    l.boxes.front().maxDigits = 3;
    d.lines = {l};
    return d;
}

ctlSpEdTaxAlloc_1::ctlSpEdTaxAlloc_1(QWidget* parent) : SelpaAllocationPage(declaration(), parent) {}

EntryPageDecl ctlSelpaADAAlloc_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlSelpaADAAlloc_11");
    d.moduleName = QStringLiteral("ctlSelpaADAAlloc_1");
    d.columnHeadings = {QStringLiteral("ADA")};
    d.lineNoAfterCaption = true;
    d.captionWidth = 360;
    d.topRows = 1;
    // The disabled boxes are the three that frmSelpaADAAlloc fills itself; the two open ones are
    // typed and enter the total. Renaming a column here means changing drawAttendance and
    // writeRowExtras as well.
    d.lines = {
        line("A-1", "Attendance COE", "AttCOE", kTwoDecimals, true),
        line("A-2", "Attendance County Operated Programs COE", "AttCOEOP", kTwoDecimals, true),
        line("A-3", "Attendance COE allocated to this SELPA", "DistADA", kTwoDecimals, false),
        line("A-4", "Attendance County Operated COE allocated to this SELPA", "ADAAdjust", kTwoDecimals, false),
        line("A-5", "Total", "Total", kTwoDecimals, true),
    };
    return d;
}

// The Total box is hidden but must stay on the page, because writeRowExtras puts the sum into it
// and reads it back for the row.
ctlSelpaADAAlloc_1::ctlSelpaADAAlloc_1(QWidget* parent) : SelpaAllocationPage(declaration(), parent) {
    // The total is stored with the row but not shown.
    if (QWidget* total = box(QStringLiteral("Total"))) total->setVisible(false);
    // The labels are found by their text, so a change of number or caption in declaration() has to
    // be repeated here, or the label would stay visible without its box.
    for (QWidget* w : Controls())
        if (auto* l = qobject_cast<QLabel*>(w))
            if (l->text() == QLatin1String("A-5") || l->text() == QLatin1String("Total")) l->setVisible(false);
}

// ---- Windows -----------------------------------------------------------------------

SelpaAllocationWindow::SelpaAllocationWindow(FormWindowDecl decl, SelpaAllocationPage* page,
                                             const QString& tabCaption, QWidget* parent)
    : FormWindow(std::move(decl), parent), m_page(page) {
    addPage(page, tabCaption);
}

// Lets the user pick a SELPA and tells whether one was picked. The dialog is given its table and
// hands back its choice through globals, which are copied into members so that later steps do not
// depend on them.
bool SelpaAllocationWindow::chooseNewRow() {
    // Reset first, so that a choice left from an earlier use cannot pass for a new one when the
    // dialog is closed without choosing.
    gNewResCountyId = 0;
    gNewResDistrictId = 0;
    gNewSchoolId = 0;
    gCurrentTable = declaration().table;
    {
        frmNewRec dialog(this);
        dialog.GParam = GParam;
        dialog.showModal();
    }
    gCurrentTable.clear();
    // On a cancelled choice the members keep their earlier values; only a district id above 0
    // counts as a choice.
    if (gNewResDistrictId <= 0) return false;
    m_newDistrict = gNewResDistrictId;
    m_newSchool = gNewSchoolId;
    return true;
}

// Adds the SELPA to the keys the base class sets. It relies on chooseNewRow having returned true
// before, since the ids come from the members filled there.
void SelpaAllocationWindow::setNewRowKeys(db::Recordset& rs) const {
    FormWindow::setNewRowKeys(rs);
    rs.setValue(QStringLiteral("RES_SCHOOL_DISTRICT_ID"), Variant(m_newDistrict));
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(m_newSchool));
    const Variant name = gAdoUtil().Conn().scalar(
        QStringLiteral("SELECT SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' AND "
                       "LEA_TYPE = 5 AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
        {Variant(GParam.ReportYear), Variant(m_newDistrict), Variant(m_newSchool)});
    // The name is stored only when the directory has an open row for exactly this report year. The
    // heading is less strict and falls back to other years, so it can show a name while the column
    // was left unset here.
    if (!name.isNull() && !name.isEmpty()) rs.setValue(QStringLiteral("ResSchoolDistName"), name);
}

// Keeps the heading in step with the row. A new row takes its ids from the choice just made, an
// existing one from its stored columns; with neither, both ids stay 0 and the heading is cleared.
void SelpaAllocationWindow::rowShown() {
    FormWindow::rowShown();
    std::int32_t district = 0, school = 0;
    if (bNewRecord()) {
        district = m_newDistrict;
        school = m_newSchool;
    } else if (hasRow()) {
        district = idOf(rows()->value(QStringLiteral("RES_SCHOOL_DISTRICT_ID")));
        school = idOf(rows()->value(QStringLiteral("SCHOOL_ID")));
    }
    m_page->header->setSelpa(district, school, GParam.ReportYear);
}

void SelpaAllocationWindow::closeEvent(QCloseEvent* e) {
    FormWindow::closeEvent(e);
    // The base class may refuse the close, and then the window stays open and the shared globals
    // must not be touched.
    if (e->isAccepted()) {
        gNewResCountyId = 0;
        gNewResDistrictId = 0;
        gCurrentTable.clear();
    }
}

// The special education tax allocation.

FormWindowDecl frmSpEdTaxAlloc::formDeclaration() {
    // The window computes the amounts itself; Check/Save runs the validation.
    return selpaDecl(kTaxTable, QStringLiteral("frmSpEdTaxAlloc"), true);
}

// The cast holds because the page was created as this very type in the initializer above.
// Form_Load is called here and not in the shared base, since virtual calls made during a base
// constructor would not reach this class's overrides.
frmSpEdTaxAlloc::frmSpEdTaxAlloc(QWidget* parent)
    : SelpaAllocationWindow(formDeclaration(), new ctlSpEdTaxAlloc_1, QStringLiteral("Tax Allocation"), parent) {
    ctlSpEdTaxAlloc_11 = static_cast<ctlSpEdTaxAlloc_1*>(page());
    mnuCopy = addCopyMenu(menuBar, QStringLiteral("&Copy Data"));
    connect(mnuCopy, &QAction::triggered, this, &frmSpEdTaxAlloc::mnuCopy_Click);
    Form_Load();
    // Copying needs an earlier period of the same year to copy from, so period 1 is excluded.
    mnuCopy->setEnabled(GParam.ReportPeriod == 2 || GParam.ReportPeriod == 3);
}

// Fetches the ratio and the tax total once per save and keeps them in members, so all rows of that
// save are computed from the same pair. Returning false refuses the save.
bool frmSpEdTaxAlloc::saveAllowed(bool /*checkSave*/) {
    db::Connection& conn = gAdoUtil().Conn();
    // Reading the ratio raises an error when it is missing. It is caught here, before any amount
    // is computed, and shown to the user with the note that nothing was saved.
    try {
        m_ratio = selpa::requiredRatio(conn, GParam.CountyID, GParam.DistrictID, GParam.ReportYear, GParam.ReportPeriod);
    } catch (const VbError& e) {
        ui::msgBox(e.description() + QStringLiteral(" Nothing was saved."), ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }
    m_total = selpa::countyTaxTotal(conn, GParam.CountyID, GParam.ReportYear, GParam.ReportPeriod);
    return true;
}

// Although handed one row, this goes through the whole recordset, because a changed total or ratio
// affects the amounts of rows the user did not edit.
void frmSpEdTaxAlloc::writeRowExtras(db::Recordset& row) {
    // Every row's amount from the totals of this moment.
    selpa::setTaxAmounts(row, m_total, m_ratio);
}

void frmSpEdTaxAlloc::mnuCopy_Click() {
    // Repeats the condition that enables the menu item, so a direct call in another period does
    // nothing either.
    if (GParam.ReportPeriod != 2 && GParam.ReportPeriod != 3) return;
    // The plan is built from the current parameters at each call. Rows are loaded again only when
    // the copy reports success, as the window would otherwise still hold the rows from before it.
    if (openPeriodCopy(*this, frmSelpaCopy::copyPlan(GParam), [this] { return std::make_unique<frmSelpaCopy>(this); }))
        Form_Load();
}

// The SELPA ADA allocation.

FormWindowDecl frmSelpaADAAlloc::formDeclaration() {
    // No check: a save is recorded as checked.
    return selpaDecl(kAdaTable, QStringLiteral("frmSelpaADAAlloc"), false);
}

frmSelpaADAAlloc::frmSelpaADAAlloc(QWidget* parent)
    : SelpaAllocationWindow(formDeclaration(), new ctlSelpaADAAlloc_1, QStringLiteral("ADA Allocation"), parent) {
    ctlSelpaADAAlloc_11 = static_cast<ctlSelpaADAAlloc_1*>(page());
    Form_Load();
}

// Fills the two disabled attendance boxes on the page only. It changes neither Total nor the row;
// writeRowExtras does both.
void frmSelpaADAAlloc::drawAttendance() {
    db::Connection& conn = gAdoUtil().Conn();
    EntryPage& p = *page();
    p.setValue(QStringLiteral("AttCOEOP"), selpa::attendanceOperatedPrograms(conn, GParam));
    p.setValue(QStringLiteral("AttCOE"), selpa::attendanceCoe(conn, GParam));
}

// Existing rows are left with their stored attendance when shown; they pick up newer figures at
// the next save.
void frmSelpaADAAlloc::rowShown() {
    SelpaAllocationWindow::rowShown();
    // A new row shows the attendance it will be saved with.
    if (bNewRecord()) guarded(declaration().moduleName, QStringLiteral("cmdAddNew_Click"), [&] { drawAttendance(); });
}

// Attendance is drawn again before adding up, so the total matches the source forms at the time of
// saving even if they changed while the window was open.
void frmSelpaADAAlloc::writeRowExtras(db::Recordset& row) {
    drawAttendance();
    EntryPage& p = *page();
    // With 100 and 20 drawn and 10.5 and 5 typed, the total is 135.5.
    const double total = p.value(QStringLiteral("ADAAdjust")) + p.value(QStringLiteral("AttCOE")) +
                         p.value(QStringLiteral("AttCOEOP")) + p.value(QStringLiteral("DistADA"));
    p.setValue(QStringLiteral("Total"), total);
    // Only the computed columns are written here; DistADA and ADAAdjust are typed figures and are
    // just read for the sum.
    for (const char* c : {"AttCOE", "AttCOEOP", "Total"})
        row.setValue(QString::fromLatin1(c), Variant(p.value(QString::fromLatin1(c))));
}

// ---- The copy from the previous period -------------------------------------------------

PeriodCopyPlan frmSelpaCopy::copyPlan(const clsGlobalParam& ctx) {
    PeriodCopyPlan s;
    s.table = kTaxTable;
    // Columns and values are paired by position, so both lists must be changed together. The
    // period is left out because it differs between source and target and is given separately
    // below.
    s.leaColumns = {QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"), QStringLiteral("FISCAL_YEAR")};
    s.leaValues = {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear)};
    s.pickColumns = {QStringLiteral("RES_SCHOOL_DISTRICT_ID"), QStringLiteral("SCHOOL_ID")};
    // A source row corresponds to a target row when both SELPA columns agree; the school id is
    // needed since the district id alone is not the full key.
    s.matchColumns = s.pickColumns;
    // Period 3 copies from 2, and 2 from 1, always within the same fiscal year.
    s.fromPeriod = ctx.ReportPeriod - 1;
    s.toPeriod = ctx.ReportPeriod;
    // Plain copies for the lambda below, which may run after the referenced ctx has changed or
    // gone.
    const std::int32_t county = ctx.CountyID, district = ctx.DistrictID, year = ctx.ReportYear,
                       period = ctx.ReportPeriod;
    s.recompute = [=](db::Recordset& rows) {
        db::Connection& conn = gAdoUtil().Conn();
        // Uses the target period, so copied percentages get amounts from that period's tax and
        // ratio, not those of the period they came from. A missing ratio raises an error here too.
        selpa::setTaxAmounts(rows, selpa::countyTaxTotal(conn, county, year, period),
                             selpa::requiredRatio(conn, county, district, year, period));
    };
    return s;
}

// Lists the SELPAs that can be copied. The inner join leaves out a SELPA without an open directory
// row for that fiscal year, even if it has a percentage in the previous period.
QList<ChooserItem> frmSelpaCopy::items(const clsGlobalParam& ctx) {
    QList<ChooserItem> out;
    db::Recordset rs;
    // The county office's own rows of the previous period, each SELPA named
    // by its open directory row of the same fiscal year.
    rs.open(QStringLiteral("SELECT DISTINCT t.RES_SCHOOL_DISTRICT_ID AS DistrictId, t.SCHOOL_ID AS SchoolId, t.TaxPer, "
                           "d.SCHOOL_DISTRICT_NAME AS Name FROM SpEdTaxAlloc t INNER JOIN OVM_LEAS d ON "
                           "d.SCHOOL_DISTRICT_ID = t.RES_SCHOOL_DISTRICT_ID AND d.SCHOOL_ID = t.SCHOOL_ID AND "
                           "d.FISCAL_YEAR = t.FISCAL_YEAR AND d.STAT_TYPE = 'OPEN' AND d.LEA_TYPE = 5 "
                           "WHERE t.COUNTY_ID = ? AND t.SCHOOL_DISTRICT_ID = ? AND t.FISCAL_YEAR = ? AND "
                           "t.PERIOD_ID = ? ORDER BY d.SCHOOL_DISTRICT_NAME"),
            gAdoUtil().Conn(),
            {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear), Variant(ctx.ReportPeriod - 1)});
    for (; !rs.EOF(); rs.moveNext()) {
        const std::int32_t district = idOf(rs.value(QStringLiteral("DistrictId")));
        const std::int32_t school = idOf(rs.value(QStringLiteral("SchoolId")));
        // The text shows four decimals while the entry page shows nine, so 33.333333333 is listed
        // as 33.3333%.
        const QString text = QString::number(district) + QLatin1Char(' ') + QString::number(school) +
                             QStringLiteral("     ") + rs.value(QStringLiteral("Name")).toString() +
                             QStringLiteral("     ") +
                             vb::format(rs.value(QStringLiteral("TaxPer")), QStringLiteral("##0.0000")) +
                             QLatin1Char('%');
        // The key holds district then school, the same order as pickColumns in copyPlan; swapping
        // either one alone would pick the wrong rows.
        out.push_back({text, QVariantList{district, school}});
    }
    return out;
}

// Supplies only texts and the two static functions; choosing and copying are done by the base
// dialog.
frmSelpaCopy::frmSelpaCopy(QWidget* parent)
    : PeriodCopyDialog(
          PeriodCopyTexts{.caption = QStringLiteral("Copy Tax Allocation Percentages"),
                          .leftCaption = QStringLiteral("Tax Allocation Data Captured from Prior Period"),
                          .rightCaption = QStringLiteral("Tax Allocation Data to Copy to Current Period"),
                          .copyCaption = QStringLiteral("&Copy Tax Allocation Data"),
                          .closeQuestion = QStringLiteral("Do you want to save the data?"),
                          .module = QStringLiteral("frmSelpaCopy"),
                          .whenNothingOffered = PeriodCopyTexts::WhenNothingOffered::OnlyClose,
                          .closeAsks = PeriodCopyTexts::CloseQuestion::AfterAnyMove},
          &frmSelpaCopy::copyPlan, &frmSelpaCopy::items, parent) {}

}  // namespace pd
