#include "exchange/CertifiedFilePassword.h"

#include "TestSupport.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace pd;
using pd::sys::Settings;

namespace {

class CertifiedFilePasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Settings::storePath();
        Settings::setStorePath(m_dir.file("settings/store.ini"));
        QDir(m_dir.path()).mkpath("program/Data");
    }
    void TearDown() override { Settings::setStorePath(m_saved); }
    QString programFolder() const { return m_dir.file("program"); }
    void installationValue(const QString& value) {
        QSettings ini(m_dir.file("program/Data/Installation.ini"), QSettings::IniFormat);
        ini.setValue("Setting/ExportDatabasePassword", value);
    }
    // The settings file as bytes on disk, after the store has written it out.
    QByteArray storeBytes() const {
        QFile f(Settings::storePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    test::TempDir m_dir;
    QString m_saved;
};

}  // namespace

TEST_F(CertifiedFilePasswordTest, FirstValueFromTheInstallationIsStoredSealed) {
    installationValue("Shared-Secret-77");
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "Shared-Secret-77");
    const QString stored = Settings::get(exchange::kExportPasswordSetting);
    EXPECT_TRUE(sys::isProtectedText(stored));
    EXPECT_FALSE(storeBytes().contains("Shared-Secret-77"));

    // Later reads take the sealed value, not the installation file's.
    installationValue("Changed-In-Ini");
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "Shared-Secret-77");
    EXPECT_EQ(Settings::get(exchange::kExportPasswordSetting), stored);
}

TEST_F(CertifiedFilePasswordTest, PlainValueInTheStoreIsReadOnceThenSealed) {
    Settings::set(exchange::kExportPasswordSetting, "Older-Plain-1");
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "Older-Plain-1");
    EXPECT_TRUE(sys::isProtectedText(Settings::get(exchange::kExportPasswordSetting)));
    EXPECT_FALSE(storeBytes().contains("Older-Plain-1"));
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "Older-Plain-1");
}

TEST_F(CertifiedFilePasswordTest, NothingSetGivesTheEmptyText) {
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "");
    EXPECT_TRUE(Settings::get(exchange::kExportPasswordSetting).isEmpty());
}
