#pragma once
// The upload window as a person sets it for the loopback server and starts
// an upload in it.

#include "WriteWatch.h"
#include "exchange/frmTransfer.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"

#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

namespace pd::journey {

// A file of so many bytes to upload, written as the test's own (not the
// program's) at the path.
inline void writeUploadFile(const QString& path, qsizetype bytes) {
    const test::OwnWrites fixture;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

// Types the server on 127.0.0.1 at the port, its user county99 and folder
// "/" into the window's settings (Advanced..) and takes them; the file is
// the one to be chosen next, and the question whether to send the password
// unencrypted (the loopback server offers no TLS) is answered Yes.
inline void setUpUploadTo(frmTransfer& t, int port, const QString& file) {
    t.cmdConfigure->click();
    t.txtServer->setText(QStringLiteral("127.0.0.1"));
    t.txtPort->setText(QString::number(port));
    t.txtUsername->setText(QStringLiteral("county99"));
    t.txtPassword->setText(QStringLiteral("upload-pass"));
    t.txtDirectory->setText(QStringLiteral("/"));
    EXPECT_TRUE(t.cmdOkFTP->isEnabled());
    t.cmdOkFTP->click();
    ui::FileDialogScript::push(file);
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
}

}  // namespace pd::journey
