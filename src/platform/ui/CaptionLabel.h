#pragma once
// A label of plain text whose size hints are measured once per process: the
// entry pages show the same captions (many of them wrapped at a fixed width)
// every time a window opens, and measuring wrapped text is the costliest part
// of laying a page out. Everything the measurement depends on (text, font,
// resolution, alignment, wrapping, margins, indent, frame, widths) is part of
// the key, so a label measures alike whether the answer is kept or not. Rich
// text, pictures, selectable text and buddies are measured by QLabel as
// usual.
//
// Such a label on a plain parent that fills itself with one colour is painted
// once per look and then copied: the picture is the label's own painting over
// that colour, kept under everything its pixels depend on (the measuring key
// and the size, the colours of the palette group in use and the colour
// beneath). Any other label paints as QLabel does.

#include <QLabel>

class QImage;

namespace pd::ui {

class CaptionLabel : public QLabel {
public:
    explicit CaptionLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // The number of measurements, and of pictures, kept (for tests).
    static int keptSizes();
    static int keptPictures();

    struct SizeKey;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Paints the kept picture of the label; false when it has none to keep.
    bool paintKept();
    // Paints the label's text as QLabel does onto its picture.
    void paintText(QImage& image) const;

    // The key of the label's present state; false when its sizes are not kept.
    bool sizeKey(SizeKey& key, int width) const;
    // The size hint or the minimum size hint, kept or measured and kept.
    QSize keptHint(bool minimum) const;

    // Whether the text last looked at is plain (asked again when it changes).
    mutable QString m_checkedText;
    mutable bool m_checked = false;
    mutable bool m_plain = false;
};

}  // namespace pd::ui
