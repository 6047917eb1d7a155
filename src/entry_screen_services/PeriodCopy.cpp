#include "entry_screen_services/PeriodCopy.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/VbError.h"


namespace pd {

namespace {

QString whereOf(const QStringList& columns, const QString& prefix = QString()) {
    QStringList terms;
    for (const QString& c : columns) terms << prefix + c + QStringLiteral(" IS ?");
    return terms.join(QStringLiteral(" AND "));
}

db::Params joined(db::Params a, const db::Params& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

db::Params paramsOf(const QVariantList& values) {
    db::Params p;
    for (const QVariant& v : values) {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::Short: case QMetaType::LongLong: p.push_back(Variant(v.toInt())); break;
        case QMetaType::Double: p.push_back(Variant(v.toDouble())); break;
        default:
            if (v.isNull()) p.push_back(Variant::null());
            else p.push_back(Variant(v.toString()));
        }
    }
    return p;
}


}  // namespace

int copyPeriodRows(db::Connection& conn, clsGlobalParam& ctx, const PeriodCopyPlan& plan,
                   const QList<QVariantList>& picks) {
    const QString& t = plan.table;
    const QStringList columns = certkey::columnsOf(t);
    if (columns.isEmpty() || plan.leaColumns.size() != static_cast<int>(plan.leaValues.size()))
        throw VbError(err::InvalidProcedureCall, QStringLiteral("The copy of table %1 is not set up").arg(t));

    QStringList selected;
    for (const QString& c : columns)
        selected << (c.compare(QLatin1String("PERIOD_ID"), Qt::CaseInsensitive) == 0 ? QStringLiteral("?") : c);
    const QString lea = whereOf(plan.leaColumns);
    const QString period = QStringLiteral(" AND PERIOD_ID = ?");
    const QString pick = whereOf(plan.pickColumns);

    int copied = 0;
    FormChange change;
    change.table = t;
    change.rowsWhere = lea + period;
    change.rowsParams = joined(plan.leaValues, {Variant(plan.toPeriod)});
    change.recorded = plan.check == PeriodCopyPlan::CopyCheck::Passed ? FormChange::Recorded::Checked
                                                                       : FormChange::Recorded::Unchecked;
    change.writeRows = [&](db::Connection& conn) {
        copied = 0;
        for (const QVariantList& item : picks) {
            if (item.size() != plan.pickColumns.size())
                throw VbError(err::InvalidProcedureCall, QStringLiteral("A chosen item does not fit its key columns"));
            const db::Params pickValues = paramsOf(item);
            // The target rows every source row replaces.
            db::Recordset src;
            src.open(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 AND %5")
                         .arg(plan.matchColumns.isEmpty() ? QStringLiteral("1") : plan.matchColumns.join(','), t, lea,
                              period, pick),
                     conn, joined(joined(plan.leaValues, {Variant(plan.fromPeriod)}), pickValues));
            for (; !src.EOF(); src.moveNext()) {
                db::Params match;
                for (int i = 0; i < plan.matchColumns.size(); ++i) match.push_back(src.cell(i));
                conn.execute(QStringLiteral("DELETE FROM %1 WHERE %2%3%4%5")
                                 .arg(t, lea, period, plan.matchColumns.isEmpty() ? QString() : QStringLiteral(" AND "),
                                      whereOf(plan.matchColumns)),
                             joined(joined(plan.leaValues, {Variant(plan.toPeriod)}), match));
            }
            copied += conn.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4%5 AND %6")
                                       .arg(t, columns.join(','), selected.join(','), lea, period, pick),
                                   joined(joined(joined({Variant(plan.toPeriod)}, plan.leaValues),
                                                 {Variant(plan.fromPeriod)}),
                                          pickValues));
        }
        // Every target row of the LEA recomputed and keyed.
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM %1 WHERE %2%3").arg(t, lea, period), conn,
                joined(plan.leaValues, {Variant(plan.toPeriod)}));
        if (plan.recompute && rs.recordCount() > 0) {
            plan.recompute(rs);
            if (rs.editMode() != db::EditMode::None) rs.update();
        }
        if (rs.recordCount() > 0) certkey::setKeys(t, rs, false);
        rs.updateBatch(&conn);
        return true;
    };
    // The status row, which also withdraws the checks of the forms that read
    // this one; every open window of the form reads its rows again.
    applyFormChange(conn, ctx, change);
    return copied;
}

QList<int> itemsReplacingRows(db::Connection& conn, const PeriodCopyPlan& plan, const QList<QVariantList>& picks) {
    QList<int> out;
    if (plan.leaColumns.size() != static_cast<int>(plan.leaValues.size())) return out;
    QString match = whereOf(plan.leaColumns, QStringLiteral("d.")) + QStringLiteral(" AND d.PERIOD_ID = ?");
    for (const QString& c : plan.matchColumns) match += QStringLiteral(" AND d.%1 IS s.%1").arg(c);
    const QString sql = QStringLiteral("SELECT 1 FROM %1 s WHERE %2 AND s.PERIOD_ID = ? AND %3 AND EXISTS "
                                       "(SELECT 1 FROM %1 d WHERE %4) LIMIT 1")
                            .arg(plan.table, whereOf(plan.leaColumns, QStringLiteral("s.")),
                                 whereOf(plan.pickColumns, QStringLiteral("s.")), match);
    for (int i = 0; i < picks.size(); ++i) {
        if (picks[i].size() != plan.pickColumns.size()) continue;
        db::Params p = joined(joined(joined(plan.leaValues, {Variant(plan.fromPeriod)}), paramsOf(picks[i])),
                              joined(plan.leaValues, {Variant(plan.toPeriod)}));
        const Variant hit = conn.scalar(sql, p);
        if (!hit.isNull() && !hit.isEmpty()) out << i;
    }
    return out;
}

std::optional<int> CopyPeriodRows(clsGlobalParam& ctx, const PeriodCopyPlan& plan,
                                  const QList<QVariantList>& picks, const QString& source) {
    std::optional<int> result;
    guarded(source, QStringLiteral("cmdAddNew_Click"),
            [&] { result = copyPeriodRows(gAdoUtil().Conn(), ctx, plan, picks); });
    return result;
}

}  // namespace pd
