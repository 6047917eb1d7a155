/*
 * Declares the attendance entry window over table SciCs and assembles it from three pages, which
 * are created and added before Form_Load runs.
 */
#include "forms/county_charter_schools/frmSciCs.h"

#include "forms/county_charter_schools/SciCsPages.h"

namespace pd {

FormWindowDecl frmSciCs::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("SciCs");
    d.moduleName = QStringLiteral("frmSciCs");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {190, 191, 192};
    d.calculated = true;
    d.validated = true;
    d.wholeRowWrite = true;
    return d;
}

frmSciCs::frmSciCs(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlSciCs_11 = new ctlSciCs_1(this);
    ctlSciCs_22 = new ctlSciCs_2(this);
    ctlSciCs_33 = new ctlSciCs_3(this);
    addPage(ctlSciCs_11, QStringLiteral("Elementary and High School"));
    addPage(ctlSciCs_22, QStringLiteral("ROC/P, Adults and CalWORKS"));
    addPage(ctlSciCs_33, QStringLiteral("Supplemental Instructional Hours and Other"));
    // Appends to the title already set, so this must run once and last: a second run would add the
    // school name again.
    Form_Load();
    // The caption names the school after its county office.
    setWindowTitle(windowTitle() + QStringLiteral(" \\ ") + GParam.SchoolName);
}

}  // namespace pd
