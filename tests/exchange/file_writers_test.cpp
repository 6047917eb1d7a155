// Every file the program writes goes through the checked writer: a write the
// disk has no room for is reported with its reason and leaves the earlier file
// as it was, whichever writer meets it.

#include "exchange_fixture.h"

#include "exchange/AsciiExport.h"
#include "foundation/SharedDatabase.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/frmStatus.h"
#include "platform/db/SealedFile.h"
#include "platform/files/CheckedFile.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"
#include "platform/report/Report.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"
#include "WriteWatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextEdit>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
        ui::FileDialogScript::clear();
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

// A one-page report for the PDF writers.
std::unique_ptr<report::Report> pdfReport() {
    auto r = std::make_unique<report::Report>();
    r->reportHeader().height = 40;
    r->reportHeader().addLabel("lblTitle", QRectF(0, 0, 300, 20), "A report of one page");
    return r;
}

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
    // Larger than the settings library's lock file, so that a disk with room
    // for that lock and a part of the new text meets the store's own write.
    const QByteArray kEarlierSettings =
        "[Setting]\nFTPDirectory=" + QByteArray(150, 'd') + "\nFTPPort=21\nFTPServer=earlier.example\n";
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
         },
         kEarlierSettings.size() + 40},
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
         kEarlierSettings.size() - 20},
        {"a report saved as PDF from its preview", "Export/report.pdf", "%PDF-1.4 earlier report\n", false,
         [&] {
             ui::MsgBoxScript::clear();
             ui::MsgBoxScript::push(ui::Answer::Cancel);
             ui::FileDialogScript::push(root.file("Export/report.pdf"));
             pdfReport()->saveAsPdf();
             return ui::MsgBoxScript::shown().empty() ? QString() : ui::MsgBoxScript::shown().front().text;
         }},
        {"a print run's PDF file", "Export/run.pdf", "%PDF-1.4 earlier run\n", false,
         [&] {
             ui::MsgBoxScript::clear();
             ui::MsgBoxScript::push(ui::Answer::Cancel);
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(root.file("Export/run.pdf"));
             {
                 report::PrintCommandRun run;
                 pdfReport()->render(printer);
                 pdfReport()->render(printer);
             }
             return ui::MsgBoxScript::shown().empty() ? QString() : ui::MsgBoxScript::shown().front().text;
         }},
        {"the status window's Print to the printer setup's PDF file", "Export/printer Status.pdf", QByteArray(), false,
         [&] {
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(root.file("Export/printer.pdf"));
             report::setProgramPrinterProvider([&] { return &printer; });
             createGlobalParam();   // the window's caption
             {
                 frmStatus w;
                 w.txtStatus->setPlainText(QString(20000, QLatin1Char('s')));
                 ui::MsgBoxScript::clear();
                 ui::MsgBoxScript::push(ui::Answer::Cancel);
                 w.cmdPrint_Click();
             }
             destroyGlobalParam();
             report::setProgramPrinterProvider({});
             return ui::MsgBoxScript::shown().empty() ? QString() : ui::MsgBoxScript::shown().front().text;
         }},
        {"the certified export's private copy", "Export/V2_05_2002_1_99_99201_Dec_16_2002_15_17_22", QByteArray(), false,
         [&] {
             const CertifiedExportResult r = runCertifiedExport(districtRequest(), working);
             return r.outcome == Outcome::Exported ? QString() : r.message;
         },
         // Room for the export folder's runs file, none for the copy.
         1024, "Nothing was exported: make room on the disk, then export again.\r\n" + db::kDatabaseFullText},
    };
    // What the writers do on the disk is watched as well: every file they
    // write, refused or whole, is the checked writer's.
    test::WriteWatch watch({root.path()});
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const QString target = root.file(w.target);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!w.earlier.isEmpty()) {
            const test::OwnWrites fixture;
            put(target, w.earlier);
        }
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
        EXPECT_EQ(watch.takePlainWrites(), QStringList()) << "written by another road than the checked writer";
    }
    // With room, each writes its file whole, by the checked writer's road.
    for (const Writer& w : writers) {
        SCOPED_TRACE(std::string(w.name) + ", with room");
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::push(ui::Answer::Cancel);
        w.write();
        EXPECT_EQ(watch.takePlainWrites(), QStringList()) << "written by another road than the checked writer";
    }
}

