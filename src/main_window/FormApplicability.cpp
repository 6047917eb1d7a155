/*
 * Decides which forms apply to an LEA by combining column values into three-valued results and
 * turning them into a plain yes or no only at the end. The charter test computes a condition that
 * must hold and an exclusion that must not, and an undecided result on either side refuses the
 * form. The district test and the choice of the grid column use ordinary comparisons. Nothing here
 * keeps state between calls except a constant list of names.
 */
#include "main_window/FormApplicability.h"

#include <QStringList>
#include <cmath>

namespace pd {

namespace {

bool missing(const Variant& v) { return v.isNull() || v.isEmpty(); }

// The number a value holds or spells; nullopt for a text that is no number.
std::optional<double> numberOf(const Variant& v) {
    // Surrounding blanks are ignored: " 2 " gives 2, while "2a" gives no number.
    if (v.isString()) {
        bool ok = false;
        const double d = v.rawString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d)) return std::nullopt;   // "nan" and "inf" are no number
        return d;
    }
    if (v.isNumeric() || v.isDate()) return v.rawNumber();
    return std::nullopt;
}

}  // namespace

Tri triNot(Tri a) {
    switch (a) {
    case Tri::True: return Tri::False;
    case Tri::False: return Tri::True;
    default: return Tri::Unknown;
    }
}

// One False settles the result even beside an Unknown: {Unknown, False} is False, {Unknown, True}
// is Unknown. An empty list is True.
Tri triAnd(std::initializer_list<Tri> operands) {
    bool unknown = false;
    for (Tri t : operands) {
        if (t == Tri::False) return Tri::False;
        if (t == Tri::Unknown) unknown = true;
    }
    return unknown ? Tri::Unknown : Tri::True;
}

// One True settles the result even beside an Unknown: {Unknown, True} is True, {Unknown, False} is
// Unknown. An empty list is False.
Tri triOr(std::initializer_list<Tri> operands) {
    bool unknown = false;
    for (Tri t : operands) {
        if (t == Tri::True) return Tri::True;
        if (t == Tri::Unknown) unknown = true;
    }
    return unknown ? Tri::Unknown : Tri::False;
}

Tri triEquals(const Variant& value, int number) {
    if (missing(value)) return Tri::Unknown;
    const std::optional<double> n = numberOf(value);
    // A text that spells no number is present but unequal, so it gives False; only a missing value
    // gives Unknown.
    return n && *n == static_cast<double>(number) ? Tri::True : Tri::False;
}

Tri triEquals(const Variant& value, const QString& text) {
    if (missing(value)) return Tri::Unknown;
    if (!value.isString()) return vb::strOrEmpty(value) == text ? Tri::True : Tri::False;
    return value.rawString() == text ? Tri::True : Tri::False;
}

Tri triIn(const Variant& value, std::initializer_list<int> numbers) {
    if (missing(value)) return Tri::Unknown;
    for (int n : numbers)
        if (triEquals(value, n) == Tri::True) return Tri::True;
    return Tri::False;
}

Tri triIn(const Variant& value, std::initializer_list<const char*> texts) {
    // Tested once up front, so that a missing value stays Unknown and does not fall through to the
    // False below.
    if (missing(value)) return Tri::Unknown;
    for (const char* t : texts)
        if (triEquals(value, QString::fromLatin1(t)) == Tri::True) return Tri::True;
    return Tri::False;
}

bool charterFormApplies(const QString& formName, const std::optional<CharterLeaValues>& row,
                        const QString& districtType) {
    if (!row) return false;
    const QString name = formName.toUpper();
    const Variant& type = row->charterType;
    const Variant& flag = row->fillByDistrict;
    const Variant& funding = row->fundingType;

    const Tri flagOff = triEquals(flag, 0);
    const Tri type2346 = triIn(type, {2, 3, 4, 6});
    const Tri type15 = triIn(type, {1, 5});
    const Tri fundingNX = triIn(funding, {"N", "X"});
    // Type 1; or type 2, 3, 4 or 6 with funding N or X.
    const Tri baExclusion = triOr({triEquals(type, 1), triAnd({type2346, fundingNX})});

    Tri first = Tri::False;
    Tri exclusion = Tri::False;
    // Example with flag 0 and type 2: funding "N" makes the exclusion True and refuses, "L" makes
    // it False and the form applies, a missing funding leaves it Unknown and refuses. With type 1
    // the exclusion is False whatever the funding, because one False settles the "and".
    if (name == QLatin1String("EDS_CS")) {
        first = triAnd({flagOff, triIn(type, {1, 2, 3, 4, 5, 6})});
        exclusion = triAnd({type2346, fundingNX});
    } else if (name == QLatin1String("CS_BA")) {
        first = triAnd({triOr({flagOff, triEquals(flag, -1)}), type2346});
        exclusion = baExclusion;
    } else if (name == QLatin1String("ATT_CS_RL")) {
        // Together the two conditions leave only type 6 with a funding type that is present and is
        // not L, D or X.
        first = triAnd({flagOff, type2346});
        exclusion = triOr({triIn(type, {1, 2, 3, 4}),
                           triAnd({triEquals(type, 6), triIn(funding, {"L", "D", "X"})})});
    } else if (name == QLatin1String("ATT_CS_BG_U")) {
        // The comparison is exact, so "Unified" is refused where "UNIFIED" goes on to the column
        // tests.
        if (districtType != QLatin1String("UNIFIED") && districtType != QLatin1String("HIGH") &&
            districtType != QLatin1String("ELEMENTARY"))
            return false;
        first = triAnd({flagOff, type2346});
        exclusion = baExclusion;
    } else if (name == QLatin1String("ATTCOECHCCSE") || name == QLatin1String("SCICS") ||
               name == QLatin1String("ATTCSBGCOE")) {
        first = triAnd({flagOff, type15});
        exclusion = type2346;
    } else {
        return false;
    }
    // An undecided condition counts as not met, so a missing flag or charter type refuses here.
    if (first != Tri::True) return false;
    // The exclusion refuses when it holds or cannot be decided.
    return exclusion == Tri::False;
}

bool districtAttendanceFormApplies(const QString& formName, std::int16_t allCharterDistrict) {
    if (allCharterDistrict == 0) return true;
    static const QStringList kDistrictForms = {
        "ATT_SD",          "ATT_SD_BS",       "ATT_SD_SUPP",      "BRL_SD_CSP_NEW",
        "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "BRL_SD_NSCHS_ADA", "SE_SDCOE_ROCPH",
        "GATE",            "HIGHRISKYOUTH",   "ROCPSCHOOL"};
    return kDistrictForms.contains(formName.toUpper());
}

QString formsGridKindColumn(std::int32_t logonUserGroup, std::int32_t userGroup, std::int32_t districtId) {
    // Must come before the switch, which would otherwise judge group 4 by the district number
    // alone.
    if (logonUserGroup == 2 && userGroup == 4) return QStringLiteral("COE");
    switch (userGroup) {
    case 2:
    case 7: return QStringLiteral("COE");
    // Looks at the first two digits of the number as written: 1012345 gives "10" and so COE,
    // 1912345 gives "19" and so CHARTER.
    case 4: return QString::number(districtId).left(2) == QLatin1String("10") ? QStringLiteral("COE") : QStringLiteral("CHARTER");
    case 5: return QStringLiteral("SELPA");
    default: return QStringLiteral("SCHD");
    }
}

}  // namespace pd
