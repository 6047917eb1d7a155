// Builds a database file from SQL scripts run in the order given, then works
// out the keys of the rows they wrote (db/DemoRows.h). The file is built in a
// temporary folder and put in place only when every step succeeded.
#include "DemoRows.h"

#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Connection.h"
#include "platform/runtime/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_makedb <database file> <script.sql>...\n");
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    // The keys are worked out through the program's own context, which finds
    // its database as <folder>/Data/OVMLEA.db: a folder of the system's
    // temporary files, whose path a connection string can name.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/pd_makedb-XXXXXX"));
    if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("Data")))
        return fail(QStringLiteral("cannot create a temporary folder for ") + target);
    const QString temp = folder.filePath(QStringLiteral("Data/OVMLEA.db"));
    {
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly)) return fail(QStringLiteral("cannot create ") + temp);
    }
    try {
        pd::db::Connection c;
        c.open(temp);
        for (int i = 2; i < argc; ++i) {
            QFile script(QString::fromLocal8Bit(argv[i]));
            if (!script.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read ") + argv[i]);
            try {
                c.executeScript(QString::fromUtf8(script.readAll()));
            } catch (const pd::VbError& e) {
                c.close();
                return fail(QString::fromLocal8Bit(argv[i]) + QStringLiteral(": ") + e.description());
            }
        }
        c.close();

        pd::createGlobalParam();
        pd::gParam().BasePath = folder.path();
        pd::createGlobalAdoUtil();
        pd::gAdoUtil().OpenConnOrThrow();
        pd::demo::keyStoredRows();
        pd::gAdoUtil().CloseConn();
        pd::destroyGlobalAdoUtil();
        pd::destroyGlobalParam();
    } catch (const pd::VbError& e) {
        return fail(QStringLiteral("working out the keys: ") + e.description());
    } catch (const std::exception& e) {
        return fail(QStringLiteral("working out the keys: ") + QString::fromUtf8(e.what()));
    }
    // Copied beside the target first, then renamed over it in one step.
    const QString beside = target + QStringLiteral(".building");
    QFile::remove(beside);
    if (!QFile::copy(temp, beside)) return fail(QStringLiteral("cannot write ") + beside);
    QFile::remove(target);
    if (!QFile::rename(beside, target)) {
        QFile::remove(beside);
        return fail(QStringLiteral("cannot move ") + beside + QStringLiteral(" into place"));
    }
    return 0;
}
