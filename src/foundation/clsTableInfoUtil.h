#pragma once
// Looks up one cell of the forms' cell map TABLE_INFO. A cell address is
// "<page>:<line>:<column letter>" (for example "49:63:A"); it is upper-cased
// before use and parts after the third are ignored. The page and line must be
// numbers. Every lookup reads the database afresh over a database utility
// object of this object's own, whose connection opens on first use.
//
// Failures are shown by the error-report routine (source "clsTableInfoUtil"):
// Retry runs the lookup again, Ignore returns its failure result.

#include "platform/db/Recordset.h"

#include <QString>
#include <memory>

namespace pd {

class clsMyAdoUtils;

class clsTableInfoUtil {
public:
    clsTableInfoUtil();
    ~clsTableInfoUtil();
    clsTableInfoUtil(const clsTableInfoUtil&) = delete;
    clsTableInfoUtil& operator=(const clsTableInfoUtil&) = delete;

    // Every column of the cell's map rows (none, one or more), positioned on
    // the first row; the caller owns it. After Ignore: a closed set.
    std::unique_ptr<db::Recordset> getTableInfo(const QString& address);
    // table_name and field_name of the cell's first map row. After Ignore the
    // outputs keep the values they had.
    void getTableFieldName(const QString& address, QString& tableName, QString& fieldName);
    // CT_Fields of the cell's first map row; "" after Ignore.
    QString getCTFormula(const QString& address);

private:
    std::unique_ptr<db::Recordset> query(const QString& address);
    // The first map row of the cell; raises NoCurrentRecord when there is none.
    std::unique_ptr<db::Recordset> firstRow(const QString& address);

    QString m_tableName;
    std::unique_ptr<clsMyAdoUtils> m_adoUtil;
};

}  // namespace pd
