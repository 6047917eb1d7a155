#include "platform/system/Settings.h"

#include "TestSupport.h"
#include "platform/files/CheckedFile.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using pd::sys::Settings;

namespace {

// Points the store at a private INI file for one test and back afterwards.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Settings::storePath();
        m_ini = m_dir.file("store.ini");
        Settings::setStorePath(m_ini);
    }
    void TearDown() override { Settings::setStorePath(m_saved); }

    pd::test::TempDir m_dir;
    QString m_ini;
    QString m_saved;
};

}  // namespace

TEST_F(SettingsTest, ValuesRoundTripUnderTheSettingGroup) {
    EXPECT_EQ(Settings::get("Period"), "");
    EXPECT_EQ(Settings::get("Period", "none"), "none");

    Settings::set("BasePath", "C:\\QTV-OVM\\FY2002");
    Settings::set("Period", "PY_ANNUAL");
    Settings::set("Odd", "a, b; \"c\" = d");
    Settings::set("Blank", "");
    EXPECT_EQ(Settings::get("BasePath"), "C:\\QTV-OVM\\FY2002");
    EXPECT_EQ(Settings::get("Period"), "PY_ANNUAL");
    EXPECT_EQ(Settings::get("Odd"), "a, b; \"c\" = d");
    EXPECT_EQ(Settings::get("Blank", "default"), "");   // stored empty is not missing

    Settings::set("Period", "2");
    EXPECT_EQ(Settings::get("Period"), "2");
    Settings::remove("Period");
    EXPECT_EQ(Settings::get("Period", "gone"), "gone");

    // On disk, in the INI file, under [Setting].
    QSettings file(m_ini, QSettings::IniFormat);
    EXPECT_EQ(file.value("Setting/BasePath").toString(), "C:\\QTV-OVM\\FY2002");
    EXPECT_FALSE(file.contains("Setting/Period"));
}

TEST_F(SettingsTest, SwitchingTheStoreSwitchesTheValues) {
    Settings::set("BasePath", "/first");
    Settings::setStorePath(m_dir.file("other.ini"));
    EXPECT_EQ(Settings::get("BasePath"), "");
    Settings::set("BasePath", "/second");
    Settings::setStorePath(m_ini);
    EXPECT_EQ(Settings::get("BasePath"), "/first");
}

// A change the disk has no room for is reported, naming the store's file and
// the reason; it is not read back as if stored, nor written later with the
// next change that finds room.
TEST_F(SettingsTest, AChangeThatCannotBeStoredIsReportedAndNotKeptForLater) {
    Settings::set("FTPServer", "earlier.example");
    Settings::set("FTPPort", "21");
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a value set", [] { Settings::set("FTPServer", QString(200, QLatin1Char('s'))); }},
        {"a new value", [] { Settings::set("FTPDirectory", QString(200, QLatin1Char('d'))); }},
        {"a value removed", [] { Settings::remove("FTPPort"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString message;
        {
            pd::test::FileSizeLimit limit(8);
            try {
                c.change();
            } catch (const pd::files::FileWriteError& e) {
                message = e.message();
                EXPECT_TRUE(e.diskFull());
            }
        }
        EXPECT_EQ(message, "store.ini could not be written: " + pd::files::systemReason(EFBIG) + ".");
        EXPECT_EQ(Settings::get("FTPServer"), "earlier.example");
        EXPECT_EQ(Settings::get("FTPPort"), "21");
        EXPECT_EQ(Settings::get("FTPDirectory", "none"), "none");

        Settings::set("Period", c.what);   // the next change finds room
        QSettings file(m_ini, QSettings::IniFormat);
        EXPECT_EQ(file.value("Setting/FTPServer").toString(), "earlier.example");
        EXPECT_EQ(file.value("Setting/FTPPort").toString(), "21");
        EXPECT_FALSE(file.contains("Setting/FTPDirectory"));
        EXPECT_EQ(file.value("Setting/Period").toString(), c.what);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"store.ini"});
    }
}
