// Every question the program asks, asked through its own operation with a
// shutdown (SIGTERM) coming while it is up: the question (the call that
// asked it, a box of its buttons, its declaration and its text) takes the
// answer it declares abandons its work, nothing it would have started is
// kept (no row stored or changed, no file written, no window opened, nothing
// sent to a server), no abandon is swallowed on its way, and the program
// then ends through the door as File > Exit ends it. The questions are those
// the sources ask (question_catalog.h): a question without a row here fails,
// and so does a question the program shows at a call the walk did not find.
// A question no test here can reach has its declaration checked against
// what its answers do: an answer that starts work, writes or sends anything
// is never the abandoning one.
// What a bare File > Exit from the same state writes (its logs, the window's
// own locks) is found by running it first, and only that may change.
#include "../session/StartupFixture.h"
#include "TestSupport.h"
#include "ending_main.h"
#include "question_catalog.h"
#include "window_openings.h"

#include "foundation/Utilities.h"
#include "entry_screen_services/PeriodCopyDialog.h"
#include "exchange/frmReconciliation.h"
#include "exchange/frmTransfer.h"
#include "entry_screen_services/frmFormNote.h"
#include "entry_screen_services/TwoListChooser.h"
#include "main_window/ModeDatabases.h"
#include "main_window/RegisterFormWindows.h"
#include "main_window/ToolWindowRegistry.h"
#include "foundation/DatabaseBusy.h"
#include "main_window/frmMain.h"
#include "edit_check/ServerClient.h"
#include "platform/components/ComponentLoader.h"
#include "platform/net/LoopbackFtpServer.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericBox.h"
#include "session/ShutdownSignals.h"
#include "session/modMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace pd;
using namespace pd::test;

namespace {

using test::EndingMain;

// What the program has kept: each table's rows, and each file's bytes,
// under the program folder.
struct Kept {
    std::map<QString, QByteArray> tables, files;
};

QByteArray digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

Kept keptNow(const QString& root) {
    Kept k;
    const QString dbFile = root + QStringLiteral("/Data/OVMLEA.db");
    db::Connection c;
    c.open(connectionStringFor(dbFile));
    const QStringList tables = c.scalar(QStringLiteral("SELECT group_concat(name, char(10)) FROM sqlite_master "
                                                       "WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))
                                   .toString()
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& t : tables) {
        const QString columns = c.scalar(QStringLiteral("SELECT group_concat('quote(\"' || name || '\")', '||''|''||') "
                                                        "FROM pragma_table_info(?)"),
                                         {Variant(t)})
                                    .toString();
        const Variant rows = c.scalar(QStringLiteral("SELECT group_concat(r, char(10)) FROM (SELECT %1 AS r FROM \"%2\" "
                                                     "ORDER BY 1)")
                                          .arg(columns, t));
        k.tables[t] = digest(rows.isNull() ? QByteArray() : rows.toString().toUtf8());
    }
    c.close();
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(dbFile)) continue;   // the database: its rows above
        QFile f(path);
        k.files[QDir(root).relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? digest(f.readAll()) : QByteArray("?");
    }
    return k;
}

// The names whose content differs between two states.
QSet<QString> changed(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after) {
    QSet<QString> out;
    for (const auto& [name, content] : after)
        if (auto b = before.find(name); b == before.end() || b->second != content) out << name;
    for (const auto& [name, content] : before)
        if (!after.count(name)) out << name;
    return out;
}

QSet<QWidget*> shownWindows() {
    QSet<QWidget*> out;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && !qobject_cast<QMessageBox*>(t)) out << t;
    return out;
}

void pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The buttons of a style, as a number or as written at the call.
int buttonsOf(int style) { return style & 7; }
int buttonsOf(const QString& style) {
    static const QRegularExpression name(QStringLiteral("mb::(OKCancel|AbortRetryIgnore|YesNoCancel|YesNo|RetryCancel)\\b"));
    const QString b = name.match(style).captured(1);
    return b == "OKCancel" ? ui::mb::OKCancel : b == "AbortRetryIgnore" ? ui::mb::AbortRetryIgnore
         : b == "YesNoCancel" ? ui::mb::YesNoCancel : b == "YesNo" ? ui::mb::YesNo : b == "RetryCancel" ? ui::mb::RetryCancel : -1;
}

QString answerName(ui::Answer a) {
    static const char* const names[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    return QString::fromLatin1(names[static_cast<int>(a)]);
}
// The answers of a button set.
std::vector<ui::Answer> answersOf(int buttons) {
    using ui::Answer;
    switch (buttons) {
    case ui::mb::OKCancel: return {Answer::OK, Answer::Cancel};
    case ui::mb::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case ui::mb::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case ui::mb::YesNo: return {Answer::Yes, Answer::No};
    case ui::mb::RetryCancel: return {Answer::Retry, Answer::Cancel};
    default: return {Answer::OK};
    }
}

// Raises SIGTERM once the first question box shows, and notes the windows
// shown with it.
class SignalAtTheQuestion : public QObject {
public:
    bool raised = false;
    QSet<QWidget*> shownWithIt;
    std::function<void()> atQuestion;   // what the world does as the question shows

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!raised && e->type() == QEvent::Show && qobject_cast<QMessageBox*>(o)) {
            raised = true;
            shownWithIt = shownWindows();
            if (atQuestion) atQuestion();
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        }
        return false;
    }
};

