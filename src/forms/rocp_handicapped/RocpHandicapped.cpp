/*
 * Describes the entry page and window as data that the EntryPage and FormWindow base classes
 * receive in their constructors. The page declaration turns each entry of rocpHandicappedLines
 * into a line with an ADA box and an expenditures box, then appends the total line. The window
 * creates the page, adds it under its tab and then calls Form_Load.
 */
#include "forms/rocp_handicapped/RocpHandicapped.h"

#include "foundation/clsGlobalParam.h"

namespace pd {

// One table built at the first call and shared by reference. The order of its entries is the order
// of the lines on the page, and the last two strings of each name the columns its boxes are bound
// to.
const std::vector<RocpHandicappedLine>& rocpHandicappedLines() {
    static const std::vector<RocpHandicappedLine> lines = {
        {"A-1", "Visually Handicapped Persons", "ADA_HADICAPPED_PERSONS", "EXP_HADICAPPED_PERSONS"},
        {"A-2", "Deaf Persons", "ADA_DEAF_PERSONS", "EXP_DEAF_PERSONS"},
        {"A-3", "Orthopedically Handicapped Persons", "ADA_ORTHO_HANDICAP", "EXP_ORTHO_HANDICAP"},
    };
    return lines;
}

namespace {

EntryBoxDecl rocpBox(const char* column, const char* tag, const char* format, int digits, const QString& tip) {
    EntryBoxDecl b(QString::fromLatin1(column), QString::fromLatin1(tag), tip);
    b.format = QString::fromLatin1(format);
    b.maxDigits = digits;
    // Applies to every box of the page, the totals included.
    b.allowNegative = true;
    return b;
}

bool annual(const clsGlobalParam& ctx) { return ctx.ReportPeriod == 3; }

}  // namespace

EntryPageDecl ctlSE_SDCOE_ROCPH_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlSE_SDCOE_ROCPH_11");
    d.moduleName = QStringLiteral("ctlSE_SDCOE_ROCPH_1");
    d.columnHeadings = {QStringLiteral("Average Daily Attendance  Accumulated in Regular School Year"),
                        QStringLiteral("Expenditures for       Program       [Only for Annual]")};
    d.columnHeadingWidth = 130;
    d.columnMajor = true;   // the ADA column first, then the expenditures
    d.lineNoAfterCaption = true;
    d.captionWidth = 360;

    // A line with a caption only: it has no number and no boxes, so nothing is entered on it.
    EntryLineDecl citation;
    citation.caption = QStringLiteral("[E.C. 41881 and 52315]");
    d.lines.push_back(citation);
    for (const RocpHandicappedLine& l : rocpHandicappedLines()) {
        const QString tip = QString::fromLatin1(l.caption) + QLatin1Char(':');
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(l.no);
        line.caption = QString::fromLatin1(l.caption);
        line.toolTip = tip;
        line.captionToolTip = tip;
        // The ADA box goes in first so that the boxes follow the order of columnHeadings; swapped,
        // each would stand under the other's heading.
        line.boxes.push_back(rocpBox(l.ada, "", kRocpAdaFormat, 7, tip));
        EntryBoxDecl exp = rocpBox(l.exp, "A", kRocpExpFormat, 10, tip);
        // Expenditures are reported for the Annual period only.
        exp.enabledRule = annual;
        // push_back stores a copy, so the rule has to be set on exp before this point; a later
        // change would touch only the local.
        line.boxes.push_back(exp);
        d.lines.push_back(line);
    }
    EntryLineDecl total;
    total.lineNo = QStringLiteral("A-4");
    total.caption = QStringLiteral("Total");
    total.toolTip = QStringLiteral("Total:");
    total.captionToolTip = QStringLiteral("Total");
    // The totals allow more digits than the entries because sums grow: three 7-digit entries reach
    // at most 29,999,997, which has 8 digits, and three 10-digit ones at most 29,999,999,997,
    // which has 11.
    total.boxes.push_back(rocpBox("ADA_TOT", "disabled", kRocpAdaFormat, 10, QStringLiteral("Total:")));
    EntryBoxDecl expTot = rocpBox("EXP_TOT", "disabled;A", kRocpExpFormat, 12, QStringLiteral("Total:"));
    // Always false, unlike the rule of the entered expenditures, so the Annual period does not
    // open the total.
    expTot.enabledRule = [](const clsGlobalParam&) { return false; };
    total.boxes.push_back(expTot);
    d.lines.push_back(total);
    return d;
}

ctlSE_SDCOE_ROCPH_1::ctlSE_SDCOE_ROCPH_1(QWidget* parent) : EntryPage(declaration(), parent) {}

FormWindowDecl frmSE_SDCOE_ROCPH::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("SE_SDCOE_ROCPH");
    d.moduleName = QStringLiteral("frmSE_SDCOE_ROCPH");
    d.sizePx = QSize(740, 520);
    // A county office's users get topic 136, every other user topic 92 (and
    // a declaration read outside a session, as the exports read a form's
    // words for its rows).
    const std::int32_t topic = hasGlobalParam() && gParam().UserGroup == 2 ? 136 : 92;
    d.helpTopics = {topic};
    d.calculated = true;
    d.validated = true;
    return d;
}

frmSE_SDCOE_ROCPH::frmSE_SDCOE_ROCPH(QWidget* parent) : FormWindow(declaration(), parent) {
    // The page has to be created and added before Form_Load, so that loading finds it in the
    // window.
    ctlSE_SDCOE_ROCPH_11 = new ctlSE_SDCOE_ROCPH_1(this);
    addPage(ctlSE_SDCOE_ROCPH_11, QStringLiteral("Attendance/Expenditures"));
    Form_Load();
}

}  // namespace pd
