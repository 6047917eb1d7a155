#pragma once
// The data query of each form's printed report: the statement the print
// driver opens for the LEA, fiscal year and period of its context, chosen by
// the form code (the context's form name in upper case). Most read the form's
// table joined with the LEA directory row of the same fiscal year, so that the
// rows carry the directory's columns (the directory's own keys under their
// table-qualified names, "ovm_leas.county_id"); some put display columns in
// front of "*" under the name the layout binds. Every value is bound.

#include "platform/db/Connection.h"

#include <QString>
#include <cstdint>

namespace pd {

struct PrintKeys {
    std::int32_t countyId = 0;
    std::int32_t districtId = 0;
    std::int32_t fiscalYear = 0;
    std::int32_t periodId = 0;
    std::int32_t schoolId = 0;
};

struct PrintQuery {
    QString sql;
    db::Params params;
    bool isEmpty() const { return sql.isEmpty(); }
};

struct PrintQueries {
    PrintQuery main;
    PrintQuery type11;   // ATT_CS_BG_U only: the non-resident rows
    PrintQuery type2;    // ATT_CS_BG_U only: the supplemental hours and days rows
    // The form name and table the rest of the print uses (ATTCSBGCOE with the
    // ADA allocation choice becomes ATTCSBGCOEADA).
    QString formCode;
    QString table;
};

// The statements for a form. table names the form's table (letters, digits and
// "_" only; anything else raises). blockGrantChoice is BlockGrantPrintChoice.
PrintQueries buildPrintQueries(const QString& formName, const QString& table, const PrintKeys& keys, bool summary,
                               std::int16_t blockGrantChoice);

// Raises 5 for a table name that is not a plain identifier.
void requirePlainTableName(const QString& table);

}  // namespace pd
