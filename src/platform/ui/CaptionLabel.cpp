/*
 * Remembers what a label measured and painted, so that captions alike in text and settings need
 * not be laid out again. A request for a size or a paint first builds a key; where none can be
 * made, QLabel does the work itself. Otherwise the result comes from tables shared between labels,
 * and is computed and added when absent. The tables have no lock and rely on Qt's rule that
 * widgets stay on the GUI thread.
 */
#include "platform/ui/CaptionLabel.h"

#include <QFont>
#include <QHash>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <iterator>
#include <QTextDocument>

namespace pd::ui {

// Two labels with equal keys get the same kept sizes, so a new property that changes the measuring
// needs its own slot here and in sizeKey.
struct CaptionLabel::SizeKey {
    QString text;
    QFont font;
    int numbers[17] = {};

    bool operator==(const SizeKey& o) const {
        return std::equal(std::begin(numbers), std::end(numbers), std::begin(o.numbers)) && text == o.text &&
               font == o.font;
    }
};

size_t qHash(const CaptionLabel::SizeKey& k, size_t seed = 0) {
    seed = qHashRange(std::begin(k.numbers), std::end(k.numbers), seed);
    return qHashMulti(seed, k.text, k.font);
}

namespace {

struct Sizes {
    QSize hint;
    QSize minimum;
};

// A page set has a few hundred captions; the store is emptied when it grows
// past any set of windows the program has.
constexpr int kMaxKept = 4096;

QHash<CaptionLabel::SizeKey, Sizes>& hints() {
    static QHash<CaptionLabel::SizeKey, Sizes> kept;
    return kept;
}

QHash<CaptionLabel::SizeKey, int>& heights() {
    static QHash<CaptionLabel::SizeKey, int> kept;
    return kept;
}

template <typename T>
void keep(QHash<CaptionLabel::SizeKey, T>& store, const CaptionLabel::SizeKey& key, const T& value) {
    // Emptied whole, not entry by entry: the insertion that finds 4096 entries leaves one. The key
    // and value must not refer into the store, since clear() would destroy them first.
    if (store.size() >= kMaxKept) store.clear();
    store.insert(key, value);
}

}  // namespace

bool CaptionLabel::sizeKey(SizeKey& key, int width) const {
    if (buddy() || !pixmap().isNull()) return false;
    if (textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText) return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        return false;
    const QString shown = text();
    // m_checked tells a caption not yet tested from an empty one, whose text would equal an empty
    // m_checkedText.
    if (!m_checked || shown != m_checkedText) {
        m_checkedText = shown;
        m_checked = true;
        m_plain = textFormat() == Qt::PlainText || !Qt::mightBeRichText(shown);
    }
    if (textFormat() == Qt::AutoText && !m_plain) return false;
    const QMargins m = contentsMargins();
    key.text = shown;
    key.font = font();
    key.numbers[0] = logicalDpiX();
    key.numbers[1] = logicalDpiY();
    key.numbers[2] = int(alignment());
    key.numbers[3] = wordWrap() ? 1 : 0;
    key.numbers[4] = margin();
    key.numbers[5] = indent();
    key.numbers[6] = frameWidth();
    key.numbers[7] = int(layoutDirection());
    key.numbers[8] = m.left();
    key.numbers[9] = m.top();
    key.numbers[10] = m.right();
    key.numbers[11] = m.bottom();
    key.numbers[12] = maximumWidth();
    key.numbers[13] = minimumWidth();
    key.numbers[14] = int(textFormat());
    // The width asked about, which need not be the label's own; the hints pass -1, so resizing a
    // label does not by itself change their key.
    key.numbers[15] = width;
    key.numbers[16] = int(reinterpret_cast<quintptr>(style()) & 0x7fffffff);
    return true;
}

// A miss measures both hints at once, because a layout that asks for one usually asks for the
// other under the same key.
QSize CaptionLabel::keptHint(bool minimum) const {
    SizeKey key;
    if (!sizeKey(key, -1)) return minimum ? QLabel::minimumSizeHint() : QLabel::sizeHint();
    auto& store = hints();
    auto it = store.constFind(key);
    Sizes s;
    if (it == store.constEnd()) {
        s = Sizes{QLabel::sizeHint(), QLabel::minimumSizeHint()};
        keep(store, key, s);
    } else {
        s = *it;
    }
    return minimum ? s.minimum : s.hint;
}

QSize CaptionLabel::sizeHint() const { return keptHint(false); }

QSize CaptionLabel::minimumSizeHint() const { return keptHint(true); }

// Each width has its own entry: asking for 100 and then 101 measures twice.
int CaptionLabel::heightForWidth(int width) const {
    SizeKey key;
    if (!sizeKey(key, width)) return QLabel::heightForWidth(width);
    auto& store = heights();
    auto it = store.constFind(key);
    if (it != store.constEnd()) return *it;
    const int h = QLabel::heightForWidth(width);
    keep(store, key, h);
    return h;
}

int CaptionLabel::keptSizes() { return int(hints().size() + heights().size()); }

namespace {

// What a kept picture of a label depends on beyond its measuring key.
struct PictureKey {
    CaptionLabel::SizeKey size;
    int height = 0;
    int group = 0;
    // The kept image is opaque and includes the parent's colour, so the same caption on another
    // background needs another picture.
    quint64 beneath = 0;
    quint64 colours[QPalette::NColorRoles] = {};

