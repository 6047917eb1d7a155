/*
 * Gives each test a clean set of globals, a session on its own temporary folder, and recorders in
 * place of the main window, the program's end and the password prompt. Tests queue answers in
 * typedPasswords and afterwards read what happened from promptedFor, mainWindowShown, endedWith
 * and the message box script. The same reset runs before and after each test, because the state
 * lives in globals that outlast the fixture object.
 */
#pragma once
// A program folder with the demo county, the global context and the shared
// connection on it, and the logon and user windows' seams answered by the test.

#include "TestSupport.h"

#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"
#include "session/ContactPassword.h"
#include "session/LogonHooks.h"
#include "session/UserTools.h"
#include "session/frmLogon.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <deque>
#include <optional>

namespace pd::test {

class LogonTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetState();
        openProgramSession(dir.path());
        gParam().ReportPeriod = 2;
        registerLogonWindows();
        logonWindowHooks().showMainWindow = [this] { ++mainWindowShown; };
        logonWindowHooks().endProgram = [this](int code) { endedWith = code; };
        setPasswordPrompt([this](const QString& name, QString& password) {
            promptedFor.push_back(name);
            // An empty queue acts as Cancel, so a prompt the test did not expect cannot block it,
            // and the name is still recorded above.
            if (typedPasswords.empty()) return false;
            std::optional<QString> next = typedPasswords.front();
            typedPasswords.pop_front();
            if (!next) return false;
            password = *next;
            return true;
        });
    }
    void TearDown() override {
        // Closing a New User window would open a logon window again.
        logonHooks() = LogonHooks{};
        // Repeated because closing a window or handling its events can bring up another, which the
        // list taken for this round does not hold.
        for (int round = 0; round < 3; ++round) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) w->close();
            QApplication::processEvents();
        }
        resetState();
    }

    // Also runs before anything has been opened, so each step must cope with there being nothing
    // to clear.
    static void resetState() {
        destroyGlobalAdoUtil();
        destroyGlobalParam();
        ui::MsgBoxScript::clear();
        PeriodSetting.clear();
        NewContactName.clear();
        ModeTitle.clear();
        UserWindowMode.clear();
        CurrentWindowName.clear();
        logonHooks() = LogonHooks{};
        logonWindowHooks() = LogonWindowHooks{};
        setPasswordPrompt({});
        userWindowModalShow() = {};
    }

    db::Connection& conn() { return gAdoUtil().Conn(); }
    void exec(const QString& sql, const db::Params& params = {}) { conn().execute(sql, params); }
    Variant scalar(const QString& sql, const db::Params& params = {}) { return conn().scalar(sql, params); }

    int contactId(const QString& name) {
        return scalar(QStringLiteral("SELECT id FROM CONTACTS WHERE CONTACT = ?"), {Variant(name)}).toLong();
    }

    // The texts of the message boxes shown so far.
    static QStringList shownTexts() {
        QStringList out;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) out << b.text;
        return out;
    }

    // Visible top-level windows of a class name.
    template <class W>
    static QList<W*> openWindows() {
        QList<W*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<W*>(w); t && t->isVisible()) out << t;
        return out;
    }

    // Destroyed only after TearDown, by which time resetState has let go of the connection to the
    // database.
    TempDir dir;
    int mainWindowShown = 0;
    std::optional<int> endedWith;
    QStringList promptedFor;
    std::deque<std::optional<QString>> typedPasswords;   // nullopt: Cancel
};

}  // namespace pd::test

