#pragma once
// Drives the program as a person does: a program folder of its own with a
// fresh copy of the bundled working database, start-up and the logon window,
// the main window's menus and grids, the modal windows they open (answered
// from a timer once they are up, enabled and visible), message boxes answered
// by script, and the output read back (the PDF's text, the database's rows).

#include "MoneyFields.h"
#include "UserClick.h"
#include "platform/runtime/Variant.h"
#include "../session/StartupFixture.h"
#include "TestSupport.h"
#include "WriteWatch.h"

#include "entry_screen_services/FormWindow.h"
#include "exchange/frmQuestions.h"
#include "forms/infant_funding/frmInfantFundingPrintChoice.h"
#include "forms/small_schools/PrintChoiceDialogs.h"
#include "foundation/frmStatus.h"
#include "main_window/RecordsetModel.h"
#include "main_window/RegisterFormWindows.h"
#include "main_window/frmMain.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"
#include "printing/PrintDriver.h"
#include "printing/ReportOutput.h"
#include "reports/ReportRun.h"
#include "session/frmLogon.h"
#include "session/LogonService.h"
#include "session/modMain.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QMessageBox>
#include <QHash>
#include <QWindow>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace pd::journey {

// Faults whose fixes are still to come: a journey row that names one is
// skipped unless PD_JOURNEYS_ALL=1, and fails in CI (a journey held back
// there would pass unseen).
inline bool allJourneys() { return qEnvironmentVariable("PD_JOURNEYS_ALL") == QLatin1String("1"); }

#define PD_SKIP_FOR_KNOWN_FAULT(fault)                                                          \
    do {                                                                                        \
        const QString pdFault = (fault);                                                        \
        if (!pdFault.isEmpty() && !::pd::journey::allJourneys())                                \
            PD_SKIP_UNLESS_CI("known fault, fixed elsewhere: " + pdFault.toStdString());        \
    } while (0)

// A row of a journey table: its name names the test (without its blanks
// and other characters a test name cannot hold), and gtest prints the row as
// its name, in --gtest_list_tests and in failures.
struct JourneyRow {
    const char* name;
};
inline std::ostream& operator<<(std::ostream& os, const JourneyRow& row) { return os << row.name; }
// The name generator of every journey table.
struct JourneyRowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        std::string out;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_') out += *c;
        return out;
    }
};

// Waits on a condition with events running; false when it still does not
// hold after ms milliseconds, the deadline after which a journey fails.
inline bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// ---- The person at the keyboard -------------------------------------------

// Answers the windows a journey expects, in order. Each expected window is
// acted on from a timer once it is the active modal window (or, for a window
// the program shows without a display as a plain window, once it is shown)
// and what the journey waits for before using it holds: the player records
// whether it was enabled and visible and then plays the person's part. A window the program only shows and returns from without a
// display is held open (its events run) until the person has closed it.
class WindowPlayer : public QObject {
public:
    using Match = std::function<bool(QWidget*)>;
    using Act = std::function<void(QWidget&)>;
    struct Seen {
        QString what;
        QString className;
        bool enabled = false;
        bool visible = false;
    };

    WindowPlayer() {
        qApp->installEventFilter(this);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    ~WindowPlayer() override { qApp->removeEventFilter(this); }

    // holdOpen: the program shows the window without a loop of its own when
    // there is no display (entry windows, dialogs with a headless hook).
    // ready: what the journey waits for before the person uses the window
    // once it is found (the boxes it shows on opening answered, say); by
    // default the window is used at once.
    void expect(const QString& what, Match match, Act act, bool holdOpen, std::function<bool()> ready = {}) {
        m_queue.push_back({what, std::move(match), std::move(act), holdOpen, std::move(ready)});
    }
    void expectNamed(const QString& objectName, Act act, bool holdOpen = false) {
        expect(objectName, [objectName](QWidget* w) { return w->objectName() == objectName; }, std::move(act),
               holdOpen);
    }
    // A modal window that comes and goes by itself while the work under way
    // runs (an upload's progress window): no answer is expected from it, and
    // it is not refused as unexpected.
    void allowNamed(const QString& objectName) { m_allowed.insert(objectName); }
    bool idle() const { return m_queue.empty(); }
    // The windows still expected, by what the journey called them.
    QStringList pending() const {
        QStringList out;
        for (const Expected& e : m_queue) out << e.what;
        return out;
    }
    const std::vector<Seen>& seen() const { return m_seen; }
    void clear() {
        m_queue.clear();
        m_seen.clear();
        m_handled.clear();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShowToParent) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow()) return false;
        if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE"))
            qInfo("shown: %s %s modal=%d", w->metaObject()->className(), qPrintable(w->objectName()), w->isModal());
        if (m_queue.empty() || !m_queue.front().match(w)) {
            refuseUnexpected(w);
            return false;
        }
        // A window that runs its own loop is answered from it; one the program
        // only shows without a display is used before the caller goes on.
        if (!m_queue.front().holdOpen) return false;
        QPointer<QWidget> guard(w);
        const QString title = w->windowTitle();
        const int actedBefore = m_acted;
        QElapsedTimer t;
        t.start();
        while (guard && guard->isVisible()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // The timer does not fire again while a window it answered is
            // still being used (a print choice asked from an entry window).
            poll();
            if (!guard || !guard->isVisible()) break;
            // Answered and still up: the person's part did not close it.
            if (m_acted > actedBefore || t.elapsed() > 60000) {
                ADD_FAILURE() << "\"" << title.toStdString() << "\" stayed open "
                              << (m_acted > actedBefore ? "after the journey answered it" : "unanswered");
                guard->close();
                break;
            }
        }
        return false;
    }

