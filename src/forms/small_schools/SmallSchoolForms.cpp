/*
 * Runs three entry windows for small schools from one set of code, with their differences held in
 * a table keyed by form number. The window shows one school's row at a time out of all the rows of
 * a district, year and period, and its page holds the teacher count, the ADA and, on one form, an
 * approval date. A new row starts in the add-school dialog: the chosen school is kept in
 * m_newSchool, from where it reaches the page heading and the new row's key. Saving warns about
 * unusual figures but is refused only for a bad date, and the edit check first requires the
 * attendance form to be in order.
 */
#include "forms/small_schools/SmallSchoolForms.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/DialogParts.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/PickLists.h"
#include "entry_screen_services/SmallSchools.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/small_schools/SmallSchoolPrint.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Amounts.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace pd {

// ---- The table of differences ----------------------------------------------------

const std::vector<SmallSchoolForm>& smallSchoolForms() {
    // The entries are filled by position, so a new member must be added at the same place in all
    // three. The vector is a constant static that never changes, so pointers into it stay valid
    // while the program runs.
    static const std::vector<SmallSchoolForm> forms = {
        {"BRL_SD_NSES_ADA", 111, "frmBRL_SD_NSES_ADA", "ctlBRL_SD_NSES_ADA_1",
         "Necessary Small Elementary School [E.C. 42280]", 56,
         "you must revalidate Necessary Small Elementary School - ADA", false, "A-1",
         "Number of FTE Certificated Teachers", "0", "A-2", "ELEM_ADA_GRADEK8", "Elementary  ADA", "#0.00",
         1, false, 4,
         "Warning - The Number of FTE Certificated Teachers should be greater than 0 and less than or equal to 4.  "
         "You may enter more than 4, however, it will not increase the overall funding amounts.",
         96.49,
         "Warning - Elementary School ADA should be greater than 0 and less than or equal to 96.  You may enter "
         "more than 96, however, it will not increase the overall funding amounts.",
         true, true, "Small Elementary School", "Please select an elementary school", "rptBRL_SD_NSES_ADASUMMARY_11",
         "rptBRL_SD_NSES_ADA_Blank"},
        {"BRL_SD_NSHS_ADA", 112, "frmBRL_SD_NSHS_ADA", "ctlBRL_SD_NSHS_ADA_1",
         "Necessary Small High School [E.C. 42281]", 57,
         "you must revalidate Necessary Small High School - ADA", false, "A-1",
         "Number of FTE Certificated Employees", "#0", "A-2", "HIGH_ADA_GRADE9TO12", "High School ADA", "#,##0.00",
         0, true, 15,
         "Warning - The Number of FTE Certificated Employees should be greater than 0 and less than or equal to 15.  "
         "You may enter more than 15, however, it will not increase the overall funding amounts.",
         286.49,
         "Warning - High School ADA should be greater than 0 and less than or equal to 286.  You may enter more "
         "than 286, however, it will not increase the overall funding amounts.",
         true, true, "Small High School", "Please select a high school", "rptBRL_SD_NSHS_ADASUMMARY_11",
         "rptBRL_SD_NSHS_ADA_Blank"},
        {"BRL_SD_NSCHS_ADA", 110, "frmBRL_SD_NSCHS_ADA", "ctlBRL_SD_NSCHS_ADA_1",
         "New Necessary Small Continuation High School", 55,
         "you must revalidate New Necessary Small Continuation High School - ADA", true, "A-2",
         "Number of FTE Certificated Employees", "#,##0;(#,##0)", "A-3", "HIGH_ADA",
         "High School Continuation Education ADA", "#,##0.00;(#,##0.00)", 1, false, 15,
         "Warning - The Number of FTE Certificated Employees should be greater than 0 and less than or equal to 15.  "
         "You may enter more than 15, however, it will not increase the overall funding amounts.",
         286.49,
         "Warning - High School Continuation Education ADA should be greater than 0 and less than or equal to 286.  "
         "You may enter more than 286, however, it will not increase the overall funding amounts.",
         false, false, "School List", "Please select a continuation high school", "rptBRL_SD_NSCHS_ADASUMMARY_11",
         "rptBRL_SD_NSCHS_ADA_Blank"},
    };
    return forms;
}

