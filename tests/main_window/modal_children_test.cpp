// Windows the main window opens over itself stay usable: the main window takes
// no input while they are up because they are modal, never because it is
// disabled (a disabled window disables the windows it parents). Driven
// through the real menus and the real parent chain.
#include "navlea_fixture.h"

#include "entry_screen_services/FormWindow.h"
#include "forms/small_schools/SmallSchoolForms.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/ui/FileDialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

using namespace pd;
using namespace pd::test;

namespace {

// What the user found in the modal window that a menu command opened.
struct SeenWindow {
    QString name;
    QStringList disabled;   // controls that took no input
    bool modal = false;
    bool mainEnabled = false;
};

// Triggers the menu item and, once its window waits for the user, looks at
// the window, lets the user act in it and closes it.
SeenWindow openThroughMenu(frmMain& main, const char* item, const std::function<void(QDialog&)>& user) {
    SeenWindow seen;
    QTimer::singleShot(0, [&] {
        auto* child = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!child) return;
        seen.name = child->objectName();
        seen.modal = child->isModal() || child->windowModality() != Qt::NonModal;
        seen.mainEnabled = main.isEnabled();
        for (QWidget* w : child->findChildren<QWidget*>())
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) && !w->isEnabled())
                seen.disabled << w->objectName();
        if (!child->isEnabled()) seen.disabled << child->objectName();
        user(*child);
        if (child->isVisible()) child->reject();
    });
    main.menuItem(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
    return seen;
}

class ModalChildrenTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        registerFormWindows();
        ui::MsgBoxScript::clear();
        ui::FileDialogScript::clear();
    }
    void TearDown() override {
        ui::FileDialogScript::clear();
        registerFormWindows();
        NavLeaTest::TearDown();
    }
};

TEST_F(ModalChildrenTest, ImportWindowsFromTheFileMenuOpenUsableAndModal) {
    struct Case {
        const char* item;
        const char* window;
        const char* selectFile;
    };
    const Case cases[] = {
        {"mnuNew_ImportASCII", "frmImportAscii", "cmdAction"},
        {"mnuNew_ImportCertified", "frmImport", "cmdfile"},
    };
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ui::FileDialogScript::clear();
        ui::FileDialogScript::push(QString());   // the user cancels the file dialog
        QStringList disabledAfterDialog;
        const SeenWindow seen = openThroughMenu(w, c.item, [&](QDialog& d) {
            auto* select = d.findChild<QAbstractButton*>(QString::fromLatin1(c.selectFile));
            ASSERT_NE(select, nullptr);
            select->click();
            for (QWidget* ctl : d.findChildren<QAbstractButton*>())
                if (!ctl->isEnabled()) disabledAfterDialog << ctl->objectName();
        });
        EXPECT_EQ(seen.name, QLatin1String(c.window));
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(seen.mainEnabled);   // blocked by the modal window, not disabled
        EXPECT_TRUE(seen.disabled.isEmpty()) << seen.disabled.join(' ').toStdString();
        // Select File asked for the file over a window that still took input.
        ASSERT_EQ(ui::FileDialogScript::shown().size(), 1u);
        EXPECT_TRUE(ui::FileDialogScript::shown()[0].overEnabledWindow);
        EXPECT_TRUE(disabledAfterDialog.isEmpty()) << disabledAfterDialog.join(' ').toStdString();
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    }
}

// A form window as the navigator opens it: over the main window, with the user
// acting while it is open.
template <class Window>
class OverMainWindow : public EntryWindow {
public:
    explicit OverMainWindow(const std::function<void(Window&)>& user)
        : m_user(user), m_window(std::make_unique<Window>(&mainWindow())) {}
    void showModal() override {
        m_window->showModal();   // shown; offscreen it does not block
        QApplication::processEvents();
        m_user(*m_window);
        if (m_window->isVisible()) m_window->close();
        QApplication::processEvents();
    }

private:
    const std::function<void(Window&)>& m_user;
    std::unique_ptr<Window> m_window;
};

// Check/Save of a necessary small school form before its district's
// attendance form has passed: the box saying so opens over the form window,
// which takes input, over a main window that is enabled.
TEST_F(ModalChildrenTest, CheckSaveRefusedForItsPrerequisiteShowsItsBoxOverAnEnabledWindow) {
    gParam().ReportPeriod = 2;
    gParam().PeriodText = QStringLiteral("P-2");
    logOnAs(3, 99, 99203, 0);
    bool formEnabled = false, mainEnabled = false;
    std::vector<ui::ShownBox> boxes;
    const std::function<void(frmBRL_SD_NSES_ADA&)> user = [&](frmBRL_SD_NSES_ADA& f) {
        formEnabled = f.isEnabled();
        mainEnabled = mainWindow().isEnabled();
        ui::MsgBoxScript::clear();
        f.action(QStringLiteral("mnuFile_SaveAndCheck"))->trigger();
        boxes = ui::MsgBoxScript::shown();
    };
    registerEntryScreen(QStringLiteral("BRL_SD_NSES_ADA"),
                        [&] { return std::make_unique<OverMainWindow<frmBRL_SD_NSES_ADA>>(user); });
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    open(w, 99203, "BRL_SD_NSES_ADA");

    EXPECT_TRUE(formEnabled);
    EXPECT_TRUE(mainEnabled);
    const auto refusal = std::find_if(boxes.begin(), boxes.end(), [](const ui::ShownBox& b) {
        return b.text.contains(QLatin1String("Attendance School District"));
    });
    ASSERT_NE(refusal, boxes.end());
    EXPECT_TRUE(refusal->overEnabledWindow);
    EXPECT_TRUE(w.isEnabled());
}

}  // namespace
