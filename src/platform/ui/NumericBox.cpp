#include "platform/ui/NumericBox.h"

#include "platform/runtime/HeldDisplay.h"
#include "platform/ui/PanelCacheStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pd::ui {

bool NumericBox::reads(const QString& text, const NumberRule& rule, double* out) {
    double v = 0.0;
    if (!vb::shownNumber(text, &v)) return false;
    if (v < 0.0 || (v == 0.0 && std::signbit(v))) {
        if (!rule.allowNegative) return false;
    }
    // shownNumber took the text whole: count its digits before and after the point.
    int whole = 0, fraction = 0;
    bool point = false;
    bool leading = true;   // leading zeros are no digits of the number ("007" is 7)
    for (const QChar c : text) {
        if (c == u'.') {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            if (point) {
                ++fraction;
            } else if (!(leading && c == u'0')) {
                leading = false;
                ++whole;
            }
        }
    }
    if (whole > rule.maxDigits || fraction > rule.decimals) return false;
    *out = v == 0.0 ? 0.0 : v;
    return true;
}

QString NumericBox::takes(const NumberRule& rule) {
    QString s = QStringLiteral("The box takes a number of up to %1 digit%2").arg(rule.maxDigits)
                    .arg(rule.maxDigits == 1 ? QString() : QStringLiteral("s"));
    if (rule.decimals > 0)
        s += QStringLiteral(" before the decimal point and %1 after it").arg(rule.decimals);
    else
        s += QStringLiteral(" with no decimals");
    s += rule.allowNegative ? QStringLiteral(", a negative one with a minus sign or in parentheses.")
                            : QStringLiteral(", with no minus sign.");
    return s;
}

QString NumericBox::refusal(const QString& name) const {
    if (m_unread.isEmpty()) return QString();
    const QString typed = m_unread.trimmed();
    // A number with a fraction in a box of whole numbers is a number still.
    NumberRule withFraction = m_rule;
    withFraction.decimals = std::numeric_limits<int>::max();
    double ignored = 0.0;
    const bool fractionOnly = m_rule.decimals == 0 && reads(typed, withFraction, &ignored);
    const QString why = fractionOnly ? QStringLiteral("is not a whole number.")
                                     : QStringLiteral("is not a number.");
    return QStringLiteral("%1: \"%2\" %3 %4 Nothing was saved.").arg(name, typed, why, takes());
}

QString NumericBox::refusalOfAll(const QStringList& refusals) {
    if (refusals.size() <= 1) return refusals.isEmpty() ? QString() : refusals.front();
    static const QString kNothing = QStringLiteral(" Nothing was saved.");
    QStringList lines;
    for (QString r : refusals) {
        if (r.endsWith(kNothing)) r.chop(kNothing.size());
        lines << r;
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + kNothing.trimmed();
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

// The line editor inside a box's frame. It never takes the focus itself: the
// box hands it its keys, input method and focus changes.
class NumericEditor : public QLineEdit {
public:
    explicit NumericEditor(const QString& text, QWidget* box) : QLineEdit(text, box) {
        setFrame(false);
        setFocusPolicy(Qt::NoFocus);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    void key(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
    void inputMethod(QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); }
    void focusIn(QFocusEvent* e) { QLineEdit::focusInEvent(e); }
    void focusOut(QFocusEvent* e) { QLineEdit::focusOutEvent(e); }
    void mouse(QMouseEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: QLineEdit::mousePressEvent(e); break;
        case QEvent::MouseMove: QLineEdit::mouseMoveEvent(e); break;
        case QEvent::MouseButtonRelease: QLineEdit::mouseReleaseEvent(e); break;
        case QEvent::MouseButtonDblClick: QLineEdit::mouseDoubleClickEvent(e); break;
        default: break;
        }
    }
    void contextMenu(QContextMenuEvent* e) { QLineEdit::contextMenuEvent(e); }
};


NumericEditor* asEditor(QLineEdit* e) { return static_cast<NumericEditor*>(e); }

// The frame option a line edit paints its panel with.
QStyleOptionFrame frameOption(const QWidget* w, bool readOnly) {
    QStyleOptionFrame opt;
    opt.initFrom(w);
    opt.rect = w->contentsRect();
    opt.lineWidth = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, w);
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (readOnly) opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    return opt;
}

// A line edit's margins around its text line.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// The laid-out glyphs of the texts boxes show, by font and text: a page
// shows "0.00" and a few other values in many boxes, and laying a text out
// costs far more than drawing it.
const QStaticText& laidOut(const QFont& font, const QString& text) {
    static QHash<QString, QStaticText> kept;
    const QString key = font.key() + QChar(u'\x1f') + text;
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= 1024) kept.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), font);
        it = kept.insert(key, st);
    }
    return *it;
}


