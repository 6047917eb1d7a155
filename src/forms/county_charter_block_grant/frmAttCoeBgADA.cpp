/*
 * Shows a district's ADA lines under a residence header, for rows kept in AttCsBgCoeAda. The lines
 * come from one static table that both the page's declaration and its cell states read. The window
 * takes over the caller's context, creates the page and passes its residence header to the base
 * class before it loads, so the load finds all of them in place.
 */
#include "forms/county_charter_block_grant/frmAttCoeBgADA.h"

#include "entry_screen_services/CertKeys.h"
#include "forms/county_charter_block_grant/frmAttCsBgCoe.h"
#include "forms/charter_revenue_limit/CsRlPages.h"
#include "foundation/AttCsBgCoeLines.h"

#include <QMenu>
#include <QMenuBar>

namespace pd {

namespace {

const std::vector<csrl::RlLine>& allocationLines() {
    static const std::vector<csrl::RlLine> lines = [] {
        std::vector<csrl::RlLine> l;
        l.push_back(csrl::heading("ADA by District of Residence"));
        for (std::size_t i = 0; i < attcsbgcoe::kSpans.size(); ++i) {
            const attcsbgcoe::Span& s = attcsbgcoe::kSpans[i];
            // Spans and regular lines are paired by index: number and caption come from one table,
            // the stored column and its side from the other. Reordering only one would put a
            // caption beside another line's box.
            const attcsbgcoe::Line& r = attcsbgcoe::kRegularLines[i];
            const csrl::RlCell box{s.allocation, s.high ? "high" : "elem"};
            if (s.high) l.push_back({r.no, r.caption, {}, box});
            else l.push_back({r.no, r.caption, box, {}});
        }
        return l;
    }();
    return lines;
}

}  // namespace

EntryPageDecl ctlAttCoeBgADA_1::declaration() {
    EntryPageDecl d = csrl::pageDecl(QStringLiteral("ctlAttCoeBgADA_11"), QStringLiteral("ctlAttCoeBgADA_1"),
                                     allocationLines(), {QStringLiteral("Elementary"), QStringLiteral("High School")});
    d.topRows = 1;   // the residence header
    return d;
}

ctlAttCoeBgADA_1::ctlAttCoeBgADA_1(QWidget* parent) : EntryPage(parent) {
    // The base constructor got only the parent, so the boxes exist from here on; applyCellStates
    // below depends on them.
    build(declaration());
    residence = new ResidenceHeader;
    addControl(residence, 0, 0, -1);
    csrl::applyCellStates(*this, allocationLines());
    leaTypeAtLayout = false;
}

FormWindowDecl frmAttCoeBgADA::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("AttCsBgCoeAda");
    d.moduleName = QStringLiteral("frmAttCoeBgADA");
    d.sizePx = QSize(740, 460);
    d.helpTopics = {35};
    d.calculated = false;
    d.validated = false;
    d.severalRows = true;
    d.rowOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
    // Part of form 49: one certificate number and status row with its row.
    d.partOfAnotherForm = true;
    // Names the same two tables in the same order as the key of frmAttCsBgCoe; only the flag
    // differs, false here and true there.
    d.certKey = [](clsGlobalParam& ctx, db::Recordset& rows) {
        return certkey::twoTableGroupKey(ctx, rows, false, QStringLiteral("AttCsBgCoe"),
                                         QStringLiteral("AttCsBgCoeAda"));
    };
    return d;
}

frmAttCoeBgADA::frmAttCoeBgADA(const clsGlobalParam& ctx, QWidget* parent)
    : ResidenceFormWindow(declaration(), parent) {
    setObjectName(QStringLiteral("frmAttCoeBgADA"));
    // FormNo is replaced below by the charter form's 49, whatever the caller passed. Both steps
    // must precede Form_Load, or the load would run on other values.
    GParam = ctx;
    keepOwnContext = true;
    GParam.FormNo = frmAttCsBgCoe::kFormNo;
    ctlAttCoeBgADA_11 = new ctlAttCoeBgADA_1(this);
    residence = ctlAttCoeBgADA_11->residence;
    addPage(ctlAttCoeBgADA_11, QString::fromLatin1(kCaption));
    for (const char* menu : {"mnuFile", "mnuNote"})
        if (auto* m = menuBar->findChild<QMenu*>(QString::fromLatin1(menu))) m->menuAction()->setVisible(false);
    Form_Load();
    // Set after the load, so it stands over a title the load may have set.
    setWindowTitle(QString::fromLatin1(kCaption));
}

void frmAttCoeBgADA::setNewRowKeys(db::Recordset& rs) const {
    ResidenceFormWindow::setNewRowKeys(rs);
    // The rows belong to the charter school.
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(static_cast<std::int32_t>(GParam.SchoolId)));
}

}  // namespace pd
