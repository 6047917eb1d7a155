// The rules of the charter block grant attendance form as data.

#include "validation_server/ValidateATT_CS_BG_U.h"

namespace pd::srv::validation {

// Keeps the cross-line checks of the form as constant data and picks the label of a record from
// its type and form number. Nothing is compared here: a rule holds field names, a column and the
// text for a failure, and the arithmetic is left to the reader of the table. Each table is a
// function-local static, built on the first call and shared by const reference, so the functions
// need no order of calls. The tables meet through field names: a section A name is a stem plus a
// block number, so Kinder1 must be spelled alike wherever it occurs.
const std::vector<BgUTrackSumRule>& AttCsBgUTrackSumRules() {
    // The last entry of a row is the stem without its block number, because one row covers four
    // lines that lie ten apart: Kinder stands for Kinder1 to Kinder4 on lines A-1, A-11, A-21 and
    // A-31. With 10, 5, 0 and 2 on those lines, the KADA values of all tracks have to add up to
    // 17.
    static const std::vector<BgUTrackSumRule> rules = {
        {"3", "A", "Kinder1", "Total Kindergarten",
         "The sum of ADA reported on line D-3 for all Tracks must equal the ADA on lines A-1 + A-11 + A-21 + A-31",
         "KADA", "Kinder"},
        {"4", "A", "AdaResClassEK(1)", "Classroom-based ADA included in line D-3",
         "The sum of ADA reported on line D-4 for all Tracks must equal the ADA on lines A-2 + A-12 + A-22 + A-32",
         "KClassADA", "ClassKinder"},
        {"5", "A", "G1to31", "Total Grades 1 - 3",
         "The sum of ADA reported on line D-5 for all Tracks must equal the ADA on lines A-3 + A-13 + A-23 + A-33",
         "G1to3ADA", "G1to3"},
        {"6", "A", "ClassG1to31(1)", "Classroom-based ADA included in line D-5",
         "The sum of ADA reported on line D-6 for all Tracks must equal the ADA on lines A-4 + A-14 + A-24 + A-34",
         "G1to3ClassADA", "ClassG1to3"},
        {"7", "A", "G4to61", "Total Grades 4 - 6",
         "The sum of ADA reported on line D-7 for all Tracks must equal the ADA on lines A-5 + A-15 + A-25 + A-35",
         "G4to6ADA", "G4to6"},
        {"8", "A", "ClassG4to61(1)", "Classroom-based ADA included in line D-7",
         "The sum of ADA reported on line D-8 for all Tracks must equal the ADA on lines A-6 + A-16 + A-26 + A-36",
         "G4to6ClassADA", "ClassG4to6"},
        {"9", "A", "G7to81", "Total Grades 7-8",
         "The sum of ADA reported on line D-9 for all Tracks must equal the ADA on lines A-7 + A-17 + A-27 + A-37",
         "G7to8ADA", "G7to8"},
        {"10", "A", "ClassG7to81(1)", "Classroom-based ADA included in line D-9",
         "The sum of ADA reported on line D-10 for all Tracks must equal the ADA on lines A-8 + A-18 + A-28 + A-38",
         "G7to8ClassADA", "ClassG7to8"},
        {"11", "A", "G9to121", "Total Grades 9 - 12",
         "The sum of ADA reported on line D-11 for all Tracks must equal the ADA on line lines A-9 + A-19 + A-29 + "
         "A-39",
         "G9to12ADA", "G9to12"},
        {"12", "B", "AdaResClassH9to12(1)", "Classroom-based ADA included in line D-11",
         "The sum of ADA reported on line D-12 for all Tracks must equal the ADA on lines A-10 + A-20 + A-30 + A-40",
         "G9to12ClassADA", "ClassG9to12"},
    };
    return rules;
}

// These rules hold inside a single track, not for the sum of the tracks, and equal values satisfy
// them. The field of the total comes before the classroom-based field, the reverse of the order
// that pair() takes.
const std::vector<BgUTrackClassroomRule>& AttCsBgUTrackClassroomRules() {
    // Each message ends in an open "(Track ", so the text is complete only once the track and a
    // closing parenthesis have been appended.
    static const std::vector<BgUTrackClassroomRule> rules = {
        {"4", "A", "KADA", "KClassADA", "Classroom-based ADA included in line D-3",
         "Line D-4 must be less than or equal to line D-3 (Track "},
        {"6", "A", "G1to3ADA", "G1to3ClassADA", "Classroom-based ADA included in line D-5",
         "Line D-6 must be less than or equal to line D-5 (Track "},
        {"8", "A", "G4to6ADA", "G4to6ClassADA", "Classroom-based ADA included in line D-7",
         "Line D-8 must be less than or equal to line D-7 (Track "},
        {"10", "A", "G7to8ADA", "G7to8ClassADA", "Classroom-based ADA included in line D-9",
         "Line D-10 must be less than or equal to line D-9 (Track "},
        {"12", "B", "G9to12ADA", "G9to12ClassADA", "Classroom-based ADA included in line D-11",
         "Line D-12 must be less than or equal to line D-11 (Track "},
    };
    return rules;
}

// Computes its rules, since the four blocks of section A repeat the same five grade spans ten
// lines apart. That gives twenty rules in rising line order, from A-2 to A-40.
const std::vector<BgUPairRule>& AttCsBgUSectionARules() {
    // The lambda is called on the spot, so the loops run once, while the static is initialised;
    // later calls get the finished vector.
    static const std::vector<BgUPairRule> rules = [] {
        struct Span {
            const char* base;
            int offset;   // line of the total within the block
            const char* column;
        };
        // The offsets are odd because each total is followed directly by its classroom-based line.
        // Offset 9 is the last that fits: its classroom-based line is the tenth and closes the
        // block.
        const Span spans[] = {{"Kinder", 1, "A"}, {"G1to3", 3, "A"}, {"G4to6", 5, "A"}, {"G7to8", 7, "A"},
                              {"G9to12", 9, "B"}};
        std::vector<BgUPairRule> out;
        for (int n = 1; n <= 4; ++n) {
            // The number of lines before block n: 0, 10, 20 or 30.
            const int b = 10 * (n - 1);
            for (const Span& s : spans) {
                const QString block = QString::number(n);
                const int total = b + s.offset;
                // The block number follows the stem without a separator, so G1to31 is G1to3 in
                // block 1.
                const QString classroom = QStringLiteral("Class") + QString::fromLatin1(s.base) + block;
                out.push_back({QStringLiteral("A"), QString::number(total + 1), QString::fromLatin1(s.column),
                               classroom, QString::fromLatin1(s.base) + block, classroom,
                               QStringLiteral("Classroom-based ADA included in line A-%1").arg(total),
                               QStringLiteral("Line A-%1 must be less than or equal to line A-%2").arg(total + 1).arg(total)});
            }
        }
        return out;
    }();
    return rules;
}

namespace {

// Builds a rule whose section is fixed to B. The first field named is the one that must not be
// larger, and the second is its upper limit. The rules against section A also pass full totals as
// the first field, so the parameter name classroom does not hold for every caller.
BgUPairRule pair(const char* line, const char* column, const char* classroom, const char* total,
                 const char* caption, const char* message) {
    // fromLatin1 turns each byte into one character, so the literals must stay plain ASCII; a long
    // dash stored as UTF-8 would show up as several wrong characters.
    return {QStringLiteral("B"),       QString::fromLatin1(line),    QString::fromLatin1(column),
            QString::fromLatin1(classroom), QString::fromLatin1(total), QString::fromLatin1(classroom),
            QString::fromLatin1(caption),   QString::fromLatin1(message)};
}

}  // namespace

// Compares section B with itself: each even line is the classroom-based part of the odd line just
// before it.
const std::vector<BgUPairRule>& AttCsBgUSectionBRules() {
    static const std::vector<BgUPairRule> rules = {
        pair("2", "A", "ClassB2Elem", "RES_ELEM_SP_ED_KINDER", "Classroom-based ADA included in line B-1",
             "Line B-2 must be less than or equal to line B-1"),
        pair("4", "A", "ClassB4Elem", "RES_ELEM_SP_ED_56836_1TO3", "Classroom-based ADA included in line B-3",
             "Line B-4 must be less than or equal to line B-3"),
        pair("6", "A", "ClassB6Elem", "RES_ELEM_SP_ED_56836_4TO6", "Classroom-based ADA included in line B-5",
             "Line B-6 must be less than or equal to line B-5"),
        pair("8", "A", "ClassB8Elem", "RES_ELEM_SP_ED_56836_7TO8", "Classroom-based ADA included in line B-7",
             "Line B-8 must be less than or equal to line B-7"),
        pair("10", "B", "ClassB10High", "RES_HIGH_SP_ED_56836_9TO12", "Classroom-based ADA included in line B-9",
             "Line B-10 must be less than or equal to line B-9"),
    };
    return rules;
}

// The limit runs the other way here: the enrollment field named first must reach at least the sum
// of the listed fields. Kindergarten (A-1) is not among them because the enrollment covers grades
// 1 to 12, and the classroom-based lines are left out because the totals already include them.
// With 120.5, 98.25 and 60 on A-3, A-5 and A-7 the sum is 278.75, so 278 fails and 279 passes.
const std::vector<BgUEnrollmentRule>& AttCsBgUEnrollmentRules() {
    static const std::vector<BgUEnrollmentRule> rules = {
        {"A", "RES_ELEM_GRADE1TO12_ENROLL", {"G1to31", "G4to61", "G7to81"},
         "Elementary cumulative enrollment on line A-43 must be greater than or equal to the sum of the Elementary "
         "ADA on lines A-3 + A-5 + A-7."},
        {"B", "RES_HIGH_GRADE1TO12_ENROLL", {"G9to121"},
         "High cumulative enrollment on line A-43 must be greater than or equal to line A-9"},
    };
    return rules;
}

// Sets line B-n against line A-n for n from 1 to 10, using the fields of block 1 only. An even
// line of section B thus has two limits: with B-1 at 10, A-2 at 11 and B-2 at 12, both this
// table's rule and the one in AttCsBgUSectionBRules are broken.
const std::vector<BgUPairRule>& AttCsBgUSectionBAgainstARules() {
    static const std::vector<BgUPairRule> rules = {
        pair("1", "A", "RES_ELEM_SP_ED_KINDER", "Kinder1", "Kindergarten",
             "Line B-1 must be less than or equal to line A-1"),
        pair("2", "A", "ClassB2Elem", "ClassKinder1", "Classroom-based ADA included in line B-1",
             "Line B-2 must be less than or equal line A-2"),
        pair("3", "A", "RES_ELEM_SP_ED_56836_1TO3", "G1to31", "Grades 1 - 3",
             "Line B-3 must be less than or equal to line A-3"),
        pair("4", "A", "ClassB4Elem", "ClassG1to31", "Classroom-based ADA included in line B-3",
             "Line B-4 must be less than or equal to line A-4"),
        pair("5", "A", "RES_ELEM_SP_ED_56836_4TO6", "G4to61", "Grades 4 - 6",
             "Line B-5 must be less than or equal to line A-5"),
        pair("6", "A", "ClassB6Elem", "ClassG4to61", "Classroom-based ADA included in line B-5",
             "Line B-6 must be less than or equal to line A-6"),
        pair("7", "A", "RES_ELEM_SP_ED_56836_7TO8", "G7to81", "Grades 7 - 8",
             "Line B-7 must be less than or equal to line A-7"),
        pair("8", "A", "ClassB8Elem", "ClassG7to81", "Classroom-based ADA included in line B-7",
             "Line B-8 must be less than or equal to line A-8"),
        pair("9", "B", "RES_HIGH_SP_ED_56836_9TO12", "G9to121", "Grades 9 - 12",
             "Line B-9 must be less than or equal to line A-9"),
        pair("10", "B", "ClassB10High", "ClassG9to121", "Classroom-based ADA included in line B-9",
             "Line B-10 must be less than or equal to line A-10"),
    };
    return rules;
}

QString AttCsBgURecordLabel(const Variant& type, const Variant& formNo) {
    // A null or empty value becomes -1, which matches no known type, so it ends in the empty label
    // without being converted. The conditional applies to the whole "or" expression.
    const long t = type.isNull() || type.isEmpty() ? -1 : type.toLong();
    if (t == 11) return QStringLiteral("Elementary and High School and NPS/LCI - Non Resident");
    if (t == 1) {
        // The form number matters for type 1 only. A missing one becomes -1 and therefore gets the
        // "Resident" label, like every number other than 43.
        const long f = formNo.isNull() || formNo.isEmpty() ? -1 : formNo.toLong();
        return f == 43 ? QStringLiteral("Elementary and High School and NPS/LCI")
                       : QStringLiteral("Elementary and High School and NPS/LCI - Resident");
    }
    // Any other type has no label; callers must be ready for an empty string.
    return QString();
}

}  // namespace pd::srv::validation