// What assistive technology reads of a box: an editable text whose value is
// the text the box shows, as it was for the line edit the box once was.
class NumericBoxAccessible : public QAccessibleWidget {
public:
    explicit NumericBoxAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::EditableText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return static_cast<const NumericBox*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.editable = true;
        st.readOnly = static_cast<const NumericBox*>(widget())->isReadOnly();
        return st;
    }
};

QAccessibleInterface* numericBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("pd::ui::NumericBox") && object && object->isWidgetType())
        return new NumericBoxAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

NumericBox::NumericBox(const QString& mask, QWidget* parent) : QWidget(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(numericBoxAccessible);
        return true;
    }();
    (void)accessible;
    if (PanelCacheStyle* s = panelCacheStyle()) setStyle(s);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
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
}

QString NumericBox::text() const { return m_editor ? m_editor->text() : m_shown; }

QString NumericBox::selectedText() const { return m_editor ? m_editor->selectedText() : QString(); }

void NumericBox::selectAll() { ensureEditor()->selectAll(); }

void NumericBox::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_editor) m_editor->setReadOnly(readOnly);
    update();
}

QRect NumericBox::editorRect() const {
    const QStyleOptionFrame opt = frameOption(this, m_readOnly);
    return style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
}

QLineEdit* NumericBox::ensureEditor() {
    if (m_editor) return m_editor;
    auto* e = new NumericEditor(m_shown, this);
    e->setReadOnly(m_readOnly);
    e->setGeometry(editorRect());
    connect(e, &QLineEdit::textEdited, this, &NumericBox::onEdited);
    m_editor = e;
    e->show();
    return e;
}

QSize NumericBox::sizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
    const int h = std::max(fm.height(), 14) + 2 * kVerticalMargin;
    const int w = fm.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin;
    const QStyleOptionFrame opt = frameOption(this, m_readOnly);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), this);
}

QSize NumericBox::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
    const int h = fm.height() + std::max(2 * kVerticalMargin, fm.leading());
    const int w = fm.maxWidth() + 2 * kHorizontalMargin;
    const QStyleOptionFrame opt = frameOption(this, m_readOnly);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), this);
}

void NumericBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QStyleOptionFrame opt = frameOption(this, m_readOnly);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    if (m_editor || m_shown.isEmpty()) return;
    // The text where a line edit puts it: right-aligned on a line of the
    // font's height, centred in the frame.
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QFontMetrics fm = fontMetrics();
    const QRect line(r.x() + kHorizontalMargin, r.y() + (r.height() - fm.height() + 1) / 2,
                     r.width() - 2 * kHorizontalMargin - 1, fm.height());
    p.setClipRect(r);
    p.setPen(opt.palette.color(QPalette::Text));
    const QStaticText& st = laidOut(p.font(), m_shown);
    p.drawStaticText(QPointF(line.x() + line.width() - st.size().width(), line.y()), st);
}

void NumericBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_editor) m_editor->setGeometry(editorRect());
}

bool NumericBox::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // The editor claims the keys it edits with (Delete, Home, Ctrl+C...).
        ensureEditor();
        return static_cast<QObject*>(m_editor)->event(e);
    case QEvent::StyleChange:
    case QEvent::FontChange:
        if (m_editor) m_editor->setGeometry(editorRect());
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

QVariant NumericBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (!m_editor) return QWidget::inputMethodQuery(query);
    const QVariant v = m_editor->inputMethodQuery(query);
    if (v.typeId() == QMetaType::QRectF) return v.toRectF().translated(m_editor->pos());
    if (v.typeId() == QMetaType::QRect) return v.toRect().translated(m_editor->pos());
    return v;
}

void NumericBox::inputMethodEvent(QInputMethodEvent* e) { asEditor(ensureEditor())->inputMethod(e); }