private:
    // A modal dialog nobody expects would wait for an answer the journey
    // never gives: the journey fails at once, naming it, and closes it.
    void refuseUnexpected(QWidget* w) {
        if (qobject_cast<QMessageBox*>(w)) return;   // the box player's
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || (!d->isModal() && d->windowModality() == Qt::NonModal)) return;
        if (m_handled.contains(w) || m_allowed.contains(w->objectName())) return;
        ADD_FAILURE() << "an unexpected window showed: \"" << w->windowTitle().toStdString() << "\" ("
                      << w->metaObject()->className() << " " << w->objectName().toStdString() << ")"
                      << (m_queue.empty() ? std::string() : "; expected: " + m_queue.front().what.toStdString());
        QPointer<QDialog> guard(d);
        QTimer::singleShot(0, this, [guard] {
            if (guard) guard->reject();
        });
    }

    struct Expected {
        QString what;
        Match match;
        Act act;
        bool holdOpen = false;
        std::function<bool()> ready;
    };
    QWidget* findWindow(const Match& match) const {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (match(modal)) return modal;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && match(w)) return w;
        return nullptr;
    }
    void poll() {
        if (m_queue.empty()) return;
        // A message box up over the windows is answered first: nobody can use
        // the window under it meanwhile.
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
        QWidget* w = findWindow(m_queue.front().match);
        if (!w || (m_queue.front().ready && !m_queue.front().ready())) return;
        Expected e = std::move(m_queue.front());
        m_queue.pop_front();
        m_seen.push_back({e.what, QString::fromLatin1(w->metaObject()->className()), w->isEnabled(), w->isVisible()});
        m_handled.insert(w);
        ++m_acted;
        if (!w->isEnabled()) {
            // A person cannot use it: the journey sees the window and closes it.
            ADD_FAILURE() << e.what.toStdString() << " opened disabled";
            w->close();
            return;
        }
        e.act(*w);
    }

    QTimer m_timer;
    QSet<QWidget*> m_handled;   // windows acted on (shown again as they are used)
    QSet<QString> m_allowed;    // allowNamed
    int m_acted = 0;
    std::deque<Expected> m_queue;
    std::vector<Seen> m_seen;
};

// Answers the message boxes that open as windows (MsgBoxScript on screen)
// as a person does: from the event loop, once the box is visible, the
// active window and over an enabled window, with the next queued answer or
// else its default button. A box that is still not all three at its
// deadline fails the journey with its title, text and what was wrong, and is
// answered then all the same.
class BoxPlayer : public QObject {
public:
    // The deadline of a box: it has been up for at least this many turns of
    // the timer and this long, so that a busy machine, whose turns come late
    // and whose window system answers late, does not fail a box that comes up.
    static constexpr int kTurns = 200;
    static constexpr int kDeadlineMs = 15000;

