/*
 * Decides in two steps whether a school may be offered, then lets the user pick one. Form_Load
 * finds the form for gSmallSchoolType and sets at most one of three refusal flags; Form_Activate
 * turns that flag into a message and closes. showModal runs them in that order and enters the
 * modal loop if the dialog is still open. The Add button looks the choice up in DistSchlLimitK12
 * before storing it in gChosenSchoolId. Add, Cancel, a refusal and the window's close button end
 * in the same unload, whose Rejected code tells the caller nothing.
 */
#include "forms/small_schools/frmAddSchool.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/DialogParts.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/PickLists.h"
#include "entry_screen_services/frmNewRec.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmAddSchool");
using dlg::px;

struct SchoolForm {
    int type;
    const char* table;
    int formNo;
    const char* name;
    const char* notPassedTail;   // the second line of the not-passed message
};

// Rows are found by type, not by position, and the form numbers do not follow the types: type 3
// goes with form 110.
const SchoolForm kForms[] = {
    {1, "BRL_SD_NSES_ADA", 111, "Necessary Small Elementary School - ADA", "Record cannot be added."},
    {2, "BRL_SD_NSHS_ADA", 112, "Necessary Small High School - ADA", " Record cannot be added."},
    {3, "BRL_SD_NSCHS_ADA", 110, "New Necessary Small Continuation High School - ADA", " Record cannot be added."},
};

const SchoolForm* formOf(int type) {
    for (const SchoolForm& f : kForms)
        if (f.type == type) return &f;
    return nullptr;
}

// The tables whose windows open this dialog.
bool knownCallerTable(const QString& table) { return table.compare(QLatin1String("DistSchlLimitK12"), Qt::CaseInsensitive) == 0; }

std::function<void(frmAddSchool&)>& headlessHook() {
    static std::function<void(frmAddSchool&)> hook;
    return hook;
}

}  // namespace

QString frmAddSchool::formTableOf(int schoolType) {
    const SchoolForm* f = formOf(schoolType);
    return f ? QString::fromLatin1(f->table) : QString();
}

int frmAddSchool::formNoOf(int schoolType) {
    const SchoolForm* f = formOf(schoolType);
    return f ? f->formNo : 0;
}

frmAddSchool::frmAddSchool(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddSchool"));
    setWindowTitle(QStringLiteral("Add New Record"));
    setModal(true);
    setFixedSize(px(6000), px(1800));

    Label1 = new QLabel(QStringLiteral("Select School"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(240), px(300), px(1320), px(315));
    dcoSchool_name = new DataComboBox(this);
    dcoSchool_name->setObjectName(QStringLiteral("dcoSchool_name"));
    dcoSchool_name->setGeometry(px(1620), px(240), px(4080), px(360));
    cmdAddNew = dlg::commandButton(this, QStringLiteral("&Add Record"), QStringLiteral("cmdAddNew"), 1620, 1020);
    cmdCancel = dlg::commandButton(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), 3120, 1020);
    for (QPushButton* b : {cmdAddNew, cmdCancel}) b->setAutoDefault(false);
    setTabOrder(dcoSchool_name, cmdAddNew);
    setTabOrder(cmdAddNew, cmdCancel);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmAddSchool::cmdAddNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddSchool::cmdCancel_Click);
}

std::int32_t frmAddSchool::RES_COUNTY_ID() const { return gResCountyId; }
void frmAddSchool::setRES_COUNTY_ID(std::int32_t value) { gResCountyId = value; }

void frmAddSchool::setHeadlessHook(std::function<void(frmAddSchool&)> hook) { headlessHook() = std::move(hook); }

void frmAddSchool::Form_Load() {
    // The three refusal flags start fresh at each load, but m_unloaded does not, so a dialog that
    // has closed once is not shown again by showModal.
    m_noData = m_notPassed = m_noType = false;
    const SchoolForm* f = formOf(gSmallSchoolType);
    m_table = f ? QString::fromLatin1(f->table) : QString();
    if (!f) {
        // No school type chosen yet in the calling window: nothing to offer.
        m_noType = true;
        return;
    }
    guarded(kModule, QStringLiteral("Form_Load"), [&] {
        db::RecordsetPtr list = getSchoolList(m_table);
        // A missing, closed or empty list counts as no data. This is tested before the check
        // status, so an empty form is reported as empty and not as unchecked.
        if (!list || !list->isOpen() || list->EOF() || list->recordCount() < 1) {
            m_noData = true;
            return;
        }
        // The form's status row: passed when checked since its last change,
        // with no errors and at least one record. A missing row is not passed.
        const clsGlobalParam& g = gParam();
        // County, year and period come from the program-wide context, district and school from the
        // caller's copy; both must be set before the load.
        const bool passed = formstatus::passedCheck(gAdoUtil().Conn(), {f->formNo, g.CountyID, GParam.DistrictID,
                                                                         GParam.SchoolId, g.ReportYear, g.ReportPeriod});
        if (!passed) {
            m_notPassed = true;
            return;
        }
        dcoSchool_name->setRowSource(std::move(list), QStringLiteral("SCHOOL_NAME"), QStringLiteral("SCHOOL_ID"));
    });
}

