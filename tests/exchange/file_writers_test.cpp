// Every file the program writes goes through the checked writer: a write the
// disk has no room for is reported with its reason and leaves the earlier file
// as it was, whichever writer meets it.

#include "exchange_fixture.h"

#include "exchange/AsciiExport.h"
#include "foundation/SharedDatabase.h"
#include "foundation/frmStatus.h"
#include "platform/db/SealedFile.h"
#include "platform/files/CheckedFile.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <functional>

using namespace pd;
using namespace pd::exchange;
using Outcome = CertifiedExportResult::Outcome;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

class FileWritersTest : public test::ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        m_savedStore = sys::Settings::storePath();
        sys::Settings::setStorePath(root.file("Settings/store.ini"));
        QDir().mkpath(root.file("Settings"));
        // A file to seal or copy, larger than the room the disk has, whose
        // last part is small enough for a buffered write to hold it.
        QByteArray content(kPlainSize, '\0');
        for (qsizetype i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 31 + 7) & 0xFF);
        put(plain(), content);
        db::sealed::sealFile(plain(), sealed(), "test password", db::sealed::Limits::minimal());
        // A district form that passes, for the certified export.
        status(99201, 0, 12, 0, "2002-12-01 10:00:00", "2002-12-01 09:00:00");
    }
    void TearDown() override {
        sys::Settings::setStorePath(m_savedStore);
        ui::MsgBoxScript::clear();
        ExchangeTest::TearDown();
    }
    static constexpr qint64 kPlainSize = (1 << 20) + 8192;
    QString plain() const { return root.file("Work/plain.db"); }
    QString sealed() const { return root.file("Work/V2_05_sealed"); }

    QString m_savedStore;
};

// One writer: what it writes over (its earlier content, or none), and the
// write, returning what it reported ("" for success).
struct Writer {
    const char* name;
    QString target;            // relative to the program folder
    QByteArray earlier;        // empty: no file there before
    bool earlierGoes = false;  // the writer's contract removes the file on a failure
    std::function<QString()> write;
    // Room for a few bytes more than any earlier content, less than the new.
    qint64 room = 64;
    // What the report says beside the file's name and the system's reason;
    // the certified export's copy is the database's own, its reason the
    // database's full disk.
    QString says = QString();
};

}  // namespace