    bool operator==(const PictureKey& o) const {
        return height == o.height && group == o.group && beneath == o.beneath &&
               std::equal(std::begin(colours), std::end(colours), std::begin(o.colours)) && size == o.size;
    }
};

size_t qHash(const PictureKey& k, size_t seed = 0) {
    seed = qHashRange(std::begin(k.colours), std::end(k.colours), seed);
    return qHashMulti(seed, k.size, k.height, k.group, k.beneath);
}

// The pictures of a few windows' captions; the store starts again past this.
constexpr qsizetype kMostPictureBytes = 16 * 1024 * 1024;

// bytes is the sum of the sizes of the images held, so the two change together.
struct Pictures {
    QHash<PictureKey, QImage> images;
    qsizetype bytes = 0;
};

Pictures& pictures() {
    static Pictures kept;
    return kept;
}

}  // namespace

int CaptionLabel::keptPictures() { return int(pictures().images.size()); }

void CaptionLabel::paintEvent(QPaintEvent* e) {
    if (!paintKept()) QLabel::paintEvent(e);
}

// The caller has already filled the image and set its resolution. A painter on an image does not
// take over the widget's font or direction, so both are set here.
void CaptionLabel::paintText(QImage& image) const {
    // What QLabel paints for plain text without a frame, an indent or a buddy.
    QPainter p(&image);
    p.setFont(font());
    p.setLayoutDirection(layoutDirection());
    QStyleOption opt;
    opt.initFrom(this);
    const QString shown = text();
    // The direction comes from the text, not the widget: a left-aligned caption in Hebrew is drawn
    // at the right unless its alignment is absolute.
    const Qt::LayoutDirection direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    Qt::Alignment align = alignment();
    if (wordWrap()) align |= Qt::Alignment(Qt::TextWordWrap);
    const int flags = int(QStyle::visualAlignment(direction, align)) |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&p, area, flags, opt.palette, isEnabled(), shown, foregroundRole());
}

bool CaptionLabel::paintKept() {
    // The pixels beneath the label are known only on a plain parent that
    // fills itself with one colour and draws nothing else.
    const QWidget* under = parentWidget();
    // Compares the meta-object itself, not inheritance, so a QFrame as parent is refused.
    if (!under || under->metaObject() != &QWidget::staticMetaObject || !under->autoFillBackground() ||
        under->testAttribute(Qt::WA_StyledBackground))
        return false;
    if (autoFillBackground() || frameShape() != QFrame::NoFrame || indent() > 0 || graphicsEffect() ||
        testAttribute(Qt::WA_TranslucentBackground) || testAttribute(Qt::WA_StyleSheet) ||
        devicePixelRatio() != 1.0)
        return false;
    // Both rectangles are in the parent's coordinates: in a parent 100 wide, a label 20 wide at x
    // = 90 is refused.
    if (!under->rect().contains(geometry())) return false;
    const QBrush beneath = under->palette().brush(under->backgroundRole());
    if (beneath.style() != Qt::SolidPattern) return false;

    PictureKey key;
    if (!sizeKey(key.size, width())) return false;
    key.height = height();
    // palette() sets the group the label paints with (disabled, inactive).
    const QPalette& pal = palette();
    const QPalette::ColorGroup group = pal.currentColorGroup();
    key.group = int(group);
    key.beneath = beneath.color().rgba64();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& b = pal.brush(group, QPalette::ColorRole(role));
        // A gradient or texture is refused because the key records one colour per role and could
        // not tell two such brushes apart.
        if (b.style() != Qt::SolidPattern && b.style() != Qt::NoBrush) return false;
        key.colours[role] = b.color().rgba64();
    }

    Pictures& store = pictures();
    auto it = store.images.constFind(key);
    if (it == store.images.constEnd()) {
        QImage image(size(), QImage::Format_RGB32);
        // The picture's fonts are sized for the screen the label shows on.
        image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        // Dots per metre are whole numbers, so the resolution is checked after rounding: 96 dpi
        // becomes 3780 and reads back as 96.
        if (image.logicalDpiX() != logicalDpiX() || image.logicalDpiY() != logicalDpiY()) return false;
        image.fill(beneath.color());
        paintText(image);
        // A caption of 200 by 20 takes 16,000 bytes, so 1048 of them fit and the next one empties
        // the store. A picture larger than the limit is still kept, alone.
        if (store.bytes + image.sizeInBytes() > kMostPictureBytes) {
            store.images.clear();
            store.bytes = 0;
        }
        store.bytes += image.sizeInBytes();
        it = store.images.insert(key, image);
    }
    // Painting on the label starts only here, so each earlier return of false leaves it untouched
    // for QLabel.
    QPainter p(this);
    p.drawImage(0, 0, *it);
    return true;
}

}  // namespace pd::ui