// The state a question is asked from, and the user's steps that ask it.
struct Session {
    std::unique_ptr<EntryWindow> entry;
    std::unique_ptr<ToolWindow> tool;
    QWidget* window = nullptr;
    std::unique_ptr<db::Connection> other;   // another user's, at the same database
    std::function<void()> atQuestion;
    std::shared_ptr<void> held;               // what the operation needs while it runs (a server)
    // What the operation sent away from the program folder (an upload's
    // commands that carry a user, a password or a file).
    std::function<QStringList()> sentAway;
};

// An operation: set brings the session to where the user takes the steps
// and there runs then (inside the loop of a modal window it opens, which
// returns once that window closes); ask takes the steps. Both run with the
// main window up.
using Then = std::function<void()>;
struct Operation {
    std::function<void(Session&, const Then&)> set;
    std::function<void(Session&)> ask;
};
// A set that opens no modal window of its own.
std::function<void(Session&, const Then&)> opened(std::function<void(Session&)> set) {
    return [set](Session& s, const Then& then) {
        set(s);
        then();
    };
}

// The entry window of a form, opened as the forms grid opens it.
std::function<void(Session&)> openForm(const QString& form) {
    return [form](Session& s) {
        for (const auto& [name, o] : everyWindowOpening())
            if (name == form) {
                ASSERT_TRUE(ComponentStatus(2002, o.period));
                s.window = openEntryWindow(form, o, s.entry);
                break;
            }
        ASSERT_TRUE(s.window) << "the window of " << form.toStdString() << " did not open";
    };
}

QAbstractButton* buttonNamed(QWidget* w, const QString& name) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        QString caption = b->text();
        caption.remove(QLatin1Char('&'));
        if (b->objectName() == name || caption == name) return b;
    }
    return nullptr;
}

// A value typed into the first box of the window the user can type in.
void typeAValue(QWidget* w) {
    for (ui::NumericBox* b : w->findChildren<ui::NumericBox*>())
        if (b->isVisible() && b->isEnabled() && !b->isReadOnly()) {
            b->setFocus(Qt::TabFocusReason);
            b->selectAll();
            QTest::keyClicks(b, QStringLiteral("7"));
            pump();
            return;
        }
    ADD_FAILURE() << "no box to type in";
}

void press(QWidget* w, const QString& name) {
    QAbstractButton* b = buttonNamed(w, name);
    QStringList shown;
    for (QAbstractButton* o : w->findChildren<QAbstractButton*>())
        if (o->isVisible()) shown << o->objectName() + (o->isEnabled() ? "" : " (greyed)");
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled())
        << "no button " << name.toStdString() << " to press; shown: " << shown.join(", ").toStdString();
    b->click();
}

// The user's steps in a form's window.
using Step = std::function<void(Session&)>;
Step typing() {
    return [](Session& s) { typeAValue(s.window); };
}
Step pressing(const QString& button) {
    return [button](Session& s) { press(s.window, button); };
}
Step closing() {
    return [](Session& s) { s.window->close(); };
}
// The list's first entry chosen that lets the button be pressed.
Step choosing(const QString& list, const QString& button) {
    return [list, button](Session& s) {
        auto* l = s.window->findChild<QComboBox*>(list);
        ASSERT_TRUE(l && l->count() > 0) << "no list " << list.toStdString();
        for (int i = 0; i < l->count(); ++i) {
            l->setCurrentIndex(i);
            pump();
            if (QAbstractButton* b = buttonNamed(s.window, button); b && b->isEnabled()) return;
        }
    };
}
// The tab of the caption clicked, as a user clicks it.
Step tab(const QString& caption) {
    return [caption](Session& s) {
        for (QTabBar* bar : s.window->findChildren<QTabBar*>())
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                if (bar->tabText(i).remove(QLatin1Char('&')).contains(caption)) {
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                    pump();
                    return;
                }
        ADD_FAILURE() << "no tab " << caption.toStdString();
    };
}
// The window's Notes > Add, the notes window's user doing what act does.
Step notes(std::function<void(frmFormNote&)> act) {
    return [act](Session& s) {
        QAction* add = nullptr;
        for (QAction* a : s.window->findChildren<QAction*>())
            if (a->objectName() == QLatin1String("mnuNote_Add")) add = a;
        ASSERT_TRUE(add && add->isEnabled()) << "no Notes > Add to choose";
        frmFormNote::setHeadlessHook(act);
        add->trigger();
        frmFormNote::setHeadlessHook({});
    };
}
void noteTyped(frmFormNote& n, const QString& text) { n.txtformnote->setPlainText(text); }

