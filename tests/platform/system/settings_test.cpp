#include "platform/system/Settings.h"

#include "TestSupport.h"
#include "platform/files/CheckedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iterator>
#include <string>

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
// next change that finds room. The disk may refuse the first byte or take a
// part of the new text.
TEST_F(SettingsTest, AChangeThatCannotBeStoredIsReportedAndNotKeptForLater) {
    const QString earlier = "earlier." + QString(150, QLatin1Char('e'));
    Settings::set("FTPServer", earlier);
    Settings::set("FTPPort", "21");
    const struct {
        const char* what;
        std::function<void()> change;
        qint64 grows;   // by about so many bytes
    } cases[] = {
        {"a value set", [] { Settings::set("FTPServer", QString(200, QLatin1Char('s'))); }, 42},
        {"a new value", [] { Settings::set("FTPDirectory", QString(200, QLatin1Char('d'))); }, 200},
        {"a value removed", [] { Settings::remove("FTPPort"); }, -10},
    };
    for (const bool partly : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (partly ? ", a part of it written" : ", nothing written"));
            const qint64 earlierSize = QFileInfo(m_ini).size();
            QString message;
            {
                pd::test::FileSizeLimit limit(partly ? earlierSize + c.grows - 10 : 8);
                try {
                    c.change();
                } catch (const pd::files::FileWriteError& e) {
                    message = e.message();
                    EXPECT_TRUE(e.diskFull());
                }
            }
            EXPECT_EQ(message, "store.ini could not be written: " + pd::files::systemReason(EFBIG) + ".");
            EXPECT_EQ(QFileInfo(m_ini).size(), earlierSize);
            EXPECT_EQ(Settings::get("FTPServer"), earlier);
            EXPECT_EQ(Settings::get("FTPPort"), "21");
            EXPECT_EQ(Settings::get("FTPDirectory", "none"), "none");
        }
    }
    Settings::set("Period", "after");   // the next change finds room
    QSettings file(m_ini, QSettings::IniFormat);
    EXPECT_EQ(file.value("Setting/FTPServer").toString(), earlier);
    EXPECT_EQ(file.value("Setting/FTPPort").toString(), "21");
    EXPECT_FALSE(file.contains("Setting/FTPDirectory"));
    EXPECT_EQ(file.value("Setting/Period").toString(), "after");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"store.ini"});
}

// A value set to what the store holds writes nothing: a start on a full disk
// keeps every setting.
TEST_F(SettingsTest, AnUnchangedValueWritesNothing) {
    Settings::set("BasePath", "/opt/program");
    Settings::set("Period", "1");
    const QByteArray before = [&] {
        QFile f(m_ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        pd::test::FileSizeLimit limit(0);
        EXPECT_NO_THROW(Settings::set("BasePath", "/opt/program"));
        EXPECT_NO_THROW(Settings::set("Period", "1"));
        EXPECT_NO_THROW(Settings::remove("NeverStored"));
    }
    QFile f(m_ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(Settings::get("BasePath"), "/opt/program");
}

// The store's file stays the settings library's INI format both ways: what
// it wrote (an earlier installation's store) reads the same here, and what is
// written here reads the same there; the file's other sections and keys stay.
TEST_F(SettingsTest, TheStoreKeepsTheIniFormatOfTheSettingsLibrary) {
    const QString values[] = {
        "plain", "a, b; \"c\" = d", " leading", "trailing ", "@at the start", "tab\there", "two\nlines",
        "back\\slash", "ünïcödé", "emoji \U0001F600", "%percent", "", "=", "\x01\x1f" "0f", "'single' ?",
    };
    {
        QSettings earlier(m_ini, QSettings::IniFormat);
        earlier.setValue("Other/Kept", "other section");
        earlier.setValue("Top", "top level");
        for (int i = 0; i < int(std::size(values)); ++i) earlier.setValue(QString("Setting/Lib%1").arg(i), values[i]);
        earlier.sync();
        ASSERT_EQ(earlier.status(), QSettings::NoError);
    }
    for (int i = 0; i < int(std::size(values)); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        EXPECT_EQ(Settings::get(QString("Lib%1").arg(i), "missing"), values[i]);
        Settings::set(QString("Own%1").arg(i), values[i]);
        EXPECT_EQ(Settings::get(QString("Own%1").arg(i), "missing"), values[i]);
    }
    Settings::remove("Lib0");
    QSettings file(m_ini, QSettings::IniFormat);
    for (int i = 0; i < int(std::size(values)); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        EXPECT_EQ(file.value(QString("Setting/Own%1").arg(i)).toString(), values[i]);
    }
    EXPECT_FALSE(file.contains("Setting/Lib0"));
    EXPECT_EQ(file.value("Setting/Lib1").toString(), values[1]);
    EXPECT_EQ(file.value("Other/Kept").toString(), "other section");
    EXPECT_EQ(file.value("Top").toString(), "top level");
    EXPECT_EQ(Settings::get("Kept", "not in the group"), "not in the group");
}

