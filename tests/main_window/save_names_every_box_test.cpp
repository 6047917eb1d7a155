// Every window with a Save of its own names, in one message, every box that
// does not take its text: every registered entry window and tool window is
// opened, each of its tabs shown as a user clicks it (a window without a row
// given one by Add New, its kind chosen first where it asks for one), and
// wherever a Save or Check/Save button can be pressed beside boxes that can
// be typed in, two of those boxes (the one a window shows, where it shows
// one) are given texts they do not take ("1,2", "3,4") and the button is
// pressed. The Save's one message names every text; nothing is taken. A
// Save shown that could not be tried fails the test, but in a window whose
// Add New refuses the LEA a row, saying why.
#include "../session/StartupFixture.h"
#include "TestSupport.h"
#include "window_openings.h"
#include "window_user.h"

#include "forms/small_schools/SmallSchoolForms.h"
#include "main_window/ModeDatabases.h"
#include "main_window/RegisterFormWindows.h"
#include "main_window/ToolWindowRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace pd;
using namespace pd::test;

namespace {

bool isSaveButton(const QAbstractButton* b) {
    const QString caption = captionOf(b);
    return caption == QLatin1String("Save") || caption == QLatin1String("Check/Save");
}

// What was seen of one window: the Save buttons it showed beside boxes, and
// those tried.
struct WindowSeen {
    bool hasBoxes = false;
    QSet<QString> saves, tried;
    int triedWithTwo = 0;
    QString rowRefused;   // what Add New said when it made no row
};

class EverySave : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        openProgramSession(dir.path(), true);
        // The forecasting copies the parameter windows show beside the rows.
        for (const QString& s : actualTableStatements()) gAdoUtil().Conn().execute(s);
        registerFormWindows();
        unlisted = std::make_unique<UnlistedWindowRegistration>();
    }
    void TearDown() override {
        unlisted.reset();
        StartupTest::TearDown();
    }

    // Each Save shown in the window as it is: two boxes given texts they do
    // not take, the Save pressed, one message naming both.
    void tryTheSaves(QWidget* w, const QString& view, WindowSeen& seen) {
        if (!w->findChildren<ui::NumericBox*>().isEmpty()) seen.hasBoxes = true;
        bool added = false;
        for (QAbstractButton* save : w->findChildren<QAbstractButton*>()) {
            if (!save->isVisible() || !isSaveButton(save)) continue;
            QList<ui::NumericBox*> boxes = typableBoxes(w);
            // A window without a row to type in: its kind chosen where it
            // asks for one first, then Add New, once.
            if (boxes.size() < 2 && !added) {
                added = true;
                for (QComboBox* kind : w->findChildren<QComboBox*>())
                    if (kind->isVisible() && kind->isEnabled() && kind->currentIndex() < 0 && kind->count() > 0 &&
                        !qobject_cast<ui::NumericBox*>(kind->parentWidget())) {
                        kind->setFocus();
                        QTest::keyClick(kind, Qt::Key_Down);
                        pump();
                    }
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    if (b->isVisible() && b->isEnabled() && captionOf(b) == QLatin1String("Add New")) {
                        ui::MsgBoxScript::clear();
                        addNew(b);
                        boxes = typableBoxes(w);
                        // The LEA cannot have a row here, and the window says why.
                        if (boxes.isEmpty() && !shownBoxTexts().isEmpty()) seen.rowRefused = shownBoxTexts().join(" | ");
                        break;
                    }
            }
            if (boxes.isEmpty()) {
                seen.saves << save->objectName();
                continue;
            }
            SCOPED_TRACE((view + " " + save->objectName()).toStdString());
            // Two boxes where the window shows two; some show one.
            if (boxes.size() > 2) boxes = boxes.mid(0, 2);
            const QStringList texts = QStringList{"1,2", "3,4"}.mid(0, boxes.size());
            for (int i = 0; i < boxes.size(); ++i) type(boxes[i], texts[i]);
            pump();
            // (a Save greyed while the boxes are typed in cannot be pressed)
            if (save->isEnabled()) {
                seen.saves << save->objectName();
                ui::MsgBoxScript::clear();
                save->click();
                pump();
                const QStringList said = shownBoxTexts();
                ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
                for (int i = 0; i < boxes.size(); ++i) {
                    EXPECT_TRUE(said.front().contains("\"" + texts[i] + "\"")) << said.front().toStdString();
                    EXPECT_EQ(boxes[i]->text(), texts[i]);
                }
                EXPECT_TRUE(said.front().endsWith("Nothing was saved.")) << said.front().toStdString();
                seen.tried << save->objectName();
                if (boxes.size() > 1) ++seen.triedWithTwo;
            }
            // The boxes read again as they were.
            for (ui::NumericBox* b : boxes) b->setValue(b->value());
            pump();
        }
    }

    // The window as it opened, then each of its tabs as a user clicks it.
    void tryEveryView(QWidget* w, const QString& name, WindowSeen& seen) {
        tryTheSaves(w, name, seen);
        for (QTabBar* bar : w->findChildren<QTabBar*>()) {
            if (!bar->isVisible()) continue;
            for (int i = 0; i < bar->count(); ++i) {
                if (i == bar->currentIndex() || !bar->isTabEnabled(i)) continue;
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                pump();
                tryTheSaves(w, name + " tab " + bar->tabText(i), seen);
            }
        }
    }

    static QList<QWidget*> shownWindows() {
        QList<QWidget*> out;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible()) out << t;
        return out;
    }

    TempDir dir;
    std::unique_ptr<UnlistedWindowRegistration> unlisted;
};

