/*
 * Sets up the two charter school entry windows with their pages, and decides whether the basic aid
 * check may run. Each page is described as data by linesPage() and built by the EntryPage base;
 * each window creates its page, adds it and then calls Form_Load(). Before a basic aid check,
 * checkRefusal() asks blockGrantCheckRefusal() about form 45 and passes its message on. School,
 * district, year and period come from the shared GParam context.
 */
#include "forms/charter_basic_aid/CharterBasicAid.h"

#include "entry_screen_services/FormStatus.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsGlobalParam.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>

namespace pd {

namespace {

const char* const kAdaFormat = "#,##0.00;(#,##0.00)";
const char* const kCountFormat = "#,##0;(#,##0)";

// A page of numbered lines with one box each: the caption, the line number,
// the box.
EntryPageDecl linesPage(const char* name, const char* module, const char* format,
                        std::initializer_list<std::pair<const char*, std::pair<const char*, const char*>>> lines) {
    EntryPageDecl d;
    d.name = QString::fromLatin1(name);
    d.moduleName = QString::fromLatin1(module);
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    // Each entry nests as number, then caption and column: {"A-1", {"ADA Total", "ADA_TOT"}}. The
    // strings are copied into QStrings, and one format serves the whole page.
    for (const auto& [no, line] : lines) {
        EntryLineDecl l;
        l.lineNo = QString::fromLatin1(no);
        l.caption = QString::fromLatin1(line.first);
        EntryBoxDecl box(QString::fromLatin1(line.second));
        box.format = QString::fromLatin1(format);
        l.boxes.push_back(box);
        d.lines.push_back(std::move(l));
    }
    return d;
}

// Null and empty both count as not set. Callers test this first, so toLong() is not reached for
// such a value.
bool isSet(const Variant& v) { return !v.isNull() && !v.isEmpty(); }

const QString kCannotCheck = QStringLiteral("\r\nCannot process edit check(s) now.");

}  // namespace

// ---- Charter basic aid page ---------------------------------------------------------

EntryPageDecl ctlCS_BA_1::declaration() {
    EntryPageDecl d = linesPage("ctlCS_BA_11", "ctlCS_BA_1", kAdaFormat,
                                {{"A-1", {"ADA Total", "ADA_TOT"}},
                                 {"A-2", {"Classroom-based ADA included in ADA Total", "ClassADA"}}});
    // The constructor puts the header into row 0, which this setting keeps free of numbered lines.
    d.topRows = 1;   // the residence header
    return d;
}

ctlCS_BA_1::ctlCS_BA_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    residence = new ResidenceHeader;
    addControl(residence, 0, 0, -1);
    // These are second pointers to the header's own labels, not new labels. Giving them new object
    // names below means a lookup by name finds them under the page's names and no longer under the
    // header's.
    lblRES_COUNTY_ID = residence->LBLRESCOUNTYID;
    lblRES_COUNTY_NAME = residence->LBLRESCOUNTYNAME;
    lblRES_SCHOOL_DISTRICT_ID = residence->LBLRESSCHOOLDISTID;
    lblRES_SCHOOL_DISTRICT_NAME = residence->LBLRESSCHOOLDISTNAME;
    lblRES_COUNTY_ID->setObjectName(QStringLiteral("lblRES_COUNTY_ID"));
    lblRES_COUNTY_NAME->setObjectName(QStringLiteral("lblRES_COUNTY_NAME"));
    lblRES_SCHOOL_DISTRICT_ID->setObjectName(QStringLiteral("lblRES_SCHOOL_DISTRICT_ID"));
    lblRES_SCHOOL_DISTRICT_NAME->setObjectName(QStringLiteral("lblRES_SCHOOL_DISTRICT_NAME"));
}

// ---- The block grant prerequisite -----------------------------------------------------

QString blockGrantCheckRefusal(db::Connection& conn, const clsGlobalParam& ctx) {
    db::Recordset rs;
    // The inner join yields one record per block grant row, each repeating the same status in
    // PASSED. If either the status or the rows are missing, nothing comes back. The parameters are
    // matched to the question marks by order.
    rs.open(QStringLiteral("SELECT ") + formstatus::passedCheckSql(QStringLiteral("A.")) +
                QStringLiteral(" AS PASSED, B.TYPE FROM LEA_FORMS_STATUS A JOIN ATT_CS_BG_U B ON A.FISCAL_YEAR = B.FISCAL_YEAR AND "
                           "A.PERIOD_ID = B.PERIOD_ID AND A.COUNTY_ID = B.COUNTY_ID AND "
                           "A.SCHOOL_DISTRICT_ID = B.SCHOOL_DISTRICT_ID AND A.SCHOOL_ID = B.SCHOOL_ID "
                           "WHERE A.FORM_NO = 45 AND A.FISCAL_YEAR = ? AND A.PERIOD_ID = ? AND A.COUNTY_ID = ? "
                           "AND A.SCHOOL_DISTRICT_ID = ? AND A.SCHOOL_ID = ?"),
            conn,
            {Variant(ctx.ReportYear), Variant(ctx.ReportPeriod), Variant(ctx.CountyID), Variant(ctx.DistrictID),
             Variant(ctx.SchoolId)});
    if (rs.recordCount() < 1)
        return QStringLiteral("No records in Attendance Charter School Block Grant.") + kCannotCheck;

    // A unified district's charter reports its pupils as non-resident rows.
    const bool unified = ctx.DistrictType.toUpper() == QLatin1String("UNIFIED");
    // Upper-casing the district type makes the comparison ignore case. The result selects both the
    // row type to look for and the wording of the refusal.
    const long type = unified ? 11 : 1;
    const QString refused =
        (unified ? QStringLiteral("Attendance Charter School Block Grant with non resident data has not passed the "
                                  "edit check process.")
                 : QStringLiteral("Attendance Charter School Block Grant with NPS/LCI ADA has not passed the edit "
                                  "check process.")) +
        kCannotCheck;
    // Leaves the cursor on the first row of the wanted type. With types 1 and 11 in a unified
    // district it stops at 11; if no row matches, the loop runs to EOF and the check is refused.
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        const Variant t = rs.value(QStringLiteral("TYPE"));
        if (isSet(t) && t.toLong() == type) break;
    }
    if (rs.EOF()) return refused;
    // A status that shows no records has not been checked with the rows it has.
    const Variant passed = rs.value(QStringLiteral("PASSED"));
    // Only a PASSED of 1 gives the empty string that lets the check run. Null, empty or another
    // number refuses.
    return isSet(passed) && passed.toLong() == 1 ? QString() : refused;
}

