#pragma once
// The application's style for the numeric boxes and the entry pages' scroll
// bars, with the box's panel (its background and frame) and the scroll bar
// drawn once per look and then copied: an entry page shows dozens of boxes of
// one size, and the style draws each panel as anti-aliased rounded rectangles,
// the costliest part of painting a box; a scroll bar is drawn with gradients
// line by line, which the painter hands to worker threads.
//
// Everything the panel's pixels depend on is part of the kept panel's key:
// size, state, frame width and every colour of the palette group in use. A
// panel is drawn directly when it cannot be kept (a brush that is no plain
// colour, a painter that scales, rotates, fades or blends otherwise).
//
// Only the Fusion style is known to draw a panel from these alone; under any
// other style panelCacheStyle() gives null and the boxes keep the
// application's style.

#include <QProxyStyle>

namespace pd::ui {

class PanelCacheStyle : public QProxyStyle {
public:
    explicit PanelCacheStyle(const QString& baseKey);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The number of panels kept (for tests).
    int keptPanels() const;

    struct Key;

private:
    bool drawKept(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    bool drawKeptScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
};

// The style for a numeric box: the application's style with its panels kept,
// or null when the application's style is not one whose panels are kept.
PanelCacheStyle* panelCacheStyle();

}  // namespace pd::ui
