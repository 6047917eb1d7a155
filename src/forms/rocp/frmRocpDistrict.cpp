/*
 * Carries two ids, the ROC/P and the district served, through the adding, showing and closing of a
 * row. For a new row chooseNewRow copies them from the add-record dialog's globals into members,
 * from which rowShown fills the page and setNewRowKeys the record. For a stored row rowShown reads
 * them from the recordset instead. An accepted close clears the globals.
 */
#include "forms/rocp/frmRocpDistrict.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/rocp/RocpPages.h"
#include "foundation/ErrHandler.h"

#include <QCloseEvent>

namespace pd {

FormWindowDecl frmRocpDistrict::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("RocpDistrict");
    d.moduleName = QStringLiteral("frmRocpDistrict");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {104};
    d.calculated = false;
    d.validated = false;
    d.severalRows = true;
    return d;
}

frmRocpDistrict::frmRocpDistrict(QWidget* parent) : FormWindow(declaration(), parent) {
    // The page is created before Form_Load because rowShown uses this pointer without testing it.
    // Form_Load belongs in this body: virtual calls made during the base constructor would not
    // reach this class's overrides.
    ctlRocpDistrict_11 = new ctlRocpDistrict_1(this);
    addPage(ctlRocpDistrict_11, QStringLiteral("County, Joint Powers and School District ROC/P"));
    Form_Load();
}

bool frmRocpDistrict::chooseNewRow() {
    AskNewRecord(declaration().table, GParam, this);
    // Both ids must be positive; otherwise the members keep their earlier values and false is
    // returned. gNewResCountyId holds the ROC/P's id here, which ends up in ROP.
    if (gNewResCountyId <= 0 || gNewResDistrictId <= 0) return false;
    m_newRop = gNewResCountyId;
    m_newDistrict = gNewResDistrictId;
    return true;
}

void frmRocpDistrict::setNewRowKeys(db::Recordset& rs) const {
    FormWindow::setNewRowKeys(rs);
    // Written after the base's keys, so school 0 stands whatever the base put there.
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(0));
    rs.setValue(QStringLiteral("ROP"), Variant(m_newRop));
    rs.setValue(QStringLiteral("ROP_DISTRICT"), Variant(m_newDistrict));
    // The directory's names when the row is added; an LEA without an open
    // row leaves its name empty.
    rs.setValue(QStringLiteral("ROPNAME"), Variant(rocpnames::rocpName(QString::number(m_newRop))));
    rs.setValue(QStringLiteral("ROPDISTNAME"), Variant(rocpnames::districtName(QString::number(m_newDistrict))));
}

void frmRocpDistrict::rowShown() {
    guarded(declaration().moduleName, QStringLiteral("rowShown"), [&] {
        auto text = [](const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v); };
        // Tested before hasRow, so that a row being added shows the ids just chosen and not those
        // of a stored row.
        if (bNewRecord()) {
            ctlRocpDistrict_11->setROP(QString::number(m_newRop));
            ctlRocpDistrict_11->setROP_DISTRICT(QString::number(m_newDistrict));
        } else if (hasRow()) {
            ctlRocpDistrict_11->setROP(text(rows()->value(QStringLiteral("ROP"))));
            ctlRocpDistrict_11->setROP_DISTRICT(text(rows()->value(QStringLiteral("ROP_DISTRICT"))));
        } else {
            ctlRocpDistrict_11->setROP(QString());
            ctlRocpDistrict_11->setROP_DISTRICT(QString());
        }
    });
}

void frmRocpDistrict::closeEvent(QCloseEvent* e) {
    FormWindow::closeEvent(e);
    // A refused close leaves the window open, so its globals must keep their values.
    if (!e->isAccepted()) return;
    gNewResCountyId = 0;
    gNewResDistrictId = 0;
    gCurrentTable.clear();
}

}  // namespace pd
