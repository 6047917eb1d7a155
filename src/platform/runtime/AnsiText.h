#pragma once
// Text in the Windows-1252 code page, by the runtime's character codes
// (ansiCode, Variant.h).

#include <QByteArray>
#include <QString>

namespace pd::vb {

// Each character outside the code page, and only it, becomes "?" (a
// character outside the basic plane one "?"); when unmapped is given, each
// such character is added to it once. Every character fromAnsiCode reads
// from a byte is written as that byte.
QByteArray ansiText(const QString& text, QString* unmapped = nullptr);

}  // namespace pd::vb