// Returns null for a number that is not in the table; callers with a number from outside must test
// for it.
const SmallSchoolForm* smallSchoolForm(std::int32_t formNo) {
    for (const SmallSchoolForm& f : smallSchoolForms())
        if (f.formNo == formNo) return &f;
    return nullptr;
}

// Upper and lower case are ignored in the table name, and an unknown table gives null.
const SmallSchoolForm* smallSchoolFormByTable(const QString& table) {
    for (const SmallSchoolForm& f : smallSchoolForms())
        if (table.compare(QLatin1String(f.table), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// ---- The page -----------------------------------------------------------------------

EntryPageDecl SmallSchoolPage::declaration(const SmallSchoolForm& f) {
    // The lines appear in the order they are pushed. With a date they are A-1 date, A-2 teachers
    // and A-3 ADA; without it the teachers take A-1 and the ADA A-2, as the line numbers in the
    // table say.
    EntryPageDecl d;
    d.name = QString::fromLatin1(f.page) + QStringLiteral("1");
    d.moduleName = QString::fromLatin1(f.page);
    d.columnHeadings = {QString()};
    d.lineNoAfterCaption = true;
    d.topRows = 1;   // the title and the school
    // Builds a line with a single box; the tool tip is the caption with a colon, such as "High
    // School ADA:".
    auto line = [](const char* no, const char* caption, EntryBoxDecl box) {
        EntryLineDecl l;
        l.lineNo = QString::fromLatin1(no);
        l.caption = QString::fromLatin1(caption);
        l.toolTip = l.caption + QLatin1Char(':');
        l.captionToolTip = l.toolTip;
        l.boxes = {std::move(box)};
        return l;
    };
    if (f.hasDate) {
        EntryLineDecl date = line("A-1", "Date Approved", EntryBoxDecl(QStringLiteral("DaterApproved"), QStringLiteral("Z")));
        // The date line has a tool tip on its caption only, so the one set by the helper is
        // cleared.
        date.toolTip = QString();
        date.captionToolTip = QStringLiteral("Date Approved:");
        d.lines.push_back(std::move(date));
    }
    EntryBoxDecl teachers(QStringLiteral("NumberOfTeacher"));
    teachers.format = QString::fromLatin1(f.teacherFormat);
    teachers.maxDigits = 7;
    d.lines.push_back(line(f.teacherLine, f.teacherCaption, teachers));
    // The box carries the name of the form's own ADA column, and ada() reads it back under that
    // same name.
    EntryBoxDecl ada(QString::fromLatin1(f.adaColumn));
    ada.format = QString::fromLatin1(f.adaFormat);
    ada.maxDigits = 7;
    d.lines.push_back(line(f.adaLine, f.adaCaption, ada));
    return d;
}

SmallSchoolPage::SmallSchoolPage(const SmallSchoolForm& form, QWidget* parent) : EntryPage(parent), m_form(form) {
    // The boxes must be built first, because the date box is looked up by name at the end of this
    // constructor.
    build(declaration(form));
    // The title, and under it the school's id and name.
    auto* head = new QWidget;
    head->setObjectName(QStringLiteral("picHeading"));
    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(0, 8, 0, 12);
    grid->setHorizontalSpacing(16);
    QFont bold = font();
    bold.setBold(true);
    auto label = [&](const char* name, const QString& text, int r, int c, int span) {
        auto* l = new QLabel(text, head);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(bold);
        grid->addWidget(l, r, c, 1, span);
        return l;
    };
    Label1 = label("Label1", QString::fromLatin1(form.title), 0, 0, 3);
    lblSchoolId = label("lblSchoolId", QString(), 1, 0, 1);
    lblSchoolName = label("lblSchoolName", QString(), 1, 1, 1);
    lblSchoolId->setMinimumWidth(70);
    lblSchoolName->setMinimumWidth(260);
    // The empty third column takes the spare width, which keeps the id and the name side by side
    // at the left.
    grid->setColumnStretch(2, 1);
    addControl(head, 0, 0, -1);
    // On the two forms with no date line this pointer is null, and the date accessors test it
    // before use.
    txtDaterApproved = qobject_cast<ui::MaskedDateBox*>(box(QStringLiteral("DaterApproved")));
}

QString SmallSchoolPage::SCHOOL_ID() const { return lblSchoolId->text(); }

void SmallSchoolPage::clearSchool() {
    lblSchoolId->clear();
    lblSchoolName->clear();
}

// Shows the school in the heading; zero or a negative id means no school and empties both labels.
void SmallSchoolPage::setSchool(std::int32_t schoolId, std::int32_t fiscalYear, std::int32_t countyId,
                                std::int32_t districtId) {
    if (schoolId <= 0) {
        clearSchool();
        return;
    }
    // The id is padded to seven digits, so 123456 shows as 0123456. It is set before the query and
    // therefore appears even if the look-up fails.
    lblSchoolId->setText(QStringLiteral("%1").arg(schoolId, 7, 10, QLatin1Char('0')));
    // The name of this district's school in the directory of the form's year.
    try {
        const Variant name = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT SCHOOL_NAME FROM OVM_LEAS WHERE SCHOOL_ID = ? AND CHARTER_ID = 'N' AND "
                           "FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?"),
            {Variant(schoolId), Variant(fiscalYear), Variant(countyId), Variant(districtId)});
        // A school that is not in the directory for that year, or is there without a name, gets an
        // empty name.
        lblSchoolName->setText(name.isNull() || name.isEmpty() ? QString() : vb::strOrEmpty(name));
    } catch (const std::exception&) {
        // A failed look-up leaves the name as it was.
    }
}

double SmallSchoolPage::NumberOfTeacher() const { return value(QStringLiteral("NumberOfTeacher")); }
double SmallSchoolPage::ada() const { return value(QString::fromLatin1(m_form.adaColumn)); }

// Gives the text as the mask shows it, which can still contain underscores; empty on a form with
// no date.
QString SmallSchoolPage::DaterApproved() const {
    return txtDaterApproved ? txtDaterApproved->shownText() : QString();
}

void SmallSchoolPage::setDaterApproved(const QString& text) {
    if (!txtDaterApproved) return;
    setQuietly([&] { txtDaterApproved->setShownText(text); });
}

// ---- The window ---------------------------------------------------------------------

FormWindowDecl SmallSchoolWindow::declaration(const SmallSchoolForm& f) {
    // Static, because it has to supply the base class constructor before m_form exists.
    FormWindowDecl d;
    d.table = QString::fromLatin1(f.table);
    d.moduleName = QString::fromLatin1(f.table);
    d.sizePx = QSize(740, 520);
    d.helpTopics = {f.helpTopic};
    d.calculated = false;
    d.validated = true;
    d.severalRows = true;
    return d;
}

SmallSchoolWindow::SmallSchoolWindow(const SmallSchoolForm& form, QWidget* parent)
    : FormWindow(declaration(form), parent), m_form(form) {
    setObjectName(QString::fromLatin1(form.window));
    // The page is created and added before Form_Load, since rowShown writes the school into it.
    page = new SmallSchoolPage(form, this);
    addPage(page, QStringLiteral("Regular ADA"));
    Form_Load();
    // One status row per district and form: the rows carry the schools.
    GParam.SchoolId = 0;
}

// Leaves SCHOOL_ID out, so the window holds the rows of every school entered for the district in
// this year and period. The parameters must stay in the order of the question marks.
QString SmallSchoolWindow::keyWhere(db::Params& params) const {
    params = {Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(GParam.ReportYear),
              Variant(GParam.ReportPeriod)};
    return QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
}

// The base sets the common keys; the school comes from m_newSchool, so chooseNewRow must have
// succeeded before.
void SmallSchoolWindow::setNewRowKeys(db::Recordset& rs) const {
    FormWindow::setNewRowKeys(rs);
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(m_newSchool));
    // Only tables that have this column may be given it; a new row starts at 0.
    if (m_form.hasFundingModel) rs.setValue(QStringLiteral("FundingModel"), Variant(std::int16_t(0)));
}

