/*
 * Checks how exchange::certifiedFilePassword finds the password: a value in the settings store
 * comes first, then the one in the program folder's Data/Installation.ini, and whichever is used
 * ends up sealed in the store. Each test works in a temporary folder that holds both the store and
 * the program folder. The store's path is static state, so the fixture points it at that folder
 * before a test and restores it afterwards.
 */
#include "exchange/CertifiedFilePassword.h"

#include "TestSupport.h"
#include "foundation/ErrHandler.h"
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
    // The QSettings object writes the file when it is destroyed on return, so the value is on disk
    // before the caller's next read.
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
    // An unchanged stored text shows that the second read did not seal the value anew.
    EXPECT_EQ(Settings::get(exchange::kExportPasswordSetting), stored);
}

TEST_F(CertifiedFilePasswordTest, PlainValueInTheStoreIsReadOnceThenSealed) {
    // No Installation.ini exists here, so the password can come only from this unsealed entry.
    Settings::set(exchange::kExportPasswordSetting, "Older-Plain-1");
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "Older-Plain-1");
    EXPECT_TRUE(sys::isProtectedText(Settings::get(exchange::kExportPasswordSetting)));
    EXPECT_FALSE(storeBytes().contains("Older-Plain-1"));
    // This read starts from the sealed text and must unseal it to the same password.
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "Older-Plain-1");
}

TEST_F(CertifiedFilePasswordTest, NothingSetGivesTheEmptyText) {
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "");
    EXPECT_TRUE(Settings::get(exchange::kExportPasswordSetting).isEmpty());
}

// A damaged key file is the user's to mend, not a program error: the message
// names the key file, what it protects and how to set the password again, and
// doing what it says brings the installation's password back.
TEST_F(CertifiedFilePasswordTest, ADamagedKeyFileSaysWhatToDo) {
    installationValue("Shared-Secret-77");
    // Seals the password first, so that the next read depends on the key file.
    ASSERT_EQ(exchange::certifiedFilePassword(programFolder()), "Shared-Secret-77");
    {
        // The block closes the file, which puts the five bytes on disk before the password is read
        // again.
        QFile key(sys::protectedKeyFilePath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write("short");
    }
    ui::MsgBoxScript::clear();
    QString password = "unchanged";
    // The read throws before the assignment, so password keeps its old text; guarded shows the
    // message and returns false.
    EXPECT_FALSE(guarded("frmMain", "ExportCertified", [&] { password = exchange::certifiedFilePassword(programFolder()); }));
    EXPECT_EQ(password, "unchanged");
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    const ui::ShownBox box = ui::MsgBoxScript::shown().front();
    EXPECT_NE(box.title, "Exception");
    // The mask keeps the button choice and drops the icon bits.
    EXPECT_EQ(box.style & 0xF, ui::mb::OKOnly);
    for (const QString& part : {QDir::toNativeSeparators(sys::protectedKeyFilePath()), QString("is damaged"),
                                QString("certified data file password"), QString("FTP password"),
                                QString("Remove the key file"), QString("Data/Installation.ini"),
                                QString("ExportDatabasePassword")})
        EXPECT_TRUE(box.text.contains(part)) << part.toStdString() << " not in: " << box.text.toStdString();
    EXPECT_FALSE(box.text.contains("Shared-Secret-77"));

    // Without its key the sealed value cannot be opened, so the password must come from
    // Installation.ini again.
    ASSERT_TRUE(QFile::remove(sys::protectedKeyFilePath()));
    EXPECT_EQ(exchange::certifiedFilePassword(programFolder()), "Shared-Secret-77");
    ui::MsgBoxScript::clear();
}
