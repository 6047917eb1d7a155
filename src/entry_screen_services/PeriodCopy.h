#pragma once
// Carrying a form's rows of chosen items from one period into another of the
// same fiscal year, for one LEA, in one transaction:
//   - for every chosen item (a tuple of values of the pick columns), every
//     source-period row of the LEA with those values is copied, column by
//     column, with PERIOD_ID set to the target period;
//   - before that, every target-period row of the LEA that matches a source
//     row on the match columns is deleted (all of them, not only the first);
//   - then every target-period row of the LEA (copied or not) is read, given
//     to the recompute step (when set), keyed (CERT_KEY of every row), and the
//     form's status row is written: the group key, the row count and the copy
//     time as last change, as a Save without a check records it: the stored
//     error and warning counts stay, so the form reads as changed since its
//     last check until it is saved (or checked) in its window (a plan opts
//     into recording the copy as a passed check by name, CopyCheck::Passed);
//   - the checks of the forms that read this one are withdrawn, as a save of
//     the form withdraws them (formstatus::clearDependentChecks).
// A failure anywhere leaves the database as it was.

#include "foundation/clsGlobalParam.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pd {

struct PeriodCopyPlan {
    QString table;                 // one of the program's form tables
    QStringList leaColumns;        // the LEA's key columns (PERIOD_ID not among them)
    db::Params leaValues;          // their values, in the same order
    QStringList pickColumns;       // the columns a chosen item's key tuple gives values for
    QStringList matchColumns;      // beside the LEA's: a target row with these values is replaced
    std::int32_t fromPeriod = 1;
    std::int32_t toPeriod = 2;
    // How the copy is recorded in the form's status row: by default as a
    // change that no check has seen.
    enum class CopyCheck {
        LeftToCheck,   // the stored counts stay; the form is to be checked
        Passed,        // the copy counts as a passed check (no errors, the copy's time)
    };
    CopyCheck check = CopyCheck::LeftToCheck;
    // Runs over every target-period row before the keys are made (rows in
    // memory; the step writes nothing itself). May raise.
    std::function<void(db::Recordset&)> recompute;
};

// The copy on a given connection; raises on failure (after rolling back).
// ctx is the status row's context: its CertKey, NumRecord, NumError,
// NumWarning, LastModifiedDate and (CopyCheck::Passed) EditCheckDate are set. Returns the number
// of rows copied.
int copyPeriodRows(db::Connection& conn, clsGlobalParam& ctx, const PeriodCopyPlan& plan,
                   const QList<QVariantList>& picks);

// The chosen items (indexes into picks) whose copy would replace rows of the
// target period: a target row of the LEA matches one of the item's source
// rows on the match columns (any target row of the LEA when there are none).
QList<int> itemsReplacingRows(db::Connection& conn, const PeriodCopyPlan& plan, const QList<QVariantList>& picks);

// The same on the shared connection under the error-report convention
// (source given); nothing when it failed or was abandoned.
std::optional<int> CopyPeriodRows(clsGlobalParam& ctx, const PeriodCopyPlan& plan,
                                  const QList<QVariantList>& picks, const QString& source);

}  // namespace pd
