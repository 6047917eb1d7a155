#include "exchange/frmTransfer.h"

#include "foundation/ErrHandler.h"
#include "foundation/HelpAccess.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/frmStatus.h"
#include "platform/files/CheckedFile.h"
#include "platform/net/clsFTP.h"
#include "platform/system/ProtectedSetting.h"
#include "platform/system/Settings.h"
#include "platform/ui/KeyText.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace pd {

namespace {

const QString kSource = QStringLiteral("frmTransfer");
const QString kSettingsNotSaved =
    QStringLiteral("The FTP settings changed were not all saved. This window uses them until it is closed: the "
                   "upload can go ahead.");
const QString kDefaultDirectory = QStringLiteral("/TRUV/Attendance/2002");
const QString kDefaultUsername = QStringLiteral("TRUVUpload");

bool isNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

QString basePath() {
    try {
        return gParam().BasePath;
    } catch (...) {
        return QString();
    }
}

// A value the installation put in the program folder's Data/Installation.ini.
QString installationValue(const QString& key) { return sys::Settings::installationValue(basePath(), key); }

// The parts that this installation's uploads may have left on the servers,
// one line each: the part's name, a blank, and its folder (PartsFolder).
const QString kPartsKey = QStringLiteral("FTPUploadParts");

// The folder as the user reaches it on the server: its user, host and port
// ("TRUVUpload@host:2121 /TRUV/Attendance/2002"), for two servers on one
// host hold folders of their own. Earlier installations left the port out
// ("TRUVUpload@host /TRUV/Attendance/2002"): such a line is read as this
// folder's on any port of the host, and written with the port from then on.
struct PartsFolder {
    QString key;
    QString portless;
    PartsFolder(const QString& server, std::int32_t port, const QString& user, QString directory) {
        while (directory.endsWith(QLatin1Char('/')) && directory.size() > 1) directory.chop(1);
        // 0 is the service's default port, as the client reads it.
        key = QStringLiteral("%1@%2:%3 %4").arg(user, server.trimmed()).arg(port == 0 ? 21 : port).arg(directory);
        portless = QStringLiteral("%1@%2 %3").arg(user, server.trimmed(), directory);
    }
    // Whether a line of the record is one of this folder's parts.
    bool holds(const QString& line) const {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank <= 0) return false;
        const QString folder = line.mid(blank + 1);
        return folder == key || folder == portless;
    }
};

