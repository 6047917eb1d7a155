/*
 * Keeps the entry boxes of the class size tabs in two constant tables and answers from them what a
 * column accepts and how its value is worded. The grade picks the table: K, O and S use the first,
 * F the second. Two columns appear in both tables under different captions and limits, so a rule
 * asked for without a grade is the widest of the two and carries an inRow function that asks again
 * with the row's grade.
 */
#include "forms/class_size_penalty/ClassSizeBoxes.h"

#include "platform/runtime/Variant.h"

#include <algorithm>

namespace pd {

namespace {

// The two numbers closing each entry are the most digits and the most decimals the box takes.
constexpr ClassSizeBox kK3[] = {
    {"txtAVG_CLASS_ENROLL_SIZE", "A-1", "Average Class Enrollment Size", "AVG_CLASS_ENROLL_SIZE", "#,##0", 2, 0},
    {"txt_NO_CLASSES_SIZE", "A-2", "Number of Classes of this Size", "NO_CLASSES_SIZE", "#,##0", 4, 0},
    {"txt_FRACTION", "A-3", "Fraction of period in session", "FRACTION_IN_SESSION", "#,##0.00", 1, 2},
};

// Both boxes reuse columns of the table above with other limits: AVG_CLASS_ENROLL_SIZE takes 7
// digits here against 2 there, and FRACTION_IN_SESSION takes 1 decimal here against 2. Code that
// reads these columns therefore needs the grade to know what the number means.
constexpr ClassSizeBox k48[] = {
    {"txt_NO_PUPILS_ENROLL", "B-1", "Total number of pupils enrolled", "AVG_CLASS_ENROLL_SIZE", "#,##0", 7, 0},
    {"txt_NO_FULLTIME_TEACHERS", "B-2", "Total number of full-time equivalent classroom teachers",
     "FRACTION_IN_SESSION", "#,##0.0;(#,##0.0)", 7, 1},
};

// Whether a box of either tab stores the column.
bool storedInABox(const QString& column) {
    for (const std::span<const ClassSizeBox> tab : {std::span<const ClassSizeBox>(kK3), std::span<const ClassSizeBox>(k48)})
        for (const ClassSizeBox& b : tab)
            if (column.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

// The spans point at constants that last as long as the program, so callers may keep them.
std::span<const ClassSizeBox> classSizeK3Boxes() { return kK3; }
std::span<const ClassSizeBox> classSize48Boxes() { return k48; }

// Gives one of three answers: nothing for an unknown grade or a column neither tab stores, the
// box's limits when the grade's tab has the column, or an untyped box when just the other tab has
// it. Case is ignored, but the grade is not trimmed.
std::optional<EntryBox> classSizeEntryBox(const QString& column, const QString& grade) {
    const auto isGrade = [&](const char* g) { return grade.compare(QLatin1String(g), Qt::CaseInsensitive) == 0; };
    std::span<const ClassSizeBox> tab;
    if (isGrade("K") || isGrade("O") || isGrade("S"))
        tab = classSizeK3Boxes();
    else if (isGrade("F"))
        tab = classSize48Boxes();
    else
        return std::nullopt;
    if (!storedInABox(column)) return std::nullopt;
    for (const ClassSizeBox& b : tab)
        if (column.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0)
            return EntryBox{.maxDigits = b.digits, .takesMinusSign = false, .maxDecimals = b.decimals,
                            .line = QString::fromLatin1(b.line)};
    // Reached by NO_CLASSES_SIZE in a grade F row: the column belongs to the class size data, but
    // that tab has no box for it.
    return EntryBox{.takesMinusSign = false, .typed = false};
}

const std::vector<BoxChoice>& classSizeGradeChoices() {
    // Built on the first call and kept, so the returned reference stays valid; the other lists
    // below work the same way.
    static const std::vector<BoxChoice> choices{{QStringLiteral("Kindergarten"), QStringLiteral("K")},
                                                {QStringLiteral("Grades 1-3"), QStringLiteral("O")}};
    return choices;
}

const std::vector<BoxChoice>& classSizeGradeTabs() {
    static const std::vector<BoxChoice> tabs{{QStringLiteral("Grades 4-8"), QStringLiteral("F")},
                                             {QStringLiteral("Small Schools"), QStringLiteral("S")}};
    return tabs;
}

const std::vector<BoxChoice>& classSizeFullPeriods() {
    // The order counts: classSizeRowWords falls back on the first entry.
    static const std::vector<BoxChoice> choices{{QStringLiteral("Full Second Period"), QStringLiteral("0")},
                                                {QStringLiteral("Less than Full Second Period"), QStringLiteral("1")}};
    return choices;
}

const QStringList& classSizeGrades() {
    // Joins both lists into the full set of accepted grades, in the order K, O, F, S.
    static const QStringList grades = choiceValues(classSizeGradeChoices()) + choiceValues(classSizeGradeTabs());
    return grades;
}

// The rule for a column when no row is at hand. GRADE and FULL_PERIOD accept a fixed set of
// answers, and a column without a box gives nothing.
std::optional<EntryBox> classSizeEntryBox(const QString& column) {
    if (column.compare(QLatin1String("GRADE"), Qt::CaseInsensitive) == 0)
        return EntryBox{.takesMinusSign = false, .answers = classSizeGrades()};
    if (column.compare(QLatin1String("FULL_PERIOD"), Qt::CaseInsensitive) == 0)
        return EntryBox{.takesMinusSign = false, .answers = choiceValues(classSizeFullPeriods())};
    std::optional<EntryBox> widest;
    for (const std::span<const ClassSizeBox> tab : {classSizeK3Boxes(), classSize48Boxes()})
        for (const ClassSizeBox& b : tab) {
            if (column.compare(QLatin1String(b.column), Qt::CaseInsensitive) != 0) continue;
            // A column on two tabs is named by its first line.
            if (!widest)
                widest = EntryBox{.maxDigits = b.digits, .takesMinusSign = false, .maxDecimals = b.decimals,
                                  .line = QString::fromLatin1(b.line)};
            // Each limit is raised on its own. FRACTION_IN_SESSION starts at 1 digit and 2
            // decimals from A-3, then B-2 lifts the digits to 7, so the result is 7 and 2 under
            // line A-3, which neither box allows by itself.
            widest->maxDigits = std::max(*widest->maxDigits, b.digits);
            widest->maxDecimals = std::max(*widest->maxDecimals, b.decimals);
        }
    // The column name is copied into the function, which outlives this call and its reference
    // parameter.
    if (widest)
        widest->inRow = [name = column](const RowValues& row) {
            return classSizeEntryBox(name, vb::strOrEmpty(row(QStringLiteral("GRADE"))));
        };
    return widest;
}

// Returns a function that words a stored value for a reader, or gives nothing for a column it does
// not know.
RowKeyWords classSizeRowWords() {
    return [](db::Connection&, const QString& column, const Variant& value,
              const RowValues& row) -> std::optional<QString> {
        const QString v = vb::strOrEmpty(value).trimmed();
        const auto textOf = [&v](const std::vector<BoxChoice>& choices) -> std::optional<QString> {
            for (const BoxChoice& c : choices)
                if (c.value == v) return c.text;
            return std::nullopt;
        };
        if (column.compare(QLatin1String("GRADE"), Qt::CaseInsensitive) == 0) {
            // The two grade lists share no value, so the order of the searches does not affect the
            // result. A grade in neither has no wording.
            if (const std::optional<QString> text = textOf(classSizeGradeChoices())) return text;
            return textOf(classSizeGradeTabs());
        }
        // Any value other than "0" or "1", blank included, is worded as "Full Second Period".
        if (column.compare(QLatin1String("FULL_PERIOD"), Qt::CaseInsensitive) == 0)
            return textOf(classSizeFullPeriods()).value_or(classSizeFullPeriods().front().text);
        // A value the row's tab shows in a box, by the box's caption.
        const QString grade = row ? vb::strOrEmpty(row(QStringLiteral("GRADE"))).trimmed() : QString();
        // Every grade but F, and a missing row too, falls to the first table, unlike
        // classSizeEntryBox, which gives nothing for an unknown grade. AVG_CLASS_ENROLL_SIZE is
        // thus worded "Total number of pupils enrolled" for F and "Average Class Enrollment Size"
        // otherwise, followed by the value.
        const std::span<const ClassSizeBox> tab = grade.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0
                                                      ? classSize48Boxes()
                                                      : classSizeK3Boxes();
        for (const ClassSizeBox& b : tab)
            if (column.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(b.caption) + QLatin1Char(' ') + shortValueText(value);
        return std::nullopt;
    };
}

}  // namespace pd
