/*
 * Puts a forecasting year's database file in place and opens the shared connection on it. The
 * path, question and statement helpers only build text, though the question also checks whether a
 * file exists; openForecastDatabase ties them together. It settles whether a copy is needed, picks
 * the source, copies, adds the Actual tables when the source was the working database, and then
 * opens the connection. The shared connection must already be closed when it starts, and each
 * early return leaves it unopened.
 */
#include "main_window/ModeDatabases.h"

#include "foundation/Utilities.h"
#include "foundation/clsDataAccess.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"
#include "session/modMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace pd {

namespace {

const QString kForecastingTitle = QStringLiteral("Forecasting");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// A year outside 0 to 3 gives an empty text, and forecastDatabasePath then yields a name without a
// year, so callers must keep to the range.
QString forecastYearText(int year) {
    switch (year) {
    case 0: return QStringLiteral("2002-2003");
    case 1: return QStringLiteral("2003-2004");
    case 2: return QStringLiteral("2004-2005");
    case 3: return QStringLiteral("2005-2006");
    default: return QString();
    }
}

QString forecastDatabasePath(const QString& basePath, int year) {
    return basePath + QStringLiteral("/Data/OVMLEA_Forecast") + forecastYearText(year) + QStringLiteral(".db");
}

QString forecastOverwriteQuestion(int year, const QString& basePath) {
    QString first;
    switch (year) {
    case 0:
        first = QStringLiteral("Do you want to copy the 2002-2003");
        break;
    case 1:
        // Year 1 has two possible sources, and this check mirrors the choice in
        // openForecastDatabase: the 2002-2003 forecast when that file exists, else the working
        // database. Both places must change together, or the question would name the wrong source.
        first = QFileInfo::exists(forecastDatabasePath(basePath, 0))
                    ? QStringLiteral("Do you want to copy the forecasted 2002-2003")
                    : QStringLiteral("Do you want to copy the 2002-2003");
        break;
    case 2:
        first = QStringLiteral("Do you want to copy the forecasted 2003-2004");
        break;
    default:
        first = QStringLiteral("Do you want to copy the forecasted 2004-2005");
        break;
    }
    return first + QStringLiteral(" year's latest data to the forecasting database? ") + kCrLf +
           QStringLiteral("If Yes, all data in the forecasting database will be overwritten!");
}

QStringList actualTableStatements() {
    return {
        QStringLiteral("CREATE TABLE ParamActual AS SELECT Param.* FROM Param"),
        QStringLiteral("CREATE TABLE PreloadActual AS SELECT Preload.* FROM Preload"),
        QStringLiteral("CREATE TABLE LeaSelpaParamsActual AS SELECT LeaSelpaParams.* FROM LeaSelpaParams"),
    };
}

void reportForecastCopyFailure(const FileCopyResult& result, const QString& source,
                               const QString& target) {
    // An empty text takes the wait window away, so that it does not stand beside the box.
    ShowWaitMsg(QString());
    switch (result.status) {
    case FileCopyResult::Status::Copied:
        return;
    case FileCopyResult::Status::SourceLocked:
        ui::msgBox(QFileInfo(source).absoluteFilePath() +
                       QStringLiteral(" is currently open and locked by another process. Cannot continue."),
                   ui::mb::Information | ui::mb::OKOnly);
        return;
    case FileCopyResult::Status::TargetLocked:
        ui::msgBox(QStringLiteral("Deleting old Forecasting database: ") + result.error + kCrLf +
                       QStringLiteral("Click OK to switch back to Certification mode..."),
                   ui::mb::Information | ui::mb::OKOnly, kForecastingTitle);
        return;
    case FileCopyResult::Status::Failed:
        ui::msgBox(copyFailureText(result, source, target) + kCrLf + QStringLiteral("Cannot continue."),
                   ui::mb::Information | ui::mb::OKOnly);
        return;
    }
}

bool openForecastDatabase(int year) {
    const clsGlobalParam& context = gParam();
    const QString target = forecastDatabasePath(context.BasePath, year);

    // An existing copy is used as it is unless the user wants it made anew.
    bool newCopy = true;
    // Without an existing file there is nothing to overwrite, so no question is asked and the copy
    // is made.
    if (QFileInfo::exists(target)) {
        ShowWaitMsg(QString());
        const ui::Answer answer =
            ui::msgBox(forecastOverwriteQuestion(year, context.BasePath),
                       ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonNo, kForecastingTitle);
        // Any answer other than Yes keeps the existing copy, and with it the user's earlier
        // forecasting data.
        newCopy = answer == ui::Answer::Yes;
    }

    bool actualTablesMade = false;
    if (newCopy) {
        QString source;
        bool fromWorkingDatabase = false;
        const QString previous = year > 0 ? forecastDatabasePath(context.BasePath, year - 1) : QString();
        // Year 0 starts from the working database, and so does year 1 when no year 0 copy exists.
        // Year 1 otherwise takes the year 0 copy. Years 2 and 3 need the copy of the year before:
        // year 3 without a 2004-2005 file ends in the box below.
        if (year == 0 || (year == 1 && !QFileInfo::exists(previous))) {
            source = context.RegMDBFile();
            fromWorkingDatabase = true;
        } else if (year == 1 || QFileInfo::exists(previous)) {
            source = previous;
        } else {
            ShowWaitMsg(QString());
            ui::msgBox(QStringLiteral("Prior year ") + forecastYearText(year - 1) +
                           QStringLiteral(" forecasted database is not available. ") +
                           QStringLiteral("Cannot continue.."),
                       ui::mb::Information | ui::mb::OKOnly, kForecastingTitle);
            // Leaves before any file has been replaced, so an existing copy of the year is still
            // there.
            return false;
        }

        const FileCopyResult copy = replaceFileWithCopy(source, target);
        if (!copy.ok()) {
            reportForecastCopyFailure(copy, source, target);
            return false;
        }

        // A copy taken from a previous forecast already carries its Actual tables. Making them
        // again would fail, and they would no longer be the untouched values, since the parameter
        // tables may have been edited since.
        if (fromWorkingDatabase) {
            // Has to come before the connection string is read below, so that the statements run
            // on the new copy and not on the working database.
            pointSharedConnectionAt(target);
            // Each statement on a connection of its own; a failing one (a table
            // that is already there) is reported by the data access object and
            // the others still run.
            const QString connectionString = gAdoUtil().ConnectionString;
            for (const QString& statement : actualTableStatements()) {
                clsDataAccess().ExecuteQuery(statement, connectionString, nullptr);
                // Lets pending window events through between the statements, so the wait window
                // can repaint.
                doEvents();
            }
            actualTablesMade = true;
        }
    }

    // Needed when an existing copy is kept or the copy came from a previous forecast; in the
    // remaining case the shared connection was pointed at the target above.
    if (!actualTablesMade) {
        QString file = target;
        gAdoUtil().ResetMDBFile(file);
    }
    gAdoUtil().OpenConn();
    return true;
}

}  // namespace pd
