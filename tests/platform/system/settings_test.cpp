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
#include <sys/wait.h>
#include <unistd.h>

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


namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// Stores as users and earlier versions leave them, read and changed here and
// by the settings library: every value reads the same, and a change leaves
// the same file.
TEST_F(SettingsTest, StoresReadAndChangeAsTheSettingsLibraryDoes) {
    const struct {
        const char* what;
        QByteArray text;
    } stores[] = {
        {"hand-edited, with comments",
         "; the county's settings\n[Setting]\nFTPServer=ftp.county.example ; the county server\n"
         "  FTPPort = 21\t; the port\nFTPDirectory=\"/in;box\" ; quoted\n"},
        {"a value continued on the next line",
         "[Setting]\nBasePath=/opt/first \\\n   second\nPeriod=1\n"},
        {"the section twice, a key in both",
         "[Setting]\nFTPServer=first\nPeriod=1\n[Other]\nKept=x\n[Setting]\nFTPServer=second\nFTPPort=2121\n"},
        {"CRLF with a byte order mark",
         "\xEF\xBB\xBF[Setting]\r\nFTPServer=ftp.county.example\r\nPeriod=2\r\n\r\n[Other]\r\nKept=y\r\n"},
        {"every kind of value",
         "[General]\nTop=1\n[Setting]\nNul=@String(a\\0b)\nBytes=@ByteArray(raw\\xff)\nSize=@Variant(\\0\\0\\0\\x15\\0\\0\\0\\x2\\0\\0\\0\\x3)\n"
         "List=a, b, c\nNone=@Invalid()\nAt=@@home\nQuoted=\" spaced \"\nEscapes=tab\\there\\nnext\\x41\\101\n"
         "Sub\\Key=slashed\n%U00FCber=wide key\nEmpty=\nFTPServer=plain\n"},
    };
    const QStringList changed = {"FTPServer", "Period", "NewOne"};
    int n = 0;
    for (const auto& store : stores) {
        SCOPED_TRACE(store.what);
        // Files of their own: the library keeps what it read of a file.
        const QString ours = m_dir.file(QString("ours%1.ini").arg(n));
        const QString library = m_dir.file(QString("library%1.ini").arg(n++));
        Settings::setStorePath(ours);
        putBytes(ours, store.text);
        putBytes(library, store.text);
        QSettings lib(library, QSettings::IniFormat);
        // Every value of the group reads as the library reads it.
        lib.beginGroup("Setting");
        const QStringList keys = lib.allKeys();
        ASSERT_FALSE(keys.isEmpty());
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(Settings::get(key, "missing"), lib.value(key).isValid() ? lib.value(key).toString() : "missing");
        }
        lib.endGroup();
        // A value changed, one added and one taken out leave the file the
        // library leaves.
        for (const QString& key : changed) {
            SCOPED_TRACE(key.toStdString());
            Settings::set(key, "changed " + key);
            lib.setValue("Setting/" + key, "changed " + key);
            lib.sync();
            EXPECT_EQ(QString::fromUtf8(bytesOf(ours)), QString::fromUtf8(bytesOf(library)));
        }
        Settings::remove("Period");
        lib.remove("Setting/Period");
        lib.sync();
        EXPECT_EQ(QString::fromUtf8(bytesOf(ours)), QString::fromUtf8(bytesOf(library)));
        EXPECT_EQ(Settings::get("Period", "gone"), "gone");
        EXPECT_EQ(Settings::get("NewOne"), "changed NewOne");
    }
}

// Two programs changing one store at once lose no change of the other: each
// change is made under the settings library's lock between processes.
TEST_F(SettingsTest, TwoProcessesWritingOneStoreLoseNothing) {
    constexpr int kEach = 150;
    pid_t children[2] = {};
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            int failed = 0;
            for (int i = 0; i < kEach; ++i) {
                try {
                    Settings::set(QString("P%1_%2").arg(p).arg(i), QString("value %1 of %2").arg(i).arg(p));
                } catch (...) {
                    ++failed;
                }
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    QSettings lib(m_ini, QSettings::IniFormat);
    int missing = 0;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kEach; ++i)
            if (lib.value(QString("Setting/P%1_%2").arg(p).arg(i)).toString() != QString("value %1 of %2").arg(i).arg(p))
                ++missing;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"store.ini"});
}