// Returns false if the user backs out, and then no school is pending.
bool SmallSchoolWindow::chooseNewRow() {
    // Cleared first so that a cancelled dialog cannot leave the school of an earlier addition
    // behind.
    m_newSchool = 0;
    frmBRL_SD_NSES_ADA_NewRec dialog(this);
    // The dialog needs the session values before it is shown, because its load picks the school
    // list by form number and county.
    dialog.setGlobeParam(GParam);
    dialog.showModal();
    if (!dialog.CloseMode() || dialog.SchoolId() <= 0) return false;
    m_newSchool = dialog.SchoolId();
    return true;
}

// Keeps the heading in step with the current row. A new record takes the school just chosen in the
// dialog, an existing one its SCHOOL_ID, and with no row at all the 0 clears the heading.
void SmallSchoolWindow::rowShown() {
    std::int32_t school = 0;
    if (bNewRecord()) school = m_newSchool;
    else if (hasRow()) school = rows()->value(QStringLiteral("SCHOOL_ID")).toLong();
    page->setSchool(school, GParam.ReportYear, GParam.CountyID, GParam.DistrictID);
    layoutPages();
}

// Checks the date and, when it is valid, also rewrites the box with leading zeros. Typed as
// "7_/_4/2011", it becomes "7 / 4/2011", is read as month 7, day 4, year 2011, and ends as
// 07/04/2011. An invalid date leaves the box alone.
bool SmallSchoolWindow::bIsDateApprovedValid() {
    QString text = page->DaterApproved();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    // An untouched mask comes down to "/  /" once its underscores are blanks and the ends are
    // trimmed. Less than ten characters cannot fill the places read below.
    if (text.trimmed() == QLatin1String("/  /") || text.size() < 10) return false;
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*/\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch()) return false;
    // Month, day and year as typed in their places of the mask.
    bool okM = false, okD = false, okY = false;
    // The pattern allows loose spacing but the parts are cut at fixed places. "7/4/2011" followed
    // by two blanks matches the pattern, yet is refused here because its first two characters are
    // "7/".
    const int month = text.mid(0, 2).trimmed().toInt(&okM);
    const int day = text.mid(3, 2).trimmed().toInt(&okD);
    const int year = text.mid(6, 4).trimmed().toInt(&okY);
    // Also refuses dates the calendar lacks, such as 02/30.
    if (!okM || !okD || !okY || !QDate::isValid(year, month, day)) return false;
    page->setDaterApproved(QStringLiteral("%1/%2/%3")
                               .arg(month, 2, 10, QLatin1Char('0'))
                               .arg(day, 2, 10, QLatin1Char('0'))
                               .arg(year, 4, 10, QLatin1Char('0')));
    return true;
}

