#pragma once
// The data file submission window: uploads one certified data file to the
// upload server over FTP and keeps the FTP settings of the user. The password
// is kept in the settings store in protected form and never shown.
//
// While the upload runs, a window of its own over this one shows its progress
// and a Cancel, and the window's events go on: Cancel (or closing that window,
// as an ending does with every window that waits for a person) stops the
// upload at once, names what the server was waiting for, and records
// nothing: no "Upload Complete", no upload log, no file under its name on the
// server (unless the server was carrying out the rename, which the status
// then says); the local file is not touched. The temporary a stopped upload
// leaves on the server is kept in the settings (FTPUploadParts, with its
// folder), and the next upload to that folder removes it, or names it when
// the server refuses. Settings that cannot be written keep no upload from
// going on: the upload's result (and its log) says in one line what they
// could not record. Opening the window writes no setting: each is written
// when the person changes it, and a store that cannot take it keeps no
// upload from going ahead with it.
//
// The progress window grows with its text, so that each text reads whole;
// while the server keeps the upload waiting, it says how long and for what,
// and that the upload goes on and Cancel stops it. The box that refuses the
// main window's close during an upload stands beside it.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace pd::net {
class clsFTP;
}

namespace pd {

class frmTransfer : public QDialog {
    Q_OBJECT
public:
    explicit frmTransfer(QWidget* parent = nullptr);
    ~frmTransfer() override;

    QLabel* Label1 = nullptr;
    QLineEdit* txtExportMDB = nullptr;
    QPushButton* cmdSelectFile = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdConfigure = nullptr;
    QLabel* lblStatus = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtDirectory = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOkFTP = nullptr;
    QPushButton* cmdCancelFTP = nullptr;
    QPushButton* cmdTest = nullptr;

    // The FTP values in use.
    QString FtpServer, FtpDirectory, FtpUsername, FtpPassword;
    std::int32_t FtpPort = 21;

    void LoadParameters();
    void SaveParameters();
    void TerminateTransfer();

    bool changed() const { return m_changed; }
    bool uploading() const { return m_uploading; }

    // The progress window of the upload under way (null between uploads):
    // lblProgress, barProgress and its Cancel, cmdStop.
    QDialog* progressWindow() const { return m_progress.data(); }

    // The main window's close refused while an upload is under way: a box
    // that says so stands beside the upload's progress and waits for nobody,
    // so that the upload goes on while it is up. False (nothing shown) when
    // no upload is under way.
    static bool refuseCloseDuringUpload();

    // Heights of the window with the settings frame hidden and shown (1725 and
    // 3960 twips).
    static constexpr int kCollapsedHeight = 115;
    static constexpr int kExpandedHeight = 264;

    // Keys of the installation's defaults for the server and the password, in
    // the [Setting] section of the program folder's Data/Installation.ini.
    static inline const QString kDefaultServerKey = QStringLiteral("FTPDefaultServer");
    static inline const QString kDefaultPasswordKey = QStringLiteral("FTPDefaultPassword");

public slots:
    void cmdSelectFile_Click();
    void cmdCancel_Click();
    void cmdConfigure_Click();
    void cmdOkFTP_Click();
    void cmdCancelFTP_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void ExportFile(const QString& path);
    void objFTP_Status(const QString& text);
    // One turn of the window's events during the upload: the progress window
    // shows how far it is, or what it waits for and how long no reply came.
    // False once the upload is cancelled.
    bool uploadTurn();
    void entryCheck();
    void putValuesInBoxes();
    void setFrameShown(bool shown);
    // The status line's text; the window grows to show it whole.
    void showStatus(const QString& text);
    void fitHeight();
    bool closeRequest();
    // What is wrong with the stored port (m_storedPort).
    QString portProblem() const;

    std::unique_ptr<net::clsFTP> objFTP;
    bool m_changed = false;
    bool m_uploading = false;
    bool m_loading = true;
    bool m_cancelRequested = false;
    qint64 m_length = 0;   // of the file the upload under way sends
    QString m_storedPort;  // the stored FTPPort text where it is no whole number; null otherwise
    QPointer<QDialog> m_progress;
    QPointer<QLabel> m_progressText;
    QPointer<QProgressBar> m_progressBar;
    QPointer<QWidget> m_closeNotice;   // the box refusing the main window's close, while it is up
};

// The text of the upload log; notRecorded, what the settings could not
// record of the parts the upload left (a line of its own, where not empty).
QString uploadLogText(const QString& path, const QString& security, const QString& notRecorded = QString());

}  // namespace pd