QStringList keptPartLines() { return sys::Settings::get(kPartsKey).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

QStringList partsIn(const PartsFolder& folder) {
    QStringList parts;
    for (const QString& line : keptPartLines())
        if (folder.holds(line)) parts << line.left(line.indexOf(QLatin1Char(' ')));
    return parts;
}

void keepParts(const PartsFolder& folder, const QStringList& parts) {
    QStringList lines;
    for (const QString& line : keptPartLines())
        if (!folder.holds(line)) lines << line;
    for (const QString& part : parts) lines << part + QLatin1Char(' ') + folder.key;
    if (lines.isEmpty())
        sys::Settings::remove(kPartsKey);
    else
        sys::Settings::set(kPartsKey, lines.join(QLatin1Char('\n')));
}

// What the settings could not record of the parts in the folder, as one
// line of the upload's result (empty when they hold what is on the server):
// onServer, the parts the upload left there; failure, why the settings could
// not be written.
QString unrecordedPartsLine(const PartsFolder& folder, const QStringList& onServer, QString failure) {
    const QStringList recorded = partsIn(folder);
    QStringList left, gone;
    for (const QString& part : onServer)
        if (!recorded.contains(part)) left << part;
    for (const QString& part : recorded)
        if (!onServer.contains(part)) gone << part;
    if (left.isEmpty() && gone.isEmpty()) return QString();
    const auto parts = [](const QStringList& names) {
        return (names.size() == 1 ? QStringLiteral("the part ") : QStringLiteral("the parts ")) +
               names.join(QStringLiteral(", "));
    };
    QStringList what;
    if (!left.isEmpty())
        what << parts(left) + QStringLiteral(" left on the server (the next upload to this folder does not remove ") +
                    (left.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) + QLatin1Char(')');
    if (!gone.isEmpty())
        what << QStringLiteral("that ") + parts(gone) + (gone.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are")) +
                    QStringLiteral(" gone from the server (the next upload to this folder forgets ") +
                    (gone.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) + QLatin1Char(')');
    while (failure.endsWith(QLatin1Char('.'))) failure.chop(1);
    return QStringLiteral("Not recorded in the settings (") + failure + QStringLiteral("): ") +
           what.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// What a person can do while the upload waits for the server, under the wait.
QString withWhatToDo(const QString& wait) {
    return wait + QStringLiteral("\nThe upload goes on while the server takes its time; click Cancel to stop it.");
}

// The progress window laid out for the text its label shows: the label at
// least as wide as the text's longest word and as high as its lines, the
// window grown to hold it (never past its screen, and kept on it). It does
// not shrink again for a shorter text, so that it holds the longest said.
void fitProgressWindow(QDialog& window, QLabel& label) {
    const QFontMetrics metrics = label.fontMetrics();
    const QRect screen = window.screen() ? window.screen()->availableGeometry() : QRect();
    int widest = 0;
    for (const QString& word : label.text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word) + 2 * label.margin());
    // What the window holds beside the label: its margins and its frame.
    const int beside = windowFrame(window).width() - label.width();
    const int room = screen.isValid() ? screen.width() - beside : widest;
    if (widest > label.minimumWidth()) label.setMinimumWidth(std::min(widest, room));
    window.layout()->activate();
    const int needed = label.heightForWidth(label.width());
    if (needed > label.minimumHeight()) {
        label.setMinimumHeight(needed);
        window.layout()->activate();
    }
    if (!screen.isValid()) return;
    // Grown past the screen's edge: moved back onto it.
    const QRect frame = windowFrame(window);
    QPoint at = frame.topLeft();
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - frame.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - frame.height())));
    if (at != frame.topLeft()) window.move(window.pos() + (at - frame.topLeft()));
}

// Puts the box beside the window on the window's screen (right of it, else
// left, else below, else above), so that it covers nothing of the window;
// where none of these has room, below it as far as the screen lets. A box
// the window system has not framed yet is placed for the frame the window
// has.
void placeBeside(QWidget& box, const QWidget& window) {
    QScreen* screen = window.screen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const QRect near = windowFrame(window);
    const QRect client = window.geometry();
    const QMargins frame(client.left() - near.left(), client.top() - near.top(), near.right() - client.right(),
                         near.bottom() - client.bottom());
    const QSize size = box.size().grownBy(frame);
    constexpr int gap = 8;
    const QPoint places[] = {
        {near.right() + 1 + gap, near.top()},
        {near.left() - gap - size.width(), near.top()},
        {near.left(), near.bottom() + 1 + gap},
        {near.left(), near.top() - gap - size.height()},
    };
    QRect place(places[2], size);
    for (const QPoint& at : places)
        if (avail.contains(QRect(at, size))) {
            place = QRect(at, size);
            break;
        }
    if (!avail.contains(place))
        place.moveTo(std::max(avail.left(), std::min(place.left(), avail.right() + 1 - size.width())),
                     std::max(avail.top(), std::min(place.top(), avail.bottom() + 1 - size.height())));
    box.setGeometry(place.marginsRemoved(frame));
}

}  // namespace

QString uploadLogText(const QString& path, const QString& security, const QString& notRecorded) {
    const QString crlf = QStringLiteral("\r\n");
    const QString when = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    const QString how = security == QLatin1String("FTPS")
                            ? QStringLiteral("Connection: FTPS (TLS)")
                            : QStringLiteral("Connection: FTP (the server offered no TLS; sending unencrypted was allowed)");
    return QStringLiteral("Submit Datafile.. Date & Time:  ") + when + crlf + crlf + path + crlf + crlf + how +
           crlf + crlf + (notRecorded.isEmpty() ? QString() : notRecorded + crlf + crlf) +
           QStringLiteral("Operation Completed.") + crlf;
}