void frmAddSchool::Form_Activate() {
    QString message;
    // f is null for an unknown type, but then m_noType is set and the first branch is taken. The
    // other two flags are set after a form was found, so their branches may read through f as long
    // as gSmallSchoolType has not changed since the load.
    const SchoolForm* f = formOf(gSmallSchoolType);
    if (m_noType) message = QStringLiteral("Select a school type first");
    else if (m_noData) message = QStringLiteral("You must have data in ") + QString::fromLatin1(f->name);
    else if (m_notPassed)
        message = QString::fromLatin1(f->name) + QStringLiteral(" has not passed the edit check process.\r\n") +
                  QString::fromLatin1(f->notPassedTail);
    if (message.isEmpty()) return;
    ui::msgBox(message + QStringLiteral("\r\n"), ui::mb::Information);
    unload();
}

void frmAddSchool::showModal() {
    Form_Load();
    Form_Activate();
    if (m_unloaded) return;
    dlg::runModal(*this, headlessHook());
}

void frmAddSchool::cmdAddNew_Click() {
    guarded(kModule, QStringLiteral("cmdAddNew_Click"), [&] {
        const QString school = dcoSchool_name->boundText();
        if (dcoSchool_name->text().isEmpty() || school.isEmpty()) {
            ui::msgBox(QStringLiteral("Select a school"), ui::mb::Information);
            return;
        }
        // The query below is written for DistSchlLimitK12, so another caller table raises an error
        // instead of being tested against the wrong table. gChosenSchoolId is still untouched at
        // this point.
        if (!knownCallerTable(gCurrentTable))
            throw VbError(err::InvalidProcedureCall,
                          QStringLiteral("Invalid procedure call or argument (no add-school test for the table "
                                         "\"%1\")")
                              .arg(gCurrentTable));
        bool exists = false;
        {
            // The inner block ends the hourglass before a message box can appear. The dialog is
            // disabled during the query, and the catch enables it again before the error goes on
            // to guarded.
            ui::HourglassGuard hourglass;
            setEnabled(false);
            auto rs = gAdoUtil().getNewRecordSet();
            try {
                // Type is part of the test: a school with a row of type 1 can still be added as
                // type 2 for the same year and period.
                rs->open(QStringLiteral("SELECT * FROM DistSchlLimitK12 WHERE county_id = ? AND "
                                        "school_district_id = ? AND fiscal_year = ? AND period_id = ? AND "
                                        "school_id = ? AND Type = ?"),
                         gAdoUtil().Conn(),
                         {Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(GParam.ReportYear),
                          Variant(GParam.ReportPeriod), Variant(school.toInt()), Variant(gSmallSchoolType)});
            } catch (...) {
                setEnabled(true);
                throw;
            }
            setEnabled(true);
            exists = !rs->EOF() && rs->recordCount() >= 1;
        }
        if (exists) {
            ui::msgBox(QStringLiteral("Record already exists for this selection"), ui::mb::Information);
            return;
        }
        // Stored before unload, because the caller reads it once the modal loop has ended.
        gChosenSchoolId = static_cast<std::int32_t>(school.toLongLong());
        unload();
    });
}

void frmAddSchool::cmdCancel_Click() {
    guarded(kModule, QStringLiteral("cmdCancel_Click"), [&] { unload(); });
}

void frmAddSchool::unload() {
    if (m_unloaded) return;
    // Set before done and hide, so a close event or a second call that arrives while they run
    // returns at once.
    m_unloaded = true;
    gReminderShown = -1;
    done(QDialog::Rejected);
    hide();
}

void frmAddSchool::closeEvent(QCloseEvent* e) {
    unload();
    e->accept();
}

}  // namespace pd
