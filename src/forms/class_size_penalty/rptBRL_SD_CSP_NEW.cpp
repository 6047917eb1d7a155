/*
 * Lays out a class size report and fills it from the stored class rows. The constructor places
 * named labels and rules in the page header, detail, report footer and page footer, leaving the
 * computed captions blank. bind takes the keys from the first row, has gradeBlock query and format
 * one grade group at a time, and puts the resulting strings into the labels by name, so the names
 * in both places must agree. The columns line up because FixedLine counts character places in a
 * fixed-pitch font. makeRoom must run last, once the captions have their final number of lines.
 */
#include "forms/class_size_penalty/rptBRL_SD_CSP_NEW.h"

#include "edit_check/clsEval.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "printing/ReportCatalog.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pd {

using report::Align;
using report::Control;
using report::Section;

namespace {

// Positions and sizes in the layout calls are in twips, 20 to a point, so a width of 14112 becomes
// 705.6 points.
double pt(double twips) { return twips / 20.0; }
QRectF box(double l, double t, double w, double h) { return {pt(l), pt(t), pt(w), pt(h)}; }
const QString kCrLf = QStringLiteral("\r\n");
// Not equal to the plain blank that FixedLine::right counts, so places filled with it are never
// taken back for a long number.
const QChar kNbsp(0xA0);
constexpr double kListSize = 8.5;   // points

// Returns the new control so that a caller can set canGrow on the same line. Without explicit
// arguments the caption is bold, left-aligned and 9 points.
Control& label(Section& s, const char* name, double l, double t, double w, double h, const QString& caption,
               Align a = Align::Left, double size = 9, bool bold = true) {
    Control& c = s.addLabel(QString::fromLatin1(name), box(l, t, w, h), caption, a);
    c.bold = bold;
    c.fontSize = size;
    return c;
}

void rule(Section& s, const char* name, double l, double t, double w, double h) {
    s.addBox(QString::fromLatin1(name), box(l, t, w, h), Qt::black);
}

// A stored value or a figure of stored values as the printout shows it: the
// decimals it holds beyond the mask show, as in the form's boxes and every
// other printout.
QString shown(const Variant& v, const char* mask = "#,##0") {
    return FormReport::printedNumber(v, QString::fromLatin1(mask));
}
QString shown(double v, const char* mask = "#,##0") { return shown(Variant(v), mask); }

// A figure the form rounds (the modified excess made a whole number, the
// averages taken to one decimal): as the mask rounds it.
QString rounded(double v, const char* mask = "#,##0") {
    return FormReport::printedNumber(Variant(v), QString::fromLatin1(mask), vb::HeldDecimals::Rounded);
}

// The places the decimals of a printed number take beyond its mask's ("33.6"
// under "#,##0": 2).
int beyondMask(const QString& text, int maskDecimals) {
    // Looks for the point itself, so a text without decimals needs no extra places. With a mask of
    // two decimals "1.125" gives 5 - 1 - 3 = 1, and "1.12" gives 0.
    const int point = text.indexOf(u'.');
    if (point < 0) return 0;
    return std::max(0, static_cast<int>(text.size()) - point - (maskDecimals > 0 ? maskDecimals + 1 : 0));
}

// One fixed-pitch line of a list or total. A number showing decimals beyond
// its mask takes the places they need from the blanks next to it (before a
// right-justified piece, after the average), so every column still ends
// under its heading; one blank always stays between two pieces.
class FixedLine {
public:
    explicit FixedLine(const QString& start = QString()) : m_text(start) {}
    // Writes n blanks less the places owed by the average before it, keeping at least one. After
    // "33.6", which owes 2, blanks(9) writes 7, and the next column starts where it would after
    // "33". The debt is cleared even when the gap was too small to repay it all.
    FixedLine& blanks(int n) {
        const int take = std::min(m_owed, n - 1);
        m_owed = 0;
        m_text += QString(n - take, u' ');
        return *this;
    }
    // The text right-aligned in w places; empty or too long: w blanks.
    FixedLine& right(const QString& t, int w, int maskDecimals = 0) {
        // The piece may widen to the left by its extra decimals, never by its whole digits.
        // "1,234.5" in 5 places after 9 blanks takes min(2, 8, 2) = 2 of them and prints in 7,
        // ending at the same place as a short number would.
        int width = w;
        if (t.size() > w) {
            int gap = 0;
            while (gap < m_text.size() && m_text.at(m_text.size() - 1 - gap) == u' ') ++gap;
            // With no blank before the piece, gap - 1 is -1, so the test below must be for more
            // than zero and not just for a nonzero value.
            const int take = std::min({beyondMask(t, maskDecimals), gap - 1, static_cast<int>(t.size()) - w});
            if (take > 0) {
                m_text.chop(take);
                width += take;
            }
        }
        // Whatever was chopped is added back through width, so the line has the same length
        // whether the number is printed or left blank, and later columns stay in place.
        m_text += (t.isEmpty() || t.size() > width) ? QString(width, u' ') : QString(width - t.size(), u' ') + t;
        return *this;
    }
    // The average column: 4 no-break spaces before an average of two
    // characters, 5 before any other (counted without its held decimals).
    FixedLine& average(const QString& t) {
        // Averages with one or two whole digits both end at place 6: "9" after 5 spaces, "33"
        // after 4. For "33.6" the two places of ".6" are left out of that count and owed to the
        // next call of blanks.
        const int extra = beyondMask(t, 0);
        m_text += QString(t.size() - extra == 2 ? 4 : 5, kNbsp) + t;
        m_owed = extra;
        return *this;
    }
    FixedLine& text(const QString& t) {
        m_text += t;
        return *this;
    }
    QString line() const { return m_text + kCrLf; }

private:
    QString m_text;
    int m_owed = 0;   // places the last piece took from the blanks after it
};

// Rounds through the expression evaluator, which takes the value as text. Fifteen significant
// digits drop the noise of binary fractions: 0.1 + 0.2 is passed as 0.3. A null or empty result
// counts as 0.
double myround(double v, int decimals) {
    clsEval eval;
    const Variant r = eval.EvalExpr(QStringLiteral(" myround( ") + QString::number(v, 'g', 15) +
                                    QStringLiteral(", %1)").arg(decimals));
    return r.isNull() || r.isEmpty() ? 0.0 : r.toDouble();
}

double roundHalfEven(double v) { return std::nearbyint(v); }

// A number read back from a printed text ("1,234" gives 1234); none for marks.
std::optional<double> numberIn(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The members stand in the order year, period, county, while params returns year, county, period
// to match the question marks in kWhere. bind fills the struct by position, so reordering the
// members would swap keys without a compile error.
struct Keys {
    Variant year, period, county, district, school;
    db::Params params() const { return {year, county, period, district, school}; }
};
// The leading blank separates it from the select list it is appended to. Its five placeholders are
// filled by position from Keys::params, and further conditions may follow it.
const QString kWhere = QStringLiteral(
    " FROM BRL_SD_CSP_NEW WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND PERIOD_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
    "SCHOOL_ID = ?");

// The five captions of one grade group, ready to be put into labels. Each is a run of lines ending
// in a carriage return and line feed.
struct Block {
    QString full, fullTotal, less, lessTotal, comp;
};

// The fixed-pitch lines of one grade group. Kindergarten takes the limit 33,
// grades 1-3 the limit 30. A list row shows marks in place of its limit
// columns when its stored average is not above the limit, and the limit sums
// count the rows above it: the totals add up from the lines printed above
// them (a held average of 33.6 prints its values and is counted).
struct Grade {
    // The value matched against the GRADE column.
    const char* code;
    // Used both in the arithmetic here and as text inside the SQL, so the printed rows and the
    // sums share one limit.
    int limit;
    // Selects the length of the marks for missing sums and the way the modified excess is rounded.
    bool kinder;
};

// SUM over no rows is null in SQL, and that is when the marks print. A sum that is really zero
// prints as a number.
QString sumText(const Variant& v, const QString& nullMark, const char* mask = "#,##0") {
    return v.isNull() || v.isEmpty() ? nullMark : shown(v, mask);
}

// The arithmetic counterpart of sumText: a missing sum adds nothing instead of showing marks.
double sumValue(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

// One grade group: its two lists, their totals and lines 12 to 15.
Block gradeBlock(const Keys& k, const Grade& g) {
    Block b;
    db::Connection& conn = gAdoUtil().Conn();
    // Adds the grade and the period flag after the five keys, matching the two placeholders
    // appended to kWhere. The text in more goes last and must hold no placeholder of its own. A
    // fullPeriod of 0 selects the rows for the full period list, 1 those for the other.
    auto query = [&](const QString& select, int fullPeriod, const QString& more = QString()) {
        db::Params p = k.params();
        p.insert(p.end(), {Variant(QString::fromLatin1(g.code)), Variant(fullPeriod)});
        auto rs = std::make_unique<db::Recordset>();
        rs->open(select + kWhere + QStringLiteral(" AND GRADE = ? AND FULL_PERIOD = ?") + more, conn, p);
        return rs;
    };
    const QString limit = QString::number(g.limit);
    // The strict comparison is the exact opposite of the avg <= g.limit test in the loops, so a
    // class right at the limit prints marks and stays out of the limit sums too.
    const QString overLimit = QStringLiteral(" AND AVG_CLASS_ENROLL_SIZE > ") + limit;
    const QString stars7(7, u'*');

    // Full second period: the rows, then their sums.
    auto full = query(QStringLiteral("SELECT AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION"), 0,
                      QStringLiteral(" ORDER BY AVG_CLASS_ENROLL_SIZE"));
    // Null columns count as zero, so such a row still gets a line. For kindergarten, an average of
    // 35 in 2 classes prints 70 pupils, an approved 66 and an excess of 4.
    for (; !full->EOF(); full->moveNext()) {
        const double avg = sumValue(full->value(QStringLiteral("AVG_CLASS_ENROLL_SIZE")));
        const double classes = sumValue(full->value(QStringLiteral("NO_CLASSES_SIZE")));
        FixedLine line;
        line.average(shown(avg)).blanks(9).right(shown(classes), 5).blanks(8).right(shown(avg * classes), 7);
        if (avg <= g.limit)
            line.blanks(5).text(stars7).blanks(5).text(stars7);
        else
            line.blanks(5).right(shown(classes * g.limit), 7).blanks(5).right(shown(avg * classes - classes * g.limit), 7);
        b.full += line.line();
    }
    const QString classMark = g.kinder ? QStringLiteral("****") : QStringLiteral("******");
    auto fullSums = query(QStringLiteral("SELECT SUM(NO_CLASSES_SIZE) AS classsize, "
                                         "SUM(AVG_CLASS_ENROLL_SIZE * NO_CLASSES_SIZE) AS averagetotal"),
                          0);
    const double fullClasses = sumValue(fullSums->value(QStringLiteral("classsize")));
    const double fullEnroll = sumValue(fullSums->value(QStringLiteral("averagetotal")));
    const QString fullClassesText = sumText(fullSums->value(QStringLiteral("classsize")), classMark);
    const QString fullEnrollText = sumText(fullSums->value(QStringLiteral("averagetotal")), classMark);
    // Both uses of %1 take the same limit. With no class above it the two sums are null and print
    // as seven asterisks, like the columns in the rows.
    auto fullLimit = query(QStringLiteral("SELECT SUM(%1 * NO_CLASSES_SIZE) AS approved, "
                                          "SUM(AVG_CLASS_ENROLL_SIZE * NO_CLASSES_SIZE - %1 * NO_CLASSES_SIZE) AS excess")
                               .arg(limit),
                           0, overLimit);
    const QString approvedText = sumText(fullLimit->value(QStringLiteral("approved")), stars7);
    const QString fullExcessText = sumText(fullLimit->value(QStringLiteral("excess")), stars7);
    // The widths differ from those of the rows but add up to the same ends. "Total" fills 7
    // places, then 6 + 7, 5 + 10, 2 + 10 and 2 + 10 end at places 20, 35, 47 and 59, as the rows
    // do. A width changed in one must be balanced in the other.
    b.fullTotal = FixedLine(QString(2, kNbsp) + QStringLiteral("Total"))
                      .blanks(6).right(fullClassesText, 7).blanks(5).right(fullEnrollText, 10)
                      .blanks(2).right(approvedText, 10).blanks(2).right(fullExcessText, 10)
                      .line();

    // Less than the full second period. Every row counts its pupils (from
    // the printed numbers) and its modified excess, marked or not.
    double lessPupils = 0, modifiedTotal = 0;
    auto less = query(QStringLiteral("SELECT AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION"), 1,
                      QStringLiteral(" ORDER BY AVG_CLASS_ENROLL_SIZE"));
    for (; !less->EOF(); less->moveNext()) {
        const double avg = sumValue(less->value(QStringLiteral("AVG_CLASS_ENROLL_SIZE")));
        const double classes = sumValue(less->value(QStringLiteral("NO_CLASSES_SIZE")));
        const double fraction = sumValue(less->value(QStringLiteral("FRACTION_IN_SESSION")));
        const QString avgText = shown(avg), classesText = shown(classes);
        lessPupils += numberIn(classesText).value_or(0) * numberIn(avgText).value_or(0);
        // The modified excess is a whole number: taken to cents, then rounded.
        const double excess = (avg - g.limit) * classes;
        // Formatting to two decimals and reading back fixes the value at cents before any further
        // rounding. For grades 1-3, an average of 35 in 3 classes with a fraction of 0.25 gives 15
        // * 0.25 = 3.75, which prints as 4.
        const double v = numberIn(vb::format(Variant(excess * fraction), QStringLiteral("#,##0.00"))).value_or(0);
        QString modified;
        // A part of a pupil counts as a whole one: 0.30 prints as 1. A product that is already
        // 0.00 at cents stays zero and is not lifted.
        if (v > 0 && v < 1) modified = QStringLiteral("1");
        else if (g.kinder) modified = rounded(myround(v, 1));
        else modified = rounded(myround(roundHalfEven(v), 0));
        // The total takes the whole number shown on the line, not the product behind it. A class
        // under the limit has a negative excess, and the test keeps it from lowering the total.
        const double whole = numberIn(modified).value_or(0);
        if (whole > 0) modifiedTotal += whole;
        FixedLine line;
        line.average(avgText).blanks(7).right(classesText, 5);
        // The marks end at places 29, 43, 55 and 68, the same places where the limit, excess,
        // fraction and modified excess end in the other branch.
        if (avg <= g.limit)
            line.blanks(9).text(QStringLiteral("**")).blanks(7).text(stars7).blanks(5).text(stars7).blanks(6).text(stars7);
        else
            line.blanks(9).text(limit).blanks(7).right(shown(excess), 7).blanks(8).text(shown(fraction, "0.00"))
                .blanks(3).right(modified, 10);
        b.less += line.line();
    }
    // Without the limit condition, since the class count in the total takes in the marked rows as
    // well.
    auto lessSums = query(QStringLiteral("SELECT SUM(NO_CLASSES_SIZE) AS classsize"), 1);
    const double lessClasses = sumValue(lessSums->value(QStringLiteral("classsize")));
    const QString lessClassesText = sumText(lessSums->value(QStringLiteral("classsize")),
                                            g.kinder ? QStringLiteral("******") : stars7);
    // The sum named Modified is never printed. It serves to tell whether there is a product to
    // total for classes above the limit, while the printed figure comes from modifiedTotal.
    auto lessLimit = query(QStringLiteral("SELECT SUM((AVG_CLASS_ENROLL_SIZE - %1) * NO_CLASSES_SIZE) AS excess, "
                                          "SUM(FRACTION_IN_SESSION) AS fract, "
                                          "SUM((AVG_CLASS_ENROLL_SIZE - %1) * NO_CLASSES_SIZE * FRACTION_IN_SESSION) "
                                          "AS Modified")
                               .arg(limit),
                           1, overLimit);
    const QString lessExcessText = sumText(lessLimit->value(QStringLiteral("excess")), stars7);
    const QString fractionText = sumText(lessLimit->value(QStringLiteral("fract")), stars7, "#,##0.00");
    QString modifiedText = stars7;
    // Adds the rounded lines and not the raw products: two rows of 0.30 and 0.40 each print 1 and
    // total 2, where the SQL sum would be 0.70.
    if (!lessLimit->value(QStringLiteral("Modified")).isNull())
        modifiedText = rounded(g.kinder ? myround(modifiedTotal, 1) : modifiedTotal);
    // As on the left side, the widths add up to the ends of the row columns: 7 + 4 + 7 = 18, then
    // 43, 55 and 68. The limit column has no total, so its places are part of the 15 blanks.
    b.lessTotal = FixedLine(QString(2, kNbsp) + QStringLiteral("Total"))
                      .blanks(4).right(lessClassesText, 7).blanks(15).right(lessExcessText, 10)
                      .blanks(2).right(fractionText, 10, 2).blanks(3).right(modifiedText, 10)
                      .line();

    // Lines 12 to 15, between an empty first and an empty last line. The
    // average is taken to one decimal; the total excess adds the printed
    // totals (5) and (11), taken to one decimal, and shows what it holds.
    const double classes = fullClasses + lessClasses;
    const double enrolled = fullEnroll + lessPupils;
    // With no classes at all the average prints as 0 instead of dividing by zero. Otherwise 163
    // pupils in 5 classes give 32.6.
    const QString average = classes == 0 ? QStringLiteral("0") : rounded(myround(enrolled / classes, 1), "#,##0.0");
    // A total printed as asterisks gives no number here. If one side has marks the other stands
    // alone, and if both have them the excess prints as 0.
    const std::optional<double> f = numberIn(fullExcessText), l = numberIn(modifiedText);
    const QString excess = (f || l) ? shown(myround(f.value_or(0) + l.value_or(0), 1)) : QStringLiteral("0");
    // The four values must keep the order of the captions in the constructor's comp list. Both
    // texts begin with an empty line, so each value stands beside its own dotted caption.
    b.comp = kCrLf + shown(classes) + kCrLf + shown(enrolled) + kCrLf + average + kCrLf + excess + kCrLf + kCrLf;
    return b;
}

QString leaderLines(const QStringList& lines, int width) {
    QString s;
    for (const QString& l : lines) {
        QString t = l + QLatin1Char(' ');
        while (t.size() < width) t += QLatin1Char('.');
        s += t + kCrLf;
    }
    return s;
}

// The flag is never read; initialising it runs the registration before the program asks for a
// report by name. The factory makes a new report object on each call.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptBRL_SD_CSP_NEW"), [] { return std::make_unique<rptBRL_SD_CSP_NEW>(); });
    return true;
}();

}  // namespace

// Fixes everything that does not depend on data. Labels with an empty caption are placeholders,
// and the names given here are the handles by which bind and makeRoom find them again.
rptBRL_SD_CSP_NEW::rptBRL_SD_CSP_NEW() {
    Name = QStringLiteral("rptBRL_SD_CSP_NEW");
    report::Report& r = m_layout;
    r.fontFamily = QStringLiteral("Courier New");
    r.orientation = QPageLayout::Landscape;
    r.margins = QMarginsF(36, 36, 36, 36);

    Section& h = r.pageHeader();
    h.name = QStringLiteral("Section1");
    h.height = pt(2985);
    label(h, "lblformname", 0, 144, 14112, 240, QString(), Align::Center, 10.5);
    rule(h, "Shape2", 0, 432, 14106, 45);
    label(h, "lblCountyName", 0, 576, 7920, 240, QString());
    label(h, "lblDistrictName", 0, 864, 7920, 240, QString());
    label(h, "Label9", 0, 1152, 1440, 240, QStringLiteral("CDS CODE"));
    label(h, "lblCountyID", 1440, 1152, 570, 240, QString());
    label(h, "lblDistrictID", 2016, 1152, 870, 240, QString());
    label(h, "lblSchoolID", 2880, 1152, 1440, 240, QString());
    label(h, "lblFiscalYear", 10080, 576, 4020, 240, QString(), Align::Right);
    label(h, "lblperiod", 10080, 864, 4020, 240, QString(), Align::Right);
    label(h, "lblcertkey", 9936, 1152, 4170, 240, QString(), Align::Right);
    rule(h, "Shape1", 0, 1440, 14112, 45);
    // The width of each heading is chosen together with the character columns of FixedLine, so
    // moving one here means moving the columns of the lists too.
    struct Heading { const char* name; double left, width; const char* text; };
    for (const Heading& c : {Heading{"Label22", 0, 1155, "1   Average Class Enrollment Size"},
                             Heading{"Label23", 1296, 1152, "2        Number of Classes of this Size"},
                             Heading{"Label24", 2736, 1152, "3        Total Pupils Per Class Size"},
                             Heading{"Label25", 4032, 1152, "4        Approved limit of Enrollment"},
                             Heading{"Label10", 5328, 1149, "5    Excess Enrollment"},
                             Heading{"Label21", 6480, 1296, "6      Average Class Enrollment Size"},
                             Heading{"Label20", 7776, 1152, "7       Number of Classes of this Size"},
                             Heading{"Label19", 8928, 1152, "8     Approved limit of Enrollment"},
                             Heading{"Label18", 10080, 1152, "9    Excess Enrollment"},
                             Heading{"lee1", 11232, 1440, "10     Fraction of Period in Session"},
                             Heading{"Label17", 12672, 1152, "11     Modified Excess Enrollment"}})
        label(h, c.name, c.left, 1584, c.width, 1000, QString::fromLatin1(c.text), Align::Center).canGrow = true;
    for (const Heading& c : {Heading{"Label11", 2736, 1152, "(1)*(2)"}, Heading{"Label14", 4032, 1152, "(2)*33"},
                             Heading{"Label15", 5328, 1152, "(3)-(4)"}, Heading{"Label12", 9936, 1590, "[(6)-(8)]*(7) "},
                             Heading{"Label26", 12672, 1152, "(9)*(10)"}})
        label(h, c.name, c.left, 2592, c.width, 240, QString::fromLatin1(c.text), Align::Center);
    rule(h, "Shape5", 0, 2880, 14106, 45);

    Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(6336);
    // Four captions for the four values in Block::comp, in the same order; a line added to one
    // needs a line in the other.
    const QStringList comp = {QStringLiteral("12. Total Classes (2)+(7)"),
                              QStringLiteral("13. Total Pupils Enrolled (3)+[(6)*(7)]"),
                              QStringLiteral("14. Overall Average Class Enrollment Size (13)/(12)"),
                              QStringLiteral("15. Total Excess Enrollment (5)+(11)")};
    // The two grade groups, one under the other.
    struct Group { double top; const char* full; const char* less; const char* fullList; const char* lessList;
                   const char* fullTotal; const char* lessTotal; const char* calc; const char* calcLines;
                   const char* calcValues; const char* h1; const char* h2; };
    // Both groups share one arrangement, shifted down by top: the second starts 3024 twips lower.
    // top also selects the names of the rules and the heading, so the first group must stay at 0.
    for (const Group& g : {Group{0, "Kindergarten Classes Maintained for the Full Second Period",
                                 "Kindergarten Classes Maintained for Less than the Full Second Period", "lblKinderFull",
                                 "lblKinderLess", "lblKinderFullTotal", "lblKinderLessTotal",
                                 "Kindergarten Excess Enrollment Calculation", "Label28", "lblKinderComp", "lblHeader1",
                                 "lblheader2"},
                           Group{3024, "Grades 1-3 Classes Maintained for the Full Second Period",
                                 "Grades 1-3 Classes Maintained for Less than the Full Second Period", "lblGradeFull",
                                 "lblGradeLess", "lblGradeFullTotal", "lblGradeLessTotal",
                                 "Grades 1-3 Excess Enrollment Calculation", "Label29", "lblGradeComp", "Label5",
                                 "Label6"}}) {
        label(d, g.h1, 0, g.top + 144, 6474, 240, QString::fromLatin1(g.full));
        label(d, g.h2, 6624, g.top + 144, 7485, 240, QString::fromLatin1(g.less));
        // The lists and their totals share one pitch, at which each column
        // of a line ends under its heading in the page header.
        label(d, g.fullList, 0, g.top + 432, 6474, 270, QString(), Align::Left, kListSize, false).canGrow = true;
        label(d, g.lessList, 6624, g.top + 432, 7485, 270, QString(), Align::Left, kListSize, false).canGrow = true;
        rule(d, g.top == 0 ? "Shape7" : "Shape8", 0, g.top + 864, 14106, 20);
        label(d, g.fullTotal, 0, g.top + 1008, 6474, 270, QString(), Align::Left, kListSize).canGrow = true;
        label(d, g.lessTotal, 6624, g.top + 1008, 7485, 270, QString(), Align::Left, kListSize).canGrow = true;
        rule(d, g.top == 0 ? "Shape10" : "Shape9", 0, g.top + 1440, 14100, 15);
        label(d, g.top == 0 ? "lblHeader3" : "Label7", 0, g.top + 1584, 14112, 240, QString::fromLatin1(g.calc),
              Align::Center);
        // Starts with an empty line and has the same top as the value label below, which is what
        // pairs captions and values line by line.
        label(d, g.calcLines, 0, g.top + 1872, 6630, 1011, kCrLf + leaderLines(comp, 58)).canGrow = true;
        label(d, g.calcValues, 5904, g.top + 1872, 1440, 1020, QString(), Align::Right).canGrow = true;
        if (g.top == 0) rule(d, "Shape3", 0, 3024, 14103, 20);   // between the grade groups
    }
    // The grades 4-8 block and the excluded schools follow the grade groups,
    // on the next page when the first is full.
    Section& e = r.reportFooter();
    e.name = QStringLiteral("Section66");
    e.height = pt(3114);
    rule(e, "Shape4", 0, 0, 14103, 20);
    label(e, "Label8", 0, 288, 14103, 240, QStringLiteral("Grades 4-8 Average Enrollment Calculation"), Align::Center);
    // Three dotted captions for the three values bind puts into lblGrade48comp, again after an
    // empty first line.
    label(e, "Label30", 0, 576, 9072, 864,
          kCrLf + leaderLines({QStringLiteral("1. Total Number of Pupils Enrolled"),
                               QStringLiteral("2. Total Number of Full Time Equivalent Classroom Teachers"),
                               QStringLiteral("3. Average Number of Pupils Enrolled Per Full Time Equivalent Classroom "
                                              "Teacher")},
                              80))
        .canGrow = true;
    label(e, "lblGrade48comp", 8496, 576, 1440, 864, QString(), Align::Right).canGrow = true;
    // Stays blank unless bind finds schools to list.
    label(e, "lblSmallSchool", 0, 1728, 14112, 1296, QString(), Align::Left, 9, false).canGrow = true;

    Section& f = r.pageFooter();
    f.name = QStringLiteral("Sec45");
    f.height = pt(1248);
    rule(f, "Shape6", 0, 144, 14112, 45);
    label(f, "Label3", 0, 288, 5184, 240, QStringLiteral("Ostrevane"));
    label(f, "Label4", 0, 576, 5184, 240, QString());
    label(f, "lblVersion", 0, 864, 1440, 240, QString());
    label(f, "Label1", 0, 864, 14100, 240, QStringLiteral("Page %p of %P"), Align::Center);
    label(f, "Label2", 11088, 864, 3000, 240, QStringLiteral("%d  %T"), Align::Right);
}

// Without a row there are no keys, so the method leaves the class captions blank and moves
// nothing. Otherwise the first row supplies the keys, and the figures are read by separate
// queries.
void rptBRL_SD_CSP_NEW::bind(db::Recordset& rows) {
    FormReport::bind(rows);
    if (rows.recordCount() == 0) return;
    rows.moveFirst();
    // The values follow the member order of Keys, with period before county, not the order of the
    // SQL placeholders.
    const Keys k{rows.value(QStringLiteral("FISCAL_YEAR")), rows.value(QStringLiteral("PERIOD_ID")),
                 rows.value(QStringLiteral("COUNTY_ID")), rows.value(QStringLiteral("SCHOOL_DISTRICT_ID")),
                 rows.value(QStringLiteral("SCHOOL_ID"))};
    // A name that matches no control is passed over silently, so a misspelt label shows up as a
    // blank on the printout and not as an error.
    auto set = [&](const char* name, const QString& text) {
        if (Control* c = control(QString::fromLatin1(name))) c->caption = text;
    };
    const Block kinder = gradeBlock(k, Grade{"K", 33, true});
    set("lblKinderFull", kinder.full);
    set("lblKinderFullTotal", kinder.fullTotal);
    set("lblKinderLess", kinder.less);
    set("lblKinderLessTotal", kinder.lessTotal);
    set("lblKinderComp", kinder.comp);
    const Block grades = gradeBlock(k, Grade{"O", 30, false});
    set("lblGradeFull", grades.full);
    set("lblGradeFullTotal", grades.fullTotal);
    set("lblGradeLess", grades.less);
    set("lblGradeLessTotal", grades.lessTotal);
    set("lblGradeComp", grades.comp);

    // Grades 4-8.
    db::Connection& conn = gAdoUtil().Conn();
    db::Recordset f;
    // In the rows with grade F the shared columns hold other things: the class size column is
    // summed as pupils and the fraction column as teachers.
    f.open(QStringLiteral("SELECT SUM(AVG_CLASS_ENROLL_SIZE) AS P, SUM(FRACTION_IN_SESSION) AS T") + kWhere +
               QStringLiteral(" AND GRADE = 'F' AND FULL_PERIOD = 0"),
           conn, k.params());
    // The sums are null when the district has no such row, and then both count as zero. With 912
    // pupils and 30 teachers the third line prints 30.4; with no teachers it prints 0.0 and
    // nothing is divided.
    const double pupils = f.EOF() || f.value(QStringLiteral("P")).isNull() ? 0 : f.value(QStringLiteral("P")).toDouble();
    const double teachers = f.EOF() || f.value(QStringLiteral("T")).isNull() ? 0 : f.value(QStringLiteral("T")).toDouble();
    // The pupils and teachers show what they hold; pupils per teacher is taken to one decimal.
    set("lblGrade48comp", kCrLf + shown(pupils) + kCrLf + shown(teachers, "#,##0.0") + kCrLf +
                              (teachers == 0 ? QStringLiteral("0.0") : rounded(myround(pupils / teachers, 1), "0.0")) +
                              kCrLf + kCrLf);

    // The excluded small schools.
    db::Recordset s;
    // Looks beyond the one school of the keys to every row of the district with a nonzero school
    // number, so the condition is written out and the school key is not bound. The join leaves out
    // a school with no directory entry for the same year.
    s.open(QStringLiteral("SELECT c.SCHOOL_ID, l.SCHOOL_NAME FROM BRL_SD_CSP_NEW c JOIN OVM_LEAS l ON l.SCHOOL_ID = "
                          "c.SCHOOL_ID AND l.SCHOOL_DISTRICT_ID = c.SCHOOL_DISTRICT_ID AND l.COUNTY_ID = c.COUNTY_ID AND "
                          "l.FISCAL_YEAR = c.FISCAL_YEAR WHERE c.FISCAL_YEAR = ? AND c.COUNTY_ID = ? AND c.PERIOD_ID = ? "
                          "AND c.SCHOOL_DISTRICT_ID = ? AND c.SCHOOL_ID <> 0"),
           conn, {k.year, k.county, k.period, k.district});
    if (!s.EOF()) {
        QString text = QStringLiteral("Necessary Small Schools maintained by the district that are excluded from this "
                                      "report:") + kCrLf + kCrLf;
        // The school number is padded to seven digits, so 12345 prints as 0012345. A missing name
        // leaves the number alone on its line.
        for (; !s.EOF(); s.moveNext())
            text += vb::format(s.value(QStringLiteral("SCHOOL_ID")), QStringLiteral("0000000")) + QLatin1Char(' ') +
                    vb::strOrEmpty(s.value(QStringLiteral("SCHOOL_NAME"))) + kCrLf;
        set("lblSmallSchool", text);
    }
    // Has to follow every caption set above, because the room needed depends on the final text.
    makeRoom();
}

void rptBRL_SD_CSP_NEW::makeRoom() {
    // Each list grows with its rows: what stands below it moves down.
    const QString family = m_layout.fontFamily;
    Section& d = m_layout.detail();
    // Labels side by side are passed as a pair because either may be the longer, and what follows
    // must clear both. The pairs run from top to bottom, so each is handled after the ones above
    // it have made their room.
    for (const auto& [left, right] : {std::pair{"lblKinderFull", "lblKinderLess"},
                                      std::pair{"lblKinderFullTotal", "lblKinderLessTotal"},
                                      std::pair{"Label28", "lblKinderComp"},
                                      std::pair{"lblGradeFull", "lblGradeLess"},
                                      std::pair{"lblGradeFullTotal", "lblGradeLessTotal"},
                                      std::pair{"Label29", "lblGradeComp"}})
        d.makeRoomBelow({QString::fromLatin1(left), QString::fromLatin1(right)}, family);
    // The report footer is a section of its own, so its labels are moved apart from those in the
    // detail. The school list comes last, below the grades 4-8 block.
    Section& e = m_layout.reportFooter();
    e.makeRoomBelow({QStringLiteral("Label30"), QStringLiteral("lblGrade48comp")}, family);
    e.makeRoomBelow({QStringLiteral("lblSmallSchool")}, family);
}

}  // namespace pd
