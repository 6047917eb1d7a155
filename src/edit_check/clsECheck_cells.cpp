// clsECheck: cell references, their values and formula evaluation.
#include "edit_check/clsECheck.h"

#include "foundation/ErrHandler.h"
#include "platform/db/TypeMap.h"

#include <optional>
#include <cmath>

namespace pd {

namespace {
const QString kSource = QStringLiteral("clsECheck");

// Builds the parameter part of lookup's cache key. The type number goes in beside the text, so a
// number 1 and a text "1" give different keys, and the separator character after a value keeps
// neighbouring values from running together.
QString paramsKey(const db::Params& params) {
    QString k;
    for (const Variant& v : params)
        k += QString::number(v.varType()) + QLatin1Char(':') + vb::strOrEmpty(v) + QLatin1Char('\x1f');
    return k;
}

// Blanks around the number are accepted. On failure out keeps its old value, and it may be null
// when the caller wants just the yes or no.
bool parseNumber(const QString& text, double* out) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);   // QString::toDouble is locale-free
    ok = ok && std::isfinite(v);                     // it also reads "nan" and "inf"
    if (ok && out) *out = v;
    return ok;
}
}  // namespace

// Puts the engine's context back when a reading ends, however it ends.
struct ContextRestore {
    clsECheck& engine;
    clsGlobalParam saved;
    // Must be constructed before the year or period in GParam is changed, because the copy taken
    // here is what the destructor writes back.
    explicit ContextRestore(clsECheck& e) : engine(e) { e.GParam.CopyTo(saved); }
    ~ContextRestore() { saved.CopyTo(engine.GParam); }
};

// ---- cell lookup ----------------------------------------------------------------------

void clsECheck::findCell(const QString& reference, QString& table, QString& field) {
    QString rest = reference;
    // The two-letter prefixes are tested before the bare "P". The other way round, "PA41" would
    // lose just its "P", and the remaining "A41" would be refused as a form number.
    if (rest.startsWith(QLatin1String("PA")) || rest.startsWith(QLatin1String("PO")) ||
        rest.startsWith(QLatin1String("PT")) || rest.startsWith(QLatin1String("PP")))
        rest = rest.mid(2);
    else if (rest.startsWith(QLatin1Char('P')))
        rest = rest.mid(1);
    const QStringList parts = rest.split(QLatin1Char(':'));
    double page = 0, line = 0;
    if (parts.size() < 3 || !parseNumber(parts[0], &page) || !parseNumber(parts[1], &line))
        throw VbError(err::TypeMismatch,
                      QStringLiteral("The cell reference is not form:line:column: ") + reference);
    const CellInfo* cell = metadata().findCell(page, line, parts[2].left(1));
    // An unmapped cell is no error here: callers test the field for "X" and mostly read the cell
    // as 0. CurrentTableName and CurrentPrimKeys then still describe the cell found before.
    if (!cell) {
        table = QStringLiteral("X");
        field = QStringLiteral("X");
        return;
    }
    table = cell->table;
    field = cell->field;
    // This state outlasts the call, since ContextRestore puts back GParam alone. resolve reads
    // CurrentTableName afterwards to recognise the preload table.
    CurrentTableName = table;
    CurrentPrimKeys = getPKeys1(table);
}

void clsECheck::getTableFieldName(const QString& reference, QString& table, QString& field) {
    guarded(kSource, QStringLiteral("getTableFieldName"), [&] { findCell(reference, table, field); });
}

// Finds the cell first, then shifts the year or period in GParam as the prefix asks, and builds
// the key filter while the shift is in force. An unmapped cell returns early with an empty filter,
// so callers must test for "X" before they run a lookup.
clsECheck::CellRef clsECheck::resolve(const QString& reference) {
    CellRef ref;
    findCell(reference, ref.table, ref.field);
    if (ref.field == QLatin1String("X")) return ref;

    ContextRestore restore(*this);
    const QString first = reference.section(QLatin1Char(':'), 0, 0);
    const QString two = first.left(2).toUpper();
    // Periods are numbered 1 for P-1, 2 for P-2 and 3 for Annual. With the context at year 2020
    // and period 2, "PA41:21.01:A" reads year 2019, period 3.
    if (two == QLatin1String("PA")) {
        GParam.ReportYear -= 1;
        GParam.ReportPeriod = 3;
    } else if (two == QLatin1String("PT")) {
        GParam.ReportYear -= 1;
        GParam.ReportPeriod = 2;
    } else if (two == QLatin1String("PO")) {
        GParam.ReportYear -= 1;
        GParam.ReportPeriod = 1;
    } else if (two == QLatin1String("PP")) {
        // The year stays as it is: from period 2 this reads period 1 of the same year, and from
        // period 1 it gives 0, which is handled after the filter is built.
        GParam.ReportPeriod -= 1;
    } else if (first.left(1).toUpper() == QLatin1String("P")) {
        // Has to follow the two-letter tests, because those prefixes begin with "P" too. The
        // period is kept, so period 2 of 2020 becomes period 2 of 2019.
        GParam.ReportYear -= 1;
    } else if (first == QLatin1String("1")) {
        // Rows of form 1 are looked up by fiscal year alone, without the other key terms or the
        // period. The comparison is on the exact text, so a prefixed reference does not get here.
        ref.filter.add(QStringLiteral("FISCAL_YEAR = ") + QString::number(GParam.ReportYear),
                       QStringLiteral("FISCAL_YEAR"), Variant(GParam.ReportYear));
        return ref;
    }
    ref.filter = getKeyFilter();
    // Before P-1 there is no period: a "PP" reference made in P-1 finds no row
    // (the key filter leaves a period below 1 out and would match any period).
    // The preload table has no period, so its row is read in every period.
    if (two == QLatin1String("PP") && GParam.ReportPeriod < 1 &&
        CurrentTableName.toUpper() != QLatin1String("PRELOAD"))
        ref.filter.matchesNothing = true;
    return ref;
}

