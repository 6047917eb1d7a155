/*
 * Turns a cell address into a bound query on TABLE_INFO and hands back the row set or single
 * values from its first row. The private steps query and firstRow raise on failure, and the public
 * methods wrap them in guarded, each with its own fallback result.
 */
#include "foundation/clsTableInfoUtil.h"

#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"

#include <QStringList>
#include <cmath>

namespace pd {

namespace {
const QString kSource = QStringLiteral("clsTableInfoUtil");

// A page or line part as a number; anything else is refused.
double numberPart(const QString& part) {
    bool ok = false;
    const double n = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n)) raise(err::TypeMismatch);   // "nan" and "inf" are no number
    return n;
}
}  // namespace

// When this fails and is ignored, the object exists without a utility; query then raises
// ObjectRequired.
clsTableInfoUtil::clsTableInfoUtil() {
    guarded(kSource, QStringLiteral("Class_Initialize"), [&] {
        m_tableName = QStringLiteral("TABLE_INFO");
        m_adoUtil = std::make_unique<clsMyAdoUtils>();
    });
}

// Defined here because the header only forward-declares clsMyAdoUtils, and unique_ptr needs the
// complete type to delete it.
clsTableInfoUtil::~clsTableInfoUtil() = default;

std::unique_ptr<db::Recordset> clsTableInfoUtil::query(const QString& address) {
    if (!m_adoUtil) raise(err::ObjectRequired);
    // "49:63:a" gives 49, 63 and "A". The numbers are trimmed later, the column letter is not, so
    // a space beside it becomes part of the value sought.
    const QStringList parts = address.toUpper().split(QLatin1Char(':'));
    if (parts.size() < 3) raise(err::SubscriptOutOfRange);
    const db::Params params{Variant(numberPart(parts[0])), Variant(numberPart(parts[1])),
                            Variant(parts[2])};
    auto rs = m_adoUtil->getNewRecordSet();
    // A table name cannot be a bound parameter, so it is spliced; it is only ever the
    // constructor's constant.
    rs->open(QStringLiteral("SELECT * FROM ") + m_tableName +
                 QStringLiteral(" WHERE Page_No = ? AND Line_No = ? AND Column_No = ?"),
             m_adoUtil->Conn(), params);
    return rs;
}

std::unique_ptr<db::Recordset> clsTableInfoUtil::firstRow(const QString& address) {
    auto rs = query(address);
    if (rs->EOF() || rs->BOF()) raise(err::NoCurrentRecord);
    return rs;
}

std::unique_ptr<db::Recordset> clsTableInfoUtil::getTableInfo(const QString& address) {
    std::unique_ptr<db::Recordset> rs;
    // A cell without map rows is no failure here, unlike in the methods that use firstRow.
    if (!guarded(kSource, QStringLiteral("getTableInfo"), [&] { rs = query(address); }))
        rs = std::make_unique<db::Recordset>();
    return rs;
}

void clsTableInfoUtil::getTableFieldName(const QString& address, QString& tableName,
                                         QString& fieldName) {
    guarded(kSource, QStringLiteral("getTableFieldName"), [&] {
        auto rs = firstRow(address);
        // Both read before either output changes.
        const QString table = rs->value(QStringLiteral("table_name")).toString();
        const QString field = rs->value(QStringLiteral("field_name")).toString();
        tableName = table;
        fieldName = field;
    });
}

QString clsTableInfoUtil::getCTFormula(const QString& address) {
    return guardedValue<QString>(kSource, QStringLiteral("getCTFormula"), [&] {
        auto rs = firstRow(address);
        return rs->value(QStringLiteral("CT_Fields")).toString();
    }, QString(""));
}

}  // namespace pd
