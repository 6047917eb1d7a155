/*
 * Lets the user pick LEAs and programs from two lists, then prints or previews one report for each
 * chosen pair. ReportMode, 1 to 4, decides the captions, the LEA query and the programs offered;
 * another value leaves both lists empty. showModal fills the lists through Form_Load before the
 * window appears. Both print buttons end in runPrint, which takes the programs in list order, the
 * LEAs within each, and hands each pair to mPrintRevReport. The visible lists are matched by row
 * number with m_leas and lstProgramsFields, so both sides must grow together and stay unsorted.
 */
#include "revenue_reports/frmRevReport.h"

#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/ui/EventLoops.h"
#include "platform/ui/MsgBox.h"
#include "revenue_reports/mPrintRevReport.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <cmath>

namespace pd {

namespace {

constexpr double kTwipsPerPixel = 15;

// Rounds each of the four values to the nearest pixel by itself: a width of 1152 gives 76.8 and
// becomes 77, a height of 312 gives 20.8 and becomes 21.
QRect twips(int left, int top, int width, int height) {
    auto px = [](int t) { return int(std::lround(t / kTwipsPerPixel)); };
    return QRect(px(left), px(top), px(width), px(height));
}

// The texts of one report mode. runPrint puts logHeading at the top of the log in modes 1 to 3 and
// does not read it in mode 4, whose row leaves it empty.
struct ModeTexts {
    const char* caption;
    const char* leaTitle;
    const char* logHeading;
};

// Indexed by ReportMode - 1, so the order of the rows matters and the mode has to be checked for
// its range before the lookup.
const ModeTexts kModes[] = {
    {"County Revenue Limits - Reports", "County Offices of Education",
     "County Revenue Limits - Reports Printing.. Date & Time:  "},
    {"District Revenue Limits - Reports", "District(s)", "District Revenue Limits - Reports Printing.. Date & Time:  "},
    {"AB 602 - Reports", "SELPA AU(s)", "AB 602 - Reports Printing.. Date & Time:  "},
    {"NPS/LCI Estimate Report", "SELPA LEAs", ""},
};

// The entries that stand in the program list for these catalog rows.
struct FixedEntry {
    // Written in upper case because fillPrograms compares it with the upper-cased FORM_NAME.
    const char* formName;
    // Shown in the program list, and passed by runPrint to the printing routine as the program
    // name.
    const char* entry;
    // The report key and the title with "|" between them, the form runPrint splits again.
    const char* fields;
};
// A catalog row takes all entries that carry its name, in this order: one PERSSFTY row puts two
// programs in the list, a SUPPINS row five, a CTYSUPPINS row three.
const FixedEntry kFixedEntries[] = {
    {"PERSSFTY", "School District PERS", "PersSfty|School District PERS Report"},
    {"PERSSFTY", "School District PERS Safety Personnel", "PersSfty|School District PERS Safety Personnel Report"},
    {"SUPPINS", "School District Core Academic Program Funding",
     "SuppIns|School District Core Academic Program Funding"},
    {"SUPPINS", "School District Intensive Algebra Program Funding",
     "SuppIns|School District Intensive Algebra Program Funding"},
    {"SUPPINS", "School District Pupil Promotion Retention for Grades 2-9",
     "SuppIns|School District Pupil Promotion Retention for Grades 2-9"},
    {"SUPPINS", "School District Elementary Intensive Reading Program Funding",
     "SuppIns|School District Elementary Intensive Reading Program Funding"},
    {"SUPPINS", "School District Remedial Program Funding", "SuppIns|School District Remedial Program Funding"},
    {"CTYSUPPINS", "County Core Academic Program Funding", "CtySuppIns|County Core Academic Program Funding"},
    {"CTYSUPPINS", "County Elementary Intensive Reading Program Funding",
     "CtySuppIns|County Elementary Intensive Reading Program Funding"},
    {"CTYSUPPINS", "County Remedial Program Funding", "CtySuppIns|County Remedial Program Funding"},
};

// Both names must stay in upper case, since runPrint compares them with the upper-cased program
// name.
const QString kSelpaTotal = QStringLiteral("SELPA TOTAL NPS/LCI ESTIMATE REPORT");
const QString kLeaDetail = QStringLiteral("LEA DETAIL NPS/LCI ESTIMATE REPORT");

void say(const QString& text) { ui::msgBox(text, ui::mb::Information | ui::mb::OKOnly); }

}  // namespace

frmRevReport::frmRevReport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRevReport"));
    setModal(true);
    // 10095 by 5655 twips gives a window of 673 by 377 pixels.
    setFixedSize(twips(0, 0, 10095, 5655).size());
    lblLea = new QLabel(QStringLiteral("<<in code>>"), this);
    lblLea->setObjectName(QStringLiteral("lblLea"));
    lblLea->setGeometry(twips(120, 240, 4815, 300));
    Label1 = new QLabel(QStringLiteral("Available Programs"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(5160, 240, 4815, 300));
    auto list = [this](const char* name, int left) {
        auto* l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Sorting would move the visible rows away from their partners in m_leas and
        // lstProgramsFields, and a selected row would then print another LEA or program.
        l->setSortingEnabled(false);
        l->setGeometry(twips(left, 600, 4815, 4350));
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return l;
    };
    lstleas = list("lstleas", 120);
    lstPrograms = list("lstPrograms", 5160);
    lstleasFields = new QListWidget(this);
    lstleasFields->setObjectName(QStringLiteral("lstleasFields"));
    lstleasFields->setVisible(false);
    lstProgramsFields = new QListWidget(this);
    // Form_Load hides this list, which is before the window appears because showModal loads first.
    lstProgramsFields->setObjectName(QStringLiteral("lstProgramsFields"));
    lblStatus1 = new QLabel(QStringLiteral("<<initialized in code>>"), this);
    lblStatus1->setObjectName(QStringLiteral("lblStatus1"));
    lblStatus1->setGeometry(twips(120, 5040, 6120, 555));
    lblStatus1->setWordWrap(true);
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, 5040, 1152, 312));
        return b;
    };
    cmdPrintPreview = button("cmdPrintPreview", "P&rint Preview", 6240);
    cmdPrint = button("cmdPrint", "&Print", 7560);
    cmdClose = button("cmdClose", "&Close", 8823);
    setTabOrder(lstleas, lstPrograms);
    setTabOrder(lstPrograms, cmdPrintPreview);
    setTabOrder(cmdPrintPreview, cmdPrint);
    setTabOrder(cmdPrint, cmdClose);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrintPreview, &QPushButton::clicked, this, [this] { cmdPrintPreview_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Loading comes first so that the lists and captions are complete when the window is shown and
// first activated.
void frmRevReport::showModal() {
    Form_Load();
    ui::execWaiting(*this);
}

// The base class handles the event first. m_loaded holds Form_Activate back until the lists are
// filled; before that an empty LEA list would not yet mean that the logon has none.
bool frmRevReport::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && m_loaded) Form_Activate();
    return handled;
}

