#pragma once
// What the database builder works out for the rows its scripts wrote, so that
// no script types a key: the record key (CERT_KEY) of every row of every table
// that has one, and a status row (LEA_FORMS_STATUS) for every LEA, fiscal year
// and period that holds rows of an entry form, with the form's group key and
// row count as its window's save gives them. A status row a script wrote keeps
// its dates and counts of errors; its certificate number and row count are
// worked out again. A new status row reads as saved on the period's demo save
// date and not yet checked.
//
// Runs on the program's shared connection (gAdoUtil) to the database of the
// global context (gParam), in one transaction; raises on failure.

namespace pd::demo {

void keyStoredRows();

}  // namespace pd::demo
