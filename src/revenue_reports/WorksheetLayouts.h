#pragma once
// The printed layouts of the computed worksheets, the AB 602 worksheet and the
// NPS/LCI reports, declared as data: for every layout its sections and, in
// print order from top to bottom, its lines. One builder (rptWorksheet) turns
// a declaration into a report layout; no layout has code of its own.

#include <QString>
#include <vector>

namespace pd::revreport {

// What a line's value is, which decides how it prints: true, an amount of
// money printed with a "$" just left of it; kMoney, an amount of money printed
// without one; false, another number (ADA, hours, a count, a factor or rate
// that is no dollar amount). Money prints its cents in twos and no further
// decimals; another number prints the decimals it holds. A line whose caption
// says it is rounded prints as its mask rounds, whatever it is.
struct LineAmount {
    constexpr LineAmount(bool dollarSign = false) : dollar(dollarSign), money(dollarSign) {}
    bool dollar;   // a "$" printed just left of the (last) value
    bool money;    // an amount of money
    bool asMask = false;   // printed as its mask rounds, whatever it holds
};
inline constexpr LineAmount kMoney = [] {
    LineAmount a;
    a.money = true;
    return a;
}();
// A number that is no amount of money on a line that prints a "$" and gives
// it the decimals of its mask: it prints those (two under "#,##0.00") and
// holds every decimal it has, so a figure priced from it may differ from the
// printed factors by their last half unit.
inline constexpr LineAmount kDollarNumberAsMask = [] {
    LineAmount a(true);
    a.money = false;
    a.asMask = true;
    return a;
}();

// One printed line of a worksheet.
struct WorksheetLineDecl {
    enum class Kind {
        Heading,     // a caption with no value
        Value,       // a caption, the line label and one box per column
        PrintTime,   // a caption, the line label and a value label the printing routine fills
        Sum,         // a caption and the sum of its column over all rows
    };
    const char* line;          // the line label printed right of the caption, as designed ("" none)
    const char* caption;       // the caption at the left; "\n" between designed lines
    Kind kind = Kind::Heading;
    const char* columns = "";  // Value and Sum: the row set's columns, "," between them
    const char* formats = "";  // the boxes' number formats, "|" between them ("" prints the value as stored)
    LineAmount amount = {};    // money (with or without "$") or another number
    const char* captionName = nullptr;   // the caption's control name where the printing routine sets it
    const char* valueName = nullptr;     // the value's control name where the printing routine sets it
    bool hidden = false;       // caption and value hidden until the printing routine shows them
};

struct WorksheetSectionDecl {
    // "Section1" adds to the page header, "Section2"/"Section3" is the block
    // printed for every row, "Section4" the total section after the last row.
    const char* name;
    std::vector<WorksheetLineDecl> lines;
};

struct WorksheetLayoutDecl {
    const char* layout;          // "rptDistRevLt"
    const char* key;             // the report key whose lookup gives it ("" none)
    const char* program;         // the program name (upper case) that chooses it ("" none)
    const char* designedTitle;   // the title label as designed ("" set at print time)
    std::vector<WorksheetSectionDecl> sections;
};

// Every layout, in a fixed order.
const std::vector<WorksheetLayoutDecl>& worksheetLayouts();

// The declaration of a layout name (case-insensitive), or null.
const WorksheetLayoutDecl* worksheetLayout(const char* layoutName);
// The declaration a program name chooses (compared upper-cased), or null.
const WorksheetLayoutDecl* worksheetLayoutForProgram(const QString& programName);

}  // namespace pd::revreport
