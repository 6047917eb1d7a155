// The numeric box's kept panels: a box paints the very pixels the application's
// style paints, whether its panel is drawn, kept or copied, in every state a
// page shows it in.
#include "platform/ui/NumericBox.h"
#include "platform/ui/PanelCacheStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using pd::ui::NumericBox;

namespace {

// The box as painted through a painter with the given scale.
QImage paint(QWidget& box, qreal scale = 1.0) {
    QImage image((box.size() * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x30, 0x80, 0x40));   // the corners blend with what lies below
    QPainter p(&image);
    p.scale(scale, scale);
    box.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return image;
}

TEST(PanelCacheStyle, BoxesPaintAsTheApplicationStyleDoes) {
    pd::ui::PanelCacheStyle* kept = pd::ui::panelCacheStyle();
    if (!kept) GTEST_SKIP() << "the application's style keeps no panels";

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new NumericBox;
    layout->addWidget(box);
    window.resize(160, 60);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_EQ(box->style(), kept);

    struct Case {
        const char* what;
        bool enabled;
        QColor base;   // invalid: the palette's own
        bool focus;
        qreal scale;
    };
    const Case cases[] = {
        {"open", true, QColor(), false, 1.0},
        {"other base colour", true, QColor(0xBF, 0xCD, 0xDB), false, 1.0},
        {"closed, grey", false, QColor(0xC0, 0xC0, 0xC0), false, 1.0},
        {"focused", true, QColor(), true, 1.0},
        {"scaled painter (drawn, not copied)", true, QColor(), false, 2.0},
    };
    const QPalette original = box->palette();
    for (const Case& c : cases) {
        QPalette pal = original;
        if (c.base.isValid())
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                pal.setColor(g, QPalette::Base, c.base);
        box->setPalette(pal);
        box->setEnabled(c.enabled);
        box->setValue(1234.5);
        if (c.focus) box->setFocus();
        else box->clearFocus();
        QApplication::processEvents();
        ASSERT_EQ(box->hasFocus(), c.focus) << c.what;

        box->setStyle(kept);
        const QImage first = paint(*box, c.scale);
        const QImage again = paint(*box, c.scale);   // the kept panel, copied
        box->setStyle(QApplication::style());
        const QImage plain = paint(*box, c.scale);
        EXPECT_TRUE(first == plain) << c.what;
        EXPECT_TRUE(again == plain) << c.what;
    }
    box->setStyle(kept);
}

TEST(PanelCacheStyle, BoxesOfOneLookShareTheirPanel) {
    pd::ui::PanelCacheStyle* kept = pd::ui::panelCacheStyle();
    if (!kept) GTEST_SKIP() << "the application's style keeps no panels";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* a = new NumericBox;
    auto* b = new NumericBox;
    for (NumericBox* box : {a, b}) {
        box->setFixedSize(117, 23);   // a size no other test uses
        box->setFocusPolicy(Qt::NoFocus);   // one state for both
        layout->addWidget(box);
    }
    window.show();
    b->setValue(77);
    paint(*a);
    const int afterFirst = kept->keptPanels();
    paint(*b);
    EXPECT_EQ(kept->keptPanels(), afterFirst);
    a->setFixedSize(118, 23);
    paint(*a);
    EXPECT_EQ(kept->keptPanels(), afterFirst + 1);
}

}  // namespace

// The scroll bar of an entry page: painted through the kept style at rest, moved
// and disabled, it shows the very pixels of the application's style.
TEST(PanelCacheStyle, ScrollBarsPaintAsTheApplicationStyleDoes) {
    pd::ui::PanelCacheStyle* kept = pd::ui::panelCacheStyle();
    if (!kept) GTEST_SKIP() << "the application's style keeps no panels";

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QScrollBar(Qt::Vertical);
    bar->setRange(0, 45);
    bar->setPageStep(400);
    layout->addWidget(bar);
    window.resize(40, 420);
    window.show();
    QApplication::processEvents();

    struct Case {
        const char* what;
        int value;
        bool enabled;
    };
    const Case cases[] = {{"at rest", 0, true}, {"moved", 30, true}, {"closed", 0, false}};
    for (const Case& c : cases) {
        bar->setValue(c.value);
        bar->setEnabled(c.enabled);
        bar->setStyle(kept);
        const QImage first = paint(*bar);
        const QImage again = paint(*bar);   // copied
        bar->setStyle(QApplication::style());
        const QImage plain = paint(*bar);
        EXPECT_TRUE(first == plain) << c.what;
        EXPECT_TRUE(again == plain) << c.what;
    }
}
