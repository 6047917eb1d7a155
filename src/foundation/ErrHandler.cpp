#include "foundation/ErrHandler.h"

#include "foundation/DatabaseBusy.h"
#include "foundation/Globals.h"
#include "platform/db/Connection.h"
#include "platform/files/CheckedFile.h"
#include "platform/system/ProtectedSetting.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

namespace pd {

namespace {

std::function<void()>& abortHandler() {
    static std::function<void()> handler;
    return handler;
}

constexpr long kOutOfMemory = 7;
constexpr long kInternalError = 51;

}  // namespace

QString errorReportText(long number, const QString& description, const QString& project,
                        const QString& source, const QString& procedure) {
    const QStringList lines{
        QStringLiteral("Error No: ") + QString::number(number),
        QStringLiteral("Description: ") + description,
        QStringLiteral("Project: ") + project,
        QStringLiteral("Source: ") + source,
        QStringLiteral("Procedure: ") + procedure,
        QStringLiteral("Version: ") + gVersionText,
    };
    return lines.join(QStringLiteral("\r\n"));
}

ui::Answer ReportError(long number, const QString& description, const QString& project,
                       const QString& source, const QString& procedure) {
    return ui::msgBox(errorReportText(number, description, project, source, procedure),
                      ui::mb::Exclamation | ui::mb::AbortRetryIgnore | ui::mb::DefaultButton1 |
                          ui::mb::SystemModal | ui::mb::AbandonIgnore,
                      QStringLiteral("Exception"));
}

void setAbortHandler(std::function<void()> handler) { abortHandler() = std::move(handler); }

void abortProgram() {
    if (abortHandler()) abortHandler()();
    // Ends at once: no window's closing handler and no static destructor runs.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(1);
}

bool guarded(const QString& source, const QString& procedure, const std::function<void()>& fn) {
    // The procedure's run on its thread: the outermost one of its loop holds
    // an abandon thrown inside it, and ends it when it returns.
    const ProcedureRun run;
    const bool nested = !run.outermost();
    // The abandon under way came back as something else, or not at all (a
    // catch on the way swallowed it): it is missed, and the procedure ends as
    // abandoned. Nothing is thrown for it: a procedure run from a window's
    // own loop inside another would throw through that loop; the procedure
    // outside goes on only as far as its next write step.
    const auto missed = [] {
        noteAbandonMissed();
        return false;
    };
    for (;;) {
        long number = 0;
        QString description;
        try {
            fn();
            if (abandonUnderWay()) return missed();
            return true;
        } catch (const ui::Abandoned&) {
            // Nobody was there to answer the work's question: the whole of
            // the work ends (the procedure an event ran), and says nothing.
            // That procedure ends the abandon; until then no write step goes on.
            if (nested) throw;
            return false;
        } catch (const VbError& e) {
            if (abandonUnderWay()) return missed();
            if (isDatabaseRetryable(e)) {
                if (askRetryAfter(e)) continue;   // the operation runs again from its start
                return false;
            }
            if (db::isDatabaseReadOnly(e)) {
                // No program error, and Retry cannot mend it: said once, in words.
                tellDatabaseReadOnly();
                return false;
            }
            number = e.number();
            description = e.description();
        } catch (const files::FileWriteError& e) {
            if (abandonUnderWay()) return missed();
            // A file that could not be written (a full disk, a folder that
            // refuses it): said with the file's name; Retry runs the
            // operation again from its start, Cancel keeps the earlier file.
            if (ui::askRetryWrite(e)) continue;
            return false;
        } catch (const sys::ProtectedSettingError& e) {
            if (abandonUnderWay()) return missed();
            // The user's key file or settings store, not the program: the
            // message says what to do, and the operation is abandoned.
            ui::msgBox(e.message(), ui::mb::Exclamation | ui::mb::OKOnly);
            return false;
        } catch (const std::bad_alloc&) {
            if (abandonUnderWay()) return missed();
            number = kOutOfMemory;
            description = QStringLiteral("Out of memory");
        } catch (const std::exception& e) {
            if (abandonUnderWay()) return missed();
            number = kInternalError;
            description = QString::fromLocal8Bit(e.what());
            if (description.isEmpty()) description = QStringLiteral("Internal error");
        }
        switch (ReportError(number, description, kProjectText, source, procedure)) {
        case ui::Answer::Abort:
            abortProgram();
        case ui::Answer::Retry:
            continue;   // the operation runs again from its start
        default:
            return false;   // Ignore: the operation is abandoned
        }
    }
}

}  // namespace pd
