/*
 * Formats certificate keys, phone numbers and faxes as text, each function working from its
 * argument alone.
 */
#include "exchange/ExportLists.h"

namespace pd::exchange {

QString certificateHex(std::int64_t certificate) {
    // Only the low 32 bits count, so -2 gives FFFFFFFE and 255 gives 000000FF.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(certificate));
    return QStringLiteral("%1").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
}

QString phoneDisplay(const QString& d) {
    // The punctuation stays whatever is missing: an empty string gives "()- * ".
    return QStringLiteral("(") + d.mid(0, 3) + QStringLiteral(")") + d.mid(3, 3) + QStringLiteral("-") + d.mid(6, 4) +
           QStringLiteral(" * ") + d.mid(10, 4);
}

QString faxDisplay(const QString& d) {
    if (d.trimmed().isEmpty()) return QString();
    return QStringLiteral("(") + d.mid(0, 3) + QStringLiteral(")") + d.mid(3, 3) + QStringLiteral("-") + d.mid(6, 4);
}

}  // namespace pd::exchange
