#pragma once
// What the pages of the charter revenue-limit attendance form share: a line
// declared by its number, caption and its Elementary and High School cells,
// each cell with its column, its Tag (designer data that nothing reads) and
// whether it takes entry or is a grey cell that only shows its value (a total
// the calculation fills, or a cell that does not apply to its column). The
// cells keep that state for the page's whole life.

#include "entry_screen_services/EntryPage.h"

#include <vector>

namespace pd::csrl {

inline constexpr const char* kAdaFormat = "#,##0.00;(#,##0.00)";
inline constexpr const char* kCountFormat = "#,##0;(#,##0)";

enum class Cell { Entry, Grey };

struct RlCell {
    const char* column = nullptr;   // nullptr: no box
    const char* tag = "";
    Cell cell = Cell::Entry;
    const char* tip = nullptr;      // nullptr: the line's caption
};

struct RlLine {
    const char* no = "";             // "A-1"; "" for a heading, " " for a line without number
    const char* caption = "";
    RlCell elem;
    RlCell high;
    const char* format = kAdaFormat;
    const char* captionTip = nullptr;   // nullptr: the Elementary cell's tooltip
    int digits = 10;
};

inline RlLine heading(const char* text) { return RlLine{"", text, {}, {}}; }

// The page's declaration: the lines in order, boxes named "txt" + column; the
// tab sequence runs down the Elementary column, then down the High School
// column. columnHeadings: the headings above the boxes (none: the page places
// its own).
EntryPageDecl pageDecl(const QString& name, const QString& moduleName, const std::vector<RlLine>& lines,
                       const QStringList& columnHeadings);

// The bold, centred headings "Elementary" and "High School" (lblFieldsHE,
// lblFieldsHH) once above the two box columns, in the given row of the page's
// grid, for a page that places them itself.
void addColumnHeadings(EntryPage& page, int row);

// Gives every declared cell its design state (entry: enabled on the window
// colour; grey: disabled on grey).
void applyCellStates(EntryPage& page, const std::vector<RlLine>& lines);

}  // namespace pd::csrl
