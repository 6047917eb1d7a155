// What a new user meets at the real windows: the certification comment typed
// at the keyboard, the certification exception report seen in its preview and
// printed into the file of the printer setup at once, the printer setup that
// opens again on the file chosen and keeps it on Cancel, help opened beside the
// boxes of the form that asked and closed with Escape, as User Information
// is, and the main window
// usable again once an import window closes, and the boxes an empty form
// shows on opening met one after the other.

#include "JourneyDriver.h"

#include "exchange/frmImport.h"
#include "exchange/frmImportAscii.h"
#include "foundation/HelpAccess.h"
#include "platform/ui/NumericBox.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

using namespace pd;
using namespace pd::journey;

namespace {

const QString kToFile = QStringLiteral("Print to File (PDF)");

// The printer list of the printer setup: the list that ends with the file.
QComboBox* printerList(QWidget& setup) {
    for (QComboBox* c : setup.findChildren<QComboBox*>())
        if (c->findText(kToFile) >= 0) return c;
    return nullptr;
}

// The printer setup's output file box (the one line edit holding a .pdf path
// or, before any, the one that takes it).
QLineEdit* outputFileBox(QWidget& setup) {
    for (QLineEdit* e : setup.findChildren<QLineEdit*>())
        if (e->objectName() == QLatin1String("filename")) return e;
    return nullptr;
}

// How many pixels of a picture are dark enough to be printed text or lines.
int darkPixels(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(line[x]) < 60) ++dark;
    }
    return dark;
}

// A window the person works in: the active window, taking the keyboard.
void makeActive(QWidget& w) {
    w.activateWindow();
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &w; }))
        << "\"" << w.windowTitle().toStdString() << "\" did not become the active window";
}

// File > Printer Setup through the main window's menu; the person does the
// steps on the setup window.
void printerSetup(ProgramRun& run, const std::function<void(QDialog&)>& steps) {
    bool shown = false;
    run.player.expectNamed(
        QStringLiteral("PrinterSetup"),
        [&](QWidget& w) {
            shown = true;
            steps(static_cast<QDialog&>(w));
        },
        true);
    run.menu(QStringLiteral("mnuNew_PrinterSetup"));
    EXPECT_TRUE(waitFor([&] { return run.player.idle(); })) << "the printer setup did not show";
    EXPECT_TRUE(shown) << "the printer setup did not show";
}

// The printer setup set to "Print to File (PDF)" into path, confirmed with OK.
void chooseFileInPrinterSetup(ProgramRun& run, const QString& path) {
    QFile::remove(path);
    printerSetup(run, [&](QDialog& d) {
        QComboBox* list = printerList(d);
        QLineEdit* file = outputFileBox(d);
        ASSERT_TRUE(list && file);
        list->setCurrentIndex(list->findText(kToFile));
        file->setText(path);
        d.accept();
    });
}

