/*
 * Ten lines of two cells each make up the layout table that is handed to NpsLciPage. Cells made by
 * entry() name a column and carry tag 1; cells made by unused() name a placeholder instead.
 * SetLEAType then opens or greys the tag 1 boxes for the record type that setRecordType stored
 * beforehand.
 */
#include "forms/charter_block_grant/ctlAttCsBgU4.h"

#include "foundation/ErrHandler.h"

namespace pd {

namespace {

constexpr const char* kB1Tip = "Special Education ADA Included in A-1:";

NpsLciCell entry(const char* column, const char* tip = nullptr) { return NpsLciCell{column, "1", false, tip, nullptr}; }
// The null column marks a cell with no data behind it. Its tag must not be 1, the one SetLEAType
// asks for.
NpsLciCell unused(const char* name, const char* tag, const char* tip = nullptr) {
    return NpsLciCell{nullptr, tag, true, tip, name};
}

}  // namespace

const NpsLciLayout& ctlAttCsBgU4::layout() {
    // In B-9 and B-10 the two cells swap places, as grades 9 - 12 take entry under High School.
    static const NpsLciLayout l{
        QStringLiteral("ctlAttCsBgU4"),
        QStringLiteral("ctlAttCsBgU4"),
        QStringLiteral("Special Ed-Nonpublic, Nonsectarian Schools/Licensed Children's Institutions ADA per E.C. "
                       "56836.16 included in Section A"),
        {
            {"B-1", "Kindergarten", entry("RES_ELEM_SP_ED_KINDER", kB1Tip), unused("unused1", "high;disabled", kB1Tip)},
            {"B-2", "Classroom-based ADA included in line B-1", entry("ClassB2Elem"), unused("unused2", "high;disabled")},
            {"B-3", "Grades 1 - 3", entry("RES_ELEM_SP_ED_56836_1TO3"), unused("unused3", "high;disabled")},
            {"B-4", "Classroom-based ADA included in line B-3", entry("ClassB4Elem"), unused("unused4", "high;disabled")},
            {"B-5", "Grades 4 - 6", entry("RES_ELEM_SP_ED_56836_4TO6"), unused("unused5", "high;disabled")},
            {"B-6", "Classroom-based ADA included in line B-5", entry("ClassB6Elem"), unused("unused6", "high;disabled")},
            {"B-7", "Grades 7 - 8", entry("RES_ELEM_SP_ED_56836_7TO8"), unused("unused7", "high;disabled")},
            {"B-8", "Classroom-based ADA included in line B-7", entry("ClassB8Elem"), unused("unused8", "high;disabled")},
            {"B-9", "Grades 9 - 12", unused("unused9", "elem;disabled"), entry("RES_HIGH_SP_ED_56836_9TO12")},
            {"B-10", "Classroom-based ADA included in line B-9", unused("unused110", "elem"), entry("ClassB10High")},
        },
        false,
    };
    return l;
}

ctlAttCsBgU4::ctlAttCsBgU4(QWidget* parent) : NpsLciPage(layout(), parent) {}

void ctlAttCsBgU4::SetLEAType(clsGlobalParam& /*ctx*/) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] {
        // Type 2 greys the boxes; type 0 returns inside the helper without touching them.
        bgu::openForRecordType(boxesTagged(QStringLiteral("1")), m_recordType, &bgu::isAdaType);
    });
}

}  // namespace pd