// The writer above is the only road to a file: no source opens one for
// writing by another, so a writer added later meets the same checks. Each
// Qt, C library and system way to put bytes in a file is named here; the
// checked writer's own units (its folder, and the PDF document it writes) are
// the only ones that use them. The few other uses write no file of data, each
// named with its reason.
TEST(FileWriters, NoSourceWritesAFileByAnotherRoad) {
    const struct {
        const char* road;
        const char* pattern;
    } roads[] = {
        {"a Qt file opened for writing",
         R"(\b(QIODevice|QIODeviceBase|QFile|QFileDevice|QSaveFile|QTemporaryFile|QBuffer)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b)"},
        {"a file written in place of another", R"(\bQSaveFile\b|\bQTemporaryFile\b)"},
        {"a file copied", R"(\bQFile::copy\s*\(|\.copy\s*\(\s*\w+\s*,|std::filesystem::copy|\bcopy_file\s*\()"},
        {"a C++ file stream", R"((?<![<\w])(std::)?(basic_)?(o|io)?fstream\b|\bstd::filebuf\b)"},
        {"a C file", R"(\b(f|fd|fre)open\s*\(|\bfwrite\s*\(|\bfputs\s*\(|\btmpfile\s*\(|\bmkstemps?\s*\(|\bmkostemps?\s*\()"},
        {"a system call writing a file",
         R"(\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b|\bcreat\s*\(|::(p)?write(v)?\s*\(|(?<![.>\w])f?truncate\s*\(|\bsendfile\s*\(|\bcopy_file_range\s*\()"},
        {"a PDF document written", R"(\bQPdfWriter\b|\bQPdfDocumentWriter\b)"},
        {"a printer writing a file", R"(\bsetOutputFileName\s*\()"},
        {"a picture or document saved to a file",
         R"(\.save\s*\(|\bQImageWriter\b|\bQTextDocumentWriter\b|\bQSvgGenerator\b|\bQPicture\b)"},
        {"a lock file", R"(\bQLockFile\b)"},
        {"the settings library's store", R"(\bQSettings\b)"},
    };
    // Uses that write no file of data.
    const struct {
        const char* file;
        const char* road;
        const char* why;
    } allowed[] = {
        {"src/platform/report/CheckedPdf.cpp", "a Qt file opened for writing", "the PDF is made in memory"},
        {"src/platform/report/CheckedPdf.h", "a PDF document written", "the PDF is made in memory, then committed"},
        {"src/platform/system/Settings.cpp", "the settings library's store",
         "the library reads the store and makes each change in a private copy; the checked writer writes the store"},
        {"src/platform/system/Settings.cpp", "a lock file", "the settings library's lock between processes holds no data"},
        {"src/session/modMain.cpp", "a printer writing a file",
         "the printer setup's choice; the report layer writes that file through the checked writer"},
        {"src/platform/system/SingleInstance.cpp", "a lock file", "the running program's lock holds no data"},
        {"src/foundation/WorkingDatabaseCheck.cpp", "a file copied",
         "a copy of the database and its rollback journal in a private temporary folder, read by the check and removed with it"},
        {"src/platform/system/SingleInstance.h", "a lock file", "the running program's lock holds no data"},
    };
    std::vector<std::pair<QString, QRegularExpression>> patterns;
    for (const auto& r : roads) patterns.emplace_back(QString::fromLatin1(r.road), QRegularExpression(QString::fromLatin1(r.pattern)));
    const auto isAllowed = [&](const QString& file, const QString& road) {
        for (const auto& a : allowed)
            if (file == QLatin1String(a.file) && road == QLatin1String(a.road)) return true;
        return false;
    };
    QStringList found;
    QDirIterator it(test::sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/src/platform/files/"))) continue;
        const QString file = path.mid(test::sourceDir().size() + 1);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        int lineNo = 0;
        for (const QByteArray& line : f.readAll().split('\n')) {
            ++lineNo;
            const QString text = QString::fromUtf8(line);
            if (text.trimmed().startsWith(QStringLiteral("//"))) continue;
            QStringList roadsUsed;
            for (const auto& [road, re] : patterns)
                if (re.match(text).hasMatch() && !isAllowed(file, road)) roadsUsed << road;
            if (!roadsUsed.isEmpty())
                found << QStringLiteral("%1:%2 (%3): %4").arg(file).arg(lineNo).arg(roadsUsed.join(QStringLiteral(", ")), text.trimmed());
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
