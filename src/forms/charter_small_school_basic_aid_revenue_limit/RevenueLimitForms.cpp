/*
 * Supplies the page layouts and window behaviour of three entry forms on top of the shared
 * EntryPage and FormWindow classes. Each window constructor makes its page, hands it to addPage
 * and then calls Form_Load. The small school window holds most of the logic: its type chooser sets
 * the global gSmallSchoolType, which the date box's enabled rule reads, and a school picked in the
 * add dialog waits in m_chosen until writeRowExtras puts it in the new row. These globals outlive
 * a window, so the order in which they are set and cleared matters.
 */
#include "forms/charter_small_school_basic_aid_revenue_limit/RevenueLimitForms.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "forms/district_county_revenue_limit/RevenueLimitPages.h"
#include "forms/small_schools/frmAddSchool.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>

namespace pd {

using namespace revlimit;

namespace {

// Null and Empty both become an empty string, so a label filled from such a value goes blank.
QString textOf(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v); }

QLabel* boldLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// ---- Charter school revenue limit -------------------------------------------

EntryPageDecl ctlCharterRevenueLimitK12_1::declaration() {
    return pageDecl(QStringLiteral("ctlCharterRevenueLimitK12_11"), QStringLiteral("ctlCharterRevenueLimitK12_1"),
                    {
                        line("A-1", "Total Non-Resident ADA", "TotalNonResidentADA", kAdaFormat),
                        line("A-2", "Non-Resident classroom based ADA", "NonResidentClassrommBasedADA", kAdaFormat),
                    });
}

FormWindowDecl frmCharterRevenueLimitK12::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("CharterRevenueLimitK12");
    d.moduleName = QStringLiteral("frmCharterRevenueLimitK12");
    d.helpTopics = {660};
    d.calculated = false;
    d.validated = true;
    return d;
}

frmCharterRevenueLimitK12::frmCharterRevenueLimitK12(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlCharterRevenueLimitK12_11 = new ctlCharterRevenueLimitK12_1(this);
    addPage(ctlCharterRevenueLimitK12_11, QStringLiteral("Charters Districts ADA"));
    Form_Load();
}

// ---- Necessary small school revenue limit ----------------------------------

EntryPageDecl ctlDistSchlLimitK12_1::declaration() {
    // Built apart from the list below because its tag has to be set before the line is copied into
    // the page declaration.
    RlLine date = line("A-2", "Date Approved", "DaterApproved", "");
    date.tag = "Z";   // the masked date box
    EntryPageDecl d = pageDecl(QStringLiteral("ctlDistSchlLimitK12_11"), QStringLiteral("ctlDistSchlLimitK12_1"),
                               {
                                   line("A-1", "Number of FTE Certificated Employees", "NumberOfTeacher",
                                        kWholeFormat),
                                   date,
                               });
    // The rule attached below reads gSmallSchoolType each time it runs and captures nothing, so a
    // change of type needs a new layout but no new declaration.
    d.topRows = 1;   // the school header
    // The date line is open for a new continuation high school only.
    for (EntryLineDecl& l : d.lines)
        for (EntryBoxDecl& b : l.boxes)
            if (b.column == QLatin1String("DaterApproved"))
                b.enabledRule = [](const clsGlobalParam&) { return gSmallSchoolType == kNewContinuationHighSchool; };
    return d;
}

// Builds the declared lines first, then adds the header with two empty labels that setSCHOOL_ID
// fills for each row shown.
ctlDistSchlLimitK12_1::ctlDistSchlLimitK12_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("SchoolHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 2, 0, 6);
    row->addWidget(boldLabel(QStringLiteral("lblFields0"), QStringLiteral("Necessary Small School"), header));
    row->addSpacing(24);
    lblSchoolID = boldLabel(QStringLiteral("lblSchoolID"), QString(), header);
    lblSchoolID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSchoolName = boldLabel(QStringLiteral("lblSchoolName"), QString(), header);
    row->addWidget(lblSchoolID);
    row->addWidget(lblSchoolName);
    row->addStretch(1);
    // Row 0 is the row that topRows = 1 in the declaration sets aside.
    addControl(header, 0, 0, -1);
}

// The label itself stores the id, so this returns the text last set, untrimmed.
QString ctlDistSchlLimitK12_1::SCHOOL_ID() const { return lblSchoolID->text(); }