void frmRevReport::Form_Load() {
    ScreenMouseEnabled(false);
    setEnabled(false);
    lstProgramsFields->setVisible(false);
    lblStatus1->clear();
    const clsGlobalParam& p = *GParam;
    // A mode outside 1 to 4 becomes 0, which skips the captions and both fills; the window still
    // counts as loaded.
    const int mode = ReportMode >= 1 && ReportMode <= 4 ? ReportMode : 0;
    if (mode) {
        const ModeTexts& t = kModes[mode - 1];
        const QString sep = QStringLiteral(" \\ ");
        setWindowTitle(QString::fromLatin1(t.caption) + sep + p.FiscalYearText + sep + p.PeriodText + sep +
                       p.CountyName);
        lblLea->setText(QString::fromLatin1(t.leaTitle));
        if (mode == 4) Label1->setText(QStringLiteral("Reports"));
        fillLeas();
        if (lstleas->count() > 0) setHScroll(lstleas);
        fillPrograms();
        if (lstPrograms->count() > 0) setHScroll(lstPrograms);
    }
    m_loaded = true;
    ScreenMouseEnabled(true);
    setEnabled(true);
}

// Adds one LEA to all three lists in step. runPrint uses the row number of the visible list as the
// index into m_leas, so an LEA must not be added in another way.
void frmRevReport::addLea(const Lea& lea, const QString& entry) {
    m_leas.push_back(lea);
    lstleas->addItem(entry);
    lstleasFields->addItem(QString::number(lea.schoolId));
}

