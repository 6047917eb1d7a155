#pragma once
// The number boxes of the class size penalty window, declared once: the
// window builds its boxes from these, and the imports hold an imported value
// to the box of its column. The form keeps two kinds of rows in one table:
// the grades K-3 rows (GRADE "K" kindergarten, "O" grades 1-3) and the
// district's grades 4-8 row (GRADE "F"), whose AVG_CLASS_ENROLL_SIZE holds the
// pupils enrolled and FRACTION_IN_SESSION the full-time teachers. No box
// takes a minus sign.

#include "entry_screen_services/BoxAnswers.h"
#include "entry_screen_services/FormValueRules.h"

#include <vector>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace pd {

struct ClassSizeBox {
    const char* name;     // the window's box
    const char* line;     // "A-1"
    const char* caption;
    const char* column;   // the column of BRL_SD_CSP_NEW it stores
    const char* format;
    int digits;           // before the point
    int decimals;         // after the point
};

// The boxes of the grades K-3 tab and of the grades 4-8 tab, in line order.
std::span<const ClassSizeBox> classSizeK3Boxes();
std::span<const ClassSizeBox> classSize48Boxes();

// The box of a column on a row of the grade, as the window shows the row:
// a grades K-3 row's (GRADE K or O, and an excluded small school's S row,
// which stands with them) on the grades K-3 tab, the grades 4-8 row's (F) on
// the grades 4-8 tab, in any case of the letter. A column no box of the
// row's tab stores (the F row's NO_CLASSES_SIZE, which the window stores as
// 0) stands in no box there and takes no minus sign. Nothing for a grade the
// form has not, or a column no box stores.
std::optional<EntryBox> classSizeEntryBox(const QString& column, const QString& grade);

// The grade choice of the grades K-3 tab: "K" kindergarten, "O" grades 1-3.
const std::vector<BoxChoice>& classSizeGradeChoices();
// The tabs whose rows are kept under one grade: "F" the grades 4-8 row, "S"
// an excluded small school's row.
const std::vector<BoxChoice>& classSizeGradeTabs();
// The period choice of the grades K-3 tab (FULL_PERIOD): 0 the full second
// period, 1 less than the full second period.
const std::vector<BoxChoice>& classSizeFullPeriods();
// The grades a row of the form is kept under (GRADE), as the window writes
// them: the grade choice's and the tabs'.
const QStringList& classSizeGrades();

// The box of a column as a check without its row sees it (GRADE's answers
// are the grades): the widest of the
// boxes that store the column (FRACTION_IN_SESSION takes 7 digits, the
// teachers', and 2 decimals, the fraction's), named by its first line; with
// a row, the box of the row's GRADE (EntryBox::inRow). Nothing for a column
// no box stores.
std::optional<EntryBox> classSizeEntryBox(const QString& column);

// How the window names a row: its grade as the window's tabs and grade choice
// show it ("Kindergarten", "Grades 1-3", "Grades 4-8", "Small Schools") and
// its period as the period choice does.
RowKeyWords classSizeRowWords();

}  // namespace pd
