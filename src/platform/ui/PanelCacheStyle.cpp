#include "platform/ui/PanelCacheStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyleOption>

#include <cmath>
#include <functional>

namespace pd::ui {

namespace {

// Boxes come in few sizes and looks; the store starts again past this.
constexpr int kMostPanels = 128;

QHash<QByteArray, QImage>& panels() {
    static QHash<QByteArray, QImage> kept;
    return kept;
}

template <typename T>
void put(QByteArray& key, T value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Every colour of the palette group in use; false when a brush is no plain
// colour.
bool putColours(const QPalette& pal, QByteArray& key) {
    const QPalette::ColorGroup group = pal.currentColorGroup();
    put(key, int(group));
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QBrush& b = pal.brush(group, QPalette::ColorRole(role));
        if (b.style() != Qt::SolidPattern && b.style() != Qt::NoBrush) return false;
        put(key, int(b.style()));
        put(key, b.color().rgba64().operator quint64());
    }
    return true;
}

// The key of a panel's pixels; false when the panel is not kept.
bool panelKey(const QStyleOptionFrame& frame, const QPainter& painter, QByteArray& key) {
    key.reserve(64 + QPalette::NColorRoles * int(sizeof(quint64)));
    put(key, 'P');
    put(key, frame.rect.width());
    put(key, frame.rect.height());
    put(key, int(frame.state));
    put(key, frame.lineWidth);
    put(key, frame.midLineWidth);
    put(key, int(frame.features));
    put(key, int(frame.frameShape));
    put(key, int(frame.direction));
    put(key, int(painter.renderHints()));
    return putColours(frame.palette, key);
}

// The key of a scroll bar's pixels: its size, state, range and position.
bool scrollBarKey(const QStyleOptionSlider& bar, const QPainter& painter, QByteArray& key) {
    key.reserve(96 + QPalette::NColorRoles * int(sizeof(quint64)));
    put(key, 'S');
    put(key, bar.rect.width());
    put(key, bar.rect.height());
    put(key, int(bar.state));
    put(key, int(bar.subControls));
    put(key, int(bar.activeSubControls));
    put(key, int(bar.orientation));
    put(key, bar.minimum);
    put(key, bar.maximum);
    put(key, bar.sliderPosition);
    put(key, bar.sliderValue);
    put(key, bar.singleStep);
    put(key, bar.pageStep);
    put(key, bar.upsideDown);
    put(key, int(bar.direction));
    put(key, int(painter.renderHints()));
    return putColours(bar.palette, key);
}

// Whether a picture copied through the painter lands on the same pixels as
// the painter's own drawing: whole-pixel moves only, full opacity, plain
// blending, one device pixel per pixel.
bool copiesExactly(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device || device->devicePixelRatio() != 1.0) return false;
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) return false;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate) return false;
    return t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// Copies the picture kept under the key to the rectangle, drawing it first
// (at the origin of a transparent picture of the rectangle's size) when none
// is kept yet.
void drawThroughStore(const QByteArray& key, const QRect& rect, QPainter& painter,
                      const std::function<void(QPainter&)>& draw) {
    auto& store = panels();
    auto it = store.constFind(key);
    if (it == store.constEnd()) {
        QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHints(painter.renderHints());
            p.setFont(painter.font());
            draw(p);
        }
        if (store.size() >= kMostPanels) store.clear();
        it = store.insert(key, image);
    }
    painter.drawImage(rect.topLeft(), *it);
}

}  // namespace

PanelCacheStyle::PanelCacheStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

int PanelCacheStyle::keptPanels() const { return int(panels().size()); }

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    if (element == PE_PanelLineEdit && drawKept(option, painter, widget)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PanelCacheStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const {
    if (control == CC_ScrollBar && drawKeptScrollBar(option, painter, widget)) return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// A scroll bar's groove and handle are drawn with gradients, line by line;
// a bar at rest looks the same every time it is painted.
bool PanelCacheStyle::drawKeptScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar || !painter || bar->rect.isEmpty()) return false;
    if (!copiesExactly(*painter)) return false;
    QByteArray key;
    if (!scrollBarKey(*bar, *painter, key)) return false;
    drawThroughStore(key, bar->rect, *painter, [&](QPainter& p) {
        QStyleOptionSlider at(*bar);
        at.rect.moveTo(0, 0);
        QProxyStyle::drawComplexControl(CC_ScrollBar, &at, &p, widget);
    });
    return true;
}

bool PanelCacheStyle::drawKept(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || !painter || frame->rect.isEmpty()) return false;
    // The panel of an editor inside a combo box or spin box is theirs to draw.
    if (widget && (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
                   qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())))
        return false;
    if (!copiesExactly(*painter)) return false;
    QByteArray key;
    if (!panelKey(*frame, *painter, key)) return false;
    drawThroughStore(key, frame->rect, *painter, [&](QPainter& p) {
        QStyleOptionFrame at(*frame);
        at.rect.moveTo(0, 0);
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &at, &p, widget);
    });
    return true;
}

PanelCacheStyle* panelCacheStyle() {
    static QPointer<PanelCacheStyle> style;
    static QString styleName;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    QStyle* appStyle = app ? QApplication::style() : nullptr;
    if (!appStyle || qobject_cast<QProxyStyle*>(appStyle)) return nullptr;
    const QString name = appStyle->name();
    if (name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return nullptr;
    if (!style || styleName != name) {
        style = new PanelCacheStyle(name);
        style->setParent(app);
        styleName = name;
    }
    return style;
}

}  // namespace pd::ui