    BoxPlayer() {
        ui::MsgBoxScript::setOnScreen(true);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    ~BoxPlayer() override { ui::MsgBoxScript::setOnScreen(false); }

    // What each box answered was: its title and text.
    const QStringList& answered() const { return m_answered; }
    // The most message boxes up at one time (a box opened over another makes
    // two).
    int mostAtOnce() const { return m_mostAtOnce; }
    // While set, a box that could be answered waits until ready says it may
    // be (what the journey reads while the box is up holds), or until its
    // deadline; unset, every box is answered as soon as it can be.
    void holdEachBoxUntil(std::function<bool(QMessageBox&)> ready) { m_ready = std::move(ready); }
    // While set, the answer a box gets when no answer is queued: what choose
    // gives for it, else its default button.
    void answerEachBoxBy(std::function<std::optional<ui::Answer>(QMessageBox&)> choose) { m_choose = std::move(choose); }

    // Why a box cannot be answered yet (empty when it can): the window it
    // opens over is its parent's, else the main window.
    static QString whyNot(QMessageBox& box) {
        if (!box.isVisible()) return QStringLiteral("not shown");
        if (QApplication::activeWindow() != &box) {
            QWidget* active = QApplication::activeWindow();
            return QStringLiteral("shown behind ") +
                   (active ? QStringLiteral("\"%1\" (%2)").arg(active->windowTitle(), active->metaObject()->className())
                           : QStringLiteral("no active window"));
        }
        QWidget* under = box.parentWidget() ? box.parentWidget()->window() : nullptr;
        if (!under && hasMainWindow() && mainWindow().isVisible()) under = &mainWindow();
        if (under && !under->isEnabled())
            return QStringLiteral("over the disabled window \"%1\" (%2)").arg(under->windowTitle(), under->metaObject()->className());
        return QString();
    }

private:
    void poll() {
        int up = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++up;
        m_mostAtOnce = std::max(m_mostAtOnce, up);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || m_done.contains(box)) continue;
            // A box counts from its first turn up (its exec shows it at once).
            if (!box->isVisible() && !m_turns.contains(box)) continue;
            if (!m_turns.contains(box)) {
                QObject::connect(box, &QObject::destroyed, this, [this, box] {
                    m_done.remove(box);
                    m_turns.remove(box);
                    m_up.remove(box);
                });
                m_up[box].start();
            }
            const int turns = ++m_turns[box];
            const QString why = whyNot(*box);
            // A box the journey holds is answered at its deadline all the
            // same; the journey says what it did not find.
            const bool held = why.isEmpty() && m_ready && !m_ready(*box);
            if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE") && (turns == 1 || turns == kTurns - 1)) {
                QWindow* fw = QGuiApplication::focusWindow();
                QWidget* mw = QApplication::activeModalWidget();
                qInfo("box %s turn %d: %s; focus window %s; modal %s %s; box window %p", qPrintable(box->text()), turns,
                      qPrintable(why), fw ? qPrintable(fw->title()) : "-", mw ? mw->metaObject()->className() : "-",
                      mw ? qPrintable(mw->windowTitle()) : "", static_cast<void*>(box->windowHandle()));
            }
            if ((!why.isEmpty() || held) && (turns < kTurns || m_up[box].elapsed() < kDeadlineMs)) continue;
            if (!why.isEmpty())
                ADD_FAILURE() << "message box \"" << box->windowTitle().toStdString() << "\": \""
                              << box->text().toStdString() << "\" " << why.toStdString() << " after " << turns
                              << " turns of the event loop and " << m_up[box].elapsed() << " ms";
            answer(*box);
        }
    }
    void answer(QMessageBox& box) {
        m_done.insert(&box);
        m_turns.remove(&box);
        m_up.remove(&box);
        m_answered << box.windowTitle() + QStringLiteral(": ") + box.text();
        ui::Answer a;
        QAbstractButton* button = nullptr;
        if (ui::MsgBoxScript::take(&a)) {
            button = ui::buttonFor(box, a);
            if (!button)
                ADD_FAILURE() << "the queued answer " << static_cast<int>(a) << " is not a button of \""
                              << box.text().toStdString() << "\"";
        } else if (const std::optional<ui::Answer> chosen = m_choose ? m_choose(box) : std::nullopt) {
            button = ui::buttonFor(box, *chosen);
            if (!button)
                ADD_FAILURE() << "the chosen answer " << static_cast<int>(*chosen) << " is not a button of \""
                              << box.text().toStdString() << "\"";
        }
        if (!button) button = box.defaultButton();
        if (!button && !box.buttons().isEmpty()) button = box.buttons().front();
        QPointer<QMessageBox> guard(&box);
        // Pressed from the event loop, as a click would be.
        QTimer::singleShot(0, this, [guard, button] {
            if (guard && button) button->click();
        });
    }

    QTimer m_timer;
    std::function<bool(QMessageBox&)> m_ready;
    std::function<std::optional<ui::Answer>(QMessageBox&)> m_choose;
    QSet<QMessageBox*> m_done;
    QHash<QMessageBox*, int> m_turns;
    QHash<QMessageBox*, QElapsedTimer> m_up;   // since the box came up
    QStringList m_answered;
    int m_mostAtOnce = 0;
};

