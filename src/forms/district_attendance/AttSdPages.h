#pragma once
// What the four pages of the district attendance form share: the look of a
// page (numbered lines with an Elementary and a High School column), the grade
// tags, the display formats and a compact way to declare a line.
//
// A line is declared by its number, caption, the two columns with their grade
// tags and, where they differ from the usual, its tooltips and format. The
// usual tooltip of a line's boxes and caption is the caption followed by ":".

#include "entry_screen_services/EntryPage.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace pd::attsd {

// Grade tags of the boxes.
inline constexpr const char* kElemGrades = "K;O;T;3;4;5;6;7;8";
inline constexpr const char* kHighGrades = "9;A;B;C";
inline constexpr const char* kClosed = "disabled";

// Display formats: ADA with two decimals, counts and hours in whole numbers.
// Hours boxes still take two decimals and show them where they hold them
// ("820.5"); count boxes take whole numbers only (their declarations say so).
inline constexpr const char* kAdaFormat = "#,##0.00;(#,##0.00)";
inline constexpr const char* kCountFormat = "#,##0;(#,##0)";

// How a tooltip reads: the caption followed by ":", the caption alone, or the
// text given in the line's own field.
enum class Tip { Colon, Caption, Own };

struct AttLine {
    const char* no = "";        // "A-1"; empty for a heading
    const char* caption = "";
    const char* elem = nullptr;  // Elementary column (nullptr: none)
    const char* elemTag = nullptr;
    const char* high = nullptr;  // High School column
    const char* highTag = nullptr;
    Tip boxTip = Tip::Colon;
    Tip captionTip = Tip::Colon;
    const char* format = kAdaFormat;
    const char* ownBoxTip = nullptr;       // for Tip::Own
    const char* ownCaptionTip = nullptr;   // for Tip::Own
};

// A heading line (bold, across the page); tip: the heading's tooltip, if any.
AttLine heading(const char* text, const char* tip = nullptr);

// The declaration of one district attendance page: name "ctlATT_SD_<n><n>",
// module "ctlATT_SD_<n>", the two column headings and the lines. Boxes take
// at most maxDigits digits before the decimal point.
EntryPageDecl pageDecl(int pageNo, std::initializer_list<AttLine> lines, int maxDigits = 7);
// The same look for a page of another form of the family, by its own names.
EntryPageDecl pageDecl(const QString& name, const QString& moduleName, const std::vector<AttLine>& lines,
                       int maxDigits = 7);

// The line of a declaration that holds the box of a column, or nullptr.
EntryBoxDecl* findBox(EntryPageDecl& decl, const QString& column);

// Closing rule: the LEA's ROC/P type (of the context handed to SetLEAType) is
// 1 or 5.
bool rocpTypeClosesLine(const clsGlobalParam& ctx);

}  // namespace pd::attsd
