#include "entry_screen_services/FormStatus.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Statement.h"
#include "platform/db/Storage.h"

#include <QStringList>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

namespace pd {

namespace {

const QString kCOE = QStringLiteral("modCOE");

// LEA_FORMS_STATUS, described once: its key columns and value columns,
// each with the named parameter that binds it. Every statement below is
// made from this description.
struct StatusColumn {
    const char* column;
    const char* param;
};
constexpr StatusColumn kKeyColumns[] = {
    {"FORM_NO", ":form"},     {"COUNTY_ID", ":county"},  {"SCHOOL_DISTRICT_ID", ":district"},
    {"SCHOOL_ID", ":school"}, {"PERIOD_ID", ":period"},  {"FISCAL_YEAR", ":year"},
};
constexpr StatusColumn kValueColumns[] = {
    {"CERTIFICATE_NUMBER", ":cert"}, {"NUM_RECORD", ":count"},           {"NUM_ERROR", ":errors"},
    {"NUM_WARNING", ":warnings"},    {"LAST_EDIT_CHECK_DATE", ":checked"}, {"LAST_MODIFIED_DATE", ":changed"},
    {"PY_REASON_CODE", ":reason"},   {"PY_CORRECTION_NOTE", ":note"},      {"PY_FORMS_CORRECTED", ":corrected"},
};

QString paramOf(const char* column) {
    for (const StatusColumn& c : kValueColumns)
        if (qstrcmp(c.column, column) == 0) return QString::fromLatin1(c.param);
    for (const StatusColumn& c : kKeyColumns)
        if (qstrcmp(c.column, column) == 0) return QString::fromLatin1(c.param);
    return QString();
}

// " WHERE FORM_NO = :form AND ...", each column after prefix.
QString keyWhereOf(const QString& prefix = QString()) {
    QStringList terms;
    for (const StatusColumn& c : kKeyColumns)
        terms << prefix + QString::fromLatin1(c.column) + QStringLiteral(" = ") + QString::fromLatin1(c.param);
    return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

const QString kKeyWhere = keyWhereOf();

// "COLUMN = :param, ..." of the value columns named.
QString assignments(std::initializer_list<const char*> columns) {
    QStringList sets;
    for (const char* c : columns) sets << QString::fromLatin1(c) + QStringLiteral(" = ") + paramOf(c);
    return sets.join(QStringLiteral(", "));
}

// An INSERT of the key and the value columns named, then the columns of
// `defaults` with their SQL values.
QString insertOf(std::initializer_list<const char*> columns, const QList<QPair<QString, QString>>& defaults = {}) {
    QStringList names, params;
    for (const StatusColumn& c : kKeyColumns) {
        names << QString::fromLatin1(c.column);
        params << QString::fromLatin1(c.param);
    }
    for (const char* c : columns) {
        names << QString::fromLatin1(c);
        params << paramOf(c);
    }
    for (const auto& [column, value] : defaults) {
        names << column;
        params << value;
    }
    return QStringLiteral("INSERT INTO LEA_FORMS_STATUS (") + names.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
}

const QList<QPair<QString, QString>> kCorrectionDefaults = {{QStringLiteral("PY_REASON_CODE"), QStringLiteral("0")},
                                                            {QStringLiteral("PY_FORMS_CORRECTED"), QStringLiteral("'No'")}};

db::NamedParams keyNamed(const formstatus::FormKey& k) {
    return {{QStringLiteral(":form"), Variant(k.form)},         {QStringLiteral(":county"), Variant(k.county)},
            {QStringLiteral(":district"), Variant(k.district)}, {QStringLiteral(":school"), Variant(k.school)},
            {QStringLiteral(":period"), Variant(k.period)},     {QStringLiteral(":year"), Variant(k.year)}};
}

db::NamedParams keyNamed(const clsGlobalParam& ctx) { return keyNamed(formstatus::keyOf(ctx)); }

db::NamedParams withKey(db::NamedParams values, const clsGlobalParam& ctx) {
    for (auto& k : keyNamed(ctx)) values.push_back(std::move(k));
    return values;
}


bool statusRowExists(db::Connection& conn, const clsGlobalParam& ctx) {
    static const QString sql = QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS") + kKeyWhere;
    const Variant n = conn.scalar(sql, conn.byName(sql, keyNamed(ctx)));
    return !n.isEmpty() && n.toLong() > 0;
}

void insertStatusKey(db::Connection& conn, const clsGlobalParam& ctx, bool withPyDefaults) {
    static const QString sql[2] = {insertOf({}), insertOf({}, kCorrectionDefaults)};
    const QString& text = sql[withPyDefaults ? 1 : 0];
    conn.execute(text, conn.byName(text, keyNamed(ctx)));
}

// Runs the statement and insists that it changed exactly the one status row.
void updateOneRow(db::Connection& conn, const QString& sets, const db::NamedParams& values, const clsGlobalParam& ctx) {
    const QString sql = QStringLiteral("UPDATE LEA_FORMS_STATUS SET ") + sets + kKeyWhere;
    const int n = conn.execute(sql, conn.byName(sql, withKey(values, ctx)));
    if (n != 1)
        throw VbError(err::DatabaseError,
                      QStringLiteral("The status row of form %1 could not be written").arg(ctx.FormNo));
}

// A date as the status row stores it, bound as that text; the text of the
// last date asked is kept, since a batch stamps every LEA's row with one time.
Variant storedDate(const DateValue& d) {
    if (d.serial == 0.0) return Variant::null();
    thread_local DateValue last;
    thread_local Variant text;
    if (text.isEmpty() || !(last == d)) {
        text = Variant(db::detail::dateToStorage(d));
        last = d;
    }
    return text;
}

}  // namespace

namespace formstatus {

FormKey keyOf(const clsGlobalParam& ctx) {
    return {ctx.FormNo, ctx.CountyID, ctx.DistrictID, ctx.SchoolId, ctx.ReportYear, ctx.ReportPeriod};
}

const std::vector<DependentRule>& dependentRules() {
    using P = DependentPeriods;
    using L = DependentLeas;
    static const std::vector<DependentRule> rules = {
        // The small-school forms and the ROC/P small high schools check
        // against the district's attendance.
        {21, {110, 111, 112, 95}, P::Same, L::WholeDistrict},
        // The ROC/P small high schools check against the county office's
        // attendance (its adult education allocation is part of that form).
        {26, {95}, P::Same, L::WholeDistrict},
        // The SELPA ADA allocation computes its county office lines from the
        // county office's attendance and from the county community school
        // and special education ADA at every save.
        {26, {88}, P::Same, L::WholeDistrict},
        {46, {88}, P::Same, L::WholeDistrict},
        // The district's revenue limit for necessary small schools counts the
        // schools of the three small-school forms.
        {110, {93}, P::Same, L::WholeDistrict},
        {111, {93}, P::Same, L::WholeDistrict},
        {112, {93}, P::Same, L::WholeDistrict},
        // The special education tax allocation computes its amounts from the
        // county's property tax total.
        {29, {89}, P::Same, L::WholeDistrict},
        // The charter school basic aid form reads the unified block grant
        // attendance of its school.
        {45, {50}, P::Same, L::SameLea},
        // The Annual charter forms read their P-2 form.
        {41, {41}, P::AnnualAfterP2, L::SameLea},
        {43, {43}, P::AnnualAfterP2, L::SameLea},
        {45, {45}, P::AnnualAfterP2, L::SameLea},
        {49, {49}, P::AnnualAfterP2, L::SameLea},
        // Infant funding carries its figures into the later periods.
        {102, {102}, P::Later, L::SameLea},
    };
    return rules;
}

void clearDependentChecks(db::Connection& conn, const FormKey& changed, const DependentClearing& options) {
    clearDependentChecks(conn, std::vector<FormKey>{changed}, options);
}

void clearDependentChecks(db::Connection& conn, const std::vector<FormKey>& changed, const DependentClearing& options) {
    // The LEAs whose dependents' rows read a changed form: a county, district,
    // year and period, and the school where a rule reads the same LEA's rows
    // only; with the dependent forms read there by any changed form.
    struct Target {
        std::int32_t county, district, year, period;
        bool sameLea;
        std::int32_t school;
        auto operator<=>(const Target&) const = default;
    };
    std::map<Target, std::set<std::int32_t>> targets;
    for (const FormKey& k : changed)
        for (const DependentRule& rule : dependentRules()) {
            if (rule.form != k.form) continue;
            const bool sameLea = rule.leas == DependentLeas::SameLea;
            const auto add = [&](std::int32_t period) {
                targets[{k.county, k.district, k.year, period, sameLea, sameLea ? k.school : 0}].insert(
                    rule.dependents.begin(), rule.dependents.end());
            };
            switch (rule.periods) {
            case DependentPeriods::Same: add(k.period); break;
            case DependentPeriods::Later:
                for (std::int32_t p = k.period + 1; p <= 3; ++p) add(p);
                break;
            case DependentPeriods::AnnualAfterP2:
                if (k.period == 2) add(3);
                break;
            }
        }
    // One statement of each shape (the forms, the school or not, how many
    // rows keep their check), prepared once and run for each LEA read.
    std::map<std::tuple<std::vector<std::int32_t>, bool, std::size_t>, std::unique_ptr<db::Statement>> statements;
    std::vector<std::pair<std::int32_t, std::int32_t>> kept;
    for (const auto& [t, formSet] : targets) {
        const std::vector<std::int32_t> forms(formSet.begin(), formSet.end());
        // The dependents' rows of the district, year and period that keep
        // their check, by form and school.
        kept.clear();
        if (options.keepChecked)
            for (const std::int32_t form : forms) {
                const FormKey from{form, t.county, t.district, std::numeric_limits<std::int32_t>::min(), t.year,
                                   std::numeric_limits<std::int32_t>::min()};
                for (auto k = options.keepChecked->lower_bound(from); k != options.keepChecked->end() && k->form == form &&
                                                                       k->county == t.county && k->district == t.district;
                     ++k)
                    if (k->year == t.year && k->period == t.period && (!t.sameLea || k->school == t.school))
                        kept.emplace_back(form, k->school);
            }
        std::unique_ptr<db::Statement>& st = statements[{forms, t.sameLea, kept.size()}];
        if (!st) {
            // The year and period are compared as values ("+"), so that the
            // rows are found by the table's key (form, county, district), not
            // by the district's index over every form of the year.
            QString sql = QStringLiteral(
                "UPDATE LEA_FORMS_STATUS SET NUM_ERROR = NULL, NUM_WARNING = NULL, LAST_EDIT_CHECK_DATE = NULL "
                "WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND +FISCAL_YEAR = ? AND +PERIOD_ID = ? AND FORM_NO IN (");
            for (std::size_t i = 0; i < forms.size(); ++i) sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            sql += QLatin1Char(')');
            if (t.sameLea) sql += QStringLiteral(" AND SCHOOL_ID = ?");
            if (!kept.empty()) {
                sql += QStringLiteral(" AND (FORM_NO, SCHOOL_ID) NOT IN (VALUES ");
                for (std::size_t i = 0; i < kept.size(); ++i) sql += i ? QStringLiteral(", (?, ?)") : QStringLiteral("(?, ?)");
                sql += QLatin1Char(')');
            }
            st = std::make_unique<db::Statement>(conn, sql);
        }
        st->start();
        int at = 0;
        for (const std::int32_t v : {t.county, t.district, t.year, t.period}) st->bindInt64(++at, v);
        for (const std::int32_t form : forms) st->bindInt64(++at, form);
        if (t.sameLea) st->bindInt64(++at, t.school);
        for (const auto& [form, school] : kept) {
            st->bindInt64(++at, form);
            st->bindInt64(++at, school);
        }
        st->run();
    }
}

QString checkStateSql(const QString& prefix) {
    const QString& x = prefix;
    return QStringLiteral("(CASE WHEN %1NUM_RECORD IS NULL OR NOT %1NUM_RECORD > 0 THEN 0 "
                          "WHEN %1LAST_EDIT_CHECK_DATE IS NULL OR %1NUM_ERROR IS NULL THEN 1 "
                          "WHEN %1LAST_MODIFIED_DATE IS NULL OR %1LAST_EDIT_CHECK_DATE < %1LAST_MODIFIED_DATE THEN 2 "
                          "ELSE 3 END)")
        .arg(x);
}

QString checkedCountSql(const QString& column, const QString& prefix) {
    return QStringLiteral("(CASE WHEN %1 = 3 THEN %2%3 END)").arg(checkStateSql(prefix), prefix, column);
}

QString passedCheckSql(const QString& prefix) {
    return QStringLiteral("(%1 = 3 AND %2NUM_ERROR = 0)").arg(checkStateSql(prefix), prefix);
}

bool passedCheck(db::Connection& conn, const FormKey& key) {
    static const QString sql = QStringLiteral("SELECT ") + passedCheckSql() + QStringLiteral(" FROM LEA_FORMS_STATUS") + kKeyWhere;
    const Variant v = conn.scalar(sql, conn.byName(sql, keyNamed(key)));
    return !v.isNull() && !v.isEmpty() && v.toLong() == 1;
}

CheckState checkStateOf(const Variant& number) {
    switch (number.isNull() || number.isEmpty() ? 0 : number.toLong()) {
    case 1: return CheckState::NeverChecked;
    case 2: return CheckState::ChangedSinceCheck;
    case 3: return CheckState::Checked;
    default: return CheckState::NoRecords;
    }
}

CheckStep checkStepOf(const QString& table) {
    static const QStringList checkedAtSave = {
        QStringLiteral("Tax"),      QStringLiteral("TaxMisc"),          QStringLiteral("SeNpsLci"),
        QStringLiteral("Gate"),     QStringLiteral("RocpDistrict"),     QStringLiteral("DistrictLimitK12"),
        QStringLiteral("CountyRevenueLimitFormO"), QStringLiteral("EDS_CS"), QStringLiteral("BasicAid"),
        QStringLiteral("SelpaADAAlloc"), QStringLiteral("AttCoeCcSe"), QStringLiteral("BRL_SD_CSP_NEW")};
    return checkedAtSave.contains(table, Qt::CaseInsensitive) ? CheckStep::Save : CheckStep::CheckSave;
}

QString exportRefusal(CheckState state, long errors, CheckStep step) {
    const QString run = step == CheckStep::Save ? QStringLiteral("Save") : QStringLiteral("Check/Save");
    switch (state) {
    case CheckState::NoRecords: return QStringLiteral("-- No Records to Export.");
    case CheckState::NeverChecked:
        return QStringLiteral("-- Export Failed: not checked; run %1.").arg(run);
    case CheckState::ChangedSinceCheck:
        return QStringLiteral("-- Export Failed: changed after the last %1; run %1 again.").arg(run);
    case CheckState::Checked:
        if (errors != 0) return QStringLiteral("-- Export Failed due to Error(s) in Edit Check.");
        return QString();
    }
    return QString();
}

Variant dateParam(const DateValue& d) {
    return d.serial == 0.0 ? Variant::null() : Variant(d);
}

namespace {
// The assignment a change that runs no check makes of the check date, the
// change's date being the parameter `changed` (":changed"): a stored check dated
// more than a second after the change is withdrawn (another installation's
// clock ran ahead, or a file carried a made-up date; the second covers a
// check's own time rounded to the second), so that, whatever the dates say,
// a form changed here reads as not checked since.
QString checkDateAfterChange(const QString& changed) {
    return QStringLiteral("LAST_EDIT_CHECK_DATE = CASE WHEN %1 IS NOT NULL AND LAST_EDIT_CHECK_DATE > "
                          "datetime(%1, '+1 second') THEN NULL ELSE LAST_EDIT_CHECK_DATE END")
        .arg(changed);
}

// The assignment a change that runs no check makes of the change date,
// `changed` being the change's own date: a change dated no earlier than the
// stored check and within its second of slack (a Save, Delete or copy in the
// same second as the last Check/Save, on a clock that counts whole seconds)
// is dated one second after the check, so that the form reads as changed
// since it. The check date is the stored one before the statement's own
// assignments, as SQL reads every column of an UPDATE.
QString changeDateAfterCheck(const QString& changed) {
    return QStringLiteral("LAST_MODIFIED_DATE = CASE WHEN %1 IS NOT NULL AND LAST_EDIT_CHECK_DATE >= %1 AND "
                          "LAST_EDIT_CHECK_DATE <= datetime(%1, '+1 second') THEN "
                          "datetime(LAST_EDIT_CHECK_DATE, '+1 second') ELSE %1 END")
        .arg(changed);
}
}  // namespace

QString statusKeyList(const std::function<QString(const QString& param)>& value) {
    QStringList items;
    for (const StatusColumn& c : kKeyColumns) {
        const QString param = QString::fromLatin1(c.param);
        const QString given = value ? value(param) : QString();
        items << (value ? (given.isEmpty() ? param : given) : QString::fromLatin1(c.column));
    }
    return items.join(QStringLiteral(", "));
}

QString statusKeyTerms(const QString& prefix, const std::function<QString(const QString& param)>& value) {
    QStringList terms;
    for (const StatusColumn& c : kKeyColumns) {
        const QString param = QString::fromLatin1(c.param);
        const QString given = value ? value(param) : QString();
        terms << prefix + QString::fromLatin1(c.column) + QStringLiteral(" = ") + (given.isEmpty() ? param : given);
    }
    return terms.join(QStringLiteral(" AND "));
}

db::NamedParams statusKeyParams(const Variant& form, const Variant& county, const Variant& district,
                                const Variant& school, const Variant& year, const Variant& period) {
    return {{QStringLiteral(":form"), form},         {QStringLiteral(":county"), county},
            {QStringLiteral(":district"), district}, {QStringLiteral(":school"), school},
            {QStringLiteral(":period"), period},     {QStringLiteral(":year"), year}};
}

QString importedStatusAssignments(const std::function<QString(const QString& column)>& value, const QString& again,
                                  const QString& when) {
    const auto v = [&](const char* column) { return value(QString::fromLatin1(column)); };
    return QStringLiteral("CERTIFICATE_NUMBER = ") + v("CERTIFICATE_NUMBER") + QStringLiteral(", NUM_RECORD = ") +
           v("NUM_RECORD") + QStringLiteral(", NUM_ERROR = CASE WHEN ") + again +
           QStringLiteral(" THEN NUM_ERROR ELSE 0 END, NUM_WARNING = CASE WHEN ") + again +
           QStringLiteral(" THEN NUM_WARNING ELSE 0 END, LAST_EDIT_CHECK_DATE = CASE WHEN ") + again +
           QStringLiteral(" THEN NULL ELSE ") + v("LAST_EDIT_CHECK_DATE") +
           QStringLiteral(" END, LAST_MODIFIED_DATE = CASE WHEN ") + again + QStringLiteral(" THEN ") + when +
           QStringLiteral(" ELSE ") + v("LAST_MODIFIED_DATE") + QStringLiteral(" END, LAST_IMPORT_DATE = ") + when +
           QStringLiteral(", PY_REASON_CODE = ") + v("PY_REASON_CODE") + QStringLiteral(", PY_CORRECTION_NOTE = ") +
           v("PY_CORRECTION_NOTE") + QStringLiteral(", PY_FORMS_CORRECTED = ") + v("PY_FORMS_CORRECTED");
}

void writeImportedStatus(db::Connection& conn, const db::NamedParams& key, const ImportedStatus& status) {
    static const QString update =
        QStringLiteral("UPDATE main.LEA_FORMS_STATUS SET ") +
        importedStatusAssignments([](const QString& column) { return paramOf(column.toLatin1().constData()); },
                                  QStringLiteral(":again"), QStringLiteral(":when")) +
        kKeyWhere;
    static const QString insert = QStringLiteral("INSERT OR IGNORE INTO main.LEA_FORMS_STATUS (") + statusKeyList() +
                                  QStringLiteral(") VALUES (") +
                                  statusKeyList([](const QString&) { return QString(); }) + QLatin1Char(')');
    db::NamedParams values = {{QStringLiteral(":cert"), status.certificate},
                              {QStringLiteral(":count"), status.count},
                              {QStringLiteral(":checked"), status.checked},
                              {QStringLiteral(":changed"), status.changed},
                              {QStringLiteral(":reason"), status.reason},
                              {QStringLiteral(":note"), status.note},
                              {QStringLiteral(":corrected"), status.corrected},
                              {QStringLiteral(":again"), Variant(status.checkAgain ? 1 : 0)},
                              {QStringLiteral(":when"), status.when}};
    values.insert(values.end(), key.begin(), key.end());
    const db::Params bound = conn.byName(update, values);
    if (conn.execute(update, bound) == 0) {
        conn.execute(insert, conn.byName(insert, key));
        conn.execute(update, bound);
    }
}

QString importedStatusUpsert(const QString& from, const std::function<QString(const QString& param)>& key,
                             const std::function<QString(const QString& column)>& value, const QString& again,
                             const QString& when) {
    static const char* const kColumns[] = {"CERTIFICATE_NUMBER", "NUM_RECORD",      "NUM_ERROR",
                                           "LAST_EDIT_CHECK_DATE", "LAST_MODIFIED_DATE", "PY_REASON_CODE",
                                           "PY_CORRECTION_NOTE", "PY_FORMS_CORRECTED"};
    QStringList columns, values;
    for (const char* c : kColumns) {
        const QString column = QString::fromLatin1(c);
        columns << column;
        values << (column == QLatin1String("NUM_ERROR") ? again : value(column));
    }
    // The row added by the INSERT carries the values to the update, which
    // stores them as writeImportedStatus does (NUM_ERROR carries again).
    return QStringLiteral("INSERT INTO main.LEA_FORMS_STATUS (") + statusKeyList() + QStringLiteral(", ") +
           columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") + statusKeyList(key) +
           QStringLiteral(", ") + values.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from +
           QStringLiteral(" ON CONFLICT (") + statusKeyList() + QStringLiteral(") DO UPDATE SET ") +
           importedStatusAssignments([](const QString& column) { return QStringLiteral("excluded.") + column; },
                                     QStringLiteral("excluded.NUM_ERROR"), when);
}

QString importedStatusKeys(const QString& from, const std::function<QString(const QString& param)>& key) {
    return QStringLiteral("INSERT OR IGNORE INTO main.LEA_FORMS_STATUS (") + statusKeyList() +
           QStringLiteral(") SELECT ") + statusKeyList(key) + QStringLiteral(" FROM ") + from;
}

const QString& statusKeyWhere() { return kKeyWhere; }
db::NamedParams statusKeyParams(const clsGlobalParam& ctx) { return keyNamed(ctx); }

void writeCOEStatus(db::Connection& conn, const clsGlobalParam& ctx, bool bChecked, const DependentClearing& clearing) {
    // The row is updated where it is (the key is the table's primary key, so
    // at most one row matches), else added whole: the key, the values and the
    // defaults PY_REASON_CODE 0 and PY_FORMS_CORRECTED 'No'. The texts are
    // built once, so every call finds its kept statements at once.
    static const QString kCounts = assignments({"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"});
    static const QString kUpdate[2] = {
        // A save without a check withdraws a stored check dated after it and
        // is dated after a check of its own second.
        QStringLiteral("UPDATE LEA_FORMS_STATUS SET ") + kCounts + QStringLiteral(", ") +
            changeDateAfterCheck(paramOf("LAST_MODIFIED_DATE")) + QStringLiteral(", ") +
            checkDateAfterChange(paramOf("LAST_MODIFIED_DATE")) + kKeyWhere,
        QStringLiteral("UPDATE LEA_FORMS_STATUS SET ") + kCounts + QStringLiteral(", ") +
            assignments({"LAST_EDIT_CHECK_DATE", "LAST_MODIFIED_DATE"}) + kKeyWhere};
    static const QString kInsert[2] = {
        insertOf({"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_MODIFIED_DATE"},
                 kCorrectionDefaults),
        insertOf({"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING", "LAST_EDIT_CHECK_DATE",
                  "LAST_MODIFIED_DATE"},
                 kCorrectionDefaults)};
    db::NamedParams values = {{QStringLiteral(":cert"), Variant(ctx.CertKey)},
                              {QStringLiteral(":count"), Variant(ctx.NumRecord)},
                              {QStringLiteral(":errors"), Variant(ctx.NumError)},
                              {QStringLiteral(":warnings"), Variant(ctx.NumWarning)},
                              {QStringLiteral(":changed"), storedDate(ctx.LastModifiedDate)}};
    if (bChecked) values.push_back({QStringLiteral(":checked"), storedDate(ctx.EditCheckDate)});
    const db::NamedParams named = withKey(std::move(values), ctx);
    const QString& update = kUpdate[bChecked ? 1 : 0];
    const QString& insert = kInsert[bChecked ? 1 : 0];
    const int n = conn.execute(update, conn.byName(update, named));
    if (n == 0 && conn.execute(insert, conn.byName(insert, named)) == 1) {
        clearDependentChecks(conn, keyOf(ctx), clearing);
        return;
    }
    if (n != 1)
        throw VbError(err::DatabaseError,
                      QStringLiteral("The status row of form %1 could not be written").arg(ctx.FormNo));
    clearDependentChecks(conn, keyOf(ctx), clearing);
}

void writeSetStatus(db::Connection& conn, const clsGlobalParam& ctx, bool bNoRecords,
                    const DependentClearing& clearing) {
    static const QString kEmptied = QStringLiteral(
        "UPDATE LEA_FORMS_STATUS SET CERTIFICATE_NUMBER = NULL, NUM_RECORD = NULL, NUM_ERROR = NULL, "
        "NUM_WARNING = NULL, LAST_EDIT_CHECK_DATE = NULL, LAST_EXPORT_DATE = NULL, LAST_MODIFIED_DATE = NULL, "
        "LAST_IMPORT_DATE = NULL, PY_CORRECTION_NOTE = NULL, PY_REASON_CODE = 0, PY_FORMS_CORRECTED = 'No'") +
        kKeyWhere;
    // A delete that leaves rows is a change without a check, as a save is.
    static const QString kLeft = QStringLiteral("UPDATE LEA_FORMS_STATUS SET ") +
                                 assignments({"CERTIFICATE_NUMBER", "NUM_RECORD"}) + QStringLiteral(", ") +
                                 changeDateAfterCheck(paramOf("LAST_MODIFIED_DATE")) + QStringLiteral(", ") +
                                 checkDateAfterChange(paramOf("LAST_MODIFIED_DATE")) + kKeyWhere;
    db::NamedParams values;
    if (!bNoRecords)
        values = {{QStringLiteral(":cert"), Variant(ctx.CertKey)},
                  {QStringLiteral(":count"), Variant(ctx.NumRecord)},
                  {QStringLiteral(":changed"), formstatus::dateParam(ctx.LastModifiedDate)}};
    // A missing row stays missing: no row is added here.
    const QString& sql = bNoRecords ? kEmptied : kLeft;
    conn.execute(sql, conn.byName(sql, withKey(std::move(values), ctx)));
    clearDependentChecks(conn, keyOf(ctx), clearing);
}

void writeFormStatus(db::Connection& conn, const clsGlobalParam& ctx) {
    if (!statusRowExists(conn, ctx)) insertStatusKey(conn, ctx, false);
    QString sets = assignments({"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "NUM_WARNING"});
    db::NamedParams values = {{QStringLiteral(":cert"), Variant(ctx.CertKey)},
                              {QStringLiteral(":count"), Variant(ctx.NumRecord)},
                              {QStringLiteral(":errors"), Variant(ctx.NumError)},
                              {QStringLiteral(":warnings"), Variant(ctx.NumWarning)}};
    if (ctx.EditCheckDate.serial != 0.0) {
        sets += QStringLiteral(", ") + assignments({"LAST_EDIT_CHECK_DATE"});
        values.push_back({QStringLiteral(":checked"), Variant(ctx.EditCheckDate)});
    }
    if (ctx.LastModifiedDate.serial != 0.0) {
        sets += QStringLiteral(", ") + assignments({"LAST_MODIFIED_DATE"});
        values.push_back({QStringLiteral(":changed"), Variant(ctx.LastModifiedDate)});
    }
    updateOneRow(conn, sets, values, ctx);
}

void writeRekeyedStatus(db::Connection& conn, const clsGlobalParam& ctx) {
    static const QString sql =
        QStringLiteral("UPDATE LEA_FORMS_STATUS SET ") + assignments({"CERTIFICATE_NUMBER", "NUM_RECORD"}) + kKeyWhere;
    conn.execute(sql, conn.byName(sql, withKey({{QStringLiteral(":cert"), Variant(ctx.CertKey)},
                                                {QStringLiteral(":count"), Variant(ctx.NumRecord)}},
                                               ctx)));
}

}  // namespace formstatus

void RecountLeaCorrected(db::Connection& conn, std::int32_t fiscalYear, const QString& scope,
                         const db::Params& scopeParams) {
    // One pass: the corrected LEAs of the year and scope are gathered once (the
    // subquery names no outer column, so it runs once into a keyed set), then
    // every LEA of the scope looks itself up there. A correlated test per LEA
    // would search the status rows by the year alone (the status index leads
    // with the year and the period) and grow with the square of the LEAs.
    // The scope's columns (county, district, school) are columns of both tables.
    db::Params params = {Variant(fiscalYear)};
    params.insert(params.end(), scopeParams.begin(), scopeParams.end());
    params.push_back(Variant(fiscalYear));
    params.insert(params.end(), scopeParams.begin(), scopeParams.end());
    conn.execute(QStringLiteral("UPDATE OVM_LEAS SET PY_LEA_CORRECTED = CASE WHEN"
                                " (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) IN ("
                                "SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM LEA_FORMS_STATUS"
                                " WHERE PY_FORMS_CORRECTED = 'Yes' AND FISCAL_YEAR = ?") +
                     scope +
                     QStringLiteral(") THEN 'Yes' ELSE 'No' END WHERE FISCAL_YEAR = ?") + scope,
                 params);
}

std::int32_t getFormDetails(const QString& name) {
    return guardedValue<std::int32_t>(kCOE, QStringLiteral("getFormDetails"), [&] {
        const Variant v = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT FORM_NO FROM QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = UPPER(?)"),
            {Variant(name)});
        if (v.isEmpty())
            throw VbError(err::NoCurrentRecord,
                          QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                         "deleted. (no form named %1)")
                              .arg(name));
        return v.toLong();
    }, 0);
}

namespace formstatus {
QString keepsNoStatusRowSql(const QString& prefix) {
    return QStringLiteral("NOT ('Y' IN (IFNULL(%1COE, ''), IFNULL(%1SCHD, ''), IFNULL(%1CHARTER, ''), "
                          "IFNULL(%1SELPA, '')))")
        .arg(prefix);
}

DateValue nowToTheSecond() {
    QDateTime t = vb::now().dateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return DateValue::fromDateTime(t);
}
}  // namespace formstatus

}  // namespace pd
