/*
 * Walks a page's controls once, settling first whether each is disabled and then rewriting the
 * year marks in its caption. The rewriting functions sit in one shared YearTexts, which has to be
 * filled before SetLEAType runs for the marks to be replaced. The two steps are independent, so a
 * disabled control still gets its caption.
 */
#include "forms/rocp/TagWordLeaType.h"

#include "entry_screen_services/PageCopy.h"
#include "foundation/Utilities.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace pd::tagword {

YearTexts& yearTexts() {
    static YearTexts texts;
    return texts;
}

QString spanWord(const QString& districtType) {
    if (districtType == QLatin1String("Elem")) return QStringLiteral("high");
    if (districtType == QLatin1String("high")) return QStringLiteral("elem");
    return QString();
}

namespace {

QString captionOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return QString();
}

void setCaption(QWidget* w, const QString& text) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
}

}  // namespace

void SetLEAType(const QList<QWidget*>& controls, const clsGlobalParam& ctx) {
    const YearTexts& years = yearTexts();
    for (QWidget* w : controls) {
        const QString tag = controlTag(w);
        if (tag.contains(QLatin1String("disabled"))) {
            DisableControl(w);
        } else {
            const QString word = spanWord(ctx.DistrictType);
            // QString::contains is true for an empty word, so without the isEmpty test a district
            // type with no span word would disable every control.
            if (!word.isEmpty() && tag.contains(word)) DisableControl(w);
        }
        QString caption = captionOf(w);
        if (caption.isEmpty()) continue;
        const QString before = caption;
        // The marks do not overlap: "$pyear$" does not contain "$year$", since a p follows its
        // first $. Each function is tested before use because calling an unset std::function
        // throws.
        if (caption.contains(QLatin1String("$year$")) && years.current) caption = years.current(caption, ctx.ReportYear);
        if (caption.contains(QLatin1String("$pyear$")) && years.previous)
            caption = years.previous(caption, ctx.ReportYear);
        if (caption.contains(QLatin1String("$ppyear$")) && years.priorPrior)
            caption = years.priorPrior(caption, ctx.ReportYear);
        if (caption != before) setCaption(w, caption);
    }
}

}  // namespace pd::tagword