frmTransfer::frmTransfer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTransfer"));
    setWindowTitle(QStringLiteral("Submit Datafile"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Datafile to Submit:  "), this);
    txtExportMDB = new QLineEdit(this);
    txtExportMDB->setObjectName(QStringLiteral("txtExportMDB"));
    cmdSelectFile = new QPushButton(QStringLiteral("&Select File"), this);
    cmdSelectFile->setObjectName(QStringLiteral("cmdSelectFile"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdConfigure = new QPushButton(QStringLiteral("&Advanced.."), this);
    cmdConfigure->setObjectName(QStringLiteral("cmdConfigure"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);   // a failure's explanation and its technical text
    top->addWidget(Label1, 0, 0);
    top->addWidget(txtExportMDB, 0, 1, 1, 3);
    top->addWidget(cmdSelectFile, 1, 1);
    top->addWidget(cmdCancel, 1, 2);
    top->addWidget(cmdConfigure, 1, 3);
    top->addWidget(lblStatus, 2, 0, 1, 4);
    outer->addLayout(top);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(new QLabel(QStringLiteral("FTP Configuration"), Frame1), 0, 0, 1, 4);
    auto box = [&](QLineEdit*& edit, const char* name, const char* label, int maxLength, int row, int col) {
        edit = new QLineEdit(Frame1);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(maxLength);
        grid->addWidget(new QLabel(QString::fromLatin1(label), Frame1), row, col);
        grid->addWidget(edit, row, col + 1);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { entryCheck(); });
    };
    box(txtServer, "txtServer", "Server", 100, 1, 0);
    box(txtDirectory, "txtDirectory", "Directory", 50, 2, 0);
    box(txtPort, "txtPort", "Port", 10, 3, 0);
    box(txtUsername, "txtUsername", "Username", 30, 1, 2);
    box(txtPassword, "txtPassword", "Password", 30, 2, 2);
    txtPassword->setEchoMode(QLineEdit::Password);
    // The server name and the directory path are shown whole, not clipped.
    const int pathWidth = txtDirectory->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 32;
    txtServer->setMinimumWidth(pathWidth);
    txtDirectory->setMinimumWidth(pathWidth);
    // Only digits reach the port box, typed or pasted.
    txtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtPort));
    cmdTest = new QPushButton(QStringLiteral("&Test Connectivity"), Frame1);
    cmdOkFTP = new QPushButton(QStringLiteral("&OK"), Frame1);
    cmdOkFTP->setObjectName(QStringLiteral("cmdOkFTP"));
    cmdCancelFTP = new QPushButton(QStringLiteral("&Cancel"), Frame1);
    cmdCancelFTP->setObjectName(QStringLiteral("cmdCancelFTP"));
    grid->addWidget(cmdTest, 4, 1);
    grid->addWidget(cmdOkFTP, 4, 2);
    grid->addWidget(cmdCancelFTP, 4, 3);
    outer->addWidget(Frame1);

    setTabOrder(cmdSelectFile, cmdCancel);
    setTabOrder(cmdCancel, cmdConfigure);
    setTabOrder(cmdConfigure, txtServer);
    setTabOrder(txtServer, txtDirectory);
    setTabOrder(txtDirectory, txtPort);
    setTabOrder(txtPort, txtUsername);
    setTabOrder(txtUsername, txtPassword);
    setTabOrder(txtPassword, cmdTest);
    setTabOrder(cmdTest, cmdOkFTP);
    setTabOrder(cmdOkFTP, cmdCancelFTP);
    setTabOrder(cmdCancelFTP, txtExportMDB);

    connect(cmdSelectFile, &QPushButton::clicked, this, &frmTransfer::cmdSelectFile_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTransfer::cmdCancel_Click);
    connect(cmdConfigure, &QPushButton::clicked, this, &frmTransfer::cmdConfigure_Click);
    connect(cmdOkFTP, &QPushButton::clicked, this, &frmTransfer::cmdOkFTP_Click);
    connect(cmdCancelFTP, &QPushButton::clicked, this, &frmTransfer::cmdCancelFTP_Click);

    guarded(kSource, QStringLiteral("Form_Load"), [&] { Form_Load(); });
}

frmTransfer::~frmTransfer() = default;

void frmTransfer::Form_Load() {
    setFrameShown(false);
    cmdTest->hide();
    lblStatus->clear();
    LoadParameters();
    m_loading = false;
    m_changed = false;
    if (!m_storedPort.isNull()) showStatus(portProblem());
}

QString frmTransfer::portProblem() const {
    return QStringLiteral("The FTP port stored in the settings, \"%1\", is not a whole number. Click Advanced.. and "
                          "type the server's port: nothing is uploaded until then.")
        .arg(m_storedPort);
}

void frmTransfer::setFrameShown(bool shown) {
    Frame1->setVisible(shown);
    fitHeight();
}

void frmTransfer::showStatus(const QString& text) {
    lblStatus->setText(text);
    fitHeight();
}

// The window's height as designed, or more where the status line wraps to
// more lines than that height leaves room for (a refusal's explanation and
// its technical text).
void frmTransfer::fitHeight() {
    const int designed = Frame1->isHidden() ? kCollapsedHeight : kExpandedHeight;
    setFixedHeight(designed);
    if (lblStatus->text().isEmpty() || !layout()) return;
    layout()->activate();   // the status line as the designed height lays it out
    const int missing = lblStatus->heightForWidth(lblStatus->width()) - lblStatus->height();
    if (missing > 0) setFixedHeight(designed + missing);
}

void frmTransfer::LoadParameters() {
    using sys::Settings;
    FtpServer = Settings::get(QStringLiteral("FTPServer"));
    if (FtpServer.isEmpty()) FtpServer = installationValue(kDefaultServerKey);
    FtpDirectory = Settings::get(QStringLiteral("FTPDirectory"));
    if (FtpDirectory.isEmpty()) FtpDirectory = kDefaultDirectory;
    FtpUsername = Settings::get(QStringLiteral("FTPUsername"));
    if (FtpUsername.isEmpty()) FtpUsername = kDefaultUsername;
    bool plainPassword = false;
    FtpPassword = sys::readProtectedSetting(QStringLiteral("FTPPassword"), &plainPassword);
    if (FtpPassword.isEmpty()) FtpPassword = installationValue(kDefaultPasswordKey);
    const QString port = Settings::get(QStringLiteral("FTPPort")).trimmed();
    m_storedPort.clear();
    if (port.isEmpty() || port == QLatin1String("0")) {
        FtpPort = 21;
    } else {
        bool ok = false;
        const int value = port.toInt(&ok);
        if (ok) {
            FtpPort = value;
        } else {
            // Not a whole number: the window opens all the same, shows the
            // stored text in the port box and says what is wrong; nothing
            // is uploaded until a port is taken.
            m_storedPort = Settings::get(QStringLiteral("FTPPort"));
            FtpPort = 21;
        }
    }
    // Opening the window writes nothing the person did not ask for: the
    // defaults are used, not stored. Only a password an earlier installation
    // left in plain text is stored protected now, where the store takes it;
    // where it does not, it stays as it was, and nothing is said (the upload
    // goes ahead all the same).
    if (plainPassword) {
        try {
            sys::writeProtectedSetting(QStringLiteral("FTPPassword"), FtpPassword);
        } catch (const files::FileWriteError&) {
        } catch (const sys::ProtectedSettingError&) {
        }
    }
}

void frmTransfer::SaveParameters() {
    using sys::Settings;
    Settings::set(QStringLiteral("FTPServer"), FtpServer);
    Settings::set(QStringLiteral("FTPDirectory"), FtpDirectory);
    Settings::set(QStringLiteral("FTPUsername"), FtpUsername);
    sys::writeProtectedSetting(QStringLiteral("FTPPassword"), FtpPassword);
    Settings::set(QStringLiteral("FTPPort"), QString::number(FtpPort));
}

void frmTransfer::TerminateTransfer() {
    m_uploading = false;
    for (QWidget* w : {static_cast<QWidget*>(txtExportMDB), static_cast<QWidget*>(cmdConfigure),
                       static_cast<QWidget*>(cmdSelectFile), static_cast<QWidget*>(cmdCancel)})
        w->setEnabled(true);
    setEnabled(true);
    ScreenMouseEnabled(true);
}

void frmTransfer::cmdSelectFile_Click() {
    guarded(kSource, QStringLiteral("cmdSelectFile_Click"), [&] {
        // No port to upload to: said again, and no file is asked for.
        if (!m_storedPort.isNull()) {
            QApplication::beep();
            showStatus(portProblem());
            return;
        }
        lblStatus->clear();
        const QString chosen = ui::getOpenFileName(QStringLiteral("Select Datafile to Submit"),
                                                   QStringLiteral("V* (V*)"), basePath() + QStringLiteral("/Export"), this);
        txtExportMDB->setText(chosen);
        if (chosen.isEmpty()) {
            setEnabled(true);
            ScreenMouseEnabled(true);
            return;
        }
        if (!QFileInfo(chosen).isFile()) {
            ui::msgBox(QStringLiteral("FTP file is not available"), ui::mb::Information);
            return;
        }
        // The window takes no input during the upload; the boxes it shows do.
        ui::InputBlock busy(this);
        ExportFile(txtExportMDB->text());
    });
    if (m_uploading) TerminateTransfer();
}

void frmTransfer::ExportFile(const QString& path) {
    objFTP = std::make_unique<net::clsFTP>();
    objFTP->Server = FtpServer;
    objFTP->Username = FtpUsername;
    objFTP->Password = FtpPassword;
    objFTP->Port = FtpPort;
    objFTP->Status = [this](const QString& text) { objFTP_Status(text); };
    objFTP->AllowUnencrypted = [] {
        return ui::msgBox(QStringLiteral("The server does not offer an encrypted connection. Send the password unencrypted?"),
                          ui::mb::YesNo | ui::mb::Question | ui::mb::DefaultButton2 | ui::mb::AbandonNo) == ui::Answer::Yes;
    };
    objFTP->KeepGoing = [this] { return uploadTurn(); };
    m_uploading = true;
    for (QWidget* w : {static_cast<QWidget*>(txtExportMDB), static_cast<QWidget*>(cmdConfigure),
                       static_cast<QWidget*>(cmdSelectFile), static_cast<QWidget*>(cmdCancel)})
        w->setEnabled(false);

    // The progress window, over this one while the upload runs; its Cancel,
    // its close button and Escape cancel the upload.
    m_cancelRequested = false;
    QDialog progress(this);
    progress.setObjectName(QStringLiteral("frmTransferProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    auto* column = new QVBoxLayout(&progress);
    auto* text = new QLabel(QStringLiteral("Connecting to ") + FtpServer, &progress);
    text->setObjectName(QStringLiteral("lblProgress"));
    text->setWordWrap(true);
    text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 56);
    auto* bar = new QProgressBar(&progress);
    bar->setObjectName(QStringLiteral("barProgress"));
    bar->setRange(0, 1000);
    bar->setValue(0);
    // The bytes the connection took, which the server may not have yet.
    bar->setFormat(QStringLiteral("%p% handed to the connection"));
    auto* stop = new QPushButton(QStringLiteral("Cancel"), &progress);
    stop->setObjectName(QStringLiteral("cmdStop"));
    column->addWidget(text);
    column->addWidget(bar);
    column->addWidget(stop, 0, Qt::AlignRight);
    connect(stop, &QPushButton::clicked, &progress, &QDialog::reject);
    connect(&progress, &QDialog::rejected, this, [this] { m_cancelRequested = true; });
    m_progress = &progress;
    m_progressText = text;
    m_progressBar = bar;
    m_length = QFileInfo(path).size();
    ui::NormalCursorGuard arrow;   // the Cancel is there to be clicked
    progress.show();
    fitProgressWindow(progress, *text);

    // What the upload left of the earlier uploads' parts, under its own end.
    // And what the settings could not record of the parts.
    const PartsFolder folder(FtpServer, FtpPort, FtpUsername, FtpDirectory);
    QString unrecorded;   // why the settings could not keep the parts, the first time
    const auto notRecorded = [&] {
        return unrecorded.isEmpty() ? QString() : unrecordedPartsLine(folder, objFTP->EarlierParts, unrecorded);
    };
    const auto withPartsLeft = [&](const QString& text) {
        QStringList lines{text, objFTP->partsLeftText(), notRecorded()};
        lines.removeAll(QString());
        return lines.join(QLatin1Char('\n'));
    };
    const auto failed = [&] {
        QApplication::beep();
        progress.hide();
        showStatus(withPartsLeft(objFTP->LastError()));
    };
    QString destination;
    objFTP->EarlierParts = partsIn(folder);
    // The record of the parts is the upload's bookkeeping: a store that
    // cannot be written leaves the upload going, and its result says so.
    objFTP->PartsChanged = [&folder, &unrecorded](const QStringList& parts) {
        try {
            keepParts(folder, parts);
        } catch (const files::FileWriteError& e) {
            if (unrecorded.isEmpty()) unrecorded = e.message();
        }
    };
    if (!objFTP->Connect()) {
        failed();
    } else if (!objFTP->SetDirectory(FtpDirectory)) {
        failed();
    } else if (!objFTP->SendFile(path, destination)) {
        failed();
    } else {
        progress.hide();
        showStatus(withPartsLeft(QStringLiteral("Upload Complete")));
        ScreenMouseEnabled(true);
        TransferStatus(uploadLogText(txtExportMDB->text(), objFTP->securityUsed(), notRecorded()));
    }
    objFTP->Disconnect();
    objFTP.reset();
    TerminateTransfer();
}

bool frmTransfer::refuseCloseDuringUpload() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* upload = qobject_cast<frmTransfer*>(w);
        if (!upload || !upload->uploading()) continue;
        QWidget* progress = upload->progressWindow();
        QMessageBox* notice = ui::showNotice(
            QStringLiteral("An upload is under way in the window \"%1\", and it goes on: the program cannot "
                           "close until the upload has ended. To stop the upload, click Cancel in its window.")
                .arg(upload->windowTitle()),
            ui::mb::Information, progress ? progress : upload,
            // Beside the progress window, whose Cancel it speaks of, before it
            // is on screen, so that the window manager keeps it there (and
            // placed again should the window grow under it).
            [progress](QWidget& box) {
                if (progress) placeBeside(box, *progress);
            });
        upload->m_closeNotice = notice;
        return true;
    }
    return false;
}

