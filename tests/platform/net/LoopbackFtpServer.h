#pragma once
// A real FTP server on 127.0.0.1 (the distribution's pyftpdlib), started by a
// test and ended by its process id when the object goes.

#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>

namespace pd::test {

// The system's Python, where the distribution's pyftpdlib is installed.
inline QString python() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// A real FTP server on 127.0.0.1, started for one test and ended by its pid.
class LoopbackFtpServer {
public:
    // With tlsCert, the server makes a certificate authority, writes its
    // certificate to that file (for the client to trust), serves 127.0.0.1
    // under a certificate it signed, and requires TLS on every connection.
    // With room >= 0, the server's disk takes that many bytes of an upload and
    // refuses the rest as a full disk does. With keep >= 0, it stores only
    // that many bytes of an upload and confirms the transfer all the same.
    // With noSize, it refuses SIZE as a server without it does.
    LoopbackFtpServer(const QString& root, const QString& user, const QString& password, int cutAfter = 0,
                      const QString& tlsCert = QString(), int room = -1, int keep = -1, bool noSize = false)
        : LoopbackFtpServer(root, user, password,
                            Options{.cutAfter = cutAfter, .tlsCert = tlsCert, .room = room, .keep = keep, .noSize = noSize}) {}

    // Where a hung server goes silent (ftp_server.py --stall): "connect" (no
    // greeting), "greeting" (no answer after it), "login" (no answer after the
    // login), "data" (it reads stallAfter bytes of an upload, then nothing),
    // "connect-back" (it never makes the active data connection, and after
    // the upload's STOR is begun answers nothing), "dele" (it answers no
    // DELE and nothing after it) or
    // "rename" (it renames the file on RNTO and answers nothing more) or
    // "quit" (it answers everything but QUIT). A slow server: replyDelay
    // seconds before each reply, the data read at readRate bytes a second.
    // With noDelete the user may remove no file. With sizeDenied SIZE, and
    // with listDenied NLST, is refused with "550 Permission denied." whether
    // the file is there or not. With nlstFolder ("all" or "visible") NLST of
    // a name lists its folder, with the names beginning with a dot or
    // without them ("visible-and-folders": without them but for "." and
    // ".."). With rntoAnswer RNTO renames nothing and is answered
    // as ftp_server.py --rnto-answer says ("text:350 Ready.", "long:262144",
    // "cut", "endless").
    struct Options {
        int cutAfter = 0;
        QString tlsCert{};
        int room = -1;
        int keep = -1;
        bool noSize = false;
        QString sizeAnswer{};   // the reply line to SIZE ("213 junk"), where not empty
        QString stall{};
        int stallAfter = 1000;
        double replyDelay = 0;
        int readRate = 0;
        bool noDelete = false;
        bool sizeDenied = false;
        bool listDenied = false;
        QString nlstFolder{};
        QString rntoAnswer{};
        // A file the server reads at every command for how to answer it
        // (ftp_server.py --script); the test writes it (scriptReplies).
        QString script{};
        int port = 0;   // 0: a free one
    };
    LoopbackFtpServer(const QString& root, const QString& user, const QString& password, const Options& o) {
        const QString script = pd::test::sourceDir() + QStringLiteral("/tests/platform/net/ftp_server.py");
        QStringList args{script, "--root", root, "--user", user, "--password-hex", hex(password)};
        if (o.cutAfter > 0) args << "--cut-after" << QString::number(o.cutAfter);
        if (!o.tlsCert.isEmpty()) args << "--tls-cert" << o.tlsCert;
        if (o.room >= 0) args << "--room" << QString::number(o.room);
        if (o.keep >= 0) args << "--keep" << QString::number(o.keep);
        if (o.noSize) args << "--no-size";
        if (!o.sizeAnswer.isEmpty()) args << "--size-answer" << o.sizeAnswer;
        if (!o.stall.isEmpty()) args << "--stall" << o.stall << "--stall-after" << QString::number(o.stallAfter);
        if (o.replyDelay > 0) args << "--reply-delay" << QString::number(o.replyDelay);
        if (o.readRate > 0) args << "--read-rate" << QString::number(o.readRate);
        if (o.noDelete) args << "--no-delete";
        if (o.sizeDenied) args << "--size-denied";
        if (o.listDenied) args << "--list-denied";
        if (!o.nlstFolder.isEmpty()) args << "--nlst-folder" << o.nlstFolder;
        if (!o.rntoAnswer.isEmpty()) args << "--rnto-answer" << o.rntoAnswer;
        if (!o.script.isEmpty()) args << "--script" << o.script;
        if (o.port > 0) args << "--port" << QString::number(o.port);
        m_server.emplace(python(), args);
        if (m_server->pid() > 0) m_port = m_server->readLine(30000).trimmed().toInt();
    }
    ~LoopbackFtpServer() { m_server->end(SIGTERM, 5000); }
    int port() const { return m_port; }
    // What the server wrote so far: its log, and a line "CMD <name>" for
    // every command it received.
    QString log() {
        // The server writes each line before it answers, so what the client
        // has seen answered is already in the pipe: take it without waiting.
        m_log += QString::fromLocal8Bit(m_server->takeErrors());
        return m_log;
    }
    // Whether the server has gone silent (Options::stall).
    bool stalled() { return log().contains(QStringLiteral("STALL ")); }
    // The names of the commands received so far, in order.
    QStringList commands() {
        QStringList out;
        for (const QString& line : log().split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("CMD "))) out << line.mid(4).trimmed();
        return out;
    }

private:
    // The UTF-8 bytes of the text in hex, one character at a time, so that no
    // whole byte copy of a password is made in this process.
    static QString hex(const QString& text) {
        QString out;
        for (const QChar c : text) out += QString::fromLatin1(QString(c).toUtf8().toHex());
        return out;
    }
    QString m_log;
    std::optional<Child> m_server;
    int m_port = 0;
};

