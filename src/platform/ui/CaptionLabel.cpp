#include "platform/ui/CaptionLabel.h"

#include <QFont>
#include <QHash>
#include <QHashFunctions>

#include <algorithm>
#include <iterator>
#include <QTextDocument>

namespace pd::ui {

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
    key.numbers[15] = width;
    key.numbers[16] = int(reinterpret_cast<quintptr>(style()) & 0x7fffffff);
    return true;
}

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

}  // namespace pd::ui
