#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"

#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pd::sys;

namespace {

class ProtectedSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Settings::storePath();
        Settings::setStorePath(m_dir.file("store.ini"));
    }
    void TearDown() override { Settings::setStorePath(m_saved); }
    pd::test::TempDir m_dir;
    QString m_saved;
};

}  // namespace

TEST_F(ProtectedSettingTest, StoredSealedUnderAnOwnerOnlyKeyFile) {
    writeProtectedSetting("FTPPassword", "pa55-w0rd");
    const QString stored = Settings::get("FTPPassword");
    EXPECT_TRUE(isProtectedText(stored));
    EXPECT_FALSE(stored.contains("pa55"));
    QFile ini(m_dir.file("store.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("pa55-w0rd"));

    bool plain = true;
    EXPECT_EQ(readProtectedSetting("FTPPassword", &plain), "pa55-w0rd");
    EXPECT_FALSE(plain);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(protectedKeyFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(protectedKeyFilePath(), m_dir.file("QTV-OVM.key"));

    // Two seals of one text differ (fresh nonce each time).
    EXPECT_NE(protectText("x"), protectText("x"));
}

TEST_F(ProtectedSettingTest, PlainValuesOfEarlierInstallationsReadUnchanged) {
    Settings::set("FTPPassword", "legacy");
    bool plain = false;
    EXPECT_EQ(readProtectedSetting("FTPPassword", &plain), "legacy");
    EXPECT_TRUE(plain);
    EXPECT_EQ(readProtectedSetting("Missing", &plain), "");
    EXPECT_FALSE(plain);
}

TEST_F(ProtectedSettingTest, ChangedOrForeignSealsDoNotOpen) {
    const QString sealed = protectText("secret");
    // One byte of the sealed text changed (the last one, inside the tag).
    QByteArray box = QByteArray::fromBase64(sealed.mid(4).toLatin1());
    box[box.size() - 1] = static_cast<char>(box[box.size() - 1] ^ 0x01);
    const QString changed = "sb1:" + QString::fromLatin1(box.toBase64());
    EXPECT_FALSE(unprotectText(changed).has_value());
    EXPECT_FALSE(unprotectText("sb1:###").has_value());
    EXPECT_FALSE(unprotectText("sb1:").has_value());

    // A key file made anew does not open what the old key sealed.
    QFile::remove(protectedKeyFilePath());
    EXPECT_FALSE(unprotectText(sealed).has_value());

    // A key file open to others is tightened to the owner on use.
    ::chmod(QFile::encodeName(protectedKeyFilePath()).constData(), 0644);
    protectText("y");
    struct stat st {};
    ::stat(QFile::encodeName(protectedKeyFilePath()).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