void frmTransfer::objFTP_Status(const QString& text) {
    showStatus(text);
    doEvents();
}

bool frmTransfer::uploadTurn() {
    if (m_progressText && objFTP) {
        const QString wait = objFTP->waitText();
        const QString shown = !wait.isEmpty() ? withWhatToDo(wait) : !lblStatus->text().isEmpty() ? lblStatus->text()
                                                                                                    : m_progressText->text();
        if (m_progressText->text() != shown) {
            m_progressText->setText(shown);
            if (m_progress) {
                fitProgressWindow(*m_progress, *m_progressText);
                if (m_closeNotice && m_closeNotice->isVisible() &&
                    windowFrame(*m_closeNotice).intersects(windowFrame(*m_progress)))
                    placeBeside(*m_closeNotice, *m_progress);
            }
        }
    }
    if (m_progressBar && objFTP && m_length > 0)
        m_progressBar->setValue(static_cast<int>(objFTP->sentBytes() * 1000 / m_length));
    doEvents();
    return !m_cancelRequested;
}

void frmTransfer::putValuesInBoxes() {
    // A box takes the value whole where it is longer than the box takes in
    // typing (stored by hand, or by an earlier installation): cut to the
    // box, it would read as a change and be written so.
    const auto put = [](QLineEdit* box, const QString& value) {
        if (value.size() > box->maxLength()) box->setMaxLength(static_cast<int>(value.size()));
        box->setText(value);
    };
    put(txtUsername, FtpUsername);
    put(txtPassword, FtpPassword);
    put(txtServer, FtpServer);
    put(txtDirectory, FtpDirectory);
    put(txtPort, m_storedPort.isNull() ? QString::number(FtpPort) : m_storedPort);
}