// Both warnings can appear in one save and neither stops it; a false result comes only from the
// date tests, on the form that has a date.
bool SmallSchoolWindow::saveAllowed(bool) {
    // Warnings only: the row is stored as typed.
    const double teachers = page->NumberOfTeacher();
    // The lower bound is inclusive on form 112 only: its limit is 0 and 0 itself warns. The other
    // two have a limit of 1 without inclusion, so 1 passes and anything below it warns.
    const bool lowTeachers = m_form.teacherLowInclusive ? teachers <= m_form.teacherLow : teachers < m_form.teacherLow;
    if (lowTeachers || amountAbove(teachers, m_form.teacherHigh))
        ui::msgBox(QString::fromLatin1(m_form.teacherWarning), ui::mb::Information);
    const double ada = page->ada();
    // The table holds 96.49 or 286.49 where the message says 96 or 286, so an ADA of 96.40 brings
    // no warning although it is above 96.
    if (ada <= 0 || amountAbove(ada, m_form.adaHigh)) ui::msgBox(QString::fromLatin1(m_form.adaWarning), ui::mb::Information);
    if (!m_form.hasDate) return true;
    if (!bIsDateApprovedValid()) {
        ui::msgBox(QStringLiteral("Invalid date provided"), ui::mb::Information);
        return false;
    }
    // Read again from the page after the validity test, so the year test gets the date with its
    // leading zeros.
    if (!IsDateInFiscalYear(page->DaterApproved())) {
        ui::msgBox(QStringLiteral("Date Range should be between July 1st and June 30th of the current fiscal year."),
                   ui::mb::Information);
        return false;
    }
    return true;
}