// Reads the first row that matches the filter and takes one column from it. When nothing matches,
// hasRow stays false, which lets callers tell a missing row from a stored Null.
clsECheck::Looked clsECheck::lookup(const QString& field, const QString& table,
                                    const KeyFilter& filter) {
    // The table name becomes part of the SQL text, where it cannot be bound like a value, so it
    // has to pass the identifier check before the statement is put together.
    requireProgramIdentifier(table, QStringLiteral("table"));
    requireProgramIdentifier(field, QStringLiteral("field"));
    if (filter.matchesNothing) return Looked();
    // In SQL, "COL = ?" with a Null value matches no row, which would look just like a form not
    // yet saved. Raising an error keeps the two cases apart; getData clears missingValue because
    // it wants the no-row result.
    if (!filter.missingValue.isEmpty())
        throw VbError(err::InvalidUseOfNull, QStringLiteral("The key value of ") + filter.missingValue +
                                                 QStringLiteral(" is missing in: ") + filter.text);
    QString sql = QStringLiteral("Select * from ") + table;
    if (!filter.isEmpty()) sql += QStringLiteral(" where ") + filter.sql;

    std::shared_ptr<db::Recordset> rs;
    // The field is left out of the key on purpose of reuse: the statement selects whole rows, so
    // one cached set serves lookups of different columns in the same row. The connection is not
    // part of the key either, so cellConnection must not change while the cache is on.
    const QString key = table.toUpper() + QLatin1Char('|') + filter.sql + QLatin1Char('|') +
                        paramsKey(filter.params);
    if (m_cacheOn) {
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd()) rs = *it;
    }
    if (!rs) {
        rs = std::make_shared<db::Recordset>();
        // The rows are held on the client and cut off from the connection, so a cached set can be
        // read again later without it.
        rs->cursorLocation = db::CursorLocation::Client;
        rs->open(sql, cellConnection ? *cellConnection : gAdoUtil().Conn(), filter.params);
        rs->disconnect();
        if (m_cacheOn) m_cache.insert(key, rs);
    }
    Looked found;
    if (rs->recordCount() > 0) {
        // A cached set is shared between lookups, so the position is set anew before reading.
        rs->moveFirst();
        db::Field f = rs->field(field);   // an unknown column fails here
        found.hasRow = true;
        found.value = f.value();
        found.type = f.type();
    }
    return found;
}

// Turns a looked-up value into text the evaluator can read, chosen by the kind of the column's
// type: a Null number becomes 0, a date goes between # signs and a string between double quotes.
// Other kinds are inserted as plain text, and a missing row gives Empty.
Variant clsECheck::literalOf(const Looked& found) const {
    if (!found.hasRow) return Variant();
    const QString kind = db::typeKind(found.type);
    if (kind == QLatin1String("NUMBER"))
        return found.value.isNull() ? Variant(std::int16_t(0)) : found.value;
    if (kind == QLatin1String("DATE"))
        return Variant(QStringLiteral("#") + vb::strOrEmpty(found.value) + QStringLiteral("#"));
    if (kind == QLatin1String("STRING")) {
        // The evaluator's string literal: between double quotes, an inner double
        // quote doubled (a single quote would start a comment there).
        QString text = vb::strOrEmpty(found.value);
        // A stored value 5" pipe ends up as "5"" pipe", so the inner quote does not end the
        // literal early.
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return Variant(QStringLiteral("\"") + text + QStringLiteral("\""));
    }
    return Variant(found.value.toString());
}

