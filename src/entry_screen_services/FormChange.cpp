#include "entry_screen_services/FormChange.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormTables.h"
#include "entry_screen_services/FormValueRules.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/VbError.h"

#include <algorithm>
#include <map>
#include <vector>
#include <utility>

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
        if (const auto refused = firstRefusedValue(conn, table, rows, c.rowWords ? c.rowWords : rowWordsOf(c.table)))
            return savedButNotChecked(*refused, c.table, step);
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

namespace {
thread_local WriteLeave tLeave = WriteLeave::None;
thread_local const WriteGrant* tGrant = nullptr;
// What the calling thread may write while one lives (writeLeave, writeGrant);
// the leave before it returns at its end, so that a change nested in a path's
// statements gives the path's leave back.
class Leave {
public:
    Leave(WriteLeave leave, const WriteGrant* grant) : m_before(tLeave), m_grantBefore(tGrant) {
        tLeave = leave;
        tGrant = grant;
    }
    ~Leave() {
        tLeave = m_before;
        tGrant = m_grantBefore;
    }
    Leave(const Leave&) = delete;
    Leave& operator=(const Leave&) = delete;

private:
    WriteLeave m_before;
    const WriteGrant* m_grantBefore;
};
// The service's own statements under way.
struct UnderWay : Leave {
    UnderWay() : Leave(WriteLeave::FormAndStatusRows, nullptr) {}
};
// A path's statements or callback inside a change, within its grant (none:
// the rows of many LEAs by one pass).
struct PathsOwn : Leave {
    explicit PathsOwn(const WriteGrant* grant) : Leave(WriteLeave::FormRows, grant) {}
};

// The grant of a change: its form's tables, of the LEA it was given.
WriteGrant grantOf(const FormChange& c, const clsGlobalParam& ctx) {
    WriteGrant g;
    g.county = ctx.CountyID;
    g.district = ctx.DistrictID;
    if (formtables::keepsStatusBySchool(c.table)) g.school = ctx.SchoolId;
    g.year = ctx.ReportYear;
    g.period = ctx.ReportPeriod;
    g.countyCharters = formtables::rowsNameCountyCharters(c.table);
    for (const QString& t : QStringList{c.table} + c.childTables + formtables::childTables(c.table))
        g.tables.insert(t.toUpper());
    return g;
}
}  // namespace

bool WriteGrant::allows(const QString& table,
                        const std::function<std::optional<Variant>(const QString& column)>& value) const {
    if (!tables.count(table.toUpper())) return false;
    const auto is = [&](const QString& column, std::int32_t id) {
        const std::optional<Variant> v = value(column);
        return !v || (!v->isNull() && !v->isEmpty() && v->toLong() == id);
    };
    if (!is(QStringLiteral("COUNTY_ID"), county) || !is(QStringLiteral("FISCAL_YEAR"), year) ||
        !is(QStringLiteral("PERIOD_ID"), period))
        return false;
    if (is(QStringLiteral("SCHOOL_DISTRICT_ID"), district) && (!school || is(QStringLiteral("SCHOOL_ID"), *school)))
        return true;
    // A charter school's row of the county, under its own district.
    const std::optional<Variant> rowSchool = value(QStringLiteral("SCHOOL_ID"));
    return countyCharters && rowSchool && !rowSchool->isNull() && !rowSchool->isEmpty() && rowSchool->toLong() != 0;
}

const WriteGrant* writeGrant() { return tGrant; }

namespace {
PassObserver& passObserver() {
    static PassObserver observer;
    return observer;
}
}  // namespace

void setPassObserver(PassObserver observer) { passObserver() = std::move(observer); }

WriteLeave writeLeave() { return tLeave; }

}  // namespace formchange