// Runs the query of the current mode and adds its rows. Mode 1 finishes within its case; the
// others share the loop at the end. A return without rows leaves the list empty, and Form_Load
// goes on to fill the programs.
void frmRevReport::fillLeas() {
    const clsGlobalParam& p = *GParam;
    db::Recordset rs;
    db::Connection& conn = gAdoUtil().Conn();
    const QString five = QStringLiteral("     ");
    auto entry = [&](const Lea& lea) { return QString::number(lea.districtId) + five + lea.name; };
    // Reads the row on which rs stands at the moment of the call. Pass false where the statement
    // does not select school_id, as in modes 1 and 2; schoolId is then 0.
    auto readLea = [&](bool withSchool) {
        Lea lea;
        lea.districtId = rs.value(QStringLiteral("school_district_id")).toLong();
        lea.schoolId = withSchool ? rs.value(QStringLiteral("school_id")).toLong() : 0;
        lea.name = vb::strOrEmpty(rs.value(QStringLiteral("school_district_name")));
        return lea;
    };
    switch (ReportMode) {
    case 1: {
        rs.open(QStringLiteral("Select school_district_id, school_district_name from ovm_leas where "
                               "LEA_TYPE = 2 and STAT_TYPE = 'OPEN' and COUNTY_ID = ? order by school_district_name"),
                conn, {Variant(p.CountyID)});
        if (rs.recordCount() < 1) {
            // A county without an open county office has nothing to list.
            say(QStringLiteral("No open county office of education is listed for this county."));
            return;
        }
        rs.moveFirst();
        // Mode 1 lists a single LEA, the first by name even if the query finds more, and selects
        // it so that the user only has to choose programs.
        const Lea lea = readLea(false);
        addLea(lea, entry(lea));
        lstleas->item(0)->setSelected(true);
        return;
    }
    case 2: {
        QString sql = QStringLiteral("Select school_district_id, school_district_name from ovm_leas where "
                                     "LEA_TYPE = 3 and STAT_TYPE = 'OPEN'");
        db::Params params;
        // Group 2 gets every matching row of the county, other groups just their own district. The
        // values are bound by position, so the district id has to be added before the county id.
        if (p.LogonUserGroup != 2) {
            sql += QStringLiteral(" and school_district_id = ?");
            params.push_back(Variant(p.DistrictID));
        }
        sql += QStringLiteral(" and COUNTY_ID = ? order by school_district_name");
        params.push_back(Variant(p.CountyID));
        rs.open(sql, conn, params);
        break;
    }
    case 3: {
        QString sql = QStringLiteral("Select school_id, school_district_id, school_district_name from ovm_leas "
                                     "where fiscal_year = ? and LEA_TYPE = 5 and STAT_TYPE = 'OPEN'");
        db::Params params{Variant(p.ReportYear)};
        // Group 5 is held to its own school and district, and group 2 sees the whole county. Again
        // the values follow the order of the question marks, starting with the fiscal year.
        if (p.LogonUserGroup == 5) {
            sql += QStringLiteral(" and school_id = ? and school_district_id = ?");
            params.push_back(Variant(p.SchoolId));
            params.push_back(Variant(p.DistrictID));
        } else if (p.LogonUserGroup != 2) {
            return;   // no SELPA AU is listed for other groups
        }
        sql += QStringLiteral(" and COUNTY_ID = ? order by school_district_id, school_id desc");
        params.push_back(Variant(p.CountyID));
        rs.open(sql, conn, params);
        break;
    }
    case 4: {
        QString sql = QStringLiteral(
            "SELECT d.COUNTY_ID, d.SCHOOL_DISTRICT_ID, d.SCHOOL_ID, d.COUNTY_NAME, d.au_COUNTY AS SELPA_LOCATION, "
            "d.SCHOOL_DISTRICT_NAME as school_district_name, d.SCHOOL_NAME, d.SELPA_AU_REGION, "
            "d.SELPA_DISTRICTREGION as SELPA_REGION, d.lea_type, fiscal_year FROM OVM_LEAS d "
            "WHERE d.Stat_type = 'OPEN' AND d.fiscal_year = ?");
        db::Params params{Variant(p.ReportYear)};
        // The parentheses are needed: AND binds tighter than OR, so without them the types 2 and 5
        // would escape the other conditions.
        const QString types = QStringLiteral(" and (LEA_TYPE = 3 or LEA_TYPE = 2 or LEA_TYPE = 5)");
        const QString regions = QStringLiteral(" and SELPA_AU_Region is not null and SELPA_DistrictRegion is not null");
        const bool selpaAu = gParam().bSelpaAu != 0;
        if (p.LogonUserGroup == 2) {
            // Either column is compared with the same CountyID: au_county when AuCountyId is 0,
            // county_id otherwise. One value is therefore bound in both cases.
            sql += types + (p.AuCountyId == 0 ? QStringLiteral(" and au_county = ?") : QStringLiteral(" and county_id = ?")) +
                   regions;
            params.push_back(Variant(p.CountyID));
        } else if ((p.LogonUserGroup == 3 && selpaAu) || p.LogonUserGroup == 5) {
            // Group 5, and group 3 when bSelpaAu is set, see all LEAs of their AU region, with no
            // limit to one county.
            sql += types + QStringLiteral(" and SELPA_AU_Region = ?") + regions;
            params.push_back(Variant(p.AURegion));
        } else if (p.LogonUserGroup == 3) {
            // Group 3 without bSelpaAu sees its own district. Here SELPA_AU_Region may be null;
            // just the district region is required.
            sql += types + QStringLiteral(" and school_district_id = ? and SELPA_DistrictRegion is not null");
            params.push_back(Variant(p.DistrictID));
        } else {
            return;   // no SELPA scope for this group: the activation message says so
        }
        sql += QStringLiteral(" order by d.SELPA_AU_REGION, d.SELPA_DISTRICTREGION");
        rs.open(sql, conn, params);
        break;
    }
    default:
        return;
    }
    if (rs.recordCount() < 1) return;
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        const Lea lea = readLea(ReportMode == 3 || ReportMode == 4);
        QString text = entry(lea);
        // In mode 3 the school id ends the entry, which tells apart rows of the same district:
        // district 100, name Oak, school 7 reads "100     Oak  7".
        if (ReportMode == 3) text += QStringLiteral("  ") + QString::number(lea.schoolId);
        addLea(lea, text);
    }
}

