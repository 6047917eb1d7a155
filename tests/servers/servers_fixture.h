#pragma once
// Small fixtures for the server tests: the folder the server libraries were
// built into, a database holding only the form catalog, in-memory form rows,
// and the two server libraries loaded over a database of some form tables.

#include "TestSupport.h"

#include "server_interfaces/ServerLoader.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "validation_server/ErrorRows.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <initializer_list>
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

// Both server libraries of the build, created by class name as the program
// creates them, over a database that holds the form catalog, the tables of the
// given schema scripts (file names under db/schema, run in the order given)
// and the further catalog rows of catalogRows (SQL); both servers' connection
// strings name that database, open as conn. Base is the GoogleTest fixture
// class (::testing::TestWithParam<T> for a parameterised suite).
template <class Base = ::testing::Test>
class ServersTestOn : public Base {
protected:
    explicit ServersTestOn(std::initializer_list<const char*> schemaScripts, const char* catalogRows = "")
        : m_scripts(schemaScripts), m_catalogRows(catalogRows) {}

    void SetUp() override {
        sys::ComponentLoader::setProgramDir(serverProgramDir());
        QString error;
        validation = srv::ServerLoader::createValidate("Veritask2002_P2.clsValidate", &error);
        ASSERT_NE(validation, nullptr) << error.toStdString();
        calculation = srv::ServerLoader::createCalculate("Sumwright2002_P2.clsCalculate", &error);
        ASSERT_NE(calculation, nullptr) << error.toStdString();
        dbPath = tmp.file("servers.db");
        buildCatalogDb(dbPath);
        conn.open(connectionStringFor(dbPath));
        for (const char* script : m_scripts) {
            QFile f(sourceDir() + "/db/schema/" + QLatin1String(script));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script;
            conn.executeScript(QString::fromUtf8(f.readAll()));
        }
        if (*m_catalogRows) conn.executeScript(QString::fromLatin1(m_catalogRows));
        validation->setConnectionString(connectionStringFor(dbPath));
        calculation->setConnectionString(connectionStringFor(dbPath));
    }
    void TearDown() override { restoreLibraryDir(); }

    TempDir tmp;
    QString dbPath;
    db::Connection conn;
    std::unique_ptr<srv::_clsValidate> validation;
    std::unique_ptr<srv::_clsCalculate> calculation;

private:
    std::vector<const char*> m_scripts;
    const char* m_catalogRows;
};

using ServersTest = ServersTestOn<>;

}  // namespace pd::test