FormChangeResult applyFormChange(db::Connection& conn, clsGlobalParam& ctx, const FormChange& c) {
    const clsGlobalParam before = ctx;
    const bool outermost = !conn.inTransaction();
    FormChangeResult result;
    const formchange::WriteGrant grant = formchange::grantOf(c, ctx);
    try {
        const formchange::UnderWay underWay;
        db::Transaction t(conn);
        bool abandoned = false;
        if (c.writeRows) {
            // An abandoned change undoes its own statements and no more: a
            // transaction of the caller's goes on.
            db::Savepoint own(conn);
            {
                const formchange::PathsOwn paths(&grant);
                abandoned = !c.writeRows(conn);
            }
            if (!abandoned) own.release();
        }
        if (abandoned) {
            t.commit();
            ctx = before;
            return result;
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
                bool ran = false;
                {
                    const formchange::PathsOwn paths(&grant);
                    ran = c.check(conn, probe);
                }
                if (ran && probe.EditCheckDate.serial != 0.0) {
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
        long count = 0;
        if (c.certificate && !c.keyRows) {
            // The path makes the certificate: the stored rows are only counted.
            requireProgramIdentifier(c.table, QStringLiteral("table"));
            count = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + c.table + QStringLiteral(" WHERE ") + where, params)
                        .toLong();
            after.NumRecord = countOf(count);
        } else {
            const QString order = GetSortOrder(after, c.table);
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
        if (c.certificate) {
            const formchange::PathsOwn paths(&grant);
            after.CertKey = c.certificate(conn, after);
        }

        // The status row; it withdraws the checks of the forms that read this one.
        const formstatus::DependentClearing clearing{.keepChecked = c.keepChecked};
        if (c.recorded == FormChange::Recorded::CheckWithdrawn) {
            after.NumError = 0;
            after.NumWarning = 0;
            after.EditCheckDate = DateValue{};
            formstatus::writeCOEStatus(conn, after, true, clearing);
        } else if (c.recorded == FormChange::Recorded::Rekeyed) {
            formstatus::writeRekeyedStatus(conn, after);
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

void applyFormChanges(db::Connection& conn, const std::function<NextLeaChange(db::Connection&)>& writeRows) {
    const bool outermost = !conn.inTransaction();
    // The forms changed and the window that changed each, told after the commit.
    std::vector<std::pair<formstatus::FormKey, const void*>> changed;
    {
        const formchange::UnderWay underWay;
        db::Transaction t(conn);
        const formchange::PassObserver& observer = formchange::passObserver();
        if (observer.started) observer.started();
        // The LEAs the pass gave a change: the rows it may have written.
        std::vector<formchange::WriteGrant> given;
        NextLeaChange next;
        {
            const formchange::PathsOwn paths(nullptr);
            next = writeRows(conn);
        }
        for (;;) {
            LeaChange c;
            {
                const formchange::PathsOwn paths(nullptr);
                if (!next || !next(conn, c)) break;
            }
            if (c.change.writeRows)
                throw VbError(err::InvalidProcedureCall,
                              QStringLiteral("A change of many LEAs' rows writes them before the LEAs' changes."));
            given.push_back(formchange::grantOf(c.change, c.ctx));
            applyFormChange(conn, c.ctx, c.change);
            changed.emplace_back(formstatus::keyOf(c.ctx), c.change.origin);
        }
        if (observer.ended) observer.ended(given);
        t.commit();
    }
    if (outermost)
        for (const auto& [key, origin] : changed) formchange::rowsChanged(key, origin);
}

void applyImportedForms(db::Connection& conn, const ImportedForms& import) {
    ImportedForms::Stored stored;
    const bool outermost = !conn.inTransaction();
    {
        const formchange::UnderWay underWay;
        db::Transaction t(conn);
        if (import.write) stored = import.write(conn);
        // The checks of the forms that read the imported ones are withdrawn,
        // as a save of them in their windows withdraws them: a form that came
        // whole leaves the status of a dependent the file brought beside it; a
        // form checked again here withdraws the check of every dependent the
        // file brought checked. (The status rows the import wrote as to be
        // checked again keep the counts it gave them.)
        std::set<formstatus::FormKey> all = stored.asExported;
        all.insert(stored.checkedAgain.begin(), stored.checkedAgain.end());
        formstatus::clearDependentChecks(conn, std::vector<formstatus::FormKey>(stored.asExported.begin(), stored.asExported.end()),
                                         {.keepChecked = &all});
        formstatus::clearDependentChecks(conn,
                                         std::vector<formstatus::FormKey>(stored.checkedAgain.begin(), stored.checkedAgain.end()),
                                         {.keepChecked = &stored.checkedAgain});
        t.commit();
    }
    if (outermost) {
        for (const formstatus::FormKey& key : stored.asExported) formchange::rowsChanged(key, nullptr);
        for (const formstatus::FormKey& key : stored.checkedAgain) formchange::rowsChanged(key, nullptr);
    }
}

namespace formchange {

int addCreatedStatusRows(db::Connection& conn, const clsGlobalParam& lea, const QString& formsWhere,
                         const db::Params& formsParams) {
    // The key's values in the description's order: the form from the
    // catalog, the rest bound.
    const std::map<QString, Variant> bound = {
        {QStringLiteral(":county"), Variant(lea.CountyID)},   {QStringLiteral(":district"), Variant(lea.DistrictID)},
        {QStringLiteral(":school"), Variant(lea.SchoolId)},   {QStringLiteral(":period"), Variant(lea.ReportPeriod)},
        {QStringLiteral(":year"), Variant(lea.ReportYear)}};
    db::Params keyValues;
    const auto value = [&](const QString& param) {
        if (param == QLatin1String(":form")) return QStringLiteral("f.FORM_NO");
        keyValues.push_back(bound.at(param));
        return QStringLiteral("?");
    };
    const QString selected = formstatus::statusKeyList(value);
    db::Params params = keyValues;
    params.insert(params.end(), formsParams.begin(), formsParams.end());
    keyValues.clear();
    const QString missing = formstatus::statusKeyTerms(QStringLiteral("s."), value);
    params.insert(params.end(), keyValues.begin(), keyValues.end());
    const QString sql = QStringLiteral("INSERT INTO LEA_FORMS_STATUS (") + formstatus::statusKeyList() +
                        QStringLiteral(", PY_FORMS_CORRECTED, PY_REASON_CODE) SELECT ") + selected +
                        QStringLiteral(", 'No', 0 FROM QTV_TRUV_FORMS f WHERE (") + formsWhere +
                        QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM LEA_FORMS_STATUS s WHERE ") + missing +
                        QStringLiteral(")");
    const UnderWay underWay;
    db::Transaction t(conn);
    const int added = conn.execute(sql, params);
    t.commit();
    return added;
}

void markCorrection(db::Connection& conn, const formstatus::FormKey& key, const std::optional<Correction>& correction) {
    static const QString kMarked = QStringLiteral(
        "UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Yes', PY_REASON_CODE = :reason, PY_CORRECTION_NOTE = :note") +
        formstatus::statusKeyWhere();
    static const QString kCleared = QStringLiteral(
        "UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'No', PY_CORRECTION_NOTE = NULL, PY_REASON_CODE = 0") +
        formstatus::statusKeyWhere();
    db::NamedParams named = formstatus::statusKeyParams(Variant(key.form), Variant(key.county), Variant(key.district),
                                                        Variant(key.school), Variant(key.year), Variant(key.period));
    if (correction) {
        named.push_back({QStringLiteral(":reason"), Variant(correction->code)});
        named.push_back({QStringLiteral(":note"), Variant(correction->note)});
    }
    const QString& sql = correction ? kMarked : kCleared;
    const UnderWay underWay;
    db::Transaction t(conn);
    if (conn.execute(sql, conn.byName(sql, named)) == 0)
        throw VbError(err::NoCurrentRecord, QStringLiteral("The status row of form %1 for this LEA, fiscal year and "
                                                           "period was not found; nothing was stored.")
                                                .arg(key.form));
    t.commit();
}

void stampExport(db::Connection& conn, const QString& pairs, std::int32_t year, std::int32_t period,
                 const Variant& when) {
    for (const QString& part : pairs.split(QLatin1Char('.'))) requireProgramIdentifier(part, QStringLiteral("table"));
    const UnderWay underWay;
    db::Transaction t(conn);
    // Each pair's status row by its key: the form and LEA from the pair, the
    // year and period bound.
    const auto keyOfPair = [](const QString& param) {
        if (param == QLatin1String(":form")) return QStringLiteral("x.FORM_NO");
        if (param == QLatin1String(":county")) return QStringLiteral("x.COUNTY_ID");
        if (param == QLatin1String(":district")) return QStringLiteral("x.SCHOOL_DISTRICT_ID");
        if (param == QLatin1String(":school")) return QStringLiteral("x.SCHOOL_ID");
        return QString();
    };
    const QString sql = QStringLiteral("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = :when WHERE rowid IN (SELECT "
                                       "s.rowid FROM ") +
                        pairs + QStringLiteral(" x CROSS JOIN LEA_FORMS_STATUS s ON ") +
                        formstatus::statusKeyTerms(QStringLiteral("s."), keyOfPair) + QLatin1Char(')');
    conn.execute(sql, conn.byName(sql, {{QStringLiteral(":when"), when},
                                        {QStringLiteral(":year"), Variant(year)},
                                        {QStringLiteral(":period"), Variant(period)}}));
    t.commit();
}

}  // namespace formchange

bool genRecCertKey(clsGlobalParam& ctx, db::Recordset& rs, const QString& table) {
    return guarded(QStringLiteral("modMain"), QStringLiteral("genRecCertKey"), [&] {
        if (rs.recordCount() <= 0) return;
        const QString name = table.isEmpty() ? ctx.formname : table.toUpper();
        certkey::setKeys(name, rs, false);
        db::Connection* conn = rs.activeConnection();
        if (!conn) conn = &gAdoUtil().Conn();
        // The keys are written in a change of the context's form that keeps
        // the rows' values: its status row takes the new certificate.
        FormChange change;
        change.table = name;
        change.recorded = FormChange::Recorded::Rekeyed;
        change.writeRows = [&rs](db::Connection& on) {
            rs.updateBatch(&on);
            return true;
        };
        try {
            applyFormChange(*conn, ctx, change);
        } catch (...) {
            rs.cancelBatch();
            throw;
        }
    });
}

}  // namespace pd
