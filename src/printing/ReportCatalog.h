#pragma once
// The report catalog: a catalog name (a form's name, a computed worksheet's
// name or one of a few other printouts) answers with a new instance of the
// layout that prints it. The layouts belong to their form families, which
// register a maker for each layout name (registerReportLayout); the catalog
// itself only knows which layout answers to which name, and which part of the
// program brings each layout.

#include "printing/FormReport.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pd {

struct ReportCatalogEntry {
    QString name;     // upper case
    QString layout;   // the layout's name, e.g. "rptATT_SD"
    QString owner;    // the source folder that brings the layout, e.g. "forms/district_attendance"
};

// Every entry, in no particular order; no two share a name.
const std::vector<ReportCatalogEntry>& reportCatalog();

// The entry of a name (upper-cased, not trimmed), or null.
const ReportCatalogEntry* reportCatalogEntry(const QString& name);

using ReportMaker = std::function<std::unique_ptr<FormReport>()>;
// A family makes its layout known under the layout's name; a second
// registration replaces the first, an empty maker removes it.
void registerReportLayout(const QString& layoutName, ReportMaker maker);
bool reportLayoutRegistered(const QString& layoutName);

// Whether a form's column holds money, as its entry box declares it (a line
// typed in dollars). The form families answer it; until they do, no column is
// money.
using MoneyColumns = std::function<bool(const QString& table, const QString& column)>;
void setMoneyColumns(MoneyColumns isMoney);
bool isMoneyColumn(const QString& table, const QString& column);
// Every field of the layout that prints a money column of table (and says
// nothing else of its decimals) prints its cents in twos: 4,200.5 as
// "4,200.50". A field of a count, an ADA or a rate keeps the decimals it holds.
void markMoneyFields(FormReport& rpt, const QString& table);

// A new layout of a registered layout name (case-insensitive), with its Name
// set and its money fields marked (the table: the layout's fieldsTable, else
// the catalog's name of the layout); null when none is registered. For
// layouts the driver makes itself.
std::unique_ptr<FormReport> makeReportLayout(const QString& layoutName);

// A new layout for the name, with its Name set to the layout's name; null when
// the name has no entry or its layout has not been registered yet. Every call
// makes a fresh instance.
std::unique_ptr<FormReport> GetReport(const QString& name);

}  // namespace pd
