/*
 * Shows the about box with its title, fiscal year and version, and a second dialog that describes
 * the machine. The constructor builds the labels and buttons, and Form_Load then writes the texts
 * that depend on the session. The free functions compose those texts, and the system information
 * is gathered anew on each click.
 */
#include "session/frmAbout.h"

#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/clsGlobalParam.h"
#include "platform/ui/MsgBox.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>
#include <QtGlobal>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmAbout");
const QString kTitle = QStringLiteral("Pellucine--Velmora Vivoveduvo");
// Leads the version text, and stands in for the report year when there is no session context.
constexpr int kProgramYear = 2002;

// Gives the total memory in whole megabytes, or an empty string when the file can't be opened or
// the entry is absent or unreadable. The caller then leaves the row out.
QString memoryText() {
    // /proc files report a size of 0, so the file is read to its end in one
    // call rather than line by line up to the reported size.
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Collapses the padding between label and number to one space, so the split below puts the
        // number at index 1: "MemTotal:    16384000 kB" gives "16384000" there, and the result is
        // "16000 MB".
        const QString line = raw.simplified();
        if (!line.startsWith(QLatin1String("MemTotal:"))) continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 2) return QString();
        bool ok = false;
        const qulonglong kb = parts.at(1).toULongLong(&ok);
        if (!ok) return QString();
        // Integer division drops the remainder, so 2047 kB would read as 1 MB.
        return QString::number(kb / 1024) + QStringLiteral(" MB");
    }
    return QString();
}

}  // namespace

// Shows the year in full and the last two digits of the next: 2002 gives "2002 - 03", and 1999
// gives "1999 - 00".
QString fiscalYearLabelText(int year) {
    return QString::number(year) + QStringLiteral(" - ") + QString::number(year + 1).right(2);
}

// An empty gVersionText falls back to versionText(), so the part after the hyphen follows
// whichever applies at the time of the call.
QString versionLabelText() {
    return QStringLiteral("Version ") + QString::number(kProgramYear) + QLatin1Char('-') +
           (gVersionText.isEmpty() ? versionText() : gVersionText);
}

QString systemInformationText() {
    QStringList lines;
    // Skips a blank value, so no label stands without one. The test trims first, which also drops
    // the kernel row if both of its parts are empty and just the joining space is left.
    auto add = [&](const QString& label, const QString& value) {
        if (!value.trimmed().isEmpty()) lines << label + QStringLiteral(": ") + value;
    };
    add(QStringLiteral("Operating system"), QSysInfo::prettyProductName());
    add(QStringLiteral("Kernel"), QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion());
    add(QStringLiteral("Architecture"), QSysInfo::currentCpuArchitecture());
    add(QStringLiteral("Host name"), QSysInfo::machineHostName());
    add(QStringLiteral("Qt version"), QString::fromLatin1(qVersion()));
    const int cpus = QThread::idealThreadCount();
    if (cpus > 0) add(QStringLiteral("Processors"), QString::number(cpus));
    add(QStringLiteral("Memory"), memoryText());
    // With no rows this is an empty string, which StartSysInfo takes as information being
    // unavailable.
    return lines.join(QLatin1Char('\n'));
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);

    Picture3 = new QFrame(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setFrameShape(QFrame::StyledPanel);
    Picture3->setAutoFillBackground(true);
    // The automatic fill paints with the Window colour, so the Base colour is copied into that
    // role to give the panel the background of a text field. palette() returns a copy, hence the
    // setPalette call.
    QPalette pal = Picture3->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    Picture3->setPalette(pal);

    Label7 = new QLabel(Picture3);
    Label7->setObjectName(QStringLiteral("Label7"));
    lblFiscalYear = new QLabel(Picture3);
    lblFiscalYear->setObjectName(QStringLiteral("lblFiscalYear"));
    Label6 = new QLabel(QStringLiteral("Dravonne"), Picture3);
    Label6->setObjectName(QStringLiteral("Label6"));
    lblVersion = new QLabel(Picture3);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    for (QLabel* l : {Label7, lblFiscalYear, Label6, lblVersion}) l->setAlignment(Qt::AlignCenter);

    auto* panel = new QVBoxLayout(Picture3);
    panel->setContentsMargins(24, 18, 24, 18);
    panel->setSpacing(8);
    panel->addWidget(Label7);
    panel->addWidget(lblFiscalYear);
    panel->addWidget(Label6);
    panel->addWidget(lblVersion);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Makes Enter press OK when the box opens.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

    auto* buttons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which keeps both buttons at the trailing
    // edge.
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture3);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    // Comes last because Form_Load writes into labels that must exist by then.
    Form_Load();
}

void frmAbout::Form_Load() {
    guarded(kSource, QStringLiteral("Form_Load"), [&] {
        // The context is asked for only after hasGlobalParam() confirms it, so the box can also
        // open before a logon has set one up; the fiscal year then reads "2002 - 03".
        const int year = hasGlobalParam() ? gParam().ReportYear : kProgramYear;
        lblFiscalYear->setText(fiscalYearLabelText(year));
        QFont f = Label7->font();
        f.setPointSize(24);
        Label7->setFont(f);
        Label7->setText(kTitle);
        setWindowTitle(kTitle);
        lblVersion->setText(versionLabelText());
    });
}

void frmAbout::cmdOK_Click() {
    guarded(kSource, QStringLiteral("cmdOK_Click"), [&] { accept(); });
}

void frmAbout::cmdSysInfo_Click() {
    guarded(kSource, QStringLiteral("cmdSysInfo_Click"), [&] { StartSysInfo(); });
}

// Opens the information in its own dialog. Empty text and an exception while gathering or building
// both leave shown false, and so end in the same message.
void frmAbout::StartSysInfo() {
    bool shown = false;
    try {
        const QString info = systemInformationText();
        if (!info.isEmpty()) {
            auto* dlg = new QDialog(this);
            dlg->setObjectName(QStringLiteral("frmSysInfo"));
            // Each click creates a new dialog, so it must delete itself on closing; otherwise
            // closed ones would pile up as children of the about box until that is destroyed.
            dlg->setAttribute(Qt::WA_DeleteOnClose);
            dlg->setWindowTitle(QStringLiteral("System Information"));
            auto* text = new QPlainTextEdit(info, dlg);
            text->setObjectName(QStringLiteral("txtSysInfo"));
            text->setReadOnly(true);
            text->setMinimumSize(420, 180);
            auto* box = new QDialogButtonBox(QDialogButtonBox::Close, dlg);
            // A Close button has the reject role, so pressing it emits rejected rather than
            // accepted.
            connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
            auto* layout = new QVBoxLayout(dlg);
            layout->addWidget(text);
            layout->addWidget(box);
            dlg->open();   // window-modal over the about box, returns at once
            shown = true;
        }
    } catch (...) {
        shown = false;
    }
    // Stands after the try block, so the message box runs once any exception has been dealt with.
    if (!shown)
        ui::msgBox(QStringLiteral("System information is unavailable at this time"), ui::mb::OKOnly);
}

}  // namespace pd