// An empty result means the edit check may run; otherwise it is the text of the refusal. The tests
// go from general to particular: attendance rows exist, attendance has passed its own check, and
// then, for some forms, the district is small enough.
QString SmallSchoolWindow::checkRefusal(db::Connection& conn) {
    const QString cannot = QStringLiteral("\r\nCannot process edit check(s) now.");
    db::Recordset status;
    status.open(QStringLiteral("SELECT LAST_EDIT_CHECK_DATE, NUM_ERROR, NUM_RECORD, LAST_MODIFIED_DATE FROM "
                               "LEA_FORMS_STATUS WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND "
                               "FORM_NO = 21 AND SCHOOL_DISTRICT_ID = ?"),
                conn,
                {Variant(GParam.ReportYear), Variant(GParam.ReportPeriod), Variant(GParam.CountyID),
                 Variant(GParam.DistrictID)});
    auto empty = [](const Variant& v) { return v.isNull() || v.isEmpty(); };
    // No status row, an empty count and a count of zero all mean that nothing was entered.
    if (status.EOF() || empty(status.value(QStringLiteral("NUM_RECORD"))) ||
        status.value(QStringLiteral("NUM_RECORD")).toLong() <= 0)
        return QStringLiteral("No records in Attendance School District.") + cannot;
    if (!formstatus::passedCheck(conn, {21, GParam.CountyID, GParam.DistrictID, 0, GParam.ReportYear,
                                        GParam.ReportPeriod}))
        return QStringLiteral("Attendance School District has not passed the edit check process.") + cannot;
    // The size limit applies only to forms marked for it in the table; the continuation school
    // form ends here.
    if (!m_form.districtAdaPrerequisite) return QString();
    const Variant flagged = conn.scalar(
        QStringLiteral("SELECT SCHOOL_DISTRICT_ID FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND SCHOOL_DISTRICT_ID = ? AND "
                       "COUNTY_ID = ? AND STAT_TYPE = 'OPEN' AND LEA_TYPE = 3 AND EXCEPTION_SD_2501 = -1"),
        {Variant(GParam.ReportYear), Variant(GParam.DistrictID), Variant(GParam.CountyID)});
    // Only an open district carrying the exception flag for this year is held to the limit; for
    // all others the query finds nothing and the check may run.
    if (empty(flagged)) return QString();
    const double total = GetElementaryTotalADA() + GetHighSchoolTotalADA();
    // Both ends are excluded: 2500.99 passes, while 0 and 2501 are refused.
    if (total > 0 && total < 2501) return QString();
    return QStringLiteral("Attendance School District ADA (Elementary + High) must be greater than 0 and less than "
                          "2501 to be eligible to complete this entry screen.") +
           cannot;
}

// The reminder appears on the first activation and not again until the window has been closed.
void SmallSchoolWindow::Form_Activate() {
    if (!bRevalidateMsgShown) {
        ui::msgBox(QStringLiteral("If you change the Attendance School District data, \r\n") +
                       QString::fromLatin1(m_form.reminderLine),
                   ui::mb::Information | ui::mb::OKOnly);
        bRevalidateMsgShown = true;
    }
    FormWindow::Form_Activate();
}