TEST(NewUserJourney, CertificationExceptionShowsItsPageAndPrintsItIntoTheChosenFile) {
    PD_REQUIRE_PDFTOTEXT();
    test::TempDir dir;
    layOutProgram(dir.path());
    ProgramRun run(dir.path());
    ASSERT_TRUE(run.logOn(kCountyOffice));
    run.menu(QStringLiteral("mnuTAX_SD"));
    ASSERT_TRUE(run.chooseFirstLea());
    frmMain& w = run.main();

    // The certified export's questions: question 2 answered Yes, its comment
    // typed; Tab leaves the comment for question 3 and Shift+Tab comes back.
    const QString comment = QStringLiteral("The property tax rows were corrected by the county auditor.");
    bool asked = false;
    QString typed, focusAfterTab, focusAfterBacktab;
    run.player.expectNamed(QStringLiteral("frmQuestions"), [&](QWidget& x) {
        asked = true;
        auto& q = static_cast<exchange::frmQuestions&>(x);
        for (QRadioButton* no : q.optNo) no->click();
        q.optYes[1]->click();
        makeActive(q);
        QPlainTextEdit* box = q.txtComments[1];
        box->setFocus();
        QTest::keyClicks(box, comment);
        QTest::keyClick(box, Qt::Key_Tab);
        typed = box->toPlainText();
        QWidget* next = q.focusWidget();
        focusAfterTab = next ? next->objectName() : QString();
        if (next) QTest::keyClick(next, Qt::Key_Backtab);
        focusAfterBacktab = q.focusWidget() ? q.focusWidget()->objectName() : QString();
        q.cmdOK->click();
    }, true);
    run.menu(QStringLiteral("mnu_ALL_Export"));
    ASSERT_TRUE(waitFor([&] { return w.isEnabled() && run.player.idle(); }))
        << "the export did not end; still expected: " << run.player.pending().join(", ").toStdString();
    ASSERT_TRUE(asked) << "the certification questions did not show";
    EXPECT_EQ(typed.toStdString(), comment.toStdString()) << "Tab typed into the comment";
    EXPECT_TRUE(focusAfterTab == QLatin1String("optYes3") || focusAfterTab == QLatin1String("optNo3"))
        << "Tab went to " << focusAfterTab.toStdString();
    EXPECT_EQ(focusAfterBacktab.toStdString(), "txtQn2Comments");

    const QString pdf = dir.file(QStringLiteral("exception.pdf"));
    chooseFileInPrinterSetup(run, pdf);

    // The preview as a person sees it; then its Print, and the file as it is
    // while the preview is still open.
    QString whileOpen;
    int pagesShown = -1;
    int darkShown = -1;
    int darkEmpty = -1;
    // (in the orientation the program turns the printer to for the preview)
    printing::setReportOutput({{}, [&](FormReport& rpt) {
                                   QPrinter& printer = report::programPrinter();
                                   const auto was = printer.pageLayout().orientation();
                                   printer.setPageOrientation(rpt.layout().orientation);
                                   auto preview = rpt.layout().createPreview(printer, &w);
                                   preview->show();
                                   auto* view = preview->findChild<QPrintPreviewWidget*>();
                                   // Looked at once it shows its pages.
                                   EXPECT_TRUE(view && waitFor([&] { return view->isVisible() && view->pageCount() > 0; }))
                                       << "the preview shows no page";
                                   if (view) {
                                       pagesShown = view->pageCount();
                                       darkShown = darkPixels(view->grab().toImage());
                                   }
                                   // The same preview of an empty page, to tell them apart.
                                   report::Report empty;
                                   empty.orientation = rpt.layout().orientation;
                                   auto blank = empty.createPreview(printer, &w);
                                   blank->show();
                                   auto* emptyView = blank->findChild<QPrintPreviewWidget*>();
                                   if (emptyView && waitFor([&] { return emptyView->isVisible() && emptyView->pageCount() > 0; }))
                                       darkEmpty = darkPixels(emptyView->grab().toImage());
                                   blank->close();
                                   for (QAction* a : preview->findChildren<QAction*>())
                                       if (a->text().remove(QLatin1Char('&')) == QLatin1String("Print")) {
                                           a->trigger();
                                           break;
                                       }
                                   // The file as it is once Print has written it, the preview still open.
                                   waitFor([&] { return QFileInfo(pdf).size() > 0; }, 10000);
                                   whileOpen = pdfText(pdf);
                                   preview->close();
                                   printer.setPageOrientation(was);
                               }});
    ui::MsgBoxScript::clear();
    run.menu(QStringLiteral("mnuPrintCertException"));
    ASSERT_TRUE(waitFor([&] { return w.isEnabled(); }));
    QStringList boxes;
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) boxes << b.text;
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
    EXPECT_GE(pagesShown, 1);
    // The report's page holds the questions, answers and comments in black,
    // where an empty page shows only the preview's own frame.
    ASSERT_GE(darkEmpty, 0);
    EXPECT_GT(darkShown, darkEmpty + 200) << "the preview shows an empty page";

    ASSERT_FALSE(whileOpen.trimmed().isEmpty()) << "Print left the file empty while the preview is open";
    EXPECT_TRUE(whileOpen.contains(QLatin1String("Certification Exception Report"))) << whileOpen.toStdString();
    EXPECT_TRUE(whileOpen.contains(QLatin1String("YES"))) << whileOpen.toStdString();
    EXPECT_TRUE(whileOpen.simplified().contains(comment)) << whileOpen.toStdString();
    // Closing the preview leaves the file as Print wrote it.
    EXPECT_EQ(pdfText(pdf).toStdString(), whileOpen.toStdString());
}

