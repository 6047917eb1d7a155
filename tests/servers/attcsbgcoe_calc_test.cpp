// The totals of the county office charter block grant attendance form: the
// six totals with their terms as the form's line table gives them (the
// crossed grade 1 - 3 and 9 - 12 columns and the crossed hours totals), and
// what a row's values make of them.

#include "servers_fixture.h"

#include "calculation_server/CalculateAttCsBgCoe.h"

#include <gtest/gtest.h>

using namespace pd;
using namespace pd::srv::calculation;

namespace {

QStringList termsOf(const char* target) {
    for (const ColumnTotal& t : AttCsBgCoeTotals())
        if (QLatin1String(t.target) == QLatin1String(target)) {
            QStringList out;
            for (const char* term : t.terms) out << QString::fromLatin1(term);
            return out;
        }
    return {QStringLiteral("<none>")};
}

// Pins the term lists themselves, without calculating. The crossing shows in the names:
// ADATotalsElementary takes Grades1to3High, and ADATotalshigh takes Grades9to12Elementary.
TEST(AttCsBgCoeCalculation, EachTotalTakesItsTermsInOrder) {
    const struct {
        const char* target;
        // Names parted by one blank. A literal that continues on the next line must end with a
        // blank, or two names fuse into one.
        const char* terms;
    } cases[] = {
        {"ADATotalsElementary",
         "KindergartenElementary Grades1to3High Grades4to6Elementary Grades7to8Elementary Kinder2 G1to32 G4to62 G7to82 "
         "Kinder3 G1to33 G4to63 G7to83 Kinder4 G1to34 G4to64 G7to84"},
        {"ADATotalshigh", "Grades9to12Elementary G9to122 G9to123 G9to124"},
        {"ClassTotElem",
         "KClassRoomADAElem G1to3ClassRoomADAElem G4to6ClassRoomADAElem G7to8ClassRoomADAElem ClassKinder2 ClassG1to32 "
         "ClassG4to62 ClassG7to82 ClassKinder3 ClassG1to33 ClassG4to63 ClassG7to83 ClassKinder4 ClassG1to34 "
         "ClassG4to64 ClassG7to84"},
        {"ClassTotHigh", "G9to12ClassRoomADAHigh ClassG9to122 ClassG9to123 ClassG9to124"},
        {"TotalSupplementalInstructionalHoursHigh",
         "GradesK12CoreInstructionElementary Grades7to12RemedialInstructionElementary "
         "Grades7to9PupilsRetainedElementary ELEM_SUMMERSCHL_RET_2TO6 G261Elem ELEM_SUMMERSCHL_STAR_2TO6 G26Star1Elem "
         "Grades7to8IntensiveAlgebraInstructionAcademiesProgramElementary"},
        {"TotalSupplementalInstructionalHoursElementary",
         "GradesK12CoreInstructionHigh Grades7to12RemedialInstructionHigh Grades7to9PupilsRetainedHigh"},
    };
    // The loop looks up only the targets listed above, so a seventh total would go unnoticed
    // without this count.
    ASSERT_EQ(AttCsBgCoeTotals().size(), std::size(cases));
    for (const auto& c : cases)
        EXPECT_EQ(termsOf(c.target), QString::fromLatin1(c.terms).split(u' ')) << c.target;
}

// Runs the calculation on a fabricated one-row recordset, with no database table behind it, and
// reads the totals back from the same row.
TEST(AttCsBgCoeCalculation, CrossedColumnsLandInTheTotalTheyBelongTo) {
    // Every term and target, plus the two crossed columns that enter no total.
    std::vector<db::FieldInfo> fields;
    QStringList names = {"Grades1to3Elementary", "Grades9to12High"};
    for (const ColumnTotal& t : AttCsBgCoeTotals()) {
        names << QString::fromLatin1(t.target);
        for (const char* term : t.terms) names << QString::fromLatin1(term);
    }
    // A name that occurs more than once among targets and terms must become one field.
    names.removeDuplicates();
    for (const QString& n : names) fields.push_back(test::doubleField(n.toLatin1().constData()));
    auto rows = db::Recordset::fabricate(fields);
    // Every field starts at 0, so a total can only come from the amounts set below.
    std::vector<Variant> values(fields.size(), Variant(0.0));
    rows->appendRow(values);
    rows->setValue("Grades1to3High", Variant(10.0));
    // This 20 and the 7 in Grades9to12High must stay out of the totals: 10 is expected, not 30,
    // and 0, not 7.
    rows->setValue("Grades1to3Elementary", Variant(20.0));
    rows->setValue("Grades9to12High", Variant(7.0));
    // Elementary hours filled, the High School hours empty.
    for (const char* c : {"GradesK12CoreInstructionHigh", "Grades7to12RemedialInstructionHigh",
                          "Grades7to9PupilsRetainedHigh"})
        rows->setValue(c, Variant::null());
    rows->setValue("GradesK12CoreInstructionElementary", Variant(100.0));
    rows->setValue("G26Star1Elem", Variant(25.0));
    rows->update();
    ASSERT_TRUE(CalculateAttCsBgCoe(*rows, nullptr));
    EXPECT_DOUBLE_EQ(rows->value("ADATotalsElementary").toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows->value("ADATotalshigh").toDouble(), 0);
    // 100 + 25 from two elementary columns, the other six terms being 0.
    EXPECT_DOUBLE_EQ(rows->value("TotalSupplementalInstructionalHoursHigh").toDouble(), 125);
    EXPECT_DOUBLE_EQ(rows->value("TotalSupplementalInstructionalHoursElementary").toDouble(), 0);   // empty terms count 0
}

}  // namespace