// Fills the visible program list and, row for row, lstProgramsFields with "key|title". The
// condition is joined into the statement as text; it comes from the literals below, not from user
// input.
void frmRevReport::fillPrograms() {
    QString condition;
    switch (ReportMode) {
    case 1: condition = QStringLiteral("coe = 'S' and SELPA not in ('Ss1','Ss2')"); break;
    case 2: condition = QStringLiteral("schd = 'S'"); break;
    case 3:
        if (GParam->LogonUserGroup != 2 && GParam->LogonUserGroup != 5) return;
        condition = QStringLiteral("SELPA = 'S'");
        break;
    case 4:
        // Groups other than 2 are offered the 'Ss1' programs but not the 'Ss2' ones.
        condition = gParam().LogonUserGroup == 2 ? QStringLiteral("SELPA in ('Ss1','Ss2')") : QStringLiteral("SELPA = 'Ss1'");
        break;
    default: return;
    }
    db::Recordset rs;
    rs.open(QStringLiteral("Select FORM_DISPLAY_NAME, FORM_NAME, FORM_TITLE1 from qtv_truv_forms where ") + condition +
                QStringLiteral(" order by form_display_name"),
            gAdoUtil().Conn());
    if (rs.recordCount() < 1) return;
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        const QString display = vb::strOrEmpty(rs.value(QStringLiteral("FORM_DISPLAY_NAME")));
        const QString formName = vb::strOrEmpty(rs.value(QStringLiteral("FORM_NAME")));
        const QString title = vb::strOrEmpty(rs.value(QStringLiteral("FORM_TITLE1")));
        if (ReportMode == 3) {
            // Mode 3 keeps the catalog rows whose display name is exactly AB602, case included,
            // and does not look at the fixed entries.
            if (display != QLatin1String("AB602")) continue;
        } else {
            bool fixed = false;
            // The loop runs on after a match because one catalog row can stand for several
            // programs. Once an entry has matched, the row's own display name and title are not
            // listed.
            for (const FixedEntry& f : kFixedEntries) {
                if (formName.toUpper() != QLatin1String(f.formName)) continue;
                lstPrograms->addItem(QString::fromLatin1(f.entry));
                lstProgramsFields->addItem(QString::fromLatin1(f.fields));
                fixed = true;
            }
            if (fixed) continue;
        }
        lstPrograms->addItem(display);
        lstProgramsFields->addItem(formName + QStringLiteral("|") + title);
    }
}

