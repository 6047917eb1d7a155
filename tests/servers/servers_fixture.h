#pragma once
// Small fixtures for the server tests: the folder the server libraries were
// built into, a database holding only the form catalog, and in-memory form rows.

#include "TestSupport.h"

#include "server_interfaces/ServerLoader.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "validation_server/ErrorRows.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <memory>
#include <vector>

namespace pd::test {

// The build's program folder: PD_PROGRAM_DIR (set by ctest), else the folder of
// the validation library this test program is linked with.
inline QString serverProgramDir() {
    const QString fromEnv = qEnvironmentVariable("PD_PROGRAM_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&pd::srv::validation::NewErrorRecordset), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

// A database with the form catalog only.
inline void buildCatalogDb(const QString& path) {
    db::Connection c;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.close();
    c.open(connectionStringFor(path));
    c.executeScript(
        "CREATE TABLE QTV_TRUV_FORMS (FORM_NO LONG NOT NULL PRIMARY KEY, FORM_NAME TEXT(64) COLLATE NOCASE);"
        "INSERT INTO QTV_TRUV_FORMS VALUES (21, 'ATT_SD');"
        "INSERT INTO QTV_TRUV_FORMS VALUES (26, 'ATTCOE');"
        "INSERT INTO QTV_TRUV_FORMS VALUES (46, 'ATTCOECCSE');"
        "INSERT INTO QTV_TRUV_FORMS VALUES (80, 'CS_BA');");
}

inline db::FieldInfo longField(const char* name) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = db::adType::Integer;
    return f;
}

inline db::FieldInfo textField(const char* name, int width) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = db::adType::VarWChar;
    f.definedSize = width;
    return f;
}

inline db::FieldInfo doubleField(const char* name) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = db::adType::Double;
    return f;
}

// Form rows keyed as every form table is, with one value column ADA. Row i
// (1-based) is school 1000 + i of district 61234, county 1, 2002 P-2.
inline std::unique_ptr<db::Recordset> formRows(int count) {
    auto rs = db::Recordset::fabricate({longField("Fiscal_Year"), longField("Period_ID"), longField("County_ID"),
                                        longField("School_District_ID"), longField("School_ID"),
                                        doubleField("ADA")});
    for (int i = 1; i <= count; ++i)
        rs->appendRow({Variant(2002), Variant(2), Variant(1), Variant(61234), Variant(1000 + i), Variant(i * 1.5)});
    if (count > 0) rs->moveFirst();
    return rs;
}

}  // namespace pd::test
