/*
 * Adds, shows and checks rows keyed by ROC/P, district and small high school. chooseNewRow moves
 * the dialog's three ids into members and the ROC/P type into a global; rowShown passes the ids to
 * the page, and setNewRowKeys writes ids, type and the page's names to the record. Before a check,
 * checkRefusal asks attendancePrerequisite for a reason to stop, and validationParams supplies the
 * group the rules need. The type and the reminder flag are globals, which an accepted close
 * resets.
 */
#include "forms/rocp/frmRocpSchool.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/rocp/RocpPages.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>

namespace pd {

std::int16_t gNewRocpType = 0;
bool gFormActivated = false;

namespace rocp {

// The connection is fetched inside the try as well, so a failure there also ends as 0. A caller
// cannot tell a failed look-up from a missing ROC/P or a stored 0; chooseNewRow goes on with the
// row in each case.
std::int16_t getROCPType(std::int32_t rocpId, std::int32_t fiscalYear) {
    try {
        const Variant v = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT ROCP_TYPE FROM OVM_LEAS WHERE lea_type = 6 AND school_district_id = ? AND "
                           "fiscal_year = ? AND school_id = 0"),
            {Variant(rocpId), Variant(fiscalYear)});
        if (v.isNull() || v.isEmpty()) return 0;
        return static_cast<std::int16_t>(v.toLong());
    } catch (...) {
        return 0;
    }
}

QString attendancePrerequisite(db::Connection& conn, const clsGlobalParam& ctx) {
    const bool district = ctx.UserGroup == 3;
    const std::int32_t form = district ? 21 : 26;
    const QString tail = QStringLiteral("\nCannot process edit check(s) now.");
    const QString noRecords = district ? QStringLiteral("No records in Attendance School District.")
                                       : QStringLiteral("No records in Attendance COE.");
    const QString notPassed = district
                                  ? QStringLiteral("Attendance School District has not passed the edit check process.")
                                  : QStringLiteral("Attendance COE has not passed the edit check process.");
    db::Recordset rs;
    // The clause leaves the school open, so several status rows may match; the sort makes the one
    // with the lowest SCHOOL_ID the row that decides.
    rs.open(QStringLiteral("SELECT last_edit_check_date, num_error, num_record, LAST_MODIFIED_DATE FROM "
                           "lea_forms_status WHERE fiscal_year = ? AND period_id = ? AND county_id = ? AND "
                           "form_no = ? AND school_district_id = ? ORDER BY SCHOOL_ID"),
            conn,
            {Variant(ctx.ReportYear), Variant(ctx.ReportPeriod), Variant(ctx.CountyID), Variant(form),
             Variant(ctx.DistrictID)});
    if (rs.EOF()) return noRecords + tail;
    auto blank = [](const Variant& v) { return v.isNull() || v.isEmpty(); };
    const Variant records = rs.value(QStringLiteral("num_record"));
    // Comes before the error tests so that a form without data is reported as having no records,
    // not as having failed its check.
    if (blank(records) || records.toDouble() <= 0) return noRecords + tail;
    const Variant checked = rs.value(QStringLiteral("last_edit_check_date"));
    const Variant errors = rs.value(QStringLiteral("num_error"));
    const Variant modified = rs.value(QStringLiteral("LAST_MODIFIED_DATE"));
    // A blank check date or error count means no finished check and is refused; it is not read as
    // zero errors.
    if (blank(checked) || blank(errors) || errors.toDouble() > 0) return notPassed + tail;
    // A change after the check makes its result stale. Checked at 10:00 and modified at 10:05
    // compares as Less and is refused; equal times pass, and so does a blank modification date.
    if (!blank(modified) && vb::compare(checked, modified) == vb::CmpResult::Less) return notPassed + tail;
    return QString();
}

QString revalidationReminder(std::int32_t userGroup) {
    const QString second = QStringLiteral("you must revalidate Small High School ROC/P ADA/Service Allocation");
    if (userGroup == 3) return QStringLiteral("If you change the Attendance School District data, \n") + second;
    if (userGroup == 2) return QStringLiteral("If you change the Attendance COE data, \n") + second;
    return QString();
}

}  // namespace rocp

FormWindowDecl frmRocpSchool::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("RocpSchool");
    d.moduleName = QStringLiteral("frmRocpSchool");
    d.sizePx = QSize(740, 520);
    // Help by the session's user group: the county office's topic or the district's.
    const std::int32_t group = hasGlobalParam() ? gParam().UserGroup : 0;
    // Any other group, including the 0 used when there is no session, adds no help topic, so the
    // declaration can be read before a session exists.
    if (group == 2) d.helpTopics = {152};
    else if (group == 3) d.helpTopics = {67};
    d.calculated = false;
    d.validated = true;
    d.severalRows = true;
    return d;
}

