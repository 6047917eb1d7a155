#pragma once
// A PDF file made in memory and written through the checked writer once it is
// complete: nothing shows under the file's name until commit() returns, and a
// write that fails (a full disk, a folder that cannot be written) raises
// files::FileWriteError naming the file, the earlier file kept as it was.

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QString>

namespace pd::report {

struct PdfSetup {
    QString title;
    QString creator;
    int resolution = 1200;
    QPageLayout pageLayout;
    QPagedPaintDevice::PdfVersion version = QPagedPaintDevice::PdfVersion_1_4;
};

class CheckedPdf {
public:
    CheckedPdf(const QString& path, const PdfSetup& setup);
    CheckedPdf(const CheckedPdf&) = delete;
    CheckedPdf& operator=(const CheckedPdf&) = delete;

    // The device the pages are painted on.
    QPagedPaintDevice& device() { return m_writer; }
    const QString& path() const { return m_path; }
    // Writes the document to the file; the painter on device() has ended.
    // ended: what that painter's end() returned (false: the document was not
    // finished, and nothing is written). Raises files::FileWriteError.
    void commit(bool ended);

private:
    QString m_path;
    QBuffer m_bytes;
    QPdfWriter m_writer;
};

}  // namespace pd::report