void NumericBox::forwardMouse(QMouseEvent* e) {
    QLineEdit* ed = ensureEditor();
    QMouseEvent moved(e->type(), e->position() - QPointF(ed->pos()), e->scenePosition(), e->globalPosition(),
                      e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
    asEditor(ed)->mouse(&moved);
    e->setAccepted(moved.isAccepted());
}

void NumericBox::mousePressEvent(QMouseEvent* e) { forwardMouse(e); }
void NumericBox::mouseMoveEvent(QMouseEvent* e) { forwardMouse(e); }
void NumericBox::mouseReleaseEvent(QMouseEvent* e) { forwardMouse(e); }
void NumericBox::mouseDoubleClickEvent(QMouseEvent* e) { forwardMouse(e); }

void NumericBox::contextMenuEvent(QContextMenuEvent* e) {
    QLineEdit* ed = ensureEditor();
    QContextMenuEvent moved(e->reason(), e->pos() - ed->pos(), e->globalPos(), e->modifiers());
    asEditor(ed)->contextMenu(&moved);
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
    m_rule.decimals = decimalsTaken(mask);
    showText();
}

void NumericBox::setDecimals(int n) {
    // The decimals shown follow those taken: a text made before is made again.
    if (std::max(0, n) != m_rule.decimals && m_formattedValue != 0.0) m_formattedValid = false;
    m_rule.decimals = std::max(0, n);
    showText();
}

void NumericBox::setMaxDigits(int n) { m_rule.maxDigits = std::max(1, n); }

void NumericBox::setAllowNegative(bool allow) { m_rule.allowNegative = allow; }

QString NumericBox::formattedText() const {
    if (m_format.isEmpty()) return vb::str(Variant(m_value));
    // The same bits of the same value under the same mask format alike (0 and -0 differ).
    if (m_formattedValid && std::bit_cast<std::uint64_t>(m_formattedValue) == std::bit_cast<std::uint64_t>(m_value) &&
        m_formattedMask == m_format)
        return m_formattedText;
    try {
        // The format shows what the box holds: decimals it holds beyond the
        // format's are shown too ("820.5" under "#,##0").
        m_formattedText = vb::formatHeld(Variant(m_value), m_format, {.maxDecimals = shownDecimals()});
        m_formattedValue = m_value;
        m_formattedMask = m_format;
        m_formattedValid = true;
        return m_formattedText;
    } catch (const VbError&) {
        // A value beyond what the mask can show (a percent of 1e308): the plain number.
        return editText();
    }
}

int NumericBox::shownDecimals() const {
    // A box that takes whole numbers may still hold a fraction stored before
    // (or by another road): it is shown, never rounded away.
    return std::max(decimals(), 2);
}

QString NumericBox::editText() const {
    // Plain digits with at most the box's decimals, no trailing zeros, rounded
    // as the shown text is: a value with more decimals than the box shows
    // keeps them until the user types.
    return vb::plainHeld(m_value, shownDecimals());
}

void NumericBox::showText() {
    if (!m_unread.isEmpty()) return;   // the typed text stays until it reads or a value is set
    // Switching between the edited and the formatted form is no change of the value.
    // The same text is not set again: setting it lays the text out anew.
    const QString shown = hasFocus() ? editText() : formattedText();
    if (m_editor) {
        if (shown != m_editor->text()) m_editor->setText(shown);
    } else if (shown != m_shown) {
        m_shown = shown;
        update();
    }
}

void NumericBox::setValue(double v) {
    m_value = std::isfinite(v) ? v : 0.0;
    m_unread.clear();
    showText();
    emit Change();
}

void NumericBox::onEdited(const QString& text) {
    // An empty box is 0; any other text that does not read keeps the value
    // last read and is refused by the box's owner.
    double v = 0.0;
    if (text.trimmed().isEmpty() || reads(text, m_rule, &v)) {
        m_value = v;
        m_unread.clear();
    } else {
        m_unread = text;
    }
    emit Change();
}

void NumericBox::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        e->accept();
        focusNextChild();
        return;
    }
    asEditor(ensureEditor())->key(e);
}

void NumericBox::focusInEvent(QFocusEvent* e) {
    QLineEdit* ed = ensureEditor();
    // A text that did not read stays as typed, to be put right.
    if (m_unread.isEmpty()) ed->setText(editText());
    asEditor(ed)->focusIn(e);
    ed->selectAll();
    update();   // the frame shows the focus
    // A mouse click places the cursor after the focus arrived; select again then.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && m_editor) m_editor->selectAll();
    });
}

void NumericBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit* ed = ensureEditor();
    asEditor(ed)->focusOut(e);
    if (m_unread.isEmpty()) ed->setText(formattedText());
    update();
}

}  // namespace pd::ui