void SmallSchoolWindow::Print() {
    // The printout is made from stored data, so unsaved typing or a new row must be saved first.
    if (dataChanged() || bNewRecord()) {
        ui::msgBox(QStringLiteral("Current record not saved and cannot be printed"), ui::mb::Information);
        return;
    }
    // The qualified name is needed because this class's own declaration, which takes a form, hides
    // the inherited one.
    guarded(FormWindow::declaration().moduleName, QStringLiteral("mnuFile_Print_Click"), [&] {
        const Variant saved = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? "
                           "AND SCHOOL_DISTRICT_ID = ? AND PERIOD_ID = ? AND FORM_NO = ?"),
            {Variant(GParam.ReportYear), Variant(GParam.CountyID), Variant(GParam.DistrictID),
             Variant(GParam.ReportPeriod), Variant(m_form.formNo)});
        // A missing status row or one without a modification date means that this form was never
        // saved for the district and period.
        if (saved.isNull() || saved.isEmpty()) {
            ui::msgBox(QStringLiteral("No records to print"), ui::mb::Information);
            return;
        }
        PrintSource = QStringLiteral("FORM");
        printSmallSchoolAda(m_form, GParam.DistrictID);
    });
}

void SmallSchoolWindow::closeEvent(QCloseEvent* e) {
    // The base goes first because it can refuse the close. Only an accepted close rearms the
    // reminder, so a window that stays open does not repeat it.
    FormWindow::closeEvent(e);
    if (e->isAccepted()) bRevalidateMsgShown = false;
}

// The three windows differ only in the form number. Dereferencing the look-up relies on 110, 111
// and 112 staying in the table.
frmBRL_SD_NSES_ADA::frmBRL_SD_NSES_ADA(QWidget* parent) : SmallSchoolWindow(*smallSchoolForm(111), parent) {}
frmBRL_SD_NSHS_ADA::frmBRL_SD_NSHS_ADA(QWidget* parent) : SmallSchoolWindow(*smallSchoolForm(112), parent) {}
frmBRL_SD_NSCHS_ADA::frmBRL_SD_NSCHS_ADA(QWidget* parent) : SmallSchoolWindow(*smallSchoolForm(110), parent) {}

// ---- The add-school dialog --------------------------------------------------------------

namespace {

// A function-local static, created on first use; it holds the routine that takes over the dialog
// in a headless run.
std::function<void(frmBRL_SD_NSES_ADA_NewRec&)>& newRecHook() {
    static std::function<void(frmBRL_SD_NSES_ADA_NewRec&)> hook;
    return hook;
}

const QString kNewRecModule = QStringLiteral("frmBRL_SD_NSES_ADA_NewRec");

}  // namespace

// One dialog serves all three forms despite its name; the label text and the school list are
// filled in by Form_Load.
frmBRL_SD_NSES_ADA_NewRec::frmBRL_SD_NSES_ADA_NewRec(QWidget* parent) : QDialog(parent) {
    using dlg::px;
    setObjectName(QStringLiteral("frmBRL_SD_NSES_ADA_NewRec"));
    setWindowTitle(QStringLiteral("Add New Record"));
    setModal(true);
    setFixedSize(px(6300), px(1800));
    lblSchool = new QLabel(this);
    lblSchool->setObjectName(QStringLiteral("lblSchool"));
    lblSchool->setGeometry(px(240), px(300), px(2040), px(315));
    dcoSCHOOL = new DataComboBox(this);
    dcoSCHOOL->setObjectName(QStringLiteral("dcoSCHOOL"));
    dcoSCHOOL->setGeometry(px(2280), px(240), px(3720), px(360));
    cmdAddNew = dlg::commandButton(this, QStringLiteral("&Add Record"), QStringLiteral("cmdAddNew"), 1800, 1020);
    cmdCancel = dlg::commandButton(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), 3300, 1020);
    // In a QDialog, Qt lets Enter press an auto-default button; with that off, Enter in the school
    // list does not add a record.
    for (QPushButton* b : {cmdAddNew, cmdCancel}) b->setAutoDefault(false);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmBRL_SD_NSES_ADA_NewRec::cmdAddNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBRL_SD_NSES_ADA_NewRec::cmdCancel_Click);
}

void frmBRL_SD_NSES_ADA_NewRec::setHeadlessHook(std::function<void(frmBRL_SD_NSES_ADA_NewRec&)> hook) {
    newRecHook() = std::move(hook);
}

// Loads the list on every showing, so the session values must have been set before this call.
void frmBRL_SD_NSES_ADA_NewRec::showModal() {
    Form_Load();
    dlg::runModal(*this, newRecHook());
}