void frmTransfer::cmdConfigure_Click() {
    guarded(kSource, QStringLiteral("cmdConfigure_Click"), [&] {
        setFrameShown(true);
        putValuesInBoxes();
        cmdSelectFile->setEnabled(true);
        cmdCancel->setEnabled(true);
        m_changed = false;
    });
}

void frmTransfer::entryCheck() {
    if (m_loading) return;
    bool filled = true;
    for (QLineEdit* e : {txtServer, txtDirectory, txtPort, txtUsername, txtPassword})
        filled = filled && !e->text().trimmed().isEmpty();
    cmdOkFTP->setEnabled(filled && isNumber(txtPort->text()));
    cmdSelectFile->setEnabled(false);
    cmdCancel->setEnabled(false);
    m_changed = true;
}

void frmTransfer::cmdOkFTP_Click() {
    guarded(kSource, QStringLiteral("cmdOkFTP_Click"), [&] {
        bool ok = false;
        const int port = txtPort->text().trimmed().toInt(&ok);
        if (!ok) throw VbError(6, QStringLiteral("Overflow"));
        // Only the settings the person changed are written, each on its own:
        // a store that cannot be written keeps the values taken all the same,
        // for the uploads from this window, and says so once.
        QString failure;
        const auto write = [&failure](const std::function<void()>& store) {
            try {
                store();
            } catch (const files::FileWriteError& e) {
                if (failure.isEmpty()) failure = e.message();
            } catch (const sys::ProtectedSettingError& e) {
                if (failure.isEmpty()) failure = e.message();
            }
        };
        const auto take = [&](QString& value, const QString& key, const QString& text) {
            if (text == value) return;
            value = text;
            write([&] { sys::Settings::set(key, text); });
        };
        take(FtpServer, QStringLiteral("FTPServer"), txtServer->text());
        take(FtpDirectory, QStringLiteral("FTPDirectory"), txtDirectory->text());
        take(FtpUsername, QStringLiteral("FTPUsername"), txtUsername->text());
        if (txtPassword->text() != FtpPassword) {
            FtpPassword = txtPassword->text();
            write([this] { sys::writeProtectedSetting(QStringLiteral("FTPPassword"), FtpPassword); });
        }
        // A stored port that was no number is written over by the one taken.
        if (port != FtpPort || !m_storedPort.isNull()) {
            FtpPort = port;
            write([port] { sys::Settings::set(QStringLiteral("FTPPort"), QString::number(port)); });
            if (!m_storedPort.isNull() && lblStatus->text() == portProblem()) showStatus(QString());
            m_storedPort = QString();
        }
        cmdSelectFile->setEnabled(true);
        cmdCancel->setEnabled(true);
        setFrameShown(false);
        m_changed = false;
        if (!failure.isEmpty())
            ui::msgBox(failure + QStringLiteral("\r\n") + kSettingsNotSaved, ui::mb::Exclamation | ui::mb::OKOnly);
    });
}

