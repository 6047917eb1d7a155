#pragma once
// The database files of the forecasting and reconciliation modes and the
// switching of the shared connection between them. Nothing here needs a
// window: the boxes go through the message-box layer, the wait text through
// ShowWaitMsg.
//
// Forecasting works on a copy of the working database for one of the fiscal
// years 2002-2003 to 2005-2006, kept under the program folder as
// Data/OVMLEA_Forecast<year text>.db. A year's copy is made from the working
// database (then the parameter tables get an untouched twin, the Actual tables)
// or from the previous year's copy (which carries its Actual tables along).

#include "foundation/SharedDatabase.h"

#include <QString>
#include <QStringList>

namespace pd {

// "2002-2003", "2003-2004", "2004-2005" or "2005-2006" for years 0 to 3; empty
// for any other value.
QString forecastYearText(int year);
// basePath + "/Data/OVMLEA_Forecast" + year text + ".db".
QString forecastDatabasePath(const QString& basePath, int year);

// The question asked before an existing copy of the year is made anew; the
// 2002-2003 copy is looked for under basePath.
QString forecastOverwriteQuestion(int year, const QString& basePath);

// The three statements that copy the editable parameter tables into their
// Actual twins, in the order Param, Preload, LeaSelpaParams.
QStringList actualTableStatements();

// The information box for a failed copy (titles and texts of the forecasting
// switch); the wait window is taken away first.
void reportForecastCopyFailure(const FileCopyResult& result, const QString& source,
                               const QString& target);

// The part of a switch into forecasting year `year` (0 to 3) that works on the
// files, run after the shared connection has been closed: asks whether an
// existing copy is to be made anew, makes the copy from its source, makes the
// Actual tables when the copy came from the working database, and opens the
// shared connection on the year's copy. Returns true when the connection is
// open on the copy; false after the box that said why not, the shared
// connection left closed (the caller switches back to the working database).
bool openForecastDatabase(int year);

}  // namespace pd
