/*
 * Describes section B as a static layout table and hands it to the shared NPS/LCI page, which does
 * the rest. Each line pairs an Elementary and a High School cell, made by open or closed, so the
 * table itself shows which column a grade span uses.
 */
#include "forms/charter_block_grant_eh/ctlAttCsBgEhs4.h"

namespace pd {

namespace {

// The third value is the closed flag. It alone differs between the two helpers; the Tag is passed
// through as given and does not set it.
NpsLciCell open(const char* column, const char* tag, const char* tip = nullptr) {
    return NpsLciCell{column, tag, false, tip, nullptr};
}
NpsLciCell closed(const char* column, const char* tag, const char* tip = nullptr) {
    return NpsLciCell{column, tag, true, tip, nullptr};
}

}  // namespace

// The column names must stay as spelled, since they tie the boxes to the table's columns. A line's
// two cells are opposites: B-1 opens the Elementary box and closes the High School one, while B-9
// does the reverse.
const NpsLciLayout& ctlAttCsBgEhs4::layout() {
    static const NpsLciLayout l{
        QStringLiteral("ctlAttCsBgEhs4"),
        QStringLiteral("ctlAttCsBgEhs4"),
        QStringLiteral("Special Ed-Nonpublic, Nonsectarian Schools/ Licensed Children's Institutions ADA per [E.C. "
                       "56836.16] included in Section A"),
        {
            {"B-1", "Kindergarten", open("ELEM_SP_ED_56836_KINDER", "elem"),
             closed("HIGH_SP_ED_56836_KINDER", "high;disabled")},
            {"B-2", "Classroom-based ADA included in Line B-1", open("ClassB2Elem", "elem"),
             closed("ClassB2High", "high;disabled")},
            {"B-3", "Grades 1 - 3", open("ELEM_SP_ED_56836_1TO3", "elem"),
             closed("HIGH_SP_ED_56836_1TO3", "high;disabled", "Grades 1 - 3::")},
            {"B-4", "Classroom-based ADA included in Line B-3", open("ClassB4Elem", "elem"),
             closed("ClassB4High", "high;disabled")},
            {"B-5", "Grades 4 - 6", open("ELEM_SP_ED_56836_4to6", "elem"),
             closed("HIGH_SP_ED_56836_4to6", "high;disabled", "Grades 4 - 6::")},
            {"B-6", "Classroom-based ADA included in Line B-5", open("ClassB6Elem", "elem"),
             closed("ClassB6High", "high;disabled")},
            {"B-7", "Grades 7 - 8", open("ELEM_SP_ED_56836_7to8", "elem"),
             closed("HIGH_SP_ED_56836_7to8", "high;disabled", "Grades 7 - 8::")},
            {"B-8", "Classroom-based ADA included in Line B-7", open("ClassB8Elem", "elem"),
             closed("ClassB8High", "high;disabled")},
            {"B-9", "Grades 9 - 12", closed("ELEM_SP_ED_56836_9to12", "elem;disabled", "Grades 9 - 12::"),
             open("HIGH_SP_ED_56836_9to12", "high")},
            {"B-10", "Classroom-based ADA included in Line B-9", closed("ClassB10Elem", "elem;disabled"),
             open("ClassB10High", "high")},
        },
        true,
    };
    return l;
}

// The layout is a function static, so it is ready before the base is constructed and outlives the
// page.
ctlAttCsBgEhs4::ctlAttCsBgEhs4(QWidget* parent) : NpsLciPage(layout(), parent) {}

}  // namespace pd
