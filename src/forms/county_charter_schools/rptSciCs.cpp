/*
 * Builds the printed layout from the window's own page declarations, so a line changed there
 * changes on paper too. The constructor frames the page, then addPage lays page A into a group
 * header and pages B and C into the detail. takesValue decides for addPage, formats and
 * boundColumns alike which boxes print a value. At print time bind passes the column list to
 * bindPrinted together with printedText, which formats a value by its box.
 */
#include "forms/county_charter_schools/rptSciCs.h"

#include "forms/county_charter_schools/SciCsPages.h"
#include "forms/charter_common/CharterPrint.h"
#include "platform/runtime/Variant.h"
#include "printing/ReportCatalog.h"

#include <QHash>

namespace pd {

namespace {

using report::Align;
using report::Control;
using report::Section;

using charterprint::kCellWidth;
using charterprint::kElemLeft;
using charterprint::kHighLeft;
using charterprint::pt;

constexpr double kLineStep = 250;
constexpr double kValueHeight = 220;
constexpr double kBlockWidth = 1875;
const QColor kDark(64, 0, 64);

Control& text(Control& c, bool bold = false, double size = 7.5) { return charterprint::styled(c, bold, size); }

// The printed pages: the window's page declarations under their tab captions.
struct PrintedPage {
    const char* title;
    EntryPageDecl decl;
};

// Built at the first call and kept for the layout, the formats and the column list. The
// constructor takes the pages by index, 0 for A, 1 for B and 2 for C, so their order here matters.
const std::vector<PrintedPage>& printedPages() {
    static const std::vector<PrintedPage> pages = {
        {"A. Elementary and High School", ctlSciCs_1::declaration()},
        {"B. ROC/P, Adults and CalWORKS", ctlSciCs_2::declaration()},
        {"C. Supplemental Instructional Hours and Other", ctlSciCs_3::declaration()},
    };
    return pages;
}

// A cell that takes a value: a box that is not closed by its Tag.
bool takesValue(const EntryBoxDecl& b) {
    // The tag is split at its semicolons and compared part by part, so "elem;disabled" closes the
    // box. A placeholder already fails on its empty column.
    return !b.column.isEmpty() && !b.tag.split(u';').contains(QStringLiteral("disabled"));
}

// Lays out a page's lines in section s from top; returns the top after them.
double addPage(Section& s, const PrintedPage& page, double top) {
    // The title's first letter ends the names of the title, column and heading labels, which keeps
    // those of pages B and C apart in the section they share.
    text(s.addLabel(QStringLiteral("lblPage") + QString::fromLatin1(page.title).left(1),
                    {pt(180), pt(top), pt(5600), pt(240)}, QString::fromLatin1(page.title)),
         true, 9);
    for (int col = 0; col < 2; ++col)
        text(s.addLabel(QStringLiteral("lblColumn%1").arg(col) + QString::fromLatin1(page.title).left(1),
                        {pt(col == 0 ? kElemLeft : kHighLeft), pt(top), pt(kCellWidth), pt(240)},
                        page.decl.columnHeadings.value(col), Align::Right),
             true);
    top += kLineStep + 60;
    int n = 0;
    for (const EntryLineDecl& l : page.decl.lines) {
        ++n;
        if (l.lineNo.isEmpty()) {
            text(s.addLabel(QStringLiteral("lblHeading") + QString::fromLatin1(page.title).left(1) + QString::number(n),
                            {pt(180), pt(top), pt(9900), pt(240)}, l.caption),
                 true);
            top += kLineStep;
            continue;
        }
        const QString no = l.lineNo;
        // A long caption wraps: the line takes the room of its rows.
        const int rows = l.caption.size() > 56 ? 1 + static_cast<int>(l.caption.size() - 1) / 50 : 1;
        const bool twoRows = rows > 1;
        // Captions of up to 56 characters stay on one row, though the division reckons 50 to a
        // row. 57 characters give 1 + 56 / 50 = 2 rows; 101 give 1 + 100 / 50 = 3, and a height of
        // 220 + 2 * 250 = 720.
        const double height = kValueHeight + (rows - 1) * kLineStep;
        Control& caption = text(s.addLabel(QStringLiteral("lblLine") + no, {pt(180), pt(top), pt(5200), pt(height)},
                                           l.caption));
        caption.canGrow = twoRows;
        text(s.addLabel(QStringLiteral("lblNo") + no, {pt(5445), pt(top), pt(505), pt(kValueHeight)}, no,
                        Align::Center));
        for (int col = 0; col < 2; ++col) {
            // A line with fewer than two boxes gets an empty declaration for the rest. takesValue
            // turns it down, so the cell prints as a block and nothing is read past the end of
            // boxes.
            const EntryBoxDecl b = col < static_cast<int>(l.boxes.size()) ? l.boxes[static_cast<size_t>(col)]
                                                                           : EntryBoxDecl();
            const double left = col == 0 ? kElemLeft : kHighLeft;
            const QString side = col == 0 ? QStringLiteral("E") : QStringLiteral("H");
            if (takesValue(b)) {
                text(s.addField(QStringLiteral("txt") + b.column, {pt(left), pt(top), pt(kCellWidth), pt(kValueHeight)},
                                b.column, Align::Right));
            } else {
                s.addBox(QStringLiteral("blk") + no + side,
                         {pt(left + 10), pt(top), pt(kBlockWidth), pt(kValueHeight)}, kDark);
            }
            s.addLine(QStringLiteral("rule") + no + side, pt(left), pt(top + kValueHeight), pt(left + kCellWidth),
                      pt(top + kValueHeight));
        }
        top += rows * kLineStep;
    }
    return top;
}

// The display format of every bound column.
const QHash<QString, QString>& formats() {
    // Keys are upper case to match the lookup in printedText, so the case of a column name does
    // not matter.
    static const QHash<QString, QString> f = [] {
        QHash<QString, QString> out;
        for (const PrintedPage& p : printedPages())
            for (const EntryLineDecl& l : p.decl.lines)
                for (const EntryBoxDecl& b : l.boxes)
                    if (takesValue(b)) out.insert(b.column.toUpper(), b.format);
        return out;
    }();
    return f;
}

[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptSciCs"), [] { return std::make_unique<rptSciCs>(); });
    return true;
}();

}  // namespace

rptSciCs::rptSciCs() {
    Name = QStringLiteral("rptSciCs");
    report::Report& r = m_layout;
    charterprint::pageFrame(r, QStringLiteral("County Office Operated Charter School Attendance"));

    // Page A as a header of each row (ROW_NO is unique), pages B and C as the
    // detail on the next printed page.
    Section& first = r.addGroup(QStringLiteral("Row"), QStringLiteral("ROW_NO"));
    first.name = QStringLiteral("Section3");
    first.newPageBefore = true;
    first.height = pt(addPage(first, printedPages()[0], 60) + 60);
    // The group is there for its header; a footer, if it has one, must take no room.
    if (Section* footer = r.groupFooter(QStringLiteral("Row"))) footer->height = 0;
    Section& second = r.detail();
    second.name = QStringLiteral("Section3b");
    second.newPageBefore = true;
    double top = addPage(second, printedPages()[1], 60);
    // Page C goes into the same section as B, one line step below it, so the top returned for B
    // has to be passed on.
    top = addPage(second, printedPages()[2], top + kLineStep);
    second.height = pt(top + 60);
}

QStringList rptSciCs::boundColumns() {
    QStringList out;
    for (const PrintedPage& p : printedPages())
        for (const EntryLineDecl& l : p.decl.lines)
            for (const EntryBoxDecl& b : l.boxes)
                if (takesValue(b)) out << b.column;
    return out;
}

// A null or empty value prints blank, and a column without a format prints as plain text; the rest
// go through printedNumber.
QString rptSciCs::printedText(const QString& column, const Variant& value) {
    if (value.isNull() || value.isEmpty()) return QString();
    const QString format = formats().value(column.toUpper());
    return format.isEmpty() ? vb::strOrEmpty(value) : printedNumber(value, format);
}

void rptSciCs::bind(db::Recordset& rows) { bindPrinted(rows, boundColumns(), &rptSciCs::printedText); }

}  // namespace pd
