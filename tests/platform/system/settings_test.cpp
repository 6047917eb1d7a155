#include "platform/system/Settings.h"

#include "TestSupport.h"

#include <QSettings>
#include <gtest/gtest.h>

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