// The result 0 covers an unmapped cell, a missing row, a stored Null and a failed reading alike.
// Use cellValue where these must be told apart.
double clsECheck::ecGV(const QString& reference) {
    return guardedValue<double>(kSource, QStringLiteral("ecGV"), [&]() -> double {
        CellRef ref = resolve(reference);
        if (ref.field == QLatin1String("X")) return 0.0;
        Looked found = lookup(ref.field, ref.table, ref.filter);
        if (!found.hasRow || found.value.isNull()) return 0.0;
        return found.value.toDouble();
    }, 0.0);
}

// Gives the stored text as it is, without the quotes that literalOf adds for the evaluator.
QString clsECheck::ecGS(const QString& reference) {
    return guardedValue<QString>(kSource, QStringLiteral("ecGS"), [&]() -> QString {
        CellRef ref = resolve(reference);
        if (ref.field == QLatin1String("X")) return QString();
        Looked found = lookup(ref.field, ref.table, ref.filter);
        return vb::strOrEmpty(found.value);
    }, QString());
}

Variant clsECheck::ecGVType(const QString& reference) {
    return guardedValue<Variant>(kSource, QStringLiteral("ecGVType"), [&]() -> Variant {
        CellRef ref = resolve(reference);
        if (ref.field == QLatin1String("X")) return Variant(std::int16_t(0));
        return literalOf(lookup(ref.field, ref.table, ref.filter));
    }, Variant(std::int16_t(0)));
}

// No guardedValue surrounds this, so errors from resolve and lookup reach the caller. Strings and
// dates come back raw, not as evaluator literals.
Variant clsECheck::cellValue(const QString& reference) {
    CellRef ref = resolve(reference);
    if (ref.field == QLatin1String("X")) return Variant(std::int16_t(0));
    const Looked found = lookup(ref.field, ref.table, ref.filter);
    if (!found.hasRow) return Variant();
    return found.value.isNull() ? Variant(std::int16_t(0)) : found.value;
}

// Reads a column for the context's county, district, year and period, narrowed by the key terms of
// the row being checked. The year is taken from GParam.ReportYear.
Variant clsECheck::getData(const QString& table, const QString& field, const Variant&) {
    return guardedValue<Variant>(kSource, QStringLiteral("getData"), [&]() -> Variant {
        KeyFilter f;
        f.add(QStringLiteral("county_id = ") + QString::number(GParam.CountyID), QStringLiteral("county_id"),
              Variant(GParam.CountyID));
        f.add(QStringLiteral("school_district_id = ") + QString::number(GParam.DistrictID),
              QStringLiteral("school_district_id"), Variant(GParam.DistrictID));
        f.add(QStringLiteral("fiscal_year=") + QString::number(GParam.ReportYear),
              QStringLiteral("fiscal_year"), Variant(GParam.ReportYear));
        f.add(QStringLiteral("period_id=") + QString::number(GParam.ReportPeriod),
              QStringLiteral("period_id"), Variant(GParam.ReportPeriod));
        // The row's own key terms, bound; a Null key value simply matches nothing.
        KeyFilter keys = m_whereKeys;
        // Done on a copy, so m_whereKeys keeps its record of the missing value. Without it lookup
        // would throw on a Null key.
        keys.missingValue.clear();
        f.append(keys);
        Looked found = lookup(field, table, f);
        if (!found.hasRow) return Variant();
        // A stored Null gives an empty string and a missing row gives Empty, so the caller can
        // still tell them apart.
        return found.value.isNull() ? Variant(QString()) : found.value;
    }, Variant());
}

QString clsECheck::getCaption(const QString& table, const QString& field) {
    return guardedValue<QString>(kSource, QStringLiteral("getCaption"), [&]() -> QString {
        const CellInfo* cell = metadata().findField(table, field);
        if (!cell) return QString();
        return vb::strOrEmpty(Nz(cell->caption, Variant(QStringLiteral(" "))));
    }, QString());
}

// ---- formulas ------------------------------------------------------------------------------

Variant clsECheck::Eval(const QString& strFormula) {
    EvalList args;
    args.push_back(EvalArg::list({Variant("Q"), Variant(1.1)}));
    args.push_back(Variant("NAME"));
    args.push_back(Variant("A"));
    args.push_back(Variant("NUM"));
    args.push_back(Variant(1));
    Variant v = m_eval->EvalExpr(strFormula, args);
    // Both fields are overwritten on each call, so a caller must read them before the next Eval.
    m_lastEvalFailed = m_eval->Error();
    m_lastEvalError = m_lastEvalFailed ? m_eval->ErrDescription() : QString();
    return v;
}

// Takes the formula twice: text, with the values filled in, is what runs, while formula is the
// wording named in the failure.
Variant clsECheck::evalChecked(const QString& formula, const QString& text) {
    Variant v = Eval(text);
    if (m_lastEvalFailed)
        throw FormulaFailure(formula, m_lastEvalError.isEmpty() ? QStringLiteral("Error In Expression")
                                                                : m_lastEvalError);
    return v;
}