// A tool window opened as the main window opens it (modal: then runs in
// its loop).
Operation inTool(const QString& name, std::vector<Step> steps, std::function<void(Session&)> before = {}) {
    return {[name, before](Session& s, const Then& then) {
                chooseForm(QString(), {2, 10991, 0, 1});
                if (before) before(s);
                s.tool = createToolWindow(name);
                ASSERT_TRUE(s.tool) << "no tool window " << name.toStdString();
                s.tool->setGlobeParam(gParam());
                const QSet<QWidget*> before = shownWindows();
                bool ran = false;
                const auto find = [&s, before, then, &ran] {
                    if (ran) return;
                    ran = true;
                    for (QWidget* w : shownWindows())
                        if (!before.contains(w)) s.window = w;
                    if (s.window) then();
                };
                QTimer::singleShot(0, find);
                s.tool->showModal();   // offscreen some return at once
                pump();
                find();
                ASSERT_TRUE(s.window) << "the tool window " << name.toStdString() << " did not open";
            },
            [steps](Session& s) {
                for (const Step& step : steps) step(s);
            }};
}

// The form's window opened (and set's steps taken), then the steps.
Operation inForm(const QString& form, std::vector<Step> steps, std::vector<Step> set = {}) {
    return {opened([form, set](Session& s) {
                openForm(form)(s);
                for (const Step& step : set)
                    if (s.window) step(s);
            }),
            [steps](Session& s) {
                for (const Step& step : steps) step(s);
            }};
}

// The form's window with a value typed and saved, while another user holds
// the database's write lock until the question shows (the busy database's
// Retry or Cancel).
Operation saveWhileBusy(const QString& form) {
    return {opened(openForm(form)), [](Session& s) {
                s.other = std::make_unique<db::Connection>();
                s.other->open(connectionStringFor(gParam().BasePath + QStringLiteral("/Data/OVMLEA.db")));
                s.other->execute(QStringLiteral("BEGIN IMMEDIATE"));
                s.atQuestion = [&s] {
                    s.other->execute(QStringLiteral("ROLLBACK"));
                    s.other->close();
                };
                typeAValue(s.window);
                press(s.window, QStringLiteral("cmdRecalculate"));
            }};
}
// The form's window with a value typed and saved, the form's table refusing
// every write (an error the program does not expect: the error report's
// Abort, Retry or Ignore).
Operation saveRefused(const QString& form, const QString& table) {
    return {opened(openForm(form)), [table](Session& s) {
                for (const char* when : {"INSERT", "UPDATE", "DELETE"})
                    gAdoUtil().Conn().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON main.\"%2\" "
                                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                                  .arg(QLatin1String(when), table));
                typeAValue(s.window);
                press(s.window, QStringLiteral("cmdRecalculate"));
            }};
}

// Tools > Copy Data of the form's window, the dialog's user doing what act does.
void copyData(Session& s, const std::function<void(PeriodCopyDialog&)>& act) {
    QAction* copy = nullptr;
    for (QAction* a : s.window->findChildren<QAction*>())
        if (a->objectName() == QLatin1String("mnu_Copy")) copy = a;
    ASSERT_TRUE(copy && copy->isEnabled()) << "no Copy Data to choose";
    PeriodCopyDialog::setHeadlessHook(act);
    copy->trigger();
    PeriodCopyDialog::setHeadlessHook({});
}
void copyEverything(PeriodCopyDialog& d) {
    d.chooser->moveAllRight();
    d.cmdAddNew_Click();
}
// The copy asked again over the rows an earlier copy brought, the user's
// own figures typed into them since; or every item chosen and the dialog
// closed.
Operation copyAgain(const QString& form, const QString& table, const QString& column, bool byClose) {
    return {opened([form, table, column](Session& s) {
                openForm(form)(s);
                if (!s.window) return;
                copyData(s, copyEverything);
                gAdoUtil().Conn().execute(QStringLiteral("UPDATE %1 SET %2 = 7.77 WHERE PERIOD_ID = 2").arg(table, column));
            }),
            [byClose](Session& s) {
                copyData(s, byClose ? std::function<void(PeriodCopyDialog&)>([](PeriodCopyDialog& d) {
                    d.chooser->moveAllRight();
                    d.cmdCancel_Click();
                })
                                    : std::function<void(PeriodCopyDialog&)>(copyEverything));
            }};
}

// The state parameters changed by the user since their originals were
// kept: a restore would overwrite them.
void parametersChangedByTheUser(Session&) {
    gAdoUtil().Conn().execute(QStringLiteral("UPDATE Param SET COLA = COALESCE(COLA, 0) + 0.5"));
}

