// Builds a database file from SQL scripts run in the order given. The file is
// written under a temporary name and moved into place only when every script ran.
#include "platform/db/Connection.h"

#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pd_makedb <database file> <script.sql>...\n");
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    const QString temp = target + ".building";
    QFile::remove(temp);
    {
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(temp));
            return 1;
        }
    }
    try {
        pd::db::Connection c;
        c.open(temp);
        for (int i = 2; i < argc; ++i) {
            QFile script(QString::fromLocal8Bit(argv[i]));
            if (!script.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", argv[i]);
                QFile::remove(temp);
                return 1;
            }
            try {
                c.executeScript(QString::fromUtf8(script.readAll()));
            } catch (const pd::VbError& e) {
                std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(e.description()));
                c.close();
                QFile::remove(temp);
                return 1;
            }
        }
        c.close();
    } catch (const pd::VbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        QFile::remove(temp);
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        std::fprintf(stderr, "cannot move %s into place\n", qPrintable(target));
        return 1;
    }
    return 0;
}