// A menu item of a window by its object name (null when it has none).
inline QAction* windowAction(QWidget& w, const QString& name) {
    for (QAction* a : w.findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

using test::userClick;

// A click on a grid row's record selector.
inline void clickRecordSelector(QTableView* grid, int row) {
    grid->scrollTo(grid->model()->index(row, 0));
    QApplication::processEvents();
    QHeaderView* h = grid->verticalHeader();
    userClick(h->viewport(), QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
}

// ---- Output read back -------------------------------------------------------

using test::pdfText;

inline int pdfPages(const QString& text) {
    if (text.isEmpty()) return 0;
    int pages = text.count(QLatin1Char('\f'));
    if (!text.endsWith(QLatin1Char('\f'))) ++pages;
    return pages;
}

// A box of a printout bound to a column of its rows, and the text the
// printout gives its value (formatted by the box's mask).
struct BoundBox {
    QString section;
    QString control;
    QString column;
    QString text;
    bool canGrow = false;   // wraps over lines
    Variant value;          // the rows' value
    QString mask;           // the box's format
};

// One report the program rendered into the journey's PDF file: its pages,
// the texts drawn on each (those of one line), and its bound boxes.
struct PrintedJob {
    QString title;
    int pages = 0;
    std::vector<QStringList> pageTexts;
    std::vector<BoundBox> boxes;
};

// The rows of a recordset, each as its columns (in capitals) and values; the
// recordset is put back on the row it stood on.
inline std::vector<std::map<QString, Variant>> readRows(db::Recordset* rs) {
    std::vector<std::map<QString, Variant>> rows;
    if (!rs || !rs->isOpen() || rs->recordCount() <= 0) return rows;
    const long saved = rs->absolutePosition();
    for (rs->moveFirst(); !rs->EOF(); rs->moveNext()) {
        std::map<QString, Variant> row;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            db::Field f = rs->field(i);
            row[f.name().toUpper()] = f.value();
        }
        rows.push_back(std::move(row));
    }
    if (saved > 0) rs->setAbsolutePosition(saved);
    else rs->moveFirst();
    return rows;
}

// The boxes of a layout bound to a column of its rows, with the text each
// value of the rows prints as (the report's own held display): a detail box
// for every row, a group header's box for the first row of each group, a group
// footer's for the last, a report header's for the first row, and a child
// row's box for each child row printed under a group header (those whose link
// column holds the header row's). Sums, page headers and footers are left out.
inline std::vector<BoundBox> boundBoxes(report::Report& r) {
    std::vector<BoundBox> out;
    const std::vector<std::map<QString, Variant>> rows = readRows(r.dataSource());
    if (rows.empty()) return out;
    const auto valueOf = [](const std::map<QString, Variant>& row, const QString& column) {
        const auto it = row.find(column.toUpper());
        return it == row.end() ? Variant::null() : it->second;
    };
    const auto keyOf = [&](const std::map<QString, Variant>& row, const QString& column) {
        const Variant v = valueOf(row, column);
        return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v);
    };
    // The group headers, outermost first: a header prints where its own key
    // or that of a group around it changes.
    std::vector<report::Section*> headers;
    for (report::Section* s : r.sections())
        if (s->kind == report::SectionKind::GroupHeader && !s->childRows) headers.push_back(s);
    const auto headerRows = [&](const report::Section* header) {
        std::vector<size_t> at;
        for (size_t i = 0; i < rows.size(); ++i) {
            bool starts = i == 0;
            for (const report::Section* h : headers) {
                starts = starts || keyOf(rows[i], h->groupField) != keyOf(rows[i - 1], h->groupField);
                if (h == header) break;
            }
            if (starts) at.push_back(i);
        }
        return at;
    };
    const auto addBoxes = [&](const report::Section& s, const std::vector<std::map<QString, Variant>>& printed) {
        for (const report::Control& c : s.controls) {
            if (c.kind != report::Control::Kind::Field || !c.visible || c.dataField.isEmpty() ||
                c.aggregate != report::Control::Aggregate::None)
                continue;
            for (const auto& row : printed) {
                const Variant v = valueOf(row, c.dataField);
                if (v.isNull() || v.isEmpty()) continue;
                // The program's own display rule, showing at least the
                // decimals a box takes: a printout that rounds a held decimal
                // away prints another text than this. Money (a box typed in
                // dollars, a field beside a "$") prints its cents in twos,
                // whatever the layout says of the field.
                const vb::HeldDecimals held = c.held == vb::HeldDecimals::Rounded ? c.held
                                              : test::printsMoney(gParam().formname, s, c) ? vb::HeldDecimals::Cents
                                                                                           : vb::HeldDecimals::Shown;
                const QString text =
                    (c.format.isEmpty() ? vb::strOrEmpty(v)
                                        : vb::formatHeld(v, c.format, {.maxDecimals = std::max(r.heldDecimals, vb::kBoxDecimals),
                                                                       .decimals = held}))
                        .trimmed();
                if (!text.isEmpty()) out.push_back({s.name, c.name, c.dataField, text, c.canGrow, v, c.format});
            }
        }
    };
    for (report::Section* s : r.sections()) {
        if (!s->visible) continue;
        std::vector<std::map<QString, Variant>> printed;
        if (s->childRows) {
            // Child rows print under each printing of their group's header.
            const auto header = std::find_if(headers.begin(), headers.end(), [&](const report::Section* h) {
                return h->name.compare(s->parentGroup, Qt::CaseInsensitive) == 0;
            });
            if (header == headers.end() || !(*header)->visible) continue;
            const std::vector<std::map<QString, Variant>> children = readRows(s->childRows);
            for (size_t i : headerRows(*header)) {
                const QString link = keyOf(rows[i], s->parentLinkField);
                for (const auto& child : children)
                    if (keyOf(child, s->childLinkField) == link) printed.push_back(child);
            }
            addBoxes(*s, printed);
            continue;
        }
        switch (s->kind) {
        case report::SectionKind::Detail: printed = rows; break;
        case report::SectionKind::GroupHeader:
            for (size_t i : headerRows(s)) printed.push_back(rows[i]);
            break;
        case report::SectionKind::GroupFooter:
            // A group's footer prints with the group's last row.
            for (size_t i = 0; i < rows.size(); ++i)
                if (i + 1 == rows.size() ||
                    valueOf(rows[i], s->groupField).toString() != valueOf(rows[i + 1], s->groupField).toString())
                    printed.push_back(rows[i]);
            break;
        case report::SectionKind::ReportHeader: printed.push_back(rows.front()); break;
        default: break;
        }
        addBoxes(*s, printed);
    }
    return out;
}

// The words of a printed text, as pdftotext separates them.
inline QStringList words(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// Whether a printed text shows the box's text as whole words: one after the
// other on a line, or (a box that wraps) each of its words somewhere. A
// number never matches a part of a longer word ("2" in "2002-03").
inline bool showsBox(const QString& text, const BoundBox& box) {
    const QStringList want = words(box.text);
    if (want.isEmpty()) return true;
    if (box.canGrow) {
        const QStringList all = words(text);
        for (const QString& w : want)
            if (!all.contains(w)) return false;
        return true;
    }
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList have = words(line);
        for (qsizetype i = 0; i + want.size() <= have.size(); ++i)
            if (have.mid(i, want.size()) == want) return true;
    }
    return false;
}

// ---- The program ------------------------------------------------------------

// The folder the build lays the program out in (PD_PROGRAM_DIR under ctest).
inline QString bundledDatabase() { return test::builtLibraryDir() + QStringLiteral("/Data/OVMLEA.db"); }

// A program folder (Data, Import, Export, Help) with a fresh copy of the
// bundled working database: the one the build made, else one made from the
// same scripts.
inline void layOutProgram(const QString& root) {
    const test::OwnWrites fixture;   // the test's own files, not the program's
    QDir r(root);
    for (const char* sub : {"Data", "Import", "Export", "Help"}) r.mkpath(QString::fromLatin1(sub));
    const QString target = r.filePath(QStringLiteral("Data/OVMLEA.db"));
    QFile::remove(target);
    if (!QFileInfo::exists(bundledDatabase()) || !QFile::copy(bundledDatabase(), target))
        test::buildWorkingDb(target, true);
    const QString ini = test::sourceDir() + QStringLiteral("/db/Installation.ini");
    QFile::copy(ini, r.filePath(QStringLiteral("Data/Installation.ini")));
}

// A separate connection to a program folder's working database.
inline std::unique_ptr<db::Connection> openDatabase(const QString& root) {
    auto c = std::make_unique<db::Connection>();
    c->open(test::connectionStringFor(root + QStringLiteral("/Data/OVMLEA.db")));
    return c;
}

// One run of the program on a folder: start-up, the logon of a contact, the
// main window; ended (and every program-wide state put back) with the object.
class ProgramRun {
public:
    // How the run's message boxes are answered: by the queued script without
    // a window, or as windows on the screen by the box player.
    enum class Boxes { Scripted, OnScreen };

    explicit ProgramRun(const QString& root, Boxes boxes = Boxes::Scripted) : m_root(root) {
        test::resetProgramState();
        if (boxes == Boxes::OnScreen) m_boxes = std::make_unique<BoxPlayer>();
        // Every report rendered into the PDF file the printer setup chose.
        report::setRenderObserver([this](report::Report& r, QPagedPaintDevice& device) {
            auto* printer = dynamic_cast<QPrinter*>(&device);
            if (m_pdf.isEmpty() || !printer || printer->outputFileName() != m_pdf) return;
            PrintedJob job;
            job.title = r.title;
            job.pages = r.pageCount();
            job.pageTexts.resize(static_cast<size_t>(std::max(job.pages, 0)));
            for (const report::DrawnText& t : r.lastRender()) {
                const report::Section* sec = r.section(t.section);
                const report::Control* c = sec ? sec->control(t.control) : nullptr;
                if (t.page < 1 || t.page > job.pages || (c && c->canGrow) || t.text.contains(QLatin1Char('\n'))) continue;
                job.pageTexts[static_cast<size_t>(t.page - 1)] << t.text;
            }
            job.boxes = boundBoxes(r);
            printed.push_back(std::move(job));
        });
        sys::Settings::remove(QStringLiteral("ExportDatabasePassword"));
        registerLogonWindows();
        registerFormWindows();
        m_pdfPrinterWas = ProgramPrinter().outputFileName();
        // The entry windows' File > Print and the reports shown for printing
        // open the preview; the person presses its Print button.
        // The preview opens with the printer turned to the layout's
        // orientation, as the program's own preview has it.
        const auto pressPrint = [](FormReport& rpt) {
            QPrinter& printer = report::programPrinter();
            const QPageLayout::Orientation before = printer.pageLayout().orientation();
            printer.setPageOrientation(rpt.layout().orientation);
            auto preview = rpt.layout().createPreview(printer);
            for (QAction* a : preview->findChildren<QAction*>())
                if (a->text().remove(QLatin1Char('&')) == QLatin1String("Print")) {
                    a->trigger();
                    break;
                }
            printer.setPageOrientation(before);
        };
        setFormReportPreviewHook(pressPrint);
        printing::setReportOutput({{}, pressPrint});
    }
    ~ProgramRun() {
        end();
        report::setRenderObserver({});
        m_boxes.reset();
        setFormReportPreviewHook({});
        printing::setReportOutput({});
        ProgramPrinter().setOutputFileName(m_pdfPrinterWas);
        ui::FileDialogScript::clear();
        test::resetProgramState();
    }

    WindowPlayer player;
    // The reports rendered into the PDF file since printToPdf, in order.
    std::vector<PrintedJob> printed;

    // Starts the program and logs on as the contact through the logon window.
    // False (with the reason recorded as a failure) when the main window is
    // not up afterwards.
    bool logOn(const QString& contact) {
        bool chosen = false;
        bool logonEnabled = false;
        QStringList listed;
        player.expectNamed(QStringLiteral("frmLogon"), [&](QWidget& w) {
            auto& logon = static_cast<frmLogon&>(w);
            logonEnabled = logon.cmdLogon->isEnabled();
            chosen = logon.chooseContact(contact);
            for (int i = 0; i < logon.dcmUser->count(); ++i) listed << logon.dcmUser->itemText(i);
            listed << QStringLiteral("[set %1]").arg(logon.contactList() ? logon.contactList()->recordCount() : -1);
            if (chosen) logon.cmdLogon->click();
            else logon.cmdExit->click();
        });
        if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE"))
            for (QWidget* t : QApplication::topLevelWidgets())
                qInfo("before logon: %s %s visible=%d", t->metaObject()->className(), qPrintable(t->objectName()), t->isVisible());
        const StartOutcome outcome = Main(m_root, false);
        if (outcome != StartOutcome::LogonShown) {
            ADD_FAILURE() << "start-up ended with " << static_cast<int>(outcome) << "; boxes: "
                          << test::shownBoxTexts().join(" | ").toStdString();
            return false;
        }
        if (!chosen) {
            ADD_FAILURE() << contact.toStdString() << " is not in the logon window's list: "
                          << listed.join(", ").toStdString() << "; boxes: " << test::shownBoxTexts().join(" | ").toStdString() << "; db " << gParam().MDBFile().toStdString()
                          << " contacts " << gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM CONTACTS")).toString().toStdString()
                          << " leas " << gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OVM_LEAS")).toString().toStdString()
                          << " list " << [] { auto rs = getRS_Contacts(); return rs->recordCount(); }();
            return false;
        }
        EXPECT_TRUE(logonEnabled);
        if (!hasMainWindow() || !mainWindow().isVisible()) {
            ADD_FAILURE() << "no main window after the logon of " << contact.toStdString() << "; boxes: "
                          << test::shownBoxTexts().join(" | ").toStdString();
            return false;
        }
        QApplication::processEvents();
        return true;
    }

    frmMain& main() { return mainWindow(); }

    // Triggers a menu item as a click on it does (its menus opened first).
    void menu(const QString& item) {
        QAction* a = main().menuItem(item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        ASSERT_TRUE(a->isEnabled() && a->isVisible()) << item.toStdString() << " is not available";
        a->trigger();
        QApplication::processEvents();
    }

    // Print to File (PDF) as the printer setup leaves the printer; the jobs
    // printed into it are kept from now on.
    void printToPdf(const QString& path) {
        QFile::remove(path);
        m_pdf = path;
        printed.clear();
        QPrinter& p = ProgramPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
    }

    // The LEA grid's first row chosen by its record selector: the forms grid
    // lists that LEA's forms.
    bool chooseFirstLea() {
        QTableView* grid = main().dgLEA;
        if (!grid->model() || grid->model()->rowCount() == 0) return false;
        clickRecordSelector(grid, 0);
        return waitFor([&] { return main().dgForms->isEnabled(); });
    }

    // The status text window's text of the last run (empty when none showed).
    static QString lastLog() {
        frmStatus* s = frmStatus::lastShown();
        return s ? s->txtStatus->toPlainText() : QString();
    }

    QString root() const { return m_root; }
    // The player of the boxes on screen (null when they are scripted).
    BoxPlayer* boxes() const { return m_boxes.get(); }

    void end() {
        if (!hasMainWindow()) return;
        frmMain* w = &mainWindow();
        if (w->isVisible()) w->close();
        QApplication::processEvents();
        delete w;
        test::closeAllWindows();
        // Closing the main window ends the program's event loop; in this one
        // process the next run must find the loops running again.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

private:
    QString m_root;
    QString m_pdfPrinterWas;
    QString m_pdf;
    std::unique_ptr<BoxPlayer> m_boxes;
};

// ---- The forms grid ----------------------------------------------------------

// One form opened from the forms grid: whether its window showed, the boxes
// shown meanwhile, the window's context, and whether the main window was
// usable again afterwards.
struct FormVisit {
    QString form;
    QString displayName;   // as the forms grid lists it
    bool shown = false;
    std::vector<ui::ShownBox> boxes;
    clsGlobalParam ctx;
    bool mainEnabledAfter = false;
    std::vector<PrintedJob> printed;   // the reports File > Print rendered into the PDF file
};

// A menu item of an entry window used as a person does; false when the
// window has no such item or it is greyed.
inline bool useItem(QWidget& w, const char* item) {
    QAction* a = windowAction(w, QString::fromLatin1(item));
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    QApplication::processEvents();
    return true;
}

// File > Print of an entry window; a print choice the form asks for first
// (which rows or report to print) is answered with its first choice.
inline void printForm(WindowPlayer& player, QWidget& w) {
    player.expect(QStringLiteral("the print choice"),
                  [](QWidget* x) {
                      return qobject_cast<PrintChoiceDialog*>(x) || qobject_cast<frmInfantFundingPrintChoice*>(x);
                  },
                  [](QWidget& x) {
                      if (auto* first = x.findChild<QRadioButton*>()) first->click();
                      if (auto* c = qobject_cast<PrintChoiceDialog*>(&x)) {
                          c->cmdView->click();
                          return;
                      }
                      // The infant funding choice stays up for another report.
                      auto& c = static_cast<frmInfantFundingPrintChoice&>(x);
                      c.cmdView->click();
                      c.cmdClose->click();
                  },
                  true);
    // File > Print may be a menu of printouts (the report, a summary): the
    // first is chosen.
    QAction* print = windowAction(w, QStringLiteral("mnuFile_Print"));
    if (print && print->menu() && !print->menu()->actions().isEmpty()) {
        QAction* first = print->menu()->actions().front();
        if (print->isEnabled() && first->isEnabled()) {
            first->trigger();
            QApplication::processEvents();
        }
    } else {
        useItem(w, "mnuFile_Print");
    }
    player.clear();   // no choice was asked for
}

inline int formRow(frmMain& w, const QString& formName) {
    RecordsetModel* m = w.formsModel();
    for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->text(r, QStringLiteral("FORM_NAME")) == formName) return r;
    return -1;
}

// Opens every form of the forms grid in turn by its record selector and plays
// steps on its window (which must close it). before runs ahead of each
// opening.
inline std::vector<FormVisit> visitEveryForm(ProgramRun& run, const std::function<void(QWidget&)>& steps,
                                             const std::function<void(const QString&)>& before = {}) {
    std::vector<FormVisit> out;
    frmMain& w = run.main();
    if (!w.formsModel()) return out;
    QStringList forms;
    for (int r = 0; r < w.formsModel()->rowCount(); ++r) forms << w.formsModel()->text(r, QStringLiteral("FORM_NAME"));
    QElapsedTimer clock;
    clock.start();
    for (const QString& form : forms) {
        if (!w.dgForms->isEnabled() && !run.chooseFirstLea()) {
            ADD_FAILURE() << "the forms grid stays off before " << form.toStdString();
            break;
        }
        const int row = formRow(w, form);
        if (row < 0) {
            ADD_FAILURE() << form.toStdString() << " left the forms grid";
            continue;
        }
        ui::MsgBoxScript::clear();
        if (before) before(form);
        FormVisit v;
        v.form = form;
        v.displayName = w.formsModel()->text(row, QStringLiteral("FORM_DISPLAY_NAME"));
        run.player.expect(QStringLiteral("the entry window of ") + form,
                          [](QWidget* x) {
                              // An entry window: a dialog with the File menu of the entry screens.
                              return qobject_cast<QDialog*>(x) && windowAction(*x, QStringLiteral("mnuFile_Close"));
                          },
                          [&](QWidget& x) {
                              v.shown = true;
                              v.ctx = gParam();
                              // A form kept by kinds shows rows once a kind is chosen.
                              if (auto* fw = qobject_cast<FormWindow*>(&x); fw && fw->hasKinds()) fw->ChooseKind(0);
                              steps(x);
                              if (x.isVisible() && !useItem(x, "mnuFile_Close")) x.close();
                          },
                          true);
        // The window opens (and is used and closed) inside the click.
        clickRecordSelector(w.dgForms, row);
        v.mainEnabledAfter = waitFor([&] { return w.isEnabled(); }, 30000);
        if (!v.shown) run.player.clear();
        v.boxes = ui::MsgBoxScript::shown();
        v.printed = run.printed;
        if (qEnvironmentVariableIsSet("PD_JOURNEY_TRACE")) qInfo("%s: %lld ms", qPrintable(form), clock.restart());
        out.push_back(std::move(v));
    }
    return out;
}

// ---- A county ready for certification ----------------------------------------

// The demo contacts whose grids together hold every form of the demo county.
inline const char* const kDemoContacts[] = {"Marla Quenby",    "Ines Brathwick", "Dorian Pellham", "Sunniva Okorafor",
                                            "Ansel Marrowby",  "Wren Tollivar",  "Basil Okonjo",   "Greta Lindqvist",
                                            "Rafael Umberly",  "Noor Pettigrew", "Corwin Ashdale", "Lucia Fennimore"};
inline const QString kCountyOffice = QStringLiteral("Marla Quenby");

// Whether a person can reach a menu item: it and every menu above it shown
// and enabled.
inline bool reachable(QAction* a) {
    if (!a || !a->isVisible() || !a->isEnabled()) return false;
    for (QObject* o : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) return reachable(m->menuAction());
    return true;
}

// The LEA menu's lists (each with its own forms: attendance, revenue limits,
// taxes, SELPA) that the logon offers.
inline QStringList leaLists(frmMain& w) {
    QStringList out;
    for (const char* name : {"mnuLEA_COE_Attendance", "mnuLEA_COE_Revenue", "mnuLEA_SD_Attendance", "mnuLEA_SD_Revenue",
                             "mnuLEA_Charter_Attendance", "mnuTAX_SD", "mnuSelpa"})
        if (reachable(w.menuItem(QString::fromLatin1(name)))) out << QString::fromLatin1(name);
    return out;
}

// Every demo contact opens each form of each LEA list of their LEA menu and
// checks and saves it (a form without an edit check, Check/Save greyed,
// records its status when saved).
// period: the Period menu item chosen after the logon (none: the period the
// program starts in).
inline void checkEveryForm(const QString& root, const QString& period = QString()) {
    for (const char* contact : kDemoContacts) {
        ProgramRun run(root);
        if (!run.logOn(QString::fromLatin1(contact))) continue;
        if (!period.isEmpty()) run.menu(period);
        for (const QString& list : leaLists(run.main())) {
            run.main().menuItem(list)->trigger();
            QApplication::processEvents();
            if (!run.chooseFirstLea()) continue;
            visitEveryForm(run, [](QWidget& x) {
                if (!useItem(x, "mnuFile_SaveAndCheck")) useItem(x, "mnuFile_Save");
            });
        }
    }
}

// File > Export > Certified Data > All as the county office (or the contact
// named), the questions answered No; the file written to the Export folder
// (log: the export's log).
// The same in a run whose logon was made (the run's boxes on screen): whether
// the certification questions were asked, and the newest certified data file
// of the Export folder (empty when there is none).
struct CertifiedExportSeen {
    bool asked = false;
    QString file;
};
// form: Export > Certified Data > Selected of that form alone (by its
// FORM_NAME) of the first LEA, in place of All.
inline CertifiedExportSeen exportCertifiedIn(ProgramRun& run, const QString& period = QString(),
                                             const QString& form = QString()) {
    CertifiedExportSeen seen;
    if (!period.isEmpty()) run.menu(period);
    run.chooseFirstLea();
    if (!form.isEmpty()) {
        frmMain& w = run.main();
        if (w.dgLEAModel->text(0, QStringLiteral("SELECTED")) != QLatin1String("Yes")) {
            const QModelIndex cell = w.dgLEAModel->index(0, std::max(w.dgLEAModel->columnIndex(QStringLiteral("SELECTED")), 0));
            userClick(w.dgLEA->viewport(), w.dgLEA->visualRect(cell).center());
        }
        w.cmdSelection(1)->click();   // no form ...
        QApplication::processEvents();
        const int row = formRow(w, form);
        EXPECT_GE(row, 0) << form.toStdString() << " is not in the forms grid";
        if (row < 0) return seen;
        const QModelIndex cell = w.formsModel()->index(row, std::max(w.formsModel()->columnIndex(QStringLiteral("SELECTED")), 0));
        w.dgForms->scrollTo(cell);
        userClick(w.dgForms->viewport(), w.dgForms->visualRect(cell).center());   // ... but this one
        EXPECT_EQ(w.formsModel()->text(row, QStringLiteral("SELECTED")), QStringLiteral("Yes"));
    }
    run.player.expectNamed(QStringLiteral("frmQuestions"), [&](QWidget& x) {
        seen.asked = true;
        auto& q = static_cast<exchange::frmQuestions&>(x);
        for (QRadioButton* no : q.optNo) no->click();
        q.cmdOK->click();
    }, true);
    run.menu(form.isEmpty() ? QStringLiteral("mnu_ALL_Export") : QStringLiteral("mnu_Export_Selected"));
    if (seen.asked)
        EXPECT_TRUE(waitFor([&] { return run.main().isEnabled() && run.player.idle(); }))
            << "the export did not end; still expected: " << run.player.pending().join(", ").toStdString();
    else
        run.player.clear();   // the command ended before its questions
    QDir exportDir(run.root() + QStringLiteral("/Export"));
    const QStringList files = exportDir.entryList({QStringLiteral("V*")}, QDir::Files, QDir::Time);
    if (!files.isEmpty()) seen.file = exportDir.filePath(files.front());
    return seen;
}

inline QString exportCertified(const QString& root, const QString& period = QString(),
                               const QString& contact = kCountyOffice, QString* log = nullptr) {
    ProgramRun run(root, ProgramRun::Boxes::OnScreen);
    if (!run.logOn(contact)) return QString();
    const CertifiedExportSeen seen = exportCertifiedIn(run, period);
    EXPECT_TRUE(seen.asked) << "the certification questions did not show";
    if (log) *log = ProgramRun::lastLog();
    EXPECT_FALSE(seen.file.isEmpty()) << "no certified data file; log:\n" << ProgramRun::lastLog().toStdString()
                                      << "\nboxes: " << test::shownBoxTexts().join(" | ").toStdString();
    return seen.file;
}

// ---- Comparing databases ----------------------------------------------------

// Every row of a table for the county, fiscal year and period, as text, in
// a fixed order: the rows compare equal when their texts do.
inline QStringList tableRows(db::Connection& c, const QString& table, const QString& where, const db::Params& params,
                             const QString& columns = QStringLiteral("*")) {
    QStringList out;
    auto rs = std::make_unique<db::Recordset>();
    rs->open(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where, c, params);
    for (; !rs->EOF(); rs->moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            db::Field f = rs->field(i);
            const Variant v = f.value();
            cells << f.name() + QLatin1Char('=') + (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << cells.join(QLatin1Char(';'));
    }
    out.sort();
    return out;
}

// What sets two lists of rows from tableRows apart, for a failure message:
// the cells that differ where both hold a row, and the rows only one holds.
inline std::string rowDifferences(const QStringList& expected, const QStringList& actual) {
    QStringList out;
    const qsizetype both = std::min(expected.size(), actual.size());
    for (qsizetype r = 0; r < both; ++r) {
        const QStringList e = expected[r].split(QLatin1Char(';')), a = actual[r].split(QLatin1Char(';'));
        if (e.size() != a.size()) {
            out << QStringLiteral("row %1: expected %2\n        got %3").arg(r).arg(expected[r], actual[r]);
            continue;
        }
        for (qsizetype i = 0; i < e.size(); ++i)
            if (e[i] != a[i]) out << QStringLiteral("row %1: expected %2, got %3").arg(r).arg(e[i], a[i]);
    }
    for (qsizetype r = both; r < expected.size(); ++r) out << QStringLiteral("missing: ") + expected[r];
    for (qsizetype r = both; r < actual.size(); ++r) out << QStringLiteral("extra: ") + actual[r];
    return out.join(QLatin1Char('\n')).toStdString();
}

}  // namespace pd::journey
