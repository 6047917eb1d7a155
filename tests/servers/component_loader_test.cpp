/*
 * Asks ServerLoader for server objects by "library.class" identifiers and checks that it hands
 * back either a working object or null with a reason in the error string. The fixture points
 * ComponentLoader at the server program folder before a test and has the library folder restored
 * after it, because that setting is static and outlives a test. The tests cover creation through
 * the typed and the plain functions, malformed or unknown identifiers, a class asked for through
 * the wrong interface, and the folder the lookup depends on.
 */
#include "servers_fixture.h"

#include "server_interfaces/ServerLoader.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using pd::srv::ServerLoader;
using pd::sys::ComponentLoader;

namespace {

class ComponentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = pd::test::serverProgramDir();
        // A fatal failure here keeps the test body from running; an empty folder would otherwise
        // switch the loader to the application's own folder.
        ASSERT_FALSE(dir.isEmpty());
        ComponentLoader::setProgramDir(dir);
    }
    void TearDown() override { pd::test::restoreLibraryDir(); }
    QString dir;
};

TEST_F(ComponentLoaderTest, CreatesBothServersByTheirClassNames) {
    // Starts non-empty so that the check below proves a successful creation clears it.
    QString error = "stale";
    auto validate = ServerLoader::createValidate("Veritask2002_P2.clsValidate", &error);
    ASSERT_NE(validate, nullptr) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    auto calculate = ServerLoader::createCalculate("Sumwright2002_P2.clsCalculate", &error);
    ASSERT_NE(calculate, nullptr) << error.toStdString();

    // Each object reaches its own library's module values.
    validate->setConnectionString("validation string");
    // Both strings are set before either is read back, so a value shared by the two libraries
    // would show up as the second string in both.
    calculate->setConnectionString("calculation string");
    EXPECT_EQ(validate->ConnectionString(), "validation string");
    EXPECT_EQ(calculate->ConnectionString(), "calculation string");

    // Called through the interfaces: a table without rules or computation.
    pd::test::TempDir tmp;
    pd::test::buildCatalogDb(tmp.file("catalog.db"));
    validate->setConnectionString(pd::test::connectionStringFor(tmp.file("catalog.db")));
    auto rows = pd::test::formRows(2);
    EXPECT_EQ(validate->Validate("NoSuchTable", *rows, nullptr), nullptr);
    EXPECT_TRUE(calculate->Calculate("HighRiskYouth", *rows, nullptr));
    // The object created next gets no string of its own and must report this one, so the catalog
    // path has to be replaced first.
    validate->setConnectionString("validation string");

    // A plain object of either class, created twice, works too.
    auto again = ServerLoader::createObject("Veritask2002_P2.clsValidate");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ConnectionString(), "validation string");
}

TEST_F(ComponentLoaderTest, RefusesWhatNamesNoServerWithAReason) {
    struct Case {
        const char* classId;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"NoSuchComponent2002.clsValidate", "not installed"},
        {"Veritask2002_P2.clsNothing", "has no class"},
        {"Veritask2002_P2.clsCalculate", "has no class"},
        {"pd_core.clsValidate", "exports no"},               // a library, but no server
        {"../bin/Veritask2002_P2.clsValidate", "not a class identifier"},
        {"bin/Veritask2002_P2.clsValidate", "not a class identifier"},
        {"..", "not a class identifier"},
        {"Veritask2002_P2", "not a class identifier"},
        {"Veritask2002_P2.clsValidate.x", "not a class identifier"},
        {" Veritask2002_P2.clsValidate", "not a class identifier"},
        {"Veritask2002_P2 .clsValidate", "not a class identifier"},
        {".clsValidate", "not a class identifier"},
        {"", "not a class identifier"},
    };
    for (const Case& c : cases) {
        // A fresh string per case, so one case's reason cannot satisfy the next.
        QString error;
        auto object = ServerLoader::createObject(QString::fromLatin1(c.classId), &error);
        EXPECT_EQ(object, nullptr) << c.classId;
        EXPECT_TRUE(error.contains(QLatin1String(c.reasonPart))) << c.classId << ": " << error.toStdString();
    }
}

TEST_F(ComponentLoaderTest, TypedCreationRefusesTheOtherInterface) {
    QString error;
    // The class itself exists and can be created; the refusal comes from the interface check, and
    // the reason names the interface that was asked for.
    EXPECT_EQ(ServerLoader::createCalculate("Veritask2002_P2.clsValidate", &error), nullptr);
    EXPECT_TRUE(error.contains("does not implement _clsCalculate")) << error.toStdString();
    EXPECT_EQ(ServerLoader::createValidate("Sumwright2002_P2.clsCalculate", &error), nullptr);
    EXPECT_TRUE(error.contains("does not implement _clsValidate")) << error.toStdString();
}

TEST_F(ComponentLoaderTest, LoadsOnlyFromTheProgramFolder) {
    pd::test::TempDir empty;
    ComponentLoader::setProgramDir(empty.path());
    EXPECT_EQ(ComponentLoader::programDir(), empty.path());
    QString error;
    EXPECT_EQ(ServerLoader::createObject("Veritask2002_P2.clsValidate", &error), nullptr);
    EXPECT_TRUE(error.contains("not installed")) << error.toStdString();

    // A null folder puts the default back, which is the application's own folder.
    ComponentLoader::setProgramDir(QString());
    EXPECT_EQ(ComponentLoader::programDir(), QCoreApplication::applicationDirPath());
}

}  // namespace
