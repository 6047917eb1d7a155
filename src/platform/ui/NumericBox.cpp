#include "platform/ui/NumericBox.h"

#include "platform/runtime/Variant.h"
#include "platform/ui/PanelCacheStyle.h"

#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QTimer>
#include <bit>
#include <cmath>
#include <cstdint>

namespace pd::ui {

QValidator::State NumericValidator::validate(QString& input, int& /*pos*/) const {
    int i = 0;
    const int n = input.size();
    if (i < n && input.at(i) == u'-') {
        if (!allowNegative) return Invalid;
        ++i;
    }
    int whole = 0, fraction = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = input.at(i);
        if (c >= u'0' && c <= u'9') {
            if (point) {
                if (++fraction > decimals) return Invalid;
            } else if (++whole > maxDigits) {
                return Invalid;
            }
        } else if (c == u'.' && !point && decimals > 0) {
            point = true;
        } else {
            return Invalid;
        }
    }
    // "", "-", "." and "-." are steps on the way to a number.
    if (whole == 0 && fraction == 0) return Intermediate;
    return Acceptable;
}

NumericBox::NumericBox(QWidget* parent) : NumericBox(QString::fromLatin1(kDefaultFormat), parent) {}

namespace {

// 0 in a format, or an empty text when the format cannot show it. Pages make
// many boxes of few formats.
QString zeroText(const QString& mask) {
    static QHash<QString, QString> shown;
    auto it = shown.constFind(mask);
    if (it != shown.constEnd()) return *it;
    QString text;
    try {
        text = vb::format(Variant(0.0), mask);
    } catch (const VbError&) {
    }
    if (shown.size() >= 256) shown.clear();
    shown.insert(mask, text);
    return text;
}

}  // namespace

NumericBox::NumericBox(const QString& mask, QWidget* parent)
    : QLineEdit(parent), m_validator(new NumericValidator(this)) {
    // The style goes in while the editor is still empty: a change of style
    // lays the text out again.
    if (PanelCacheStyle* s = panelCacheStyle()) setStyle(s);
    setValidator(m_validator);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!mask.isEmpty()) {
        // The text of 0 in the format is the one formattedText() would make.
        const QString zero = zeroText(mask);
        if (!zero.isEmpty()) {
            m_formattedText = zero;
            m_formattedValue = 0.0;
            m_formattedMask = mask;
            m_formattedValid = true;
        }
    }
    setFormat(mask);
    connect(this, &QLineEdit::textEdited, this, &NumericBox::onEdited);
}

int NumericBox::decimalsOf(const QString& mask) {
    const QString first = mask.section(u';', 0, 0);
    const int point = first.indexOf(u'.');
    if (point < 0) return 0;
    int n = 0;
    for (int i = point + 1; i < first.size(); ++i) {
        const QChar c = first.at(i);
        if (c == u'0' || c == u'#') ++n;
        else break;
    }
    return n;
}

void NumericBox::setFormat(const QString& mask) {
    m_format = mask;
    m_validator->decimals = decimalsOf(mask);
    showText();
}

void NumericBox::setDecimals(int n) {
    m_validator->decimals = std::max(0, n);
    showText();
}

void NumericBox::setMaxDigits(int n) { m_validator->maxDigits = std::max(1, n); }

void NumericBox::setAllowNegative(bool allow) { m_validator->allowNegative = allow; }

QString NumericBox::formattedText() const {
    if (m_format.isEmpty()) return vb::str(Variant(m_value));
    // The same bits of the same value under the same mask format alike (0 and -0 differ).
    if (m_formattedValid && std::bit_cast<std::uint64_t>(m_formattedValue) == std::bit_cast<std::uint64_t>(m_value) &&
        m_formattedMask == m_format)
        return m_formattedText;
    try {
        m_formattedText = vb::format(Variant(m_value), m_format);
        m_formattedValue = m_value;
        m_formattedMask = m_format;
        m_formattedValid = true;
        return m_formattedText;
    } catch (const VbError&) {
        // A value beyond what the mask can show (a percent of 1e308): the plain number.
        return editText();
    }
}

QString NumericBox::editText() const {
    if (m_value == 0.0) return QStringLiteral("0");
    // Plain digits with at most the box's decimals, no trailing zeros; a value
    // with more decimals than the box shows keeps them until the user types.
    QString s = QString::number(m_value, 'f', std::max(decimals(), 0));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

void NumericBox::showText() {
    // Switching between the edited and the formatted form is no change of the value.
    // The same text is not set again: setting it lays the text out anew.
    const QString shown = hasFocus() ? editText() : formattedText();
    if (shown != QLineEdit::text()) QLineEdit::setText(shown);
}

void NumericBox::setValue(double v) {
    m_value = std::isfinite(v) ? v : 0.0;
    showText();
    emit Change();
}

void NumericBox::onEdited(const QString& text) {
    // "", "-" and "." read 0; everything else the validator let through is a number.
    double v = 0.0;
    bool ok = false;
    const double parsed = text.toDouble(&ok);   // "C" locale rules: "." decimal point
    if (ok) v = parsed;
    m_value = v;
    emit Change();
}

void NumericBox::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        e->accept();
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void NumericBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::setText(editText());
    QLineEdit::focusInEvent(e);
    selectAll();
    // A mouse click places the cursor after the focus arrived; select again then.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

void NumericBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    QLineEdit::setText(formattedText());
}

}  // namespace pd::ui
