// Caption labels measure as plain labels do, whether the measurement is kept
// or made anew, and any change of what the size depends on is measured again.
#include "platform/ui/CaptionLabel.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

#include <functional>

using pd::ui::CaptionLabel;

namespace {

// The change test relies on this text being wider and, at 200 pixels, taller than "Short", so a
// much shorter text here could undo its comparisons.
const QString kLong = QStringLiteral(
    "Students 21 Years or Older and Students 19 or Older Not Continuously Enrolled Since Their 18th "
    "Birthday, Participating in Full-Time Independent Study");

// The same set-up on a plain label and on two caption labels (the second one
// finds the first one's sizes kept).
void expectSameSizes(const QString& text, const std::function<void(QLabel&)>& setUp, const char* what) {
    QLabel plain(text);
    CaptionLabel first(text), second(text);
    // The whole set-up runs before a size is asked for, and the loop below asks the first caption
    // label before the second, so the second meets sizes already worked out for the same text and
    // settings. The casts give the braced list one pointer type.
    for (QLabel* l : {&plain, static_cast<QLabel*>(&first), static_cast<QLabel*>(&second)}) setUp(*l);
    for (QLabel* l : {static_cast<QLabel*>(&first), static_cast<QLabel*>(&second)}) {
        EXPECT_EQ(l->sizeHint(), plain.sizeHint()) << what;
        EXPECT_EQ(l->minimumSizeHint(), plain.minimumSizeHint()) << what;
        for (int w : {120, 390})
            EXPECT_EQ(l->heightForWidth(w), plain.heightForWidth(w)) << what << " at " << w;
    }
}

TEST(CaptionLabel, MeasuresAsAPlainLabel) {
    expectSameSizes(kLong, [](QLabel&) {}, "one line");
    expectSameSizes(kLong, [](QLabel& l) { l.setWordWrap(true); l.setFixedWidth(390); }, "wrapped at 390");
    expectSameSizes(kLong, [](QLabel& l) { l.setWordWrap(true); }, "wrapped, free width");
    expectSameSizes("A-1", [](QLabel& l) {
        QFont f = l.font();
        f.setBold(true);
        l.setFont(f);
        l.setAlignment(Qt::AlignCenter);
        l.setMinimumWidth(40);
    }, "bold line number");
    // QLabel's default text format detects the tags, so this text is laid out as a rich-text
    // document and not as a plain string.
    expectSameSizes("<b>Rich</b> text", [](QLabel& l) { l.setWordWrap(true); }, "rich text");
    expectSameSizes(kLong, [](QLabel& l) { l.setWordWrap(true); l.setMargin(5); l.setIndent(7); }, "margins");
}

TEST(CaptionLabel, AChangeOfTextFontOrWidthIsMeasuredAgain) {
    CaptionLabel l(kLong);
    l.setWordWrap(true);
    const QSize wide = l.sizeHint();
    const int tall = l.heightForWidth(200);

    l.setText(QStringLiteral("Short"));
    EXPECT_LT(l.sizeHint().width(), wide.width());
    EXPECT_LT(l.heightForWidth(200), tall);

    l.setText(kLong);
    // With the first text back and the font still unchanged, the size must equal the first one
    // exactly; a size left over from "Short" would be narrower.
    EXPECT_EQ(l.sizeHint(), wide);
    QFont big = l.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    l.setFont(big);
    EXPECT_GT(l.heightForWidth(200), tall);

    // A plain label brought straight to the same end state gives the expected size. With wrapping
    // on, QLabel's size hint takes the maximum width into account, so the limit of 150 must count
    // as a change.
    QLabel plain(kLong);
    plain.setWordWrap(true);
    plain.setFont(big);
    plain.setMaximumWidth(150);
    l.setMaximumWidth(150);
    EXPECT_EQ(l.sizeHint(), plain.sizeHint());
}

TEST(CaptionLabel, KeepsOneMeasurementForLabelsAlike) {
    const QString text = QStringLiteral("A caption measured once only");
    CaptionLabel first(text);
    first.sizeHint();
    // The count is static, so other tests may have added to it. It is read after this text has
    // been measured once and compared with itself, not with a fixed number.
    const int kept = CaptionLabel::keptSizes();
    for (int i = 0; i < 5; ++i) {
        CaptionLabel again(text);
        EXPECT_EQ(again.sizeHint(), first.sizeHint());
    }
    EXPECT_EQ(CaptionLabel::keptSizes(), kept);
}

// A caption label paints the pixels a plain label paints at the same place,
// whether its picture is made, copied again or not kept at all.
TEST(CaptionLabel, PaintsAsAPlainLabel) {
    struct Case {
        const char* what;
        QString text;
        std::function<void(QLabel&)> setUp;
        QColor beneath;
        bool parentFills;
    };
    const Case cases[] = {
        {"one line", "Kindergarten", [](QLabel&) {}, QColor(0xEF, 0xEF, 0xEF), true},
        {"bold, centred", "A-10",
         [](QLabel& l) {
             QFont f = l.font();
             f.setBold(true);
             l.setFont(f);
             l.setAlignment(Qt::AlignCenter);
         },
         QColor(0xEF, 0xEF, 0xEF), true},
        {"wrapped", kLong,
         [](QLabel& l) {
             l.setWordWrap(true);
             l.setFixedWidth(390);
         },
         QColor(0xEF, 0xEF, 0xEF), true},
        {"closed", "Grades 9 - 12", [](QLabel& l) { l.setEnabled(false); }, QColor(0xEF, 0xEF, 0xEF), true},
        {"another colour beneath", "Kindergarten", [](QLabel&) {}, QColor(0x20, 0x60, 0xA0), true},
        {"a parent that paints nothing", "Kindergarten", [](QLabel&) {}, QColor(0x20, 0x60, 0xA0), false},
    };
    for (const Case& c : cases) {
        QWidget parent;
        parent.setAutoFillBackground(c.parentFills);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, c.beneath);
        parent.setPalette(pal);
        parent.resize(420, 160);
        QLabel plain(c.text, &parent);
        CaptionLabel first(c.text, &parent), second(c.text, &parent);
        int y = 0;
        for (QLabel* l : {&plain, static_cast<QLabel*>(&first), static_cast<QLabel*>(&second)}) {
            // The set-up comes first because adjustSize() works from the font, wrapping and fixed
            // width it sets. The labels are then stacked without overlap: three labels 20 high
            // would sit at 0, 20 and 40.
            c.setUp(*l);
            l->adjustSize();
            l->move(0, y);
            y += l->height();
        }
        // One grab renders the parent with its children, without showing a window. The cuts by
        // geometry() match the image pixel for pixel at a device pixel ratio of 1.
        const QImage whole = parent.grab().toImage();
        const QImage want = whole.copy(plain.geometry());
        EXPECT_TRUE(whole.copy(first.geometry()) == want) << c.what;
        EXPECT_TRUE(whole.copy(second.geometry()) == want) << c.what;
    }
}

}  // namespace