TEST(NewUserJourney, PrinterSetupOpensAgainOnTheFileChosen) {
    test::TempDir dir;
    layOutProgram(dir.path());
    ProgramRun run(dir.path());
    ASSERT_TRUE(run.logOn(QStringLiteral("Ines Brathwick")));
    const QString pdf = dir.file(QStringLiteral("chosen.pdf"));
    chooseFileInPrinterSetup(run, pdf);
    EXPECT_TRUE(report::printsToPdfFile(ProgramPrinter()));
    EXPECT_EQ(ProgramPrinter().outputFileName(), pdf);

    // Opened again: the file is shown, with its name; OK keeps it, and so
    // does Cancel, also after another printer (the "PDF" queue) was chosen.
    const struct {
        const char* name;
        const char* choose;   // the printer chosen before the button, or ""
        bool ok;
    } steps[] = {{"Cancel", "", false}, {"OK", "", true}, {"Cancel after choosing the PDF queue", "PDF", false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        printerSetup(run, [&](QDialog& d) {
            QComboBox* list = printerList(d);
            QLineEdit* file = outputFileBox(d);
            ASSERT_TRUE(list && file);
            EXPECT_EQ(list->currentText(), kToFile);
            EXPECT_EQ(file->text(), pdf);
            EXPECT_TRUE(file->isEnabled()) << "the output file is greyed";
            if (*step.choose) {
                const int queue = list->findText(QString::fromLatin1(step.choose));
                ASSERT_GE(queue, 0) << "the printer list has no \"" << step.choose << "\" queue (scripts/start-cups.sh)";
                list->setCurrentIndex(queue);
                QApplication::processEvents();
            }
            if (step.ok) d.accept();
            else d.reject();
        });
        EXPECT_TRUE(report::printsToPdfFile(ProgramPrinter()));
        EXPECT_EQ(ProgramPrinter().outputFileName(), pdf);
    }
}

// An import window closed with its Close button or with Escape.
struct ImportClose : JourneyRow {
    const char* item;
    const char* window;
    bool escape;
};

const ImportClose kImportCloses[] = {
    {"CertifiedClose", "mnuNew_ImportCertified", "frmImport", false},
    {"CertifiedEscape", "mnuNew_ImportCertified", "frmImport", true},
    {"AsciiClose", "mnuNew_ImportASCII", "frmImportAscii", false},
    {"AsciiEscape", "mnuNew_ImportASCII", "frmImportAscii", true},
};

class ImportCloseJourney : public ::testing::TestWithParam<ImportClose> {};

TEST_P(ImportCloseJourney, TheMainWindowIsUsableAsItWasAfterTheImportWindowCloses) {
    const ImportClose c = GetParam();
    test::TempDir dir;
    layOutProgram(dir.path());
    ProgramRun run(dir.path());
    ASSERT_TRUE(run.logOn(kCountyOffice));
    run.menu(QStringLiteral("mnuLEA_SD_Attendance"));
    ASSERT_TRUE(run.chooseFirstLea());
    frmMain& w = run.main();
    const int leaRow = w.dgLEA->currentIndex().row();
    ASSERT_GE(leaRow, 0);

    bool shown = false;
    run.player.expectNamed(QString::fromLatin1(c.window), [&](QWidget& x) {
        shown = true;
        if (c.escape) {
            QTest::keyClick(&x, Qt::Key_Escape);
        } else {
            auto* close = x.findChild<QPushButton*>(QStringLiteral("cmdClose"));
            ASSERT_NE(close, nullptr);
            userClick(close, close->rect().center());
        }
    });
    run.menu(QString::fromLatin1(c.item));
    ASSERT_TRUE(waitFor([&] { return w.isEnabled() && run.player.idle(); }))
        << c.window << " did not close; still expected: " << run.player.pending().join(", ").toStdString();
    ASSERT_TRUE(shown) << c.window << " did not show";

    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.dgLEA->currentIndex().row(), leaRow) << "the LEA row chosen is no longer chosen";
    EXPECT_TRUE(w.dgForms->isEnabled()) << "the forms grid is grey";
    ASSERT_TRUE(w.cmdSelection(0)->isEnabled() && w.cmdSelection(0)->isVisible()) << "Select All is grey";
    ASSERT_TRUE(w.cmdSelection(1)->isEnabled()) << "Deselect All is grey";

    // Select All and Deselect All tick and untick every form of the grid.
    auto ticked = [&] {
        int n = 0;
        RecordsetModel* m = w.formsModel();
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("SELECTED")) == QLatin1String("Yes")) ++n;
        return n;
    };
    userClick(w.cmdSelection(0), w.cmdSelection(0)->rect().center());
    EXPECT_TRUE(waitFor([&] { return w.isEnabled() && ticked() == w.formsModel()->rowCount(); }))
        << "Select All ticked " << ticked() << " of " << w.formsModel()->rowCount() << " forms";
    userClick(w.cmdSelection(1), w.cmdSelection(1)->rect().center());
    EXPECT_TRUE(waitFor([&] { return w.isEnabled() && ticked() == 0; }))
        << "Deselect All left " << ticked() << " forms ticked";
}

