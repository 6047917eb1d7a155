#include "forms/county_office_attendance/frmAttCoe.h"

#include "entry_screen_services/CertKeys.h"
#include "forms/county_office_attendance/AttCoePages.h"
#include "forms/county_office_attendance/frmAeCoe.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pd {

FormWindowDecl frmAttCoe::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("AttCoe");
    d.moduleName = QStringLiteral("frmAttCoe");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {64, 65, 78};
    d.calculated = false;
    d.validated = true;
    d.childDeleteQuestion =
        QStringLiteral("This will delete the Adult Education ADA allocation.\nDo you really want to delete?");
    d.certKey = [](clsGlobalParam& ctx, db::Recordset& rows) {
        return certkey::twoTableGroupKey(ctx, rows, true, QStringLiteral("AttCoe"), QStringLiteral("AeCoe"));
    };
    return d;
}

std::function<void(clsGlobalParam&, QWidget*)>& frmAttCoe::allocationWindow() {
    static std::function<void(clsGlobalParam&, QWidget*)> open;
    return open;
}

frmAttCoe::frmAttCoe(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlAttCoe_11 = new ctlAttCoe_1(this);
    ctlAttCoe_22 = new ctlAttCoe_2(this);
    ctlAttCoe_33 = new ctlAttCoe_3(this);
    // Pages A and C keep their designed state; only page B follows the LEA.
    ctlAttCoe_11->leaTypeAtLayout = false;
    ctlAttCoe_33->leaTypeAtLayout = false;
    addPage(ctlAttCoe_11, QStringLiteral("Elementary and High School"));
    addPage(ctlAttCoe_22, QStringLiteral("ROC/P, Adults and CalWORKS"));
    addPage(ctlAttCoe_33, QStringLiteral("Supplemental Instructional Hours and Other"));

    // The allocation button stands first in the button row, wider than the others.
    cmdAdultEd = new QPushButton(QStringLiteral("&Adult Ed. Allocation"), picControl);
    cmdAdultEd->setObjectName(QStringLiteral("cmdAdultEd"));
    cmdAdultEd->setFont(cmdRecalculate->font());
    cmdAdultEd->setFixedSize(117, 21);   // 1755 x 315 twips
    cmdAdultEd->setAutoDefault(false);
    if (auto* row = qobject_cast<QHBoxLayout*>(picControl->layout())) row->insertWidget(0, cmdAdultEd);
    connect(cmdAdultEd, &QPushButton::clicked, this, &frmAttCoe::cmdAdultEd_Click);
    Form_Load();
}

std::optional<double> frmAttCoe::allocationTotal() {
    std::optional<double> total;
    guarded(declaration().moduleName, QStringLiteral("cmdAdultEd_Click"), [&] {
        // The same five keys as the rows' load, their certificate key and their rule.
        const Variant v = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT TOTAL(COALESCE(ADA, 0)) FROM AeCoe WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                           "AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_ID = ?"),
            {Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(GParam.ReportYear),
             Variant(GParam.ReportPeriod), Variant(GParam.SchoolId)});
        total = v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    });
    return total;
}

void frmAttCoe::cmdAdultEd_Click() {
    if (!hasRow()) {
        ui::msgBox(QStringLiteral("Attendance COE data must be saved before access to Adult Education ADA allocation "
                                  "is allowed."),
                   ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    guarded(declaration().moduleName, QStringLiteral("cmdAdultEd_Click"), [&] {
        if (allocationWindow()) {
            allocationWindow()(GParam, this);
            return;
        }
        // Made afresh for every visit and released when it has closed.
        frmAeCoe allocation(this);
        allocation.showModal();
    });

    // After every visit: line B-4 High School takes the allocation's total and
    // that one value is stored; other edits on the pages stay as typed.
    const std::optional<double> total = allocationTotal();
    if (!total) return;
    ctlAttCoe_22->setAdultsHigh(*total);
    storeRowChange(QStringLiteral("cmdAdultEd_Click"),
                   [&](db::Recordset& rs) { rs.setValue(QStringLiteral("AdultsHigh"), Variant(*total)); });
}

}  // namespace pd
