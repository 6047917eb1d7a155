/*
 * Two tables of lines describe the forms, and one page class and one window class run both. A
 * table becomes a page declaration through attcoe::pageDecl, the page builds its boxes from that,
 * and the window places the page and loads the form. When a row is shown, the county form looks up
 * the grade span of the district of residence and closes or opens the page's columns; the charter
 * form skips this. Page and window keep a reference to their table, not a copy, so it has to
 * outlive them.
 */
#include "forms/county_community_school/CommunitySchoolForms.h"

#include "forms/county_office_attendance/AttCoePages.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"

namespace pd {

// ---- The two forms ---------------------------------------------------------------

const CommunitySchoolForm& countyCommunitySchoolForm() {
    // Static, because page, window and report refer to this object. Its column names serve the
    // boxes, the column blocking and the print layout alike, so a name changed here changes in all
    // three.
    static const CommunitySchoolForm f{
        "AttCoeCcSe", "ctlAttCoeCcSe_11", "ctlAttCoeCcSe_1", "rptAttCoeCcSe",
        "County Community School and Special Education ADA", 79, false, true,
        {
            {"A-1", "County Community Schools [E.C. 1981(a) and (b); 1981 (c)(1), (2) and (3)]",
             "CountyCommunitySchoolsElemantary", "CountyCommunitySchoolsHigh"},
            {"A-2", "Special Day Class", "SpecialDayClassElementary", "SpecialDayClassHigh", "Special Day Class:"},
            {"A-3", "Special Day Class Extended Year", "SpecialDayClassExtendedYearElementary",
             "SpecialDayClassExtendedYearHigh", "Special Day Class Extended Year:"},
            {"A-4", "Non-Public Schools / Licensed Children's Institution [E.C. 56886.16]",
             "NonPublicSchoolsLicensedChildrenInstitutionElementary", "NonPublicSchoolsLicensedChildrenInstitutionHigh"},
            {"A-5",
             "Non-Public Schools / Licensed Children's Institution Extended Year                  [E.C. 56836.16]",
             "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
             "NonPublicSchoolsLicensedChildrenInstitutionHighExtended",
             "Non-Public Schools / Licensed Children's Institution Extended Year [E.C. 56836.16]"},
            {"A-6", "Total ADA", "TotalADAElementary", "TotalADAHigh", "Total ADA:", true},
        }};
    return f;
}

const CommunitySchoolForm& charterCommunitySchoolForm() {
    // The caption of a classroom-based line names the line before it by number, so moving a line
    // means renumbering those captions as well. A line without a tip, such as A-2, shows its
    // caption instead; the nullptr of A-12 is there to reach the total flag behind it.
    static const CommunitySchoolForm f{
        "AttCoeCHCcSe", "ctlAttCoeCHCcSe_11", "ctlAttCoeCHCcSe_1", "rptAttCoeCHCcSe",
        "Charter County Community School and Special Education ADA", 144, true, false,
        {
            {"A-1",
             "County Community Schools                                                                        "
             "[E.C. 1981(a); 1981(b)-SARB-referred; 1981(c)(1), (2) and (3)]",
             "CountyCommunitySchoolsElemantary", "CountyCommunitySchoolsHigh"},
            {"A-2", "Classroom-based ADA included in line A-1", "ClassCountyCommunitySchoolsElemantary",
             "ClassCountyCommunitySchoolsHigh"},
            {"A-3", "Special Day Class", "SpecialDayClassElementary", "SpecialDayClassHigh", "Special Day Class:"},
            {"A-4", "Classroom-based ADA included in line A-3", "ClassSpecialDayClassElementary",
             "ClassSpecialDayClassHigh"},
            {"A-5", "Special Day Class Extended Year", "SpecialDayClassExtendedYearElementary",
             "SpecialDayClassExtendedYearHigh", "Special Day Class Extended Year:"},
            {"A-6", "Classroom-based ADA included in line A-5", "ClassSpecialDayClassExtendedYearElementary",
             "ClassSpecialDayClassExtendedYearHigh"},
            {"A-7", "Non-Public Schools / Licensed Children's Institution [E.C. 56836.16]",
             "NonPublicSchoolsLicensedChildrenInstitutionElementary", "NonPublicSchoolsLicensedChildrenInstitutionHigh"},
            {"A-8", "Classroom-based ADA included in line A-7",
             "ClassNonPublicSchoolsLicensedChildrenInstitutionElementary",
             "ClassNonPublicSchoolsLicensedChildrenInstitutionHigh"},
            {"A-9", "Non-Public Schools / Licensed Children's Institution Extended Year  [E.C. 56836.16]",
             "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
             "NonPublicSchoolsLicensedChildrenInstitutionHighExtended"},
            {"A-10", "Classroom-based ADA included in line A-9", "ClassNPSLCIElementaryExtended",
             "ClassNPSLCIHighExtended"},
            {"A-11", "Total ADA", "TotalADAElementary", "TotalADAHigh", "Total ADA:", true},
            {"A-12", "Classroom-based Total ADA", "ClassTotalADAElementary", "ClassTotalADAHigh", nullptr, true},
        }};
    return f;
}

// ---- The page ---------------------------------------------------------------------

EntryPageDecl CommunitySchoolPage::declaration(const CommunitySchoolForm& form) {
    std::vector<attcoe::CoeLine> lines;
    for (const CommunitySchoolLine& l : form.lines) {
        attcoe::CoeLine c;
        c.no = l.no;
        c.caption = l.caption;
        c.elem = l.elem;
        c.high = l.high;
        // A total box is tagged "disabled" in place of its column. For the county form, A-1 gets
        // "elem" and "high", and A-6 gets "disabled" twice.
        c.elemTag = l.total ? "disabled" : "elem";
        c.highTag = l.total ? "disabled" : "high";
        c.tip = l.tip;
        c.format = kCommunitySchoolFormat;
        lines.push_back(c);
    }
    EntryPageDecl d = attcoe::pageDecl(form.pageName, form.pageModule, lines);
    d.topRows = 1;   // the residence header
    // The caption of the county office's total line shows its tip without the colon.
    if (!form.checked)
        for (EntryLineDecl& line : d.lines)
            if (line.toolTip == QLatin1String("Total ADA:")) line.captionToolTip = QStringLiteral("Total ADA");
    return d;
}

CommunitySchoolPage::CommunitySchoolPage(const CommunitySchoolForm& form, QWidget* parent)
    : EntryPage(parent), m_form(form) {
    build(declaration(form));
    residence = new ResidenceHeader;
    addControl(residence, 0, 0, -1);
    // The page keeps its own state under the window: only the column blocking
    // opens and closes boxes.
    leaTypeAtLayout = false;
    // The boxes exist once build has run, so they can be closed here. block passes over total
    // lines, so opening a column leaves its total closed.
    for (const CommunitySchoolLine& l : form.lines)
        if (l.total)
            for (const char* column : {l.elem, l.high}) DisableControl(box(QString::fromLatin1(column)));
}

// Handles one column per call, chosen by high, and sets its entered boxes to the wanted state
// whatever they were before. A column name without a box on the page is passed over.
void CommunitySchoolPage::block(bool high, bool blocked) {
    for (const CommunitySchoolLine& l : m_form.lines) {
        if (l.total) continue;
        QWidget* w = box(QString::fromLatin1(high ? l.high : l.elem));
        if (!w) continue;
        if (blocked) DisableControl(w);
        else EnableControl(w);
    }
}

// The flag is what ElementaryBlocked reads back. The boxes are set again even when the flag does
// not change.
void CommunitySchoolPage::setElementaryBlocked(bool blocked) {
    m_elemBlocked = blocked;
    block(false, blocked);
}

void CommunitySchoolPage::setHighSchoolBlocked(bool blocked) {
    m_highBlocked = blocked;
    block(true, blocked);
}

// ---- The window ---------------------------------------------------------------------

FormWindowDecl CommunitySchoolWindow::formDeclaration(const CommunitySchoolForm& f) {
    // The table's name doubles as the module name. Both forms are calculated; checked decides on
    // validation, false for the county office and true for the charter school.
    FormWindowDecl d;
    d.table = QString::fromLatin1(f.table);
    d.moduleName = QString::fromLatin1(f.table);
    d.sizePx = QSize(740, 520);
    d.helpTopics = {f.helpTopic};
    d.calculated = true;
    d.validated = f.checked;
    // Without a check of its own a save is the form's check, and Check/Save
    // stays greyed (formstatus::checkStepOf names such forms).
    d.severalRows = true;
    d.rowOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
    return d;
}

// The name columns and the residence header are set before Form_Load, so a row shown by it finds
// them. The derived window's constructor body has not run at that point and its own page pointer
// is not set yet, so code reached from Form_Load has to use m_page or page().
CommunitySchoolWindow::CommunitySchoolWindow(const CommunitySchoolForm& form, CommunitySchoolPage* page,
                                             QWidget* parent)
    : ResidenceFormWindow(formDeclaration(form), parent), m_form(form), m_page(page) {
    countyNameColumn = QStringLiteral("ResCountyName");
    districtNameColumn = QStringLiteral("ResSchoolDistName");
    residence = page->residence;
    addPage(page, QStringLiteral("ADA"));
    Form_Load();
    // The form of a school names the school after its district.
    if (GParam.SchoolId != 0) setWindowTitle(windowTitle() + QStringLiteral(" \\ ") + GParam.SchoolName);
}

void CommunitySchoolWindow::setNewRowKeys(db::Recordset& rs) const {
    // The base class goes first, so the SCHOOL_ID written after it is the one that stays.
    ResidenceFormWindow::setNewRowKeys(rs);
    // The rows belong to the school of the context (0: the county office itself).
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(static_cast<std::int32_t>(GParam.SchoolId)));
}