INSTANTIATE_TEST_SUITE_P(NewUser, ImportCloseJourney, ::testing::ValuesIn(kImportCloses), JourneyRowName{});

// An empty form that reminds on opening: the reminder and the notice of the
// empty form, met as windows.
struct OpeningBoxes : JourneyRow {
    const char* contact;
    const char* period;   // the Period menu item
    const char* form;
    const char* reminder;   // how the reminder starts
};

const OpeningBoxes kOpeningBoxes[] = {
    {"CharterBasicAidInP2", "Ansel Marrowby", "mnuPeriod_P2", "CS_BA", "If you change "},
    {"RocpSmallHighSchoolsInP1", "Dorian Pellham", "mnuPeriod_P1", "ROCPSCHOOL", "If you change "},
};

// The LEA list and LEA row whose forms grid lists the form, chosen by their
// record selectors; the form's row (-1 when no LEA of the logon lists it).
int chooseLeaListing(ProgramRun& run, const QString& form) {
    frmMain& w = run.main();
    for (const QString& list : leaLists(w)) {
        run.menu(list);
        for (int lea = 0; w.dgLEA->model() && lea < w.dgLEA->model()->rowCount(); ++lea) {
            clickRecordSelector(w.dgLEA, lea);
            if (!waitFor([&] { return w.dgForms->isEnabled(); })) continue;
            if (const int row = formRow(w, form); row >= 0) return row;
        }
    }
    return -1;
}

class OpeningBoxesJourney : public ::testing::TestWithParam<OpeningBoxes> {};

TEST_P(OpeningBoxesJourney, TheReminderIsAnsweredBeforeTheEmptyFormsNoticeShows) {
    const OpeningBoxes c = GetParam();
    test::TempDir dir;
    layOutProgram(dir.path());
    {
        // The form without rows for the period, as a new user finds it.
        auto db = openDatabase(dir.path());
        db->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.form) +
                    QStringLiteral(" WHERE FISCAL_YEAR = 2002 AND PERIOD_ID = ") +
                    (QString::fromLatin1(c.period) == QLatin1String("mnuPeriod_P2") ? QStringLiteral("2") : QStringLiteral("1")));
    }
    ProgramRun run(dir.path(), ProgramRun::Boxes::OnScreen);
    ASSERT_TRUE(run.logOn(QString::fromLatin1(c.contact)));
    run.menu(QString::fromLatin1(c.period));
    const QString form = QString::fromLatin1(c.form);
    const int row = chooseLeaListing(run, form);
    ASSERT_GE(row, 0) << c.form << " is in no forms grid of " << c.contact;
    frmMain& w = run.main();
    BoxPlayer& boxes = *run.boxes();
    const qsizetype before = boxes.answered().size();

    // The person uses the window once both boxes have been answered and no
    // box is up over it. (Between the two boxes no box is up for a moment: a
    // person cannot act then, and a busy machine's timer may well fire.)
    QStringList answeredWhenUsed;
    bool shown = false;
    run.player.expect(QStringLiteral("the entry window of ") + form,
                      [](QWidget* x) {
                          return qobject_cast<FormWindow*>(x) != nullptr && !QApplication::activeModalWidget();
                      },
                      [&](QWidget& x) {
                          shown = true;
                          answeredWhenUsed = boxes.answered().mid(before);
                          if (x.isVisible() && !useItem(x, "mnuFile_Close")) x.close();
                      },
                      true, [&] { return boxes.answered().size() - before >= 2; });
    clickRecordSelector(w.dgForms, row);
    ASSERT_TRUE(waitFor([&] { return w.isEnabled() && run.player.idle(); }, 30000))
        << "pending: " << run.player.pending().join(", ").toStdString();
    ASSERT_TRUE(shown) << c.form << " was not used: it did not open, or not both of its boxes were answered: "
                       << boxes.answered().mid(before).join(" | ").toStdString();

    ASSERT_EQ(answeredWhenUsed.size(), 2) << answeredWhenUsed.join(" | ").toStdString()
                                          << "; all boxes: " << boxes.answered().mid(before).join(" | ").toStdString();
    const QString text0 = answeredWhenUsed[0].section(QStringLiteral(": "), 1);
    const QString text1 = answeredWhenUsed[1].section(QStringLiteral(": "), 1);
    EXPECT_TRUE(text0.startsWith(QString::fromLatin1(c.reminder)) && text0.contains(QLatin1String("you must revalidate")))
        << "answered first: " << text0.toStdString();
    EXPECT_EQ(text1.toStdString(), "Click Add New to add a new record");
    EXPECT_EQ(boxes.mostAtOnce(), 1) << "a box opened over another";
}

