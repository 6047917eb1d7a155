/*
 * Buffers what a painter draws through the PDF writer, then passes the finished bytes to
 * files::writeFile in one call.
 */
#include "platform/report/CheckedPdf.h"

#include "platform/files/CheckedFile.h"

namespace pd::report {

// m_writer keeps a pointer to m_bytes, so m_bytes must stay declared before it.
CheckedPdf::CheckedPdf(const QString& path, const PdfSetup& setup) : m_path(path), m_writer(&m_bytes) {
    // Memory: the file itself is written by commit alone.
    m_bytes.open(QIODevice::WriteOnly);
    m_writer.setTitle(setup.title);
    m_writer.setCreator(setup.creator);
    m_writer.setResolution(setup.resolution);
    m_writer.setPdfVersion(setup.version);
    m_writer.setPageLayout(setup.pageLayout);
}

void CheckedPdf::commit(bool ended) {
    // An empty buffer raises even when ended is true.
    if (!ended || m_bytes.data().isEmpty())
        throw files::FileWriteError(m_path, 0, QStringLiteral("the PDF document could not be made"));
    files::writeFile(m_path, m_bytes.data());
}

}  // namespace pd::report