QString reconciledFile() { return gParam().BasePath + QStringLiteral("/Data/OVMLEA_Recon.db"); }
// A reconciled file in the data folder, with rows of its own: made
// permanent, it would replace the working database.
void reconciledFileReady(Session&) {
    QFile::remove(reconciledFile());
    makeScriptedDb(reconciledFile(), QStringLiteral("CREATE TABLE ReconciledOnly (V TEXT); "
                                                    "INSERT INTO ReconciledOnly VALUES ('reconciled');"));
}
// The reconciliation's Make permanent ticked and the reconciled file chosen.
Step makingPermanent() {
    return [](Session& s) {
        auto* w = qobject_cast<frmReconciliation*>(s.window);
        if (!w) w = s.window->findChild<frmReconciliation*>();
        ASSERT_TRUE(w) << "no reconciliation window";
        w->chkPerm->setChecked(true);
        ui::FileDialogScript::clear();
        ui::FileDialogScript::push(reconciledFile());
        w->cmdfile->click();
    };
}

// An FTP server on 127.0.0.1 that offers no encrypted connection, outside
// the program folder, which the transfer's settings name, and a data file
// in the Export folder to send it.
struct UploadServer {
    TempDir root;
    std::optional<LoopbackFtpServer> server;
};
QString dataFileToSend() { return gParam().BasePath + QStringLiteral("/Export/V2_05_2002_2_01"); }
void uploadServerWithoutEncryption(Session& s) {
    ASSERT_TRUE(pyftpdlibAvailable()) << "the upload needs python3-pyftpdlib";
    auto up = std::make_shared<UploadServer>();
    QDir(up->root.path()).mkpath(QStringLiteral("TRUV/Attendance/2002"));
    up->server.emplace(up->root.path(), QStringLiteral("TRUVUpload"), QStringLiteral("Pw-123"));
    ASSERT_GT(up->server->port(), 0);
    sys::Settings::set(QStringLiteral("FTPServer"), QStringLiteral("127.0.0.1"));
    sys::Settings::set(QStringLiteral("FTPPort"), QString::number(up->server->port()));
    sys::Settings::set(QStringLiteral("FTPUsername"), QStringLiteral("TRUVUpload"));
    sys::writeProtectedSetting(QStringLiteral("FTPPassword"), QStringLiteral("Pw-123"));
    QDir().mkpath(QFileInfo(dataFileToSend()).path());
    QFile data(dataFileToSend());
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(2345, 'x'));
    s.sentAway = [server = &*up->server] {
        QStringList sent;
        for (const QString& c : server->commands())
            if (c == QLatin1String("USER") || c == QLatin1String("PASS") || c == QLatin1String("STOR")) sent << c;
        return sent;
    };
    s.held = up;
}
// The transfer's Select File, the data file chosen.
Step uploading() {
    return [](Session& s) {
        auto* w = qobject_cast<frmTransfer*>(s.window);
        if (!w) w = s.window->findChild<frmTransfer*>();
        ASSERT_TRUE(w) << "no transfer window";
        ui::FileDialogScript::clear();
        ui::FileDialogScript::push(dataFileToSend());
        w->cmdSelectFile->click();
    };
}

// A question of the catalog: its file and a piece of its text as written
// (the nth such in the file), and the operation that asks it; or why no
// test here reaches it.
struct Row {
    QString file, text;
    int nth;
    Operation operation;
    const char* notDriven = nullptr;
    QString shown;   // a piece of the text the question shows, where its text is not written at the call
    // Where no test here drives it: the answers that start work, write or
    // send anything ("Yes", "Yes No"), none of which may be the one it
    // declares abandons; a question whose every answer starts work declares
    // that (mb::AbandonWork).
    const char* starts = nullptr;
};

ui::Answer answerNamed(const QString& name) {
    for (int a = 1; a <= 7; ++a)
        if (answerName(static_cast<ui::Answer>(a)) == name) return static_cast<ui::Answer>(a);
    ADD_FAILURE() << "no answer " << name.toStdString();
    return ui::Answer::OK;
}