// Replaces cell references by their values, token by token. With 12 stored in the cell, "49:17:A +
// 5" becomes " 12 + 5". Since tokens are split at blanks and a colon alone marks a reference,
// operators and brackets must be set off by blanks, and a quoted text holding a colon would be
// read as a reference.
QString clsECheck::substitute(const QString& formula) {
    QString out;
    for (const QString& token : formula.split(QLatin1Char(' '), Qt::KeepEmptyParts)) {
        out += QLatin1Char(' ');
        if (!token.contains(QLatin1Char(':'))) {
            out += token;
            continue;
        }
        try {
            CellRef ref = resolve(token);
            if (ref.field == QLatin1String("X")) {
                out += QStringLiteral("0");
                continue;
            }
            out += vb::strOrEmpty(literalOf(lookup(ref.field, ref.table, ref.filter)));
        } catch (const FormulaFailure&) {
            // FormulaFailure is itself a VbError with the number TypeMismatch. Without this clause
            // the next one would catch it and wrap its message a second time.
            throw;
        } catch (const VbError& e) {
            // A malformed reference arrives as TypeMismatch and is the formula's own fault. Other
            // errors, such as the missing key value raised by lookup, pass through unchanged.
            if (e.number() == err::TypeMismatch || e.number() == err::InvalidProcedureCall)
                throw FormulaFailure(formula, e.description());
            throw;
        }
    }
    return out;
}

// Makes a new object for each call and leaves it in GCUSTCALC afterwards. The formula is handed
// over whole, with no cell references replaced.
Variant clsECheck::callCustom(const QString& formula) {
    GCUSTCALC = CustomFunctions::create();
    if (!GCUSTCALC || !GCUSTCALC->Serves(formula))
        throw FormulaFailure(formula, QStringLiteral("no custom function serves this token"));
    return GCUSTCALC->Calc(formula);
}

bool clsECheck::evaluateBoolean(const QString& formula) {
    if (formula.isEmpty()) return false;
    Variant v;
    if (formula.startsWith(QLatin1String("<@"))) {
        v = callCustom(formula);
    } else {
        v = evalChecked(formula, substitute(formula));
    }
    // An Empty result counts as false; a value that cannot be converted to a truth value is a
    // failure instead.
    if (v.isEmpty()) return false;
    try {
        return v.toBool();
    } catch (const VbError&) {
        throw FormulaFailure(formula, QStringLiteral("the result is no truth value: ") + vb::strOrEmpty(v));
    }
}

Variant clsECheck::evaluateValue(const QString& formula) {
    if (formula.isEmpty()) return Variant();
    if (formula.startsWith(QLatin1String("<@"))) {
        Variant r = callCustom(formula);
        if (r.isNull()) throw FormulaFailure(formula, QStringLiteral("the custom function gave Null"));
        const QString s = vb::strOrEmpty(r);
        // The "<@D" tokens are rounded to two decimals by the evaluator: a result of 12.345 is run
        // as MyRound(12.345,2). This comes before the empty and number checks, so those apply to
        // the other tokens.
        if (formula.startsWith(QLatin1String("<@D")))
            return evalChecked(formula, QStringLiteral("MyRound(") + s + QStringLiteral(",2)"));
        if (s.isEmpty()) return Variant(0.0);
        double d = 0;
        if (!parseNumber(s, &d))
            throw FormulaFailure(formula, QStringLiteral("the custom function gave no number: ") + s);
        return Variant(d);
    }
    const QString text = substitute(formula);
    // substitute puts a blank before the first token, so character positions are counted on a
    // trimmed copy.
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= 4 && trimmed.at(3) == QLatin1Char('/')) {
        DateValue d;
        if (!vb::parseDate(trimmed.mid(1, trimmed.size() - 2).trimmed(), &d))
            throw FormulaFailure(formula, QStringLiteral("no date: ") + trimmed);
        return Variant(d);
    }
    return evalChecked(formula, text);
}

// False is also the fallback after a failure, so the return value alone does not show whether the
// condition was evaluated.
bool clsECheck::EvaluateBooleanFormula(const QString& strFormula) {
    return guardedValue<bool>(kSource, QStringLiteral("EvaluateBooleanFormula"),
                              [&] { return evaluateBoolean(strFormula); }, false);
}

// Empty is the fallback after a failure and also the result for an empty formula.
Variant clsECheck::EvaluateCTFields(const QString& strFormula) {
    return guardedValue<Variant>(kSource, QStringLiteral("EvaluateCTFields"),
                                 [&] { return evaluateValue(strFormula); }, Variant());
}

}  // namespace pd
