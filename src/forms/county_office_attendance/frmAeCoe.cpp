/*
 * Builds the one-box adult education page and the window that shows it, one row per district of
 * residence. The page makes its own residence header; the window then borrows that header, names
 * the two columns for county and district, adds the page and only after that loads.
 */
#include "forms/county_office_attendance/frmAeCoe.h"

#include "entry_screen_services/CertKeys.h"
#include "forms/county_office_attendance/AttCoePages.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace pd {

EntryPageDecl ctlAeCoe_1::declaration() {
    // The null second column means no High School box, so the single box is bound to ADA and two
    // column headings would have nothing to head.
    EntryPageDecl d = attcoe::pageDecl("ctlAeCoe_11", "ctlAeCoe_1",
                                       {{"A-1", "Adult Education ADA", "ADA", "elem", nullptr, "high"}});
    d.columnHeadings.clear();
    d.topRows = 1;   // the residence header
    return d;
}

ctlAeCoe_1::ctlAeCoe_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    residence = new ResidenceHeader;
    addControl(residence, 0, 0, -1);
    // The one box is open whatever the LEA.
    leaTypeAtLayout = false;
}

FormWindowDecl frmAeCoe::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("AeCoe");
    d.moduleName = QStringLiteral("frmAeCoe");
    d.sizePx = QSize(740, 360);
    d.helpTopics = {157};
    d.calculated = false;
    d.validated = false;
    d.severalRows = true;
    d.rowOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
    // Part of form 26: one certificate number and status row with the attendance row.
    d.partOfAnotherForm = true;
    // Names the same two tables in the same order as frmAttCoe's key; only the flag differs, false
    // here and true there.
    d.certKey = [](clsGlobalParam& ctx, db::Recordset& rows) {
        return certkey::twoTableGroupKey(ctx, rows, false, QStringLiteral("AttCoe"), QStringLiteral("AeCoe"));
    };
    return d;
}

frmAeCoe::frmAeCoe(QWidget* parent) : ResidenceFormWindow(declaration(), parent) {
    countyNameColumn = QStringLiteral("ResCountyName");
    districtNameColumn = QStringLiteral("ResSchoolDistName");
    ctlAeCoe_11 = new ctlAeCoe_1(this);
    // The page must exist first, because its constructor is what creates the header.
    residence = ctlAeCoe_11->residence;
    addPage(ctlAeCoe_11, QString::fromLatin1(kCaption));
    // Help only: no File or Note menu.
    for (const char* menu : {"mnuFile", "mnuNote"})
        if (auto* m = menuBar->findChild<QMenu*>(QString::fromLatin1(menu))) m->menuAction()->setVisible(false);
    Form_Load();
    setWindowTitle(QString::fromLatin1(kCaption));
}

}  // namespace pd