// The directory may give several rows for a district: open ones sort first, then the lowest
// SCHOOL_ID, and the first row alone is read. Grades 9 to 12 give 9 > 8 and close Elementary;
// grades 1 to 8 give 8 < 9 and close High School; grades 1 to 12 close neither.
void CommunitySchoolWindow::SetGradeSpanBlocking(std::int32_t resCountyId, std::int32_t resDistrictId) {
    bool elem = false, high = false;
    if (resCountyId > 0 && resDistrictId > 0) {
        try {
            db::Recordset rs;
            rs.open(QStringLiteral("SELECT LOWEST_GRADE, HIGHEST_GRADE FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND "
                                   "LEA_TYPE = 3 AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                                   "ORDER BY CASE WHEN STAT_TYPE = 'OPEN' THEN 0 ELSE 1 END, SCHOOL_ID"),
                    gAdoUtil().Conn(), {Variant(GParam.ReportYear), Variant(resCountyId), Variant(resDistrictId)});
            if (!rs.EOF()) {
                const Variant low = rs.value(QStringLiteral("LOWEST_GRADE"));
                const Variant top = rs.value(QStringLiteral("HIGHEST_GRADE"));
                // Empty grades fall on the side that closes nothing, since 0 > 8 and 12 < 9 are
                // both false.
                elem = (low.isNull() || low.isEmpty() ? 0 : low.toLong()) > 8;
                high = (top.isNull() || top.isEmpty() ? 12 : top.toLong()) < 9;
            }
        } catch (...) {
            // An unknown span closes nothing.
            elem = high = false;
        }
    }
    // Both setters run with false as well, so a column closed for the previous row opens again
    // when this one needs it.
    m_page->setElementaryBlocked(elem);
    m_page->setHighSchoolBlocked(high);
}

// The base class runs first, and the residence ids are read from GParam after it. For the charter
// form blocksBySpan is false, so no query is made and the columns stay as built.
void CommunitySchoolWindow::rowShown() {
    ResidenceFormWindow::rowShown();
    if (m_form.blocksBySpan) SetGradeSpanBlocking(GParam.RescountyId, GParam.ReschdistId);
}

// The cast holds because the page handed to the base class is the ctlAttCoeCcSe_1 created in the
// initializer.
frmAttCoeCcSe::frmAttCoeCcSe(QWidget* parent)
    : CommunitySchoolWindow(countyCommunitySchoolForm(), new ctlAttCoeCcSe_1, parent) {
    ctlAttCoeCcSe_11 = static_cast<ctlAttCoeCcSe_1*>(page());
}

frmAttCoeCHCcSe::frmAttCoeCHCcSe(QWidget* parent)
    : CommunitySchoolWindow(charterCommunitySchoolForm(), new ctlAttCoeCHCcSe_1, parent) {
    ctlAttCoeCHCcSe_11 = static_cast<ctlAttCoeCHCcSe_1*>(page());
}

}  // namespace pd