frmRocpSchool::frmRocpSchool(QWidget* parent) : FormWindow(declaration(), parent) {
    // Set before Form_Load because rowShown and setNewRowKeys use the pointer without testing it.
    ctlRocpSchool_11 = new ctlRocpSchool_1(this);
    addPage(ctlRocpSchool_11, QStringLiteral("Small High School ROC/P ADA/Service Allocation"));
    Form_Load();
}

QString frmRocpSchool::keyWhere(db::Params& params) const {
    // The values replace whatever params held and must stay in the order of the question marks
    // below: county, district, year, period. A swap would still run but select other rows.
    params = {Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(GParam.ReportYear),
              Variant(GParam.ReportPeriod)};
    return QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
}

bool frmRocpSchool::chooseNewRow() {
    AskNewRecord(declaration().table, GParam, this);
    // One missing id refuses the whole row, before the members or gNewRocpType change.
    if (gNewResCountyId <= 0 || gNewResDistrictId <= 0 || gNewSchoolId <= 0) return false;
    m_newRop = gNewResCountyId;
    m_newDistrict = gNewResDistrictId;
    m_newSchool = gNewSchoolId;
    // The type in the window's own year, by the bound id.
    gNewRocpType = rocp::getROCPType(m_newRop, GParam.ReportYear);
    return true;
}

// The ids come from the members, the type from the global set in chooseNewRow and the names from
// the page. The page receives the new ids in rowShown, so that has to run first for the names to
// belong to this row.
void frmRocpSchool::setNewRowKeys(db::Recordset& rs) const {
    FormWindow::setNewRowKeys(rs);
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(m_newSchool));
    rs.setValue(QStringLiteral("ROP"), Variant(m_newRop));
    rs.setValue(QStringLiteral("ROP_DISTRICT"), Variant(m_newDistrict));
    rs.setValue(QStringLiteral("ROCPTYPE"), Variant(gNewRocpType));
    // The names as the page shows them when the row is added.
    rs.setValue(QStringLiteral("ROPNAME"), Variant(ctlRocpSchool_11->RopName()));
    rs.setValue(QStringLiteral("ROPDISTNAME"), Variant(ctlRocpSchool_11->SDName()));
    rs.setValue(QStringLiteral("HIGHSCHOOL"), Variant(ctlRocpSchool_11->SchoolName()));
}

void frmRocpSchool::rowShown() {
    guarded(declaration().moduleName, QStringLiteral("rowShown"), [&] {
        auto text = [](const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v); };
        if (bNewRecord()) {
            ctlRocpSchool_11->setROP(QString::number(m_newRop));
            ctlRocpSchool_11->setROP_DISTRICT(QString::number(m_newDistrict));
            ctlRocpSchool_11->setROPSchool(QString::number(m_newSchool));
        } else if (hasRow()) {
            db::Recordset& rs = *rows();
            ctlRocpSchool_11->setROP(text(rs.value(QStringLiteral("ROP"))));
            ctlRocpSchool_11->setROP_DISTRICT(text(rs.value(QStringLiteral("ROP_DISTRICT"))));
            ctlRocpSchool_11->setROPSchool(text(rs.value(QStringLiteral("SCHOOL_ID"))));
        } else {
            // With no row to show the ids are emptied, so those of the row shown before do not
            // stay on the page.
            ctlRocpSchool_11->setROP(QString());
            ctlRocpSchool_11->setROP_DISTRICT(QString());
            ctlRocpSchool_11->setROPSchool(QString());
        }
    });
}

QString frmRocpSchool::checkRefusal(db::Connection& conn) { return rocp::attendancePrerequisite(conn, GParam); }

const srv::ParamCollection* frmRocpSchool::validationParams() {
    // Rebuilt at each call from the current user group; every group but 3 counts as "County", the
    // same split as in attendancePrerequisite. The returned pointer refers to a member, so it is
    // valid only while the window lives, and the next call changes what it points to.
    m_params.clear();
    m_params.insert(QStringLiteral("UserGroup"),
                    Variant(GParam.UserGroup == 3 ? QStringLiteral("School District") : QStringLiteral("County")));
    return &m_params;
}

void frmRocpSchool::remindOnOpening() {
    // The flag is global, so it holds across activations until closeEvent clears it. It is also
    // set for a group with no reminder, which then skips the look-up next time.
    if (gFormActivated) return;
    const QString reminder = rocp::revalidationReminder(hasGlobalParam() ? gParam().UserGroup : 0);
    if (!reminder.isEmpty()) ui::msgBox(reminder, ui::mb::Information | ui::mb::OKOnly);
    gFormActivated = true;
}

void frmRocpSchool::closeEvent(QCloseEvent* e) {
    FormWindow::closeEvent(e);
    // After a refused close the window goes on, so the type of a row being added and the reminder
    // flag must survive. Once closed, the reset lets the next window remind again.
    if (!e->isAccepted()) return;
    gNewRocpType = 0;
    gFormActivated = false;
}

}  // namespace pd