// The id is shown as given, but the name is looked up only when the id reads as a whole number.
// The name starts empty and is written to its label in every case, so the previous school's name
// does not stay beside a blank or non-numeric id.
void ctlDistSchlLimitK12_1::setSCHOOL_ID(const QString& id, std::int32_t fiscalYear) {
    lblSchoolID->setText(id);
    QString name;
    bool ok = false;
    const qlonglong school = id.trimmed().toLongLong(&ok);
    if (ok) {
        guarded(moduleName(), QStringLiteral("SCHOOL_ID[Let]"), [&] {
            // One school id can have several directory rows in a year. The sort settles which name
            // is used: the highest LEA_TYPE first, then the lowest county and district.
            name = textOf(gAdoUtil().Conn().scalar(
                QStringLiteral("SELECT SCHOOL_NAME FROM OVM_LEAS WHERE SCHOOL_ID = ? AND FISCAL_YEAR = ? "
                               "ORDER BY LEA_TYPE DESC, COUNTY_ID, SCHOOL_DISTRICT_ID"),
                {Variant(static_cast<std::int32_t>(school)), Variant(fiscalYear)}));
        });
    }
    lblSchoolName->setText(name);
}

// The cast gives null when the box is missing or is not a masked date box. The result is then
// empty text, which isValidDate refuses.
QString ctlDistSchlLimitK12_1::DaterApproved() const {
    auto* b = qobject_cast<ui::MaskedDateBox*>(box(QStringLiteral("DaterApproved")));
    return b ? b->shownText() : QString();
}

// Underscores go first, so "12/_1/2010" is read as "12/1/2010" and accepted. An untouched mask
// "__/__/____" shrinks to "//", which is not empty but fails to parse. "2/30/2010" fails because
// there is no such day, and a year such as 0099 parses but is refused by the lower limit of 100.
bool frmDistSchlLimitK12::isValidDate(const QString& text) {
    QString t = text;
    t.remove(u'_');
    t = t.trimmed();
    if (t.isEmpty()) return false;
    const QDate d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    return d.isValid() && d.year() >= 100;
}

FormWindowDecl frmDistSchlLimitK12::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("DistSchlLimitK12");
    d.moduleName = QStringLiteral("frmDistSchlLimitK12");
    d.helpTopics = {661};
    d.tableDriven = true;   // checked by the edit-check engine, nothing computed
    d.severalRows = true;
    d.kindColumn = QStringLiteral("TYPE");
    d.kindCaption = QStringLiteral("Select Necessary Small School Type");
    d.kindComboName = QStringLiteral("cboSchoolType");
    // The printed form takes its type names from this same list through smallSchoolTypeName, so a
    // type added or renamed here changes in print as well.
    d.kinds = {{QStringLiteral("Elementary School"), 1},
               {QStringLiteral("High School"), 2},
               {QStringLiteral("New Continuation High School"), kNewContinuationHighSchool}};
    return d;
}

frmDistSchlLimitK12::frmDistSchlLimitK12(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlDistSchlLimitK12_11 = new ctlDistSchlLimitK12_1(this);
    addPage(ctlDistSchlLimitK12_11, QStringLiteral("Necessary Small Schools"));
    Form_Load();
}

// The values fill the question marks by position, so the two lists must keep the same order.
// School and type are left out on purpose of the key: the type is handled by the window's kind
// column.
QString frmDistSchlLimitK12::keyWhere(db::Params& params) const {
    params = {Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(GParam.ReportYear),
              Variant(GParam.ReportPeriod)};
    return QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
}

// Returns true only with a school pending in m_chosen, which rowShown then displays and
// writeRowExtras stores.
bool frmDistSchlLimitK12::chooseNewRow() {
    // Both ids are cleared before the dialog opens, so closing it without a choice leaves 0 and no
    // school from an earlier Add New can be taken up.
    m_chosen = 0;
    gChosenSchoolId = 0;
    gCurrentTable = declaration().table;
    {
        frmAddSchool dialog(this);
        dialog.GParam = GParam;
        dialog.showModal();
    }
    // The inner block has already destroyed the dialog here, so the table name stays set for the
    // dialog's whole life and no longer.
    gCurrentTable.clear();
    if (gChosenSchoolId <= 0) return false;
    m_chosen = gChosenSchoolId;
    return true;
}

void frmDistSchlLimitK12::kindChosen() {
    // The page's date line follows the type.
    gSmallSchoolType = currentKind();
    // Must follow the assignment, since the layout has to see the new type when it decides whether
    // the date box is open.
    layoutPages();
}

