/*
 * Turns compact line records into entry page declarations and answers the directory questions that
 * open single boxes. A page lists its lines through heading and line, and pageDecl expands them
 * into captions, tooltips and at most one box each. openWhenTagged then attaches a rule to boxes
 * by their tag, and LeaFlagLookup gives a yes or no for the LEA of a context, remembering the last
 * answer it obtained.
 */
#include "forms/district_county_revenue_limit/RevenueLimitPages.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"

namespace pd::revlimit {

namespace {

QString tipText(Tip tip, const RlLine& l) {
    switch (tip) {
    case Tip::Colon: return QString::fromUtf8(l.caption) + u':';
    case Tip::Caption: return QString::fromUtf8(l.caption);
    case Tip::Own: return l.ownTip ? QString::fromUtf8(l.ownTip) : QString();
    }
    return QString();
}

}  // namespace

RlLine heading(const char* text) {
    RlLine l;
    l.caption = text;
    return l;
}

// Box and caption get the same tip. A line declared with Tip::Own needs its ownTip filled in
// afterwards, or both tooltips stay empty.
RlLine line(const char* no, const char* caption, const char* column, const char* format, const char* unit,
            bool negative, Tip tip) {
    RlLine l;
    l.no = no;
    l.caption = caption;
    l.column = column;
    l.format = format;
    l.unit = unit;
    l.negative = negative;
    l.boxTip = tip;
    l.captionTip = tip;
    return l;
}

EntryPageDecl pageDecl(const QString& name, const QString& module, std::initializer_list<RlLine> lines) {
    EntryPageDecl d;
    d.name = name;
    d.moduleName = module;
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    d.headingWidth = 390;
    for (const RlLine& l : lines) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(l.no);
        line.caption = QString::fromUtf8(l.caption);
        // A heading has no column and so gets neither box nor tooltip. The test is for a null
        // pointer: an empty string would still make a box.
        if (l.column) {
            line.toolTip = tipText(l.boxTip, l);
            line.captionToolTip = tipText(l.captionTip, l);
            line.unit = QString::fromLatin1(l.unit);
            EntryBoxDecl b(QString::fromLatin1(l.column), QString::fromLatin1(l.tag), line.toolTip);
            b.format = QString::fromLatin1(l.format);
            b.maxDigits = l.maxDigits;
            b.decimals = l.decimals;
            b.allowNegative = l.negative;
            line.boxes.push_back(std::move(b));
        }
        d.lines.push_back(std::move(line));
    }
    return d;
}

bool LeaFlagLookup::isSet(const clsGlobalParam& ctx) {
    const auto key = std::make_tuple(int(ctx.ReportYear), int(ctx.CountyID), int(ctx.DistrictID), int(ctx.SchoolId));
    // Only the latest key is kept, so going from one LEA to another and back asks three times.
    if (m_key && *m_key == key) return m_set;
    ++m_queries;
    // Statements from this list only; every value is bound.
    const QString sql =
        m_flag == LeaFlag::SpecialRevenueLimitAdjustment
            ? QStringLiteral("SELECT COUNT(*) AS N FROM OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                             "AND FISCAL_YEAR = ? AND SCHOOL_ID = ? AND ExceptionSplRLAdj = -1")
            : QStringLiteral("SELECT COUNT(*) AS N FROM OVM_LEAS WHERE LEA_TYPE = 2 AND STAT_TYPE = 'OPEN' "
                             "AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_ID = ? "
                             "AND ExceptionERAF = -1");
    // Stays empty when the look-up fails before the assignment, which keeps a failure apart from a
    // count of zero.
    std::optional<bool> found;
    guarded(m_module, QStringLiteral("SetLEAType"), [&] {
        // The values follow the question marks, which stand in the same order in both statements:
        // county, district, year, school. The key above is ordered differently.
        const Variant n = gAdoUtil().Conn().scalar(
            sql, {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear), Variant(ctx.SchoolId)});
        found = !n.isNull() && !n.isEmpty() && n.toDouble() > 0;
    });
    if (!found) return false;   // not known: the line stays closed; the next layout asks again
    m_key = key;
    m_set = *found;
    return m_set;
}

// The match is on a part of the tag, and a later call that matches the same box replaces its
// earlier rule.
void openWhenTagged(EntryPageDecl& decl, const QString& tag, const std::function<bool(const clsGlobalParam&)>& rule) {
    for (EntryLineDecl& line : decl.lines)
        for (EntryBoxDecl& b : line.boxes)
            if (b.tag.contains(tag, Qt::CaseSensitive)) b.enabledRule = rule;
}

bool annualPeriod(const clsGlobalParam& ctx) { return ctx.ReportPeriod == 3; }

}  // namespace pd::revlimit
