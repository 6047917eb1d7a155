/*
 * Takes one text file from the user's choice to a reference update and reports the result. Each
 * button passes its index to one handler, which picks and checks the file, reads it whole into
 * memory and hands the bytes to the update with the shared connection and the current time. The
 * mouse is turned off only while the update runs, and back on for each question or message.
 */
#include "exchange/frmUpdateCDS.h"

#include "exchange/ReferenceUpdate.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pd {

frmUpdateCDS::frmUpdateCDS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUpdateCDS"));
    setWindowTitle(QStringLiteral("Importing data for Get Latest"));
    mstrDelimiter = QStringLiteral(",");
    auto* grid = new QGridLayout(this);
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setReadOnly(true);
    txtFile->setMinimumWidth(420);
    dbgdFileData = new QTableWidget(this);
    dbgdFileData->setObjectName(QStringLiteral("dbgdFileData"));
    grid->addWidget(txtFile, 0, 0, 1, 3);
    grid->addWidget(dbgdFileData, 1, 0, 1, 3);
    const char* captions[] = {"&Select File", "&Save", "&Close"};
    // The loop index is at once the caption, the grid column and the number the handler branches
    // on, so reordering the captions changes what each button does.
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        m_buttons[i]->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        grid->addWidget(m_buttons[i], 2, i);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] {
            guarded(QStringLiteral("frmUpdateCDS"), QStringLiteral("cmdAction_Click"), [this, i] { cmdAction_Click(i); });
            // Covers the handler's early returns that leave the mouse as it was.
            ScreenMouseEnabled(true);
        });
    }
}

void frmUpdateCDS::cmdAction_Click(int index) {
    if (index == 1) {
        ScreenMouseEnabled(true);
        return;
    }
    if (index == 2) {
        close();
        ScreenMouseEnabled(true);
        return;
    }
    const QString path = ui::getOpenFileName(QString(), QStringLiteral("Text (*.txt);;Comma separated (*.csv)"), QString(), this);
    if (path.isEmpty()) {
        ScreenMouseEnabled(true);
        return;
    }
    // Shown before the checks, so a refused file's path stays in the box.
    txtFile->setText(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        ui::msgBox(QStringLiteral("Import file is not available"), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    // The last four characters are compared in upper case: "codes.Txt" gives ".TXT" and passes.
    if (path.right(4).toUpper() != QLatin1String(".TXT")) {
        ui::msgBox(QStringLiteral("Import process cannot be completed. Invalid file selected."),
                   ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    // The inner block closes the file before the update starts.
    QByteArray bytes;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }
    ScreenMouseEnabled(false);
    const exchange::ReferenceUpdateOutcome out =
        exchange::runReferenceUpdate(gAdoUtil().Conn(), bytes, QDateTime::currentDateTime(),
                                     [](const std::exception& failure) {
                                         // The person needs the mouse to answer; it goes off again
                                         // because control returns to the update, with the answer
                                         // deciding on another try.
                                         ScreenMouseEnabled(true);
                                         const bool again = askRetryAfter(failure);
                                         ScreenMouseEnabled(false);
                                         return again;
                                     });
    ScreenMouseEnabled(true);
    ui::msgBox(out.message, ui::mb::Information | ui::mb::OKOnly);
    // An InvalidFile outcome is told by the box alone and leaves the transfer status unchanged.
    if (out.kind != exchange::ReferenceUpdateOutcome::Kind::InvalidFile) TransferStatus(out.statusText);
}

}  // namespace pd