void frmBRL_SD_NSES_ADA_NewRec::Form_Load() {
    guarded(kNewRecModule, QStringLiteral("Form_Load"), [&] {
        // A missing context and an unknown form number end alike: no form, and so an error instead
        // of an empty list.
        const SmallSchoolForm* f = m_ctx ? smallSchoolForm(m_ctx->FormNo) : nullptr;
        if (!f) throw VbError(err::InvalidProcedureCall, QStringLiteral("No small-school form for this window"));
        lblSchool->setText(QString::fromLatin1(f->listLabel));
        // Must follow the new label text, whose width it measures.
        fitSchoolLabel();
        db::RecordsetPtr list;
        if (f->formNo == 111) list = getRS_DistrictsHE(Variant(m_ctx->CountyID));
        else if (f->formNo == 112) list = getRS_DistrictsNSHS(Variant(m_ctx->CountyID));
        else list = getRS_DistrictsNSCHS(Variant(m_ctx->CountyID));
        // The list shows the name and keeps the id as the bound value, which is what
        // cmdAddNew_Click reads.
        dcoSCHOOL->setRowSource(std::move(list), QStringLiteral("school_name"), QStringLiteral("school_id"));
    });
}

// The label takes the width its text needs; the school list starts after it
// and the dialog widens when the list would get narrower than designed.
void frmBRL_SD_NSES_ADA_NewRec::fitSchoolLabel() {
    using dlg::px;
    // In the units px() takes: a label at its least width of 2040 ends at 2280, the list then
    // starts at 2400, and the dialog becomes 2400 + 3720 + 300 = 6420 wide. Longer text pushes the
    // list and the right edge out by the same amount, while the list keeps its width.
    const int labelWidth = std::max(px(2040), lblSchool->sizeHint().width());
    lblSchool->resize(labelWidth, lblSchool->height());
    const int listLeft = std::max(px(2280), lblSchool->x() + labelWidth + px(120));
    dcoSCHOOL->move(listLeft, dcoSCHOOL->y());
    setFixedWidth(std::max(px(6300), listLeft + dcoSCHOOL->width() + px(300)));
}

// Accepts the choice only if the school has no row yet for this district, year and period. Both
// messages return early and leave the dialog open for another choice.
void frmBRL_SD_NSES_ADA_NewRec::cmdAddNew_Click() {
    guarded(kNewRecModule, QStringLiteral("cmdAddNew_Click"), [&] {
        const SmallSchoolForm* f = m_ctx ? smallSchoolForm(m_ctx->FormNo) : nullptr;
        if (!f) return;
        if (dcoSCHOOL->text().isEmpty()) {
            ui::msgBox(QString::fromLatin1(f->nothingChosen), ui::mb::Information);
            return;
        }
        // Text that is no number converts to 0, which chooseNewRow treats as no choice.
        const std::int32_t school = dcoSCHOOL->boundText().toInt();
        // A placeholder cannot stand for a table name, so that is joined in from the table of
        // forms; the values are passed as parameters.
        const Variant found = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(f->table) +
                QStringLiteral(" WHERE SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ? AND PERIOD_ID = ? "
                               "AND SCHOOL_ID = ?"),
            {Variant(m_ctx->DistrictID), Variant(m_ctx->ReportYear), Variant(m_ctx->CountyID),
             Variant(m_ctx->ReportPeriod), Variant(school)});
        if (found.toLong() > 0) {
            ui::msgBox(QStringLiteral("Record already exists for this selection"), ui::mb::Information);
            return;
        }
        // Both results are set before the dialog ends, because chooseNewRow reads them as soon as
        // showModal returns.
        m_closeMode = true;
        m_schoolId = school;
        done(QDialog::Accepted);
        hide();
    });
}

void frmBRL_SD_NSES_ADA_NewRec::cmdCancel_Click() {
    // chooseNewRow tests this flag first, so the school id does not need clearing here.
    m_closeMode = false;
    done(QDialog::Rejected);
    hide();
}

}  // namespace pd