void frmTransfer::cmdCancelFTP_Click() {
    guarded(kSource, QStringLiteral("cmdCancelFTP_Click"), [&] {
        putValuesInBoxes();
        setFrameShown(false);
        cmdSelectFile->setEnabled(true);
        cmdCancel->setEnabled(true);
        m_changed = false;
    });
}

void frmTransfer::cmdCancel_Click() { close(); }

bool frmTransfer::closeRequest() {
    if (m_uploading) {
        ui::msgBox(QStringLiteral("Cannot close while uploading files\rTry again later"), ui::mb::Information);
        return false;
    }
    if (m_changed)
        return ui::msgBox(QStringLiteral("Some of the FTP parameters have changed. Close this form and lose changes?"),
                          ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonYes) == ui::Answer::Yes;
    return true;
}

void frmTransfer::closeEvent(QCloseEvent* event) {
    if (closeRequest()) {
        // The typed password does not outlive the window's boxes.
        txtPassword->clear();
        event->accept();
        QDialog::done(QDialog::Rejected);
    } else {
        event->ignore();
    }
}

void frmTransfer::reject() { close(); }

bool frmTransfer::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (edit == txtPassword)
                txtServer->setFocus(Qt::TabFocusReason);
            else
                focusNextChild();
            return true;
        }
        // The port box types digits only; editing keys (arrows, Home, End,
        // Delete, Backspace) and shortcuts (Ctrl+A selects all, so that
        // typing replaces the port; a paste meets the box's validator) pass.
        QChar c;
        if (edit == txtPort && ui::typedCharacter(*key, &c) && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pd