// ---- Charter basic aid window -------------------------------------------------------

FormWindowDecl frmCS_BA::formDeclaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("CS_BA");
    d.moduleName = QStringLiteral("CS_BA");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {77};
    d.calculated = false;
    d.validated = true;
    d.severalRows = true;
    d.rowOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
    return d;
}

// The page and its residence header are in place before Form_Load() runs. The school name is
// appended afterwards, because it extends whatever title the window has by then.
frmCS_BA::frmCS_BA(QWidget* parent) : ResidenceFormWindow(formDeclaration(), parent) {
    ctlCS_BA_11 = new ctlCS_BA_1(this);
    residence = ctlCS_BA_11->residence;
    addPage(ctlCS_BA_11, QStringLiteral("ADA"));
    Form_Load();
    setWindowTitle(windowTitle() + QStringLiteral(" \\ ") + GParam.SchoolName);
}

// The base class sets its keys first; the school number is then added on top.
void frmCS_BA::setNewRowKeys(db::Recordset& rs) const {
    ResidenceFormWindow::setNewRowKeys(rs);
    // The rows belong to the charter school of the context.
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(static_cast<std::int32_t>(GParam.SchoolId)));
}

QString frmCS_BA::checkRefusal(db::Connection& conn) {
    // For this logon district the empty answer is returned without a query, so the state of form
    // 45 does not hold up its check.
    if (GParam.LogonDistrictID == 67041) return QString();
    return blockGrantCheckRefusal(conn, GParam);
}

// Returns a pointer to a member that is emptied and refilled on each call. It is valid as long as
// the window lives, but its contents change with the next call.
const srv::ParamCollection* frmCS_BA::validationParams() {
    m_params.clear();
    m_params.insert(QStringLiteral("DistrictType"), Variant(GParam.DistrictType));
    m_params.insert(QStringLiteral("LogonDistrictID"), Variant(static_cast<std::int32_t>(GParam.LogonDistrictID)));
    return &m_params;
}

void frmCS_BA::remindToRevalidate() {
    if (m_reminded) return;
    // Set before the box opens, so a call that arrives while it is still showing returns at once.
    m_reminded = true;
    ui::msgBox(QStringLiteral("If you change any of the Attendance Charter School Block Grant data, \r\n"
                              "you must revalidate Basic Aid Vivoveduvo Charter School"),
               ui::mb::Information | ui::mb::OKOnly);
}

void frmCS_BA::remindOnOpening() { remindToRevalidate(); }

void frmCS_BA::closeEvent(QCloseEvent* e) {
    ResidenceFormWindow::closeEvent(e);
    // The base class decides whether the window closes. If it refuses, the window stays open and
    // the reminder still counts as shown; after an accepted close the flag is cleared and the next
    // opening reminds again.
    if (!e->isAccepted()) return;
    m_reminded = false;
}

// ---- Charter meal and English-learner counts --------------------------------------------

EntryPageDecl ctlEDS_CS_1::declaration() {
    return linesPage(
        "ctlEDS_CS_11", "ctlEDS_CS_1", kCountFormat,
        {{"A-1",
          {"Pupils who are eligible for free and reduced price meals pursuant to federal eligibility criteria",
           "PUPIL_FREE_MEAL"}},
         {"A-2",
          {"English Language Learners. Children who do not speak English or whose natural language is not English "
           "and who are not able to perform ordinary classroom work in English",
           "ENGLISH_LEARNERS"}}});
}

// declaration() is static, so it can be evaluated here before the base class has been constructed.
ctlEDS_CS_1::ctlEDS_CS_1(QWidget* parent) : EntryPage(declaration(), parent) {}

FormWindowDecl frmEDS_CS::formDeclaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("EDS_CS");
    d.moduleName = QStringLiteral("frmEDS_CS");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {75};
    d.calculated = false;
    d.validated = false;
    return d;
}

// Same order as in the basic aid window: create the page, add it, then load.
frmEDS_CS::frmEDS_CS(QWidget* parent) : FormWindow(formDeclaration(), parent) {
    ctlEDS_CS_11 = new ctlEDS_CS_1(this);
    addPage(ctlEDS_CS_11, QStringLiteral("Additional Funding"));
    Form_Load();
}

}  // namespace pd