class QuestionShutdownTable : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        db::Connection::setBusyTimeoutMs(0);   // a busy database answers at once
        gVersionText = versionText();
        openProgramSession(dir.path(), true);
        for (const QString& s : actualTableStatements()) gAdoUtil().Conn().execute(s);
        registerFormWindows();
        unlisted = std::make_unique<UnlistedWindowRegistration>();
        // The Save's calculation and check: the build's server libraries.
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        installShutdownSignals();
    }
    void TearDown() override {
        ui::MsgBoxScript::setOnScreen(false);
        clearShutdown();
        unlisted.reset();
        restoreLibraryDir();
        StartupTest::TearDown();
        db::Connection::setBusyTimeoutMs(db::Connection::kDefaultBusyTimeoutMs);
    }
    static void logOnAgain() {
        if (!hasGlobalAdoUtil()) {
            createGlobalAdoUtil();
            gAdoUtil().OpenConn();
        }
    }
    static void runEventsUntil(const std::function<bool()>& done) {
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(10000);
        while (!done() && limit.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // What a bare File > Exit changes from the state the operation starts in.
    void exitFrom(const Operation& op, QSet<QString>* tables, QSet<QString>* files) {
        logOnAgain();
        Kept before, after;
        {
            EndingMain w;
            w.show();
            Session s;
            op.set(s, [&] {
                before = keptNow(dir.path());
                ui::MsgBoxScript::clear();
                if (s.tool) s.window->close();   // its modal loop ends: File > Exit can be chosen
            });
            w.mnuNew_Exit_Click();
            runEventsUntil([&] { return !w.isVisible(); });
            EXPECT_TRUE(ui::MsgBoxScript::shown().empty()) << shownBoxTexts().join(" | ").toStdString();
        }
        clearShutdown();
        after = keptNow(dir.path());
        *tables = changed(before.tables, after.tables);
        *files = changed(before.files, after.files);
    }

    // The row's operation with SIGTERM raised as its question shows.
    void askUnderAShutdown(const Row& row, const QuestionSite& q) {
        QSet<QString> exitTables, exitFiles;
        exitFrom(row.operation, &exitTables, &exitFiles);
        Kept before;

        logOnAgain();
        ui::MsgBoxScript::clear();
        SignalAtTheQuestion signal;
        bool asked = false;
        QStringList opened;   // the windows shown after the steps that the question did not stand with
        QStringList sent;
        {
            EndingMain w;
            w.show();
            Session s;
            row.operation.set(s, [&] {
                before = keptNow(dir.path());
                signal.atQuestion = [&s] {
                    if (s.atQuestion) s.atQuestion();
                };
                qApp->installEventFilter(&signal);
                ui::MsgBoxScript::clear();
                ui::MsgBoxScript::setOnScreen(true);
                QTimer::singleShot(0, &w, [&] {
                    row.operation.ask(s);
                    // Named now: a window may be gone by the time the checks run.
                    for (QWidget* shown : shownWindows())
                        if (!signal.shownWithIt.contains(shown))
                            opened << (shown->windowTitle().isEmpty() ? shown->objectName() : shown->windowTitle());
                    asked = true;
                });
            });
            runEventsUntil([&] { return asked && (!w.isVisible() || !signal.raised); });
            ui::MsgBoxScript::setOnScreen(false);
            qApp->removeEventFilter(&signal);
            ASSERT_TRUE(asked) << "the operation did not end";
            if (s.sentAway) sent = s.sentAway();
            // It ended through the door as File > Exit ends.
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(w.exitCodes, std::vector<int>{0});
            EXPECT_FALSE(hasGlobalAdoUtil());
        }
        EXPECT_TRUE(signal.raised) << "no question was shown";
        // The question was asked (a box of its buttons, declaration and
        // text), and took its declared answer.
        static const QRegularExpression literal(QStringLiteral("QStringLiteral\\(\"([^\"]+)\"\\)"));
        const QString said = row.shown.isEmpty() ? literal.match(q.text).captured(1) : row.shown;
        EXPECT_FALSE(said.isEmpty()) << "the row does not say what its question shows";
        const ui::ShownBox* box = nullptr;
        QStringList boxes;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) {
            boxes << b.site + QStringLiteral(" ") + b.text.left(60);
            if (!box && b.site == q.where() && buttonsOf(b.style) == buttonsOf(q.style) && b.abandons == q.abandons &&
                !said.isEmpty() && b.text.contains(said))
                box = &b;
            // Every question the program showed is one the sources' walk found.
            if (answersOf(buttonsOf(b.style)).size() > 1) {
                EXPECT_TRUE(std::any_of(m_catalog.begin(), m_catalog.end(),
                                        [&](const QuestionSite& c) { return c.where() == b.site; }))
                    << "a question the walk of the sources does not list, at " << b.site.toStdString() << ": "
                    << b.text.toStdString();
            }
        }
        ASSERT_TRUE(box) << "the question was not asked; asked: " << boxes.join(" | ").toStdString();
        EXPECT_EQ(box->abandons, q.abandons);
        if (q.abandons == ui::mb::AbandonWork) {
            EXPECT_TRUE(box->abandoned);
        } else {
            EXPECT_FALSE(box->abandoned);
            EXPECT_EQ(static_cast<int>(box->answer), q.abandons >> 16) << boxes.join(" | ").toStdString();
        }
        // Nothing it would have started: no window opened ...
        EXPECT_TRUE(opened.isEmpty()) << "a window opened: " << opened.join(QStringLiteral(", ")).toStdString();
        // ... nothing kept but what File > Exit keeps.
        const Kept after = keptNow(dir.path());
        for (const QString& t : changed(before.tables, after.tables))
            EXPECT_TRUE(exitTables.contains(t)) << "the table " << t.toStdString() << " was written";
        for (const QString& f : changed(before.files, after.files))
            EXPECT_TRUE(exitFiles.contains(f)) << "the file " << f.toStdString() << " was written";
        // ... nothing sent away.
        EXPECT_TRUE(sent.isEmpty()) << "sent: " << sent.join(QLatin1Char(' ')).toStdString();
    }

    TempDir dir;
    std::unique_ptr<UnlistedWindowRegistration> unlisted;
    std::vector<QuestionSite> m_catalog;
};