TEST_F(EverySave, EverySaveNamesEveryBoxThatDoesNotTakeItsTextInOneMessage) {
    std::map<QString, WindowSeen> seen;
    for (const auto& [form, o] : everyWindowOpening()) {
        const QString name = form + QString(" for group %1").arg(o.group);
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<EntryWindow> entry;
        QDialog* w = openEntryWindow(form, o, entry);
        if (!w) {
            ADD_FAILURE() << "the window did not open; boxes: " << shownBoxTexts().join(" | ").toStdString();
            continue;
        }
        tryEveryView(w, name, seen[name]);
        ui::MsgBoxScript::clear();
        w->close();
        pump();
    }
    // The tool windows, each shown as the main window shows it (modal).
    for (const QString& name : registeredToolWindows()) {
        SCOPED_TRACE(name.toStdString());
        chooseForm(QString(), {2, 10991, 0, 1});
        std::unique_ptr<ToolWindow> tool = createToolWindow(name);
        ASSERT_TRUE(tool);
        tool->setGlobeParam(gParam());
        const QList<QWidget*> before = shownWindows();
        bool tried = false;
        const auto tryIt = [&] {
            if (tried) return;
            tried = true;
            for (QWidget* w : shownWindows())
                if (!before.contains(w)) {
                    tryEveryView(w, name, seen[name]);
                    ui::MsgBoxScript::clear();
                    w->close();
                }
        };
        ui::MsgBoxScript::clear();
        QTimer::singleShot(0, tryIt);
        tool->showModal();
        pump();
        tryIt();
    }

    // Every Save shown was tried, but in a window that can have no row for
    // its LEA on the demo database (its Add New says why); most beside two
    // boxes, the parameter windows', the infant funding allocation's and
    // the class size window's among them.
    int withTwo = 0;
    for (const auto& [name, window] : seen) {
        withTwo += window.triedWithTwo;
        if (!window.hasBoxes || !window.rowRefused.isEmpty()) continue;
        for (const QString& save : window.saves)
            EXPECT_TRUE(window.tried.contains(save)) << name.toStdString() << ": " << save.toStdString() << " was not tried";
    }
    EXPECT_GT(withTwo, 40);
    for (const char* name : {"frmParam", "frmPreload", "frmLeaSelpaParams"})
        EXPECT_GT(seen[name].triedWithTwo, 0) << name;
    EXPECT_TRUE(seen["INFANTFUNDING for group 5"].tried.contains("cmdRecSave"));
    EXPECT_GT(seen["BRL_SD_CSP_NEW for group 3"].triedWithTwo, 0);
}

}  // namespace