// Brings the page in line with the current row. A new row shows the school just chosen, a stored
// row its own SCHOOL_ID, and with no row the id stays empty, which blanks both header labels.
void frmDistSchlLimitK12::rowShown() {
    if (currentKind() > 0) gSmallSchoolType = currentKind();   // none chosen yet: the last type stays
    QString id;
    if (bNewRecord()) id = QString::number(m_chosen);
    else if (hasRow()) id = textOf(rows()->value(QStringLiteral("SCHOOL_ID")));
    // Showing anything but a new row drops the pending choice, so chosenSchoolId goes back to 0.
    if (!bNewRecord()) m_chosen = 0;
    ctlDistSchlLimitK12_11->setSCHOOL_ID(id, GParam.ReportYear);
    layoutPages();
}

// Types 1 and 2 pass without a look at the date, whose box is closed for them. Type 3 needs a date
// that isValidDate accepts, so an empty box stops the save with the message. The argument is not
// used.
bool frmDistSchlLimitK12::saveAllowed(bool) {
    if (currentKind() != kNewContinuationHighSchool || isValidDate(ctlDistSchlLimitK12_11->DaterApproved()))
        return true;
    ui::msgBox(QStringLiteral("Invalid date provided"), ui::mb::Information | ui::mb::OKOnly);
    return false;
}

void frmDistSchlLimitK12::writeRowExtras(db::Recordset& row) {
    // A stored row keeps the school id and name it was created with.
    if (!bNewRecord()) return;
    row.setValue(QStringLiteral("SCHOOL_ID"), Variant(m_chosen));
    // The school's name as the directory gives it for the year: an open
    // school that is no charter school.
    const Variant name = gAdoUtil().Conn().scalar(
        QStringLiteral("SELECT SCHOOL_NAME FROM OVM_LEAS WHERE LEA_TYPE = 4 AND CHARTER_ID = 'N' AND "
                       "STAT_TYPE = 'OPEN' AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ? "
                       "ORDER BY SCHOOL_DISTRICT_ID"),
        {Variant(m_chosen), Variant(GParam.ReportYear), Variant(GParam.CountyID)});
    // When the lookup gives no name, the column is left as it is and not blanked. This query is
    // narrower than the one behind the page header, so the header can show a name that is not
    // written here.
    if (!name.isNull() && !name.isEmpty()) row.setValue(QStringLiteral("SCHOOLNAME"), name);
}

void frmDistSchlLimitK12::Form_Activate() {
    FormWindow::Form_Activate();
    // A window can be activated many times while open. Zero means the notice is still due, and
    // closeEvent sets it back to zero for the next opening.
    if (gReminderShown != 0) return;
    ui::msgBox(QString::fromLatin1(kNotice), ui::mb::Information | ui::mb::OKOnly);
    gReminderShown = -1;
}

void frmDistSchlLimitK12::closeEvent(QCloseEvent* e) {
    // The base class goes first because it may refuse the close. The window then stays open, and
    // both the notice flag and the pending school must keep their values.
    FormWindow::closeEvent(e);
    if (!e->isAccepted()) return;
    gReminderShown = 0;
    m_chosen = 0;
}

// ---- Basic aid ------------------------------------------------------------------

EntryPageDecl ctlBasicAid_1::declaration() {
    // The column is named ADA, but on this form it holds a dollar amount, hence the "$" and the
    // wider digit limit below.
    RlLine a1 = line("A-1", "School District's of Residence Base Revenue Limit", "ADA", kAdaFormat, "$", false,
                     Tip::Caption);
    a1.maxDigits = 12;
    EntryPageDecl d =
        pageDecl(QStringLiteral("ctlBasicAid_11"), QStringLiteral("ctlBasicAid_1"), {a1});
    d.topRows = 1;   // the residence header
    return d;
}

ctlBasicAid_1::ctlBasicAid_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    // Kept in a member because frmBasicAid passes this same header on to its base window.
    residence = new ResidenceHeader;
    addControl(residence, 0, 0, -1);
    leaTypeAtLayout = false;   // nothing on the page follows the LEA
}

FormWindowDecl frmBasicAid::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("BasicAid");
    d.moduleName = QStringLiteral("frmBasicAid");
    d.helpTopics = {662};
    d.calculated = false;
    d.validated = false;
    return d;
}

frmBasicAid::frmBasicAid(QWidget* parent) : ResidenceFormWindow(declaration(), parent) {
    // rptBasicAid prints from these two columns by the same names, so a rename has to be made in
    // both places.
    countyNameColumn = QStringLiteral("ResCountyName");
    districtNameColumn = QStringLiteral("ResSchoolDistName");
    ctlBasicAid_11 = new ctlBasicAid_1(this);
    // The base window and the page share one header object, which exists only once the page has
    // been constructed.
    residence = ctlBasicAid_11->residence;
    addPage(ctlBasicAid_11, QStringLiteral("Basic Aid Adjustments"));
    Form_Load();
}

}  // namespace pd