// A row that names no piece of the text leaves it empty.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<Row> everyRow() {
    return {
    // The entry windows' own questions.
    {"src/entry_screen_services/FormWindow.cpp", "question", 1, inForm("ATT_SD_BS", {pressing("cmdDelete")}), nullptr,
     "want to delete?"},
    {"src/entry_screen_services/FormWindow.cpp", "Do you want to save the data?", 1, inForm("ATT_SD_BS", {typing(), closing()})},
    {"src/entry_screen_services/FormWindow.cpp", "Do you want to save the data?", 2,
     inForm("ATT_CS_BG_U", {typing(), pressing("cmdMoveNext")})},
    {"src/forms/infant_funding/frmInfantFunding.cpp", "Do you really want to delete?", 1, {},
     "asked over a stored justification (the fourth tab), which the demo SELPA has none of", {},
     "Yes"},   // Yes deletes the justification
    {"src/forms/infant_funding/frmInfantFunding.cpp", "Do you want to save the data?", 1,
     inForm("INFANTFUNDING", {typing(), tab("Allocation")})},
    {"src/forms/infant_funding/frmInfantFunding.cpp", "Do you want to save the data?", 2,
     inForm("INFANTFUNDING", {tab("Allocation"), typing(), closing()})},
    {"src/forms/infant_funding/frmInfantFunding.cpp", "Do you really want to delete?", 2,
     inForm("INFANTFUNDING", {tab("Allocation"), pressing("cmdRecDelete")})},
    {"src/forms/class_size_penalty/frmBRL_SD_CSP_NEW.cpp", "question", 1, inForm("BRL_SD_CSP_NEW", {pressing("cmdDelete")}),
     nullptr, "want to delete?"},
    {"src/forms/class_size_penalty/frmBRL_SD_CSP_NEW.cpp", "Do you want to save the data?", 1,
     inForm("BRL_SD_CSP_NEW", {typing(), closing()})},
    {"src/forms/class_size_penalty/frmBRL_SD_CSP_NEW.cpp", "Do you want to save the data?", 2,
     inForm("BRL_SD_CSP_NEW", {tab("Small Schools"), pressing("cmdRightAll"), closing()})},
    {"src/forms/gate/frmGateCharter.cpp", "Do you want to save the data?", 1, {},
     "the GATE charter schools dialog opens only for a county office whose charters take part; not set up here", {},
     "Yes"},   // Yes saves the lists
    {"src/forms/small_schools/frmFEFHFundingModel.cpp", "Do you want to save the data?", 1, {},
     "the funding model lists necessary small schools, which no district of the demo database has", {},
     "Yes"},   // Yes saves the model's lists
    {"src/foundation/ctlAdoNav.cpp", "Do you really want to delete?", 1, {},
     "the record navigator control stands in no window the program opens", {},
     "Yes"},   // Yes deletes the record
    {"src/entry_screen_services/frmFormNote.cpp", "Delete", 1,
     inForm("ATT_SD_BS", {notes([](frmFormNote& n) { n.cmdDelete_Click(); n.cmdClose_Click(); })},
            {notes([](frmFormNote& n) {
                noteTyped(n, QStringLiteral("A note kept"));
                n.cmdSave_Click();
                n.cmdClose_Click();
            })}),
     nullptr, "undo this Delete"},
    {"src/entry_screen_services/frmFormNote.cpp", "Do you want to save the data?", 1,
     inForm("ATT_SD_BS", {notes([](frmFormNote& n) {
                noteTyped(n, QStringLiteral("A note nobody chose to keep"));
                n.cmdClose_Click();
            })})},
    {"src/main_window/frmMain_forms.cpp", "text", 1, {},
     "the forms grid asks it of rows of a form stored under an LEA that has no such form, which the demo database holds none of",
     {}, "Yes"},   // Yes removes the rows
    {"src/entry_screen_services/frmCORRECTION_REASON.cpp", "text", 1, {},
     "the correction window opens from the forms grid of a prior-year correction session only", {},
     "Yes"},   // Yes deletes the reason and resets the form's status
    {"src/entry_screen_services/frmCORRECTION_REASON.cpp", "Do you want to save the data?", 1, {},
     "the correction window opens from the forms grid of a prior-year correction session only", {},
     "Yes"},   // Yes saves the reason
    {"src/entry_screen_services/PeriodCopyDialog.cpp", "would replace", 1, copyAgain("SENPSLCI", "SeNpsLci", "ADA", false),
     nullptr, "The copy would replace the P-2 rows of:"},
    {"src/entry_screen_services/PeriodCopyDialog.cpp", "closeQuestion", 1, copyAgain("SENPSLCI", "SeNpsLci", "ADA", true),
     nullptr, "Do you want to save the data?"},
    {"src/parameters/ValuePairWindow.cpp", "restore the original parameters", 1,
     inTool(toolwin::Param, {pressing("cmdRestore")}, parametersChangedByTheUser)},
    {"src/parameters/ValuePairWindow.cpp", "Do you want to save the data?", 1, inTool(toolwin::Param, {typing(), closing()})},
    {"src/main_window/ModeDatabases.cpp", "forecastOverwriteQuestion", 1,
     {opened([](Session&) {
          // The forecast year's copy made earlier, the user's own since.
          const QString copy = forecastDatabasePath(gParam().BasePath, 1);
          QDir().mkpath(QFileInfo(copy).path());
          QFile::remove(copy);
          ASSERT_TRUE(QFile::copy(gParam().BasePath + QStringLiteral("/Data/OVMLEA.db"), copy));
          db::Connection own;
          own.open(connectionStringFor(copy));
          own.execute(QStringLiteral("CREATE TABLE ForecastOfTheUser (Figure REAL)"));
          own.close();
      }),
      [](Session&) { openForecastDatabase(1); }},
     nullptr, "Do you want to copy"},
    {"src/calculation_server/CalculateSmallSchools.cpp", "prompt", 1, {},
     "the small school worksheet's calculation needs a worksheet session (parameters, preload rows); its abandon is "
     "driven through the calculation in tests/servers", {},
     "Yes No"},   // each answer chooses the year whose data the calculation takes
    {"src/edit_check/clsCustCalc_bands.cpp", "prompt", 1, {},
     "the edit check's small school function needs a worksheet session; its abandon is driven through the check "
     "in tests/edit_check", {},
     "Yes No"},   // each answer chooses the year whose data the check takes
    {"src/platform/ui/MsgBox.cpp", "question", 1, saveWhileBusy("ATT_SD_BS"), nullptr, kDatabaseBusyQuestion},
    {"src/foundation/ErrHandler.cpp", "errorReportText", 1, saveRefused("ATT_SD_BS", "ATT_SD_BS"), nullptr, "refused"},
    {"src/foundation/frmStatus.cpp", "Unable to write to file", 1, {},
     "asked when the status window's log cannot be written at the end of an export or import; not set up here", {},
     "OK"},   // OK writes the log again
    {"src/batch/frmBatch.cpp", "abort this operation", 1, {},
     "asked only while a batch run is under way, which needs the revenue limit worksheets and servers", {},
     ""},   // Yes stops the run under way, No lets it run to its end, as an ending waits for work under way: neither starts work
    {"src/batch/frmBatch.cpp", "question", 1,
     inTool(toolwin::Batch, {choosing("cboBatch", "cmdDelete"), pressing("cmdDelete")}, [](Session&) {
         // A calculated worksheet of each kind of LEA, for the delete to remove.
         db::Connection& c = gAdoUtil().Conn();
         for (const char* kind : {"schd", "coe"}) {
             const QStringList sheets = c.scalar(QStringLiteral("SELECT group_concat(FORM_NAME, char(10)) FROM qtv_truv_forms "
                                                                "WHERE %1 = 'S'").arg(QLatin1String(kind)))
                                            .toString()
                                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
             bool made = false;
             for (const QString& sheet : sheets) {
                 try {
                     for (const int lea : {99201, 10991})
                         c.execute(QStringLiteral("INSERT INTO %1 (COUNTY_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                                                  "VALUES (99, 2002, 1, ?, 0)").arg(sheet),
                                   {Variant(lea)});
                     made = true;
                     break;
                 } catch (const std::exception&) {
                 }
             }
             EXPECT_TRUE(made) << "no worksheet row of " << kind;
         }
     }),
     nullptr, "calculated"},
    {"src/batch/frmBatch.cpp", "abort this operation", 2, {},
     "asked only while a batch run is under way, which needs the revenue limit worksheets and servers", {},
     ""},   // Yes stops the run under way, No lets it run to its end, as an ending waits for work under way: neither starts work
    {"src/exchange/frmTransfer.cpp", "encrypted connection", 1, inTool(toolwin::Transfer, {uploading()}, uploadServerWithoutEncryption)},
    {"src/exchange/frmTransfer.cpp", "FTP parameters have changed", 1, {},
     "asked on the transfer window's close after its FTP settings changed; the window needs the upload tests' setup", {},
     ""},   // Yes closes the window, its edits untaken; No keeps it open: neither writes
    {"src/exchange/frmReconciliation.cpp", "Reconciled file", 1, inTool(toolwin::Reconciliation, {makingPermanent()}, reconciledFileReady),
     nullptr, "You have selected the Reconciled file to be made permanent."},
    };
}
#pragma GCC diagnostic pop