INSTANTIATE_TEST_SUITE_P(NewUser, OpeningBoxesJourney, ::testing::ValuesIn(kOpeningBoxes), JourneyRowName{});

// F1 in the School District Attendance window: the help window, frame and all,
// is on the screen and leaves the form's boxes in view where the screen has
// room beside, below or above them; Escape closes it. Escape closes Tools >
// User Information too.
TEST(NewUserJourney, HelpGoesBesideTheFormsBoxesAndEscapeClosesItAndUserInformation) {
    test::TempDir dir;
    layOutProgram(dir.path());
    ProgramRun run(dir.path());
    ASSERT_TRUE(run.logOn(kCountyOffice));
    run.menu(QStringLiteral("mnuLEA_SD_Attendance"));
    ASSERT_TRUE(run.chooseFirstLea());
    frmMain& w = run.main();
    const int row = formRow(w, QStringLiteral("ATT_SD"));
    ASSERT_GE(row, 0) << "the forms grid does not list School District Attendance";

    QRect avail, helpFrame, boxes;
    bool helpShown = false, helpOpenAfterEscape = true;
    run.player.expect(QStringLiteral("the School District Attendance window"),
                      [](QWidget* x) { return qobject_cast<FormWindow*>(x) && !QApplication::activeModalWidget(); },
                      [&](QWidget& x) {
                          makeActive(x);
                          avail = x.screen()->availableGeometry();
                          for (QWidget* box : x.findChildren<QWidget*>())
                              if (box->isVisible() && (qobject_cast<ui::NumericBox*>(box) || qobject_cast<QLineEdit*>(box)))
                                  boxes |= QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
                          useItem(x, "mnuHelp_Help");
                          QPointer<HelpWindow> help = findHelpWindow(QStringLiteral("Second"));
                          helpShown = help && help->isVisible();
                          if (helpShown) {
                              helpFrame = windowFrame(*help);
                              QTest::keyClick(help->browser, Qt::Key_Escape);
                              helpOpenAfterEscape = !waitFor([&] { return !help || !help->isVisible(); }, 5000);
                          }
                          if (x.isVisible() && !useItem(x, "mnuFile_Close")) x.close();
                      },
                      true);
    clickRecordSelector(w.dgForms, row);
    ASSERT_TRUE(waitFor([&] { return w.isEnabled() && run.player.idle(); }, 30000));
    ASSERT_TRUE(helpShown) << "F1 showed no help";
    ASSERT_TRUE(boxes.isValid()) << "the window shows no boxes";
    EXPECT_TRUE(avail.contains(helpFrame)) << "the help window is not whole on the screen";
    const bool room = std::max(avail.right() - boxes.right(), boxes.left() - avail.left()) >= kHelpMinimumWidth ||
                      std::max(avail.bottom() - boxes.bottom(), boxes.top() - avail.top()) >= kHelpMinimumHeight;
    if (room) EXPECT_FALSE(helpFrame.intersects(boxes)) << "the help covers the form's boxes";
    else EXPECT_FALSE(helpFrame.contains(boxes)) << "the help covers every box of the form";
    EXPECT_FALSE(helpOpenAfterEscape) << "Escape left the help window open";

    bool userInfoShown = false, userInfoOpenAfterEscape = true;
    QPointer<QWidget> userInfo;
    run.player.expectNamed(QStringLiteral("frmNewUser"), [&](QWidget& x) {
        userInfoShown = true;
        userInfo = &x;
        makeActive(x);
        QWidget* focus = x.focusWidget() ? x.focusWidget() : &x;
        QTest::keyClick(focus, Qt::Key_Escape);
        userInfoOpenAfterEscape = !waitFor([&] { return userInfo.isNull() || !userInfo->isVisible(); }, 5000);
        if (userInfoOpenAfterEscape) x.close();
    });
    run.menu(QStringLiteral("mnuTools_UserInfo"));
    ASSERT_TRUE(waitFor([&] { return run.player.idle(); })) << "User Information did not show";
    ASSERT_TRUE(userInfoShown) << "User Information did not show";
    EXPECT_FALSE(userInfoOpenAfterEscape) << "Escape left User Information open";
}

}  // namespace