// Returns the scroll width in pixels for text widths in twips, 0 for none. The first width counts
// as it is; a later one that exceeds the value so far replaces it with 100 twips added. Widths
// 3000, 3050 and 3120 give 3000, then 3150, which 3120 does not exceed, so the result is 3150 / 15
// = 210.
int frmRevReport::lstAddHScroll(const std::vector<double>& widthsTwips) {
    if (widthsTwips.empty()) return 0;
    double value = std::nearbyint(widthsTwips.front());
    for (double w : widthsTwips)
        if (w > value) value = std::nearbyint(w + 100);
    return int(std::nearbyint(value / kTwipsPerPixel));
}

// Measures the entries in the window's font and turns pixels into twips, the unit lstAddHScroll
// expects. Call it after the list is filled; a list other than lstleas is stored as the program
// list.
void frmRevReport::setHScroll(QListWidget* list) {
    QFontMetricsF fm(font());
    std::vector<double> widths;
    for (int i = 0; i < list->count(); ++i) widths.push_back(fm.horizontalAdvance(list->item(i)->text()) * kTwipsPerPixel);
    const int extent = lstAddHScroll(widths);
    (list == lstleas ? m_leaExtent : m_programExtent) = extent;
    // The list scrolls sideways as far as its widest entry reaches.
    list->setProperty("horizontalExtent", extent);
}

int frmRevReport::horizontalExtent(const QListWidget* list) const {
    return list == lstleas ? m_leaExtent : list == lstPrograms ? m_programExtent : 0;
}

// In mode 4 an empty list means that the logon's group has no scope or that its query found
// nothing; both cases end in this message.
void frmRevReport::Form_Activate() {
    if (lstleas->count() == 0 && ReportMode == 4)
        say(QStringLiteral("Since no Selpa is listed for this Logon, cannot Print NPS/LCI Estimate report."));
}

void frmRevReport::cmdClose_Click() {
    guarded(QStringLiteral("frmRevReport"), QStringLiteral("cmdClose_Click"), [&] { close(); });
}

// bPreview must be set before the shared print path starts, since runPrint reads it. The reset
// afterwards also covers the exits that leave it set, such as a preview with no LEA selected.
void frmRevReport::cmdPrintPreview_Click() {
    bPreview = true;
    cmdPrint_Click();
    bPreview = false;
}

// Makes the window usable before the message is shown. An empty message ends the run silently, as
// after a failure that has already been reported.
void frmRevReport::endRun(const QString& message) {
    ScreenMouseEnabled(true);
    setEnabled(true);
    if (!message.isEmpty()) say(message);
}

void frmRevReport::cmdPrint_Click() {
    // A failure the printing routine does not report itself (the status text
    // window, a list entry) goes to the error-report routine; the window is
    // usable again afterwards.
    const bool completed = guarded(QStringLiteral("frmRevReport"), QStringLiteral("cmdPrint_Click"), [&] { runPrint(); });
    if (!completed) {
        lblStatus1->clear();
        endRun();
        bPreview = false;
    }
}

