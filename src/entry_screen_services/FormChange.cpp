#include "entry_screen_services/FormChange.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormValueRules.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/VbError.h"

#include <algorithm>
#include <vector>

namespace pd {

namespace {

// The WHERE part and values of the form's stored rows.
QString rowsWhere(const FormChange& c, const clsGlobalParam& ctx, db::Params& params) {
    if (!c.rowsWhere.isEmpty()) {
        params = c.rowsParams;
        return c.rowsWhere;
    }
    params = {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.SchoolId), Variant(ctx.ReportYear),
              Variant(ctx.ReportPeriod)};
    return QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND "
                          "PERIOD_ID = ?");
}

std::int16_t countOf(long n) {
    if (n > 32767) throw VbError(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<std::int16_t>(std::max(0L, n));
}

void openStoredRows(db::Recordset& rows, db::Connection& conn, const QString& table, const QString& where,
                    const db::Params& params, const QString& order = QString()) {
    requireProgramIdentifier(table, QStringLiteral("table"));
    rows.cursorType = db::CursorType::Static;
    rows.lockType = db::LockType::BatchOptimistic;
    rows.open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where + order, conn, params);
}

// Why the stored rows (and child rows) may not be recorded as checked: the
// first value its box does not take, in the window's words; "" when every
// value fits.
QString storedValueRefusal(db::Connection& conn, const FormChange& c, const QString& where, const db::Params& params,
                           formstatus::CheckStep step) {
    for (const QString& table : QStringList{c.table} + c.childTables) {
        db::Recordset rows;
        openStoredRows(rows, conn, table, where, params);
        if (const auto refused = firstRefusedValue(conn, table, rows, c.rowWords)) return savedButNotChecked(*refused, c.table, step);
    }
    return QString();
}

}  // namespace

namespace formchange {

void keepStoredCounts(db::Connection& conn, clsGlobalParam& ctx) {
    db::Recordset rs;
    const QString sql = QStringLiteral("SELECT NUM_ERROR, NUM_WARNING FROM LEA_FORMS_STATUS") + formstatus::statusKeyWhere();
    rs.open(sql, conn, conn.byName(sql, formstatus::statusKeyParams(ctx)));
    if (rs.recordCount() == 0) return;
    rs.moveFirst();
    const Variant e = rs.value(QStringLiteral("NUM_ERROR"));
    const Variant w = rs.value(QStringLiteral("NUM_WARNING"));
    ctx.NumError = e.isNull() ? std::int16_t(0) : static_cast<std::int16_t>(e.toLong());
    ctx.NumWarning = w.isNull() ? std::int16_t(0) : static_cast<std::int16_t>(w.toLong());
}

namespace {
std::vector<OpenForm*>& openForms() {
    static std::vector<OpenForm*> forms;
    return forms;
}
}  // namespace

OpenForm::OpenForm(const void* window, std::function<void()> reload) : m_window(window), m_reload(std::move(reload)) {
    openForms().push_back(this);
}

OpenForm::~OpenForm() { std::erase(openForms(), this); }

void OpenForm::show(const formstatus::FormKey& key) { m_key = key; }

void rowsChanged(const formstatus::FormKey& key, const void* origin) {
    // A reload may open or close windows: the list is walked as it stands
    // before the first one reads.
    std::vector<OpenForm*> told;
    for (OpenForm* f : openForms())
        if (f->m_key && *f->m_key == key && f->m_window != origin) told.push_back(f);
    for (OpenForm* f : told)
        if (std::find(openForms().begin(), openForms().end(), f) != openForms().end() && f->m_reload) f->m_reload();
}

}  // namespace formchange

FormChangeResult applyFormChange(db::Connection& conn, clsGlobalParam& ctx, const FormChange& c) {
    const clsGlobalParam before = ctx;
    const bool outermost = !conn.inTransaction();
    FormChangeResult result;
    try {
        db::Transaction t(conn);
        if (c.writeRows && !c.writeRows(conn)) {
            ctx = before;
            return result;   // the transaction rolls back
        }
        clsGlobalParam after = ctx;
        after.LastModifiedDate = formstatus::nowToTheSecond();
        db::Params params;
        const QString where = rowsWhere(c, after, params);

        // The check, held to what is stored.
        if (c.recorded == FormChange::Recorded::Checked) {
            result.valueRefusal =
                storedValueRefusal(conn, c, where, params, c.step.value_or(formstatus::checkStepOf(c.table)));
            if (!result.valueRefusal.isEmpty()) {
                // Stored all the same, not as checked.
            } else if (c.check) {
                clsGlobalParam probe = after;
                probe.EditCheckDate = DateValue();
                if (c.check(conn, probe) && probe.EditCheckDate.serial != 0.0) {
                    result.checked = true;
                    after.NumError = probe.NumError;
                    after.NumWarning = probe.NumWarning;
                    after.EditCheckDate = probe.EditCheckDate;
                    if (probe.LastModifiedDate.serial != 0.0) after.LastModifiedDate = probe.LastModifiedDate;
                }
            } else {
                result.checked = true;
                after.NumError = 0;
                after.NumWarning = 0;
                after.EditCheckDate = after.LastModifiedDate;
            }
        }

        // The record keys, the certificate and the count, over the stored rows.
        const QString order = GetSortOrder(after, c.table);
        long count = 0;
        {
            db::Recordset rows;
            openStoredRows(rows, conn, c.table, where, params, order);
            if (c.keyRows && rows.recordCount() > 0) {
                certkey::setKeys(c.table, rows, false);
                rows.updateBatch(&conn);
            }
            count = rows.recordCount();
            after.NumRecord = countOf(count);
            if (!c.certificate) after.CertKey = count > 0 ? certkey::groupKey(rows, order) : 0;
        }
        if (c.certificate) after.CertKey = c.certificate(conn, after);

        // The status row; it withdraws the checks of the forms that read this one.
        const formstatus::DependentClearing clearing{.keepChecked = c.keepChecked};
        if (c.recorded == FormChange::Recorded::CheckWithdrawn) {
            after.NumError = 0;
            after.NumWarning = 0;
            after.EditCheckDate = DateValue{};
            formstatus::writeCOEStatus(conn, after, true, clearing);
        } else if (c.recorded == FormChange::Recorded::AsHeld) {
            after.LastModifiedDate = ctx.LastModifiedDate;
            formstatus::writeFormStatus(conn, after);
        } else if (c.recorded == FormChange::Recorded::Deleted) {
            if (count > 0 || c.rowsOfAnotherForm) {
                formstatus::writeSetStatus(conn, after, false, clearing);
            } else {
                after.CertKey = 0;
                after.NumRecord = 0;
                formstatus::writeSetStatus(conn, after, true, clearing);
            }
        } else if (result.checked) {
            formstatus::writeCOEStatus(conn, after, true, clearing);
        } else {
            formchange::keepStoredCounts(conn, after);
            formstatus::writeCOEStatus(conn, after, false, clearing);
        }
        t.commit();
        ctx = after;
    } catch (...) {
        ctx = before;
        throw;
    }
    result.stored = true;
    // Windows are told once what they read is committed.
    if (outermost) formchange::rowsChanged(formstatus::keyOf(ctx), c.origin);
    return result;
}

void recordChangeWithoutCheck(db::Connection& conn, clsGlobalParam& ctx, const QString& table,
                              std::function<std::int32_t(db::Connection&, clsGlobalParam&)> certificate) {
    FormChange change;
    change.table = table;
    change.certificate = std::move(certificate);
    applyFormChange(conn, ctx, change);
}

}  // namespace pd
