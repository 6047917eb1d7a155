// A form's windows on a real desktop (Xvfb and openbox): the previews its
// File > Print and its Check/Save open and the file chooser the preview's
// "Save as PDF" opens belong to the window that asked for them, as the window
// manager reads it (WM_TRANSIENT_FOR), even while another window of the
// program (the help) has the keyboard; so does the chooser File > Export >
// ASCII File opens over the main window; and a Save with boxes that do not
// read on two pages of the form names every one of them.
//
// The test below starts the desktop and runs this program again on it, with
// the journeys here (DISABLED_, so that no other run starts them) as its only
// tests.

#include "DesktopSession.h"

#include "entry_screen_services/EntryPage.h"
#include "foundation/HelpAccess.h"
#include "main_window/frmMain.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QTest>

#include <algorithm>

using namespace pd;
using namespace pd::journey;

namespace {

// The window the window manager keeps the window over (its WM_TRANSIENT_FOR);
// 0 when it has none.
WId ownerOnTheDesktop(const QWidget& w) {
    const QString out = runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()),
                                                          QStringLiteral("WM_TRANSIENT_FOR")});
    const int hash = out.indexOf(QLatin1Char('#'));
    return hash < 0 ? 0 : out.mid(hash + 1).trimmed().toULongLong(nullptr, 16);
}

// The owner as the reason it is not the window that asked; empty when it is.
QString ownerFault(const char* what, const QWidget& w, const QWidget& asker) {
    const WId owner = ownerOnTheDesktop(w);
    if (owner == asker.winId()) return QString();
    QString by = QStringLiteral("no window");
    for (const QWidget* t : QApplication::topLevelWidgets())
        if (t->internalWinId() == owner) by = QLatin1Char('"') + t->windowTitle() + QLatin1Char('"');
    return QStringLiteral("%1 stands over %2, not over \"%3\", which asked for it").arg(QLatin1String(what), by, asker.windowTitle());
}

// Gives the keyboard to the window as the window manager does, asked again
// where it passes over a request; true once the program sees it active.
bool keyboardTo(QWidget& w) {
    for (int ask = 0; ask < 5 && QApplication::activeWindow() != &w; ++ask) {
        w.activateWindow();
        waitFor([&] { return QApplication::activeWindow() == &w; }, 2000);
    }
    return QApplication::activeWindow() == &w;
}

// An editable box of the page, the first in its order.
ui::NumericBox* firstEditableBox(EntryPage& page) {
    for (ui::NumericBox* b : page.findChildren<ui::NumericBox*>())
        if (b->isEnabled() && !b->isReadOnly() && b->isVisibleTo(&page)) return b;
    return nullptr;
}