// A question asked in the notes window's save whose abandon a catch on the
// way swallows (planted, as a careless catch would), the save going on.
const QString kPlantedText = QStringLiteral("Which figures does the note keep?");
const int kPlantedLine = __LINE__ + 3;
void askAndSwallow() {
    try {
        ui::msgBox(kPlantedText, ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonWork);
    } catch (...) {
    }
}

// The site of the catalog a row names; null when there is none.
const QuestionSite* siteOf(const Row& row, const std::vector<QuestionSite>& catalog) {
    int seen = 0;
    for (const QuestionSite& q : catalog)
        if (q.file == row.file && q.text.contains(row.text) && ++seen == row.nth) return &q;
    return nullptr;
}

}  // namespace

TEST_F(QuestionShutdownTable, EveryQuestionTakesItsAbandoningAnswerUnderAShutdownAndStartsNothing) {
    QStringList unreadable;
    m_catalog = questionCatalog(&unreadable);
    // A style the walk cannot read is a question it cannot list.
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(QLatin1Char('\n')).toStdString();
    const std::vector<QuestionSite>& catalog = m_catalog;
    const std::vector<Row> kRows = everyRow();
    ASSERT_GT(catalog.size(), 25u) << "the questions were not found";
    // Each question of the sources has its row, each row its question.
    QSet<QString> rowed;
    for (const Row& row : kRows) {
        const QuestionSite* q = siteOf(row, catalog);
        EXPECT_TRUE(q) << "no question in " << row.file.toStdString() << " like \"" << row.text.toStdString() << "\" #"
                       << row.nth;
        if (q) rowed << q->where();
    }
    for (const QuestionSite& q : catalog)
        EXPECT_TRUE(rowed.contains(q.where())) << q.where().toStdString() << " (" << q.text.toStdString()
                                               << ") has no row: say how it is asked under a shutdown";

    // A question no test here drives: its declaration against what its
    // answers do.
    for (const Row& row : kRows) {
        const QuestionSite* q = siteOf(row, catalog);
        if (!q || !row.notDriven) continue;
        SCOPED_TRACE(q->where().toStdString() + ": " + q->text.toStdString());
        ASSERT_TRUE(row.starts) << "the row says neither how the question is driven nor what its answers start";
        std::set<ui::Answer> starting;
        for (const QString& name : QString::fromLatin1(row.starts).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            starting.insert(answerNamed(name));
        const std::vector<ui::Answer> answers = answersOf(buttonsOf(q->style));
        const bool everyAnswerStarts =
            std::all_of(answers.begin(), answers.end(), [&](ui::Answer a) { return starting.count(a) > 0; });
        if (everyAnswerStarts) {
            EXPECT_EQ(q->abandons, ui::mb::AbandonWork) << "every answer starts work: it must abandon the work instead";
        } else {
            ASSERT_NE(q->abandons, ui::mb::AbandonWork) << "an answer starts nothing, yet the work is abandoned";
            const auto declared = static_cast<ui::Answer>(q->abandons >> 16);
            EXPECT_TRUE(std::find(answers.begin(), answers.end(), declared) != answers.end())
                << "it declares an answer it does not offer";
            EXPECT_FALSE(starting.count(declared))
                << "it declares " << answerName(declared).toStdString() << ", which starts work, as its abandoning answer";
        }
    }

    for (const Row& row : kRows) {
        const QuestionSite* q = siteOf(row, catalog);
        if (!q || row.notDriven) continue;
        SCOPED_TRACE(q->where().toStdString() + ": " + q->text.toStdString());
        const int missed = missedAbandons();
        askUnderAShutdown(row, *q);
        EXPECT_EQ(missedAbandons(), missed) << "the abandon was swallowed on its way";
        clearShutdown();
        closeAllWindows();
    }
}


// A catch in the operation's path swallows the abandon and the work goes on
// into its save: the ending still abandons the work, writes nothing and
// ends the program as File > Exit does, and the abandon is seen as missed.
TEST_F(QuestionShutdownTable, AnAbandonSwallowedOnItsWayStillAbandonsTheWorkAndWritesNothing) {
    const QString site = ui::siteOf(__FILE__, kPlantedLine);
    QuestionSite q;
    q.file = site.section(QLatin1Char(':'), 0, 0);
    q.line = site.section(QLatin1Char(':'), 1).toInt();
    q.style = QStringLiteral("ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonWork");
    q.abandons = ui::mb::AbandonWork;
    m_catalog = questionCatalog();
    m_catalog.push_back(q);
    const Row row{q.file, QString(), 1, inForm("ATT_SD_BS", {notes([](frmFormNote& n) {
                                                  noteTyped(n, QStringLiteral("A note nobody chose to keep"));
                                                  askAndSwallow();
                                                  n.cmdSave_Click();
                                                  n.cmdClose_Click();
                                              })}),
                  nullptr, kPlantedText};
    const int missed = missedAbandons();
    askUnderAShutdown(row, q);
    EXPECT_GT(missedAbandons(), missed) << "the swallowed abandon went unseen";
}