// How a scripted server answers a command (ftp_server.py --script): mode
// "instead", "before", "after", "split" or "cut", text pushed as it stands.
struct ScriptedReply {
    QString command;
    QString mode;
    QByteArray text{};
    int at = 1;   // "split": the bytes of the first piece
};

// Writes the script the server reads at each command; none, no command is
// answered otherwise than its own way.
inline void scriptReplies(const QString& file, const QList<ScriptedReply>& replies) {
    QJsonObject script;
    for (const ScriptedReply& r : replies)
        script.insert(r.command, QJsonObject{{"mode", r.mode}, {"text", QString::fromLatin1(r.text)}, {"at", r.at}});
    QFile out(file + QStringLiteral(".new"));
    if (!out.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << file.toStdString();
    out.write(QJsonDocument(script).toJson());
    out.close();
    // Whole or not at all, as the server may read it at any moment.
    ::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(file).constData());
}

// Whether the system's Python imports these modules.
inline bool pythonImports(const QString& modules) {
    return runChild(python(), {QStringLiteral("-c"), QStringLiteral("import ") + modules}, 10000).succeeded;
}

inline bool pyftpdlibAvailable() {
    static const bool ok = pythonImports(QStringLiteral("pyftpdlib"));
    return ok;
}

// The server's TLS needs pyOpenSSL, and its certificates the cryptography
// package, besides pyftpdlib.
inline bool ftpsServerAvailable() {
    static const bool ok = pythonImports(QStringLiteral("pyftpdlib, OpenSSL, cryptography"));
    return ok;
}

// Skips a test when pyftpdlib is missing, except under CI, which installs it
// (there the missing server is a failure).
#define PD_REQUIRE_FTP_SERVER()                                                                    \
    do {                                                                                           \
        if (!::pd::test::pyftpdlibAvailable()) PD_SKIP_UNLESS_CI("python3-pyftpdlib is not installed"); \
    } while (0)

// The same for a server that offers TLS.
#define PD_REQUIRE_FTPS_SERVER()                                                                   \
    do {                                                                                           \
        if (!::pd::test::ftpsServerAvailable())                                                    \
            PD_SKIP_UNLESS_CI("an FTP server with TLS needs python3-pyftpdlib, python3-openssl and " \
                              "python3-cryptography; one of them is not installed");               \
    } while (0)

}  // namespace pd::test