void typeInto(FormWindow& form, int page, ui::NumericBox* box, const QString& text) {
    form.showPage(page);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// County Office Attendance of the county office in P-1, opened from the
// forms grid, its steps played from the form's own loop.
void inCountyOfficeAttendance(ProgramRun& run, const std::function<void(FormWindow&)>& steps) {
    run.menu(QStringLiteral("mnuLEA_COE_Attendance"));
    run.menu(QStringLiteral("mnuPeriod_P1"));
    ASSERT_TRUE(run.chooseFirstLea());
    const int row = formRow(run.main(), QStringLiteral("ATTCOE"));
    ASSERT_GE(row, 0);
    bool shown = false;
    run.player.expect(QStringLiteral("County Office Attendance"),
                      [](QWidget* x) { return QApplication::activeModalWidget() == x && qobject_cast<FormWindow*>(x); },
                      [&](QWidget& x) {
                          shown = true;
                          auto& form = static_cast<FormWindow&>(x);
                          waitFor([&] { return windowFrame(form) != form.geometry(); }, 5000);
                          EXPECT_TRUE(keyboardTo(form)) << "the form could not be made the active window";
                          steps(form);
                          if (form.isVisible() && !useItem(form, "mnuFile_Close")) form.close();
                      },
                      false);
    clickRecordSelector(run.main().dgForms, row);
    EXPECT_TRUE(waitFor([&] { return run.player.idle() && !QApplication::activeModalWidget(); }, 30000));
    EXPECT_TRUE(shown) << "the form did not open";
}

// The county office's desktop journey with the program's own preview, where
// the journeys elsewhere press its Print.
class FormOnADesktop : public DesktopJourney {
protected:
    void SetUp() override {
        DesktopJourney::SetUp();
        setFormReportPreviewHook({});
        printing::setReportOutput({});
    }
};

// The boxes of two pages typed so that they do not read: Save names both and
// stores nothing; typed again as numbers, the form saves. Then, with the help
// holding the keyboard, File > Print's preview stands over the form, and with
// the help holding it again, the preview's "Save as PDF" chooser over the
// preview; and Check/Save's Edit Check Report (a preview of another road)
// over the form.
TEST_F(FormOnADesktop, DISABLED_ItsPreviewAndChooserStandOverTheWindowThatAskedAndItsSaveNamesEveryPage) {
    QStringList faults;
    inCountyOfficeAttendance(*program, [&](FormWindow& form) {
        // The first editable box of the first page and of another page.
        std::vector<std::pair<int, ui::NumericBox*>> boxes;
        for (int i = 0; i < form.pages().size() && boxes.size() < 2; ++i)
            if (ui::NumericBox* b = firstEditableBox(*form.pages().at(i))) boxes.emplace_back(i, b);
        ASSERT_EQ(boxes.size(), 2u) << "the form has no two pages with an editable box";
        ASSERT_EQ(boxes[0].first, 0);
        const QStringList unread = {QStringLiteral("5,2005"), QStringLiteral("6,2006")};
        for (size_t i = 0; i < boxes.size(); ++i) typeInto(form, boxes[i].first, boxes[i].second, unread[int(i)]);
        form.showPage(boxes[1].first);
        ui::MsgBoxScript::clear();
        form.cmdRecalculate->click();
        EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u) << "the bad boxes were not named in one message";
        EXPECT_TRUE(form.bDirty()) << "the refused Save stored the form";
        QString said;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) said += b.text + QLatin1Char('\n');
        for (const QString& typed : unread)
            EXPECT_TRUE(said.contains(QLatin1Char('"') + typed + QLatin1Char('"')))
                << "the Save did not name the box holding " << typed.toStdString() << "; it said: " << said.toStdString();
        EXPECT_TRUE(form.pages().at(boxes[0].first)->isVisible()) << "the first bad box's page is not shown";

        for (size_t i = 0; i < boxes.size(); ++i) typeInto(form, boxes[i].first, boxes[i].second, QString::number(i + 5));
        form.cmdRecalculate->click();
        ASSERT_TRUE(waitFor([&] { return !form.bDirty(); }, 10000)) << "the form did not save";

        // Help > Help (F1): the help, then the keyboard to it.
        EXPECT_TRUE(keyboardTo(form)) << "the form is not the active window after its Save";
        ASSERT_TRUE(useItem(form, "mnuHelp_Help"));
        HelpWindow* help = nullptr;
        ASSERT_TRUE(waitFor([&] {
            help = findHelpWindow(QStringLiteral("Second"));
            return help && help->isVisible() && windowFrame(*help) != help->geometry();
        }, 15000)) << "F1 showed no help";
        ASSERT_TRUE(keyboardTo(*help)) << "the help could not be made the active window";

        // Each window is used from its own loop, the chooser from the preview's.
        WhenModalUp preview(*program, QStringLiteral("the preview"),
                            [](QWidget* w) { return qobject_cast<QPrintPreviewDialog*>(w) != nullptr; },
                            [&](QWidget& shown) {
                                faults << ownerFault("the preview", shown, form);
                                if (!keyboardTo(*help))
                                    faults << QStringLiteral("the help could not take the keyboard over the preview");
                                program->player.clear();
                                WhenModalUp chooser(*program, QStringLiteral("the chooser"),
                                                    [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                                                    [&](QWidget& w) {
                                                        faults << ownerFault("the Save as PDF chooser", w, shown);
                                                        static_cast<QDialog&>(w).reject();
                                                    });
                                for (QAction* a : shown.findChildren<QAction*>())
                                    if (a->text() == QLatin1String("Save as PDF")) a->trigger();
                                if (!chooser.seen) faults << QStringLiteral("the preview's Save as PDF showed no chooser");
                                static_cast<QDialog&>(shown).reject();
                            });
        ASSERT_TRUE(useItem(form, "mnuFile_Print"));
        EXPECT_TRUE(preview.seen) << "File > Print showed no preview; boxes: "
                                  << test::shownBoxTexts().join(" | ").toStdString();

        // More 8th-hour than 7th-hour pupil hours: Check/Save's Edit Check
        // Report, asked for with the help holding the keyboard.
        ui::NumericBox* hours = nullptr;
        int hoursPage = -1;
        for (int i = 0; i < form.pages().size(); ++i)
            if (auto* b = qobject_cast<ui::NumericBox*>(form.pages().at(i)->box(QStringLiteral("Th8hourADAHigh")))) {
                hours = b;
                hoursPage = i;
            }
        ASSERT_NE(hours, nullptr) << "no box of 8th-hour pupil hours";
        typeInto(form, hoursPage, hours, QStringLiteral("5000"));
        ASSERT_TRUE(keyboardTo(*help)) << "the help could not be made the active window";
        WhenModalUp report(*program, QStringLiteral("the Edit Check Report"),
                           [](QWidget* w) { return qobject_cast<QPrintPreviewDialog*>(w) != nullptr; },
                           [&](QWidget& shown) {
                               faults << ownerFault("the Edit Check Report", shown, form);
                               static_cast<QDialog&>(shown).reject();
                           });
        form.cmdEditCheck->click();
        EXPECT_TRUE(report.seen) << "Check/Save showed no Edit Check Report; boxes: "
                                 << test::shownBoxTexts().join(" | ").toStdString();
        help->close();
    });
    faults.removeAll(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// The file chooser as the program opens it, from the real menu: School
// District Attendance ticked for every LEA of the list; Help > Help leaves
// its help up beside the main window, and holds the keyboard; File > Export
// > ASCII File asks for the file, and the chooser stands over the main
// window, which asked, not over the help.
TEST_F(FormOnADesktop, DISABLED_TheExportsFileChooserStandsOverTheMainWindow) {
    ProgramRun& run = *program;
    frmMain& w = run.main();
    run.menu(QStringLiteral("mnuLEA_SD_Attendance"));
    run.menu(QStringLiteral("mnuPeriod_P1"));
    ASSERT_TRUE(run.chooseFirstLea());
    ASSERT_TRUE(w.cmdSelection(2)->isVisible());
    w.cmdSelection(2)->click();   // every LEA
    w.cmdSelection(1)->click();   // no form ...
    QApplication::processEvents();
    const int row = formRow(w, QStringLiteral("ATT_SD"));
    ASSERT_GE(row, 0) << "School District Attendance is not in the forms grid";
    const QModelIndex cell = w.formsModel()->index(row, std::max(w.formsModel()->columnIndex(QStringLiteral("SELECTED")), 0));
    w.dgForms->scrollTo(cell);
    userClick(w.dgForms->viewport(), w.dgForms->visualRect(cell).center());
    ASSERT_EQ(w.formsModel()->text(row, QStringLiteral("SELECTED")), QStringLiteral("Yes"));   // ... but this one

    ASSERT_TRUE(keyboardTo(w)) << "the main window could not be made the active window";
    run.menu(QStringLiteral("mnuHelp_Help"));
    HelpWindow* help = nullptr;
    ASSERT_TRUE(waitFor([&] {
        help = findHelpWindow(QString());
        return help && help->isVisible() && windowFrame(*help) != help->geometry();
    }, 15000)) << "Help > Help showed no help";
    ASSERT_TRUE(keyboardTo(*help)) << "the help could not be made the active window";

    QStringList faults;
    {
        WhenModalUp chooser(run, QStringLiteral("the chooser"), [](QWidget* x) { return qobject_cast<QFileDialog*>(x) != nullptr; },
                            [&](QWidget& x) {
                                faults << ownerFault("the ASCII export's file chooser", x, w);
                                static_cast<QDialog&>(x).reject();
                            });
        ui::MsgBoxScript::clear();
        run.menu(QStringLiteral("mnuNew_ExportASCII"));
        EXPECT_TRUE(chooser.seen) << "File > Export > ASCII File showed no chooser; boxes: "
                                  << test::shownBoxTexts().join(" | ").toStdString();
    }
    help->close();
    faults.removeAll(QString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

TEST(OnARealDesktop, AFormsPreviewAndChooserStandOverTheWindowThatAskedAndItsSaveNamesEveryPage) {
    if (!desktopTools()) GTEST_SKIP();
    runOnADesktop(QStringLiteral("1024x768"), QStringLiteral("FormOnADesktop.DISABLED_*"), QString(), 2);
}

}  // namespace