TEST_F(FileWritersTest, EveryWriterReportsAFullDiskAndLeavesTheEarlierFile) {
    const QString reason = files::systemReason(EFBIG);
    // What a sealing or unsealing reported, a full disk said as such.
    const auto sealFailure = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const db::sealed::SealError& e) {
            EXPECT_TRUE(e.diskFull());
            return e.message();
        }
        return QString();
    };
    // The settings store's file as it was before a change failed.
    const QByteArray kEarlierSettings = "[Setting]\nFTPPort=21\nFTPServer=earlier.example\n";
    const Writer writers[] = {
        {"the ASCII export", "Export/att.txt", "earlier export\r\n", false,
         [&] {
             AsciiExportRequest r;
             r.program = attSd();
             r.leas = {lea("99201"), lea("99202"), lea("99203")};
             r.reportYear = 2002;
             r.reportPeriod = 1;
             r.path = root.file("Export/att.txt");
             const AsciiExportResult result = writeAsciiFormFile(r, working);
             return result.completed ? QString() : result.message;
         }},
        {"the copy over a database (reconciliation, forecasting)", "Data/OVMLEAOLD.db", "earlier backup", false,
         [&] {
             const FileCopyResult copy = replaceFileWithCopy(plain(), root.file("Data/OVMLEAOLD.db"));
             return copy.ok() ? QString() : copyFailureText(copy, plain(), root.file("Data/OVMLEAOLD.db"));
         },
         // The disk fills during the last part.
         kPlainSize - 4096},
        {"the sealed file", "Export/V2_05_2002_1", "earlier sealed file", false,
         [&] {
             return sealFailure([&] {
                 db::sealed::sealFile(plain(), root.file("Export/V2_05_2002_1"), "test password",
                                      db::sealed::Limits::minimal());
             });
         }},
        {"the unsealed copy of an import", "Import/plain.db", "earlier plain copy", true,
         [&] { return sealFailure([&] { db::sealed::unsealFile(sealed(), root.file("Import/plain.db"), "test password"); }); }},
        {"the status text saved", "Export/status.txt", "earlier status\r\n", false,
         [&] {
             ui::MsgBoxScript::clear();
             ui::MsgBoxScript::push(ui::Answer::Cancel);
             const bool written = writeStatusFile(root.file("Export/status.txt"), QString(20000, QLatin1Char('s')));
             return written || ui::MsgBoxScript::shown().empty() ? QString() : ui::MsgBoxScript::shown().front().text;
         }},
        {"the key file of the protected settings", "Settings/QTV-OVM.key", QByteArray(), false,
         [&] {
             try {
                 sys::protectText("pa55");
             } catch (const sys::ProtectedSettingError& e) {
                 return e.message();
             }
             return QString();
         },
         16},
        {"a setting stored", "Settings/store.ini", kEarlierSettings, false,
         [&] {
             try {
                 sys::Settings::set("FTPServer", QString(100, QLatin1Char('f')));
             } catch (const files::FileWriteError& e) {
                 EXPECT_EQ(sys::Settings::get("FTPServer"), "earlier.example") << "the unsaved value is read";
                 return e.message();
             }
             return QString();
         }},
        {"a setting removed", "Settings/store.ini", kEarlierSettings, false,
         [&] {
             try {
                 sys::Settings::remove("FTPPort");
             } catch (const files::FileWriteError& e) {
                 EXPECT_EQ(sys::Settings::get("FTPPort"), "21") << "the unsaved removal is read";
                 return e.message();
             }
             return QString();
         },
         8},
        {"the certified export's private copy", "Export/V2_05_2002_1_99_99201_Dec_16_2002_15_17_22", QByteArray(), false,
         [&] {
             const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
             return r.outcome == Outcome::Exported ? QString() : r.message;
         },
         // Room for the export folder's runs file, none for the copy.
         1024, "Nothing was exported: make room on the disk, then export again.\r\n" + db::kDatabaseFullText},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const QString target = root.file(w.target);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!w.earlier.isEmpty()) put(target, w.earlier);
        const QStringList before = entries(QFileInfo(target).absolutePath());
        QString reported;
        {
            test::FileSizeLimit limit(w.room);
            reported = w.write();
        }
        EXPECT_FALSE(reported.isEmpty()) << "the write was reported done";
        const QString says = w.says.isEmpty() ? QFileInfo(target).fileName() + " could not be written: " + reason : w.says;
        EXPECT_TRUE(reported.contains(says)) << reported.toStdString();
        if (w.earlier.isEmpty() || w.earlierGoes) {
            EXPECT_FALSE(QFileInfo::exists(target));
        } else {
            EXPECT_EQ(bytesOf(target), w.earlier);
        }
        QStringList after = entries(QFileInfo(target).absolutePath());
        if (w.earlierGoes) after << QFileInfo(target).fileName();
        after.sort();
        EXPECT_EQ(after, before) << "a part of the new content was left";
    }
}

// The writer above is the only road to a file: no source opens one for
// writing by another, so a writer added later meets the same checks. The
// settings store writes its own file (whole or not at all): it is used in the
// settings module alone, whose writes check the store's outcome.
TEST(FileWriters, NoSourceWritesAFileByAnotherRoad) {
    const QRegularExpression otherRoad(
        QStringLiteral(R"(QSaveFile|QIODevice::(WriteOnly|Append|ReadWrite)|std::ofstream|\bfopen\s*\(|)"
                       R"(\bfwrite\s*\(|O_WRONLY|O_RDWR|O_CREAT|\bcreat\s*\(|::write\s*\(|QFile::copy\s*\()"));
    const QRegularExpression settingsStore(QStringLiteral(R"(\bQSettings\b)"));
    const QString settingsModule = QStringLiteral("/src/platform/system/Settings.cpp");
    QStringList found;
    QDirIterator it(test::sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/src/platform/files/"))) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        int lineNo = 0;
        for (const QByteArray& line : f.readAll().split('\n')) {
            ++lineNo;
            const QString text = QString::fromUtf8(line);
            if (text.trimmed().startsWith(QStringLiteral("//"))) continue;
            if (otherRoad.match(text).hasMatch() ||
                (!path.endsWith(settingsModule) && settingsStore.match(text).hasMatch()))
                found << QStringLiteral("%1:%2: %3").arg(path.mid(test::sourceDir().size() + 1)).arg(lineNo).arg(text.trimmed());
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