// Checks the selection first, LEAs before programs, and ends with a message at the first rule that
// is not met. Then it prints each pair, collects the log, and either transfers the log or, for a
// preview, says when nothing was shown.
void frmRevReport::runPrint() {
    const clsGlobalParam& p = *GParam;
    ScreenMouseEnabled(false);
    // The run calls doEvents, so the window has to be disabled or a click could start a second run
    // or change the selection in the middle of this one.
    setEnabled(false);
    // Cleared for each run because the end of a preview reads it to learn whether a report was
    // shown.
    gRevReportShown = false;
    lblStatus1->clear();

    std::vector<const Lea*> leas;
    // The pointers go into m_leas, so no LEA may be added while the run lasts.
    for (int i = 0; i < lstleas->count(); ++i)
        if (lstleas->item(i)->isSelected()) leas.push_back(&m_leas[size_t(i)]);
    if (leas.empty()) {
        endRun(bPreview ? QStringLiteral("Select an LEA and try again")
                        : QStringLiteral("Select one or more LEA(s) and try again"));
        return;
    }
    if (bPreview && leas.size() > 1) {
        endRun(QStringLiteral("Only one LEA can be selected for print preview. Try again"));
        bPreview = false;
        return;
    }
    struct Program {
        QString name, key, title;
    };
    std::vector<Program> programs;
    for (int i = 0; i < lstPrograms->count(); ++i) {
        if (!lstPrograms->item(i)->isSelected()) continue;
        const QString fields = i < lstProgramsFields->count() ? lstProgramsFields->item(i)->text() : QString();
        // Splits at the first "|": "PersSfty|School District PERS" gives the key PersSfty and the
        // rest as title. Without a bar the whole text is the key and the title stays empty.
        const int bar = fields.indexOf(QLatin1Char('|'));
        programs.push_back({lstPrograms->item(i)->text(), bar < 0 ? fields : fields.left(bar),
                            bar < 0 ? QString() : fields.mid(bar + 1)});
    }
    if (programs.empty()) {
        endRun(bPreview ? QStringLiteral("Select a program and try again")
                        : QStringLiteral("Select one or more program(s) and try again"));
        return;
    }
    if (bPreview && programs.size() > 1) {
        endRun(QStringLiteral("Only one program can be selected for print preview. Try again"));
        bPreview = false;
        return;
    }
    // The SELPA total is limited to the LEA whose district is the logon's own. A preview is
    // refused with a message; a print run goes on and logs that pair as "Not Applicable".
    if (bPreview && ReportMode == 4 && programs.front().name.toUpper() == kSelpaTotal &&
        leas.front()->districtId != p.DistrictID) {
        endRun(QStringLiteral("Accessible only by COE"));
        bPreview = false;
        return;
    }

    QString log;
    // One print run: a PDF file chosen in the printer setup holds every report
    // of it, in the order printed, or the log says it was not written.
    report::PrintCommandRun run;
    for (const Program& prog : programs) {
        log += QStringLiteral("\r\n") + prog.name + QStringLiteral("\r\n");
        const QString upper = prog.name.toUpper();
        for (const Lea* lea : leas) {
            // Handles waiting events between reports, so the window can repaint during a long run.
            doEvents();
            lblStatus1->setText(QStringLiteral("Printing [") + prog.name + QStringLiteral("]"));
            QString status;
            if (upper == kSelpaTotal && lea->districtId != p.DistrictID) {
                status = QStringLiteral("Not Applicable");
            } else {
                // The AB 602 worksheet and the NPS/LCI reports read the chosen
                // LEA's own row; the worksheets that of the context's school.
                const bool ownSchool = prog.name == QLatin1String("AB602") || upper == kLeaDetail || upper == kSelpaTotal;
                // The returned text becomes the LEA's line in the log. In modes 1 and 2 the listed
                // LEAs carry schoolId 0, so the context's SchoolId is passed for their programs.
                status = mPrintRevReport(p.ReportYear, p.ReportPeriod, p.CountyID, p.CountyName, lea->districtId,
                                         lea->name, ownSchool ? lea->schoolId : p.SchoolId, prog.name, prog.title,
                                         prog.key, bPreview, p.FiscalYearText);
            }
            doEvents();
            log += QStringLiteral("\tLEA - ") + QString::number(lea->districtId) + QStringLiteral("\t\t") + status +
                   QStringLiteral("\r\n");
        }
    }
    if (ReportMode >= 1 && ReportMode <= 3) {
        // The C locale keeps the month names in English whatever the user's settings are.
        const QString when = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
        log = QString::fromLatin1(kModes[ReportMode - 1].logHeading) + when + QStringLiteral("\r\n\r\n") + log +
              QStringLiteral("\r\n\r\nOperation Completed.");
    }
    // Has to come after the last report and after the heading is added, because the text it
    // returns replaces the whole log.
    log = run.end(log);
    ScreenMouseEnabled(true);
    if (!bPreview) {
        // A preview leaves m_log as the last print run set it and transfers nothing.
        m_log = log + QStringLiteral("\r\n");
        TransferStatus(m_log);
    } else if (!gRevReportShown) {
        // Enabled before the message, as in endRun, so the window is usable again once the box is
        // closed.
        setEnabled(true);
        say(QStringLiteral("No records to print"));
        gRevReportShown = false;
    }
    lblStatus1->clear();
    ScreenMouseEnabled(true);
    setEnabled(true);
    bPreview = false;
}

}  // namespace pd
