#include "exchange/AsciiLine.h"

#include "platform/runtime/VbError.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pd::exchange {

namespace {

constexpr int kLastPosition = 32766;  // the last 1-based position a 16-bit search start can follow

[[noreturn]] void overflow() { throw VbError(err::Overflow, QStringLiteral("Overflow")); }

}  // namespace

QString fromSingleByteText(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray toSingleByteText(const QString& text, QString* unmapped) {
    QByteArray out;
    out.reserve(text.size());
    QStringEncoder encoder("windows-1252");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out += static_cast<char>(c.unicode());
            continue;
        }
        // A character outside the basic plane is two code units and one character.
        const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, units);
        i += units - 1;
        QByteArray coded;
        if (encoder.isValid()) {
            coded = encoder.encode(one);
            if (encoder.hasError()) {
                coded.clear();
                encoder.resetState();
            }
        } else if (c.unicode() <= 0xFF) {
            coded = QByteArray(1, static_cast<char>(c.unicode()));
        }
        if (coded.size() != 1 || coded == "?" || coded == "\x1a") {
            out += '?';
            if (unmapped && !unmapped->contains(one)) *unmapped += one.toString();
        } else {
            out += coded;
        }
    }
    return out;
}

bool isBlankLine(const QString& line) {
    for (QChar c : line)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

std::int16_t CountColumns(const QString& line, const QString& delimiter) {
    if (delimiter.isEmpty() || isBlankLine(line)) return 0;
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = line.indexOf(delimiter, from);
        if (p < 0) break;
        if (p + 1 > kLastPosition) overflow();  // the next search start leaves 16 bits
        ++count;
        from = p + 1;
    }
    return static_cast<std::int16_t>(count + 1);
}

QString GetColValue(const QString& line, const QString& delimiter, int column) {
    if (isBlankLine(line)) return QString();
    if (delimiter != QLatin1String(",") && delimiter != QLatin1String(" ")) return QString();
    qsizetype valueStart = 0;
    qsizetype from = 0;
    int count = 0;
    for (;;) {
        const qsizetype p = line.indexOf(delimiter, from);
        if (p < 0) break;
        if (p + 1 > kLastPosition) overflow();
        ++count;
        from = p + 1;
        if (count == column) return line.mid(valueStart, p - valueStart);
        valueStart = p + 1;
    }
    if (column == count + 1 && valueStart < line.size()) return line.mid(valueStart);
    return QString();
}

DelimitedText splitDelimitedText(const QByteArray& bytes, QChar delimiter) {
    DelimitedText out;
    const QString text = fromSingleByteText(bytes);
    const qsizetype n = text.size();
    qsizetype i = 0;
    int physical = 1;
    while (i < n) {
        DelimitedLine line;
        line.lineNo = physical;
        const qsizetype start = i;
        QString value;
        bool atValueStart = true;
        bool quoted = false;       // inside a quoted value
        bool afterQuote = false;   // a quoted value has just closed
        bool ended = false;
        while (i < n && !ended) {
            const QChar c = text.at(i);
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    quoted = false;
                    afterQuote = true;
                    ++i;
                    continue;
                }
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                    if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
                        value += c;
                        ++i;
                    }
                    ++physical;
                }
                value += text.at(i);
                ++i;
                continue;
            }
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                line.raw = text.mid(start, i - start);
                i += (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ? 2 : 1;
                ++physical;
                ended = true;
                break;
            }
            if (c == delimiter) {
                line.fields << value;
                value.clear();
                atValueStart = true;
                afterQuote = false;
                ++i;
                continue;
            }
            if (afterQuote) {
                out.error = QStringLiteral("a quoted value is followed by other text before the next delimiter");
                out.errorLine = physical;
                return out;
            }
            if (c == QLatin1Char('"') && atValueStart) {
                quoted = true;
                atValueStart = false;
                ++i;
                continue;
            }
            atValueStart = false;
            value += c;
            ++i;
        }
        if (quoted) {
            out.error = QStringLiteral("a quoted value is not closed before the end of the file");
            out.errorLine = line.lineNo;
            return out;
        }
        if (!ended) line.raw = text.mid(start);
        line.fields << value;
        out.lines.push_back(std::move(line));
    }
    return out;
}

QString textAfterFirstComma(const QString& raw) {
    const qsizetype p = raw.indexOf(QLatin1Char(','));
    return p < 0 ? raw : raw.mid(p + 1);
}

namespace {

bool isEndLine(const DelimitedLine& l) { return textAfterFirstComma(l.raw) == QLatin1String("End"); }

FormFileRow rowOf(const DelimitedLine& l) {
    FormFileRow r;
    r.lineNo = l.lineNo;
    r.blank = isBlankLine(textAfterFirstComma(l.raw));
    // A line without a comma is taken whole as its one value.
    r.values = l.fields.size() > 1 ? l.fields.mid(1) : l.fields;
    return r;
}

}  // namespace

FormFileLayout readFormFileLayout(const QByteArray& bytes) {
    FormFileLayout layout;
    const DelimitedText text = splitDelimitedText(bytes);
    if (!text.ok()) {
        layout.error = QStringLiteral("Line ") + QString::number(text.errorLine) + QStringLiteral(": ") + text.error + QLatin1Char('.');
        layout.errorLine = text.errorLine;
        return layout;
    }
    if (text.lines.empty()) {
        layout.error = QStringLiteral("The file is empty.");
        return layout;
    }
    if (!text.lines.front().raw.contains(QLatin1Char(','))) {
        layout.error = QStringLiteral("Line 1: the header line names no table followed by its column labels.");
        layout.errorLine = 1;
        return layout;
    }
    std::size_t i = 0;
    while (i < text.lines.size()) {
        const DelimitedLine& header = text.lines[i];
        if (!layout.sections.empty() && (isEndLine(header) || isBlankLine(header.raw))) break;
        FormFileSection s;
        s.name = header.fields.front();
        s.headerLine = header.lineNo;
        ++i;
        for (; i < text.lines.size(); ++i) {
            if (isEndLine(text.lines[i])) {
                s.endedByEnd = true;
                ++i;
                break;
            }
            s.rows.push_back(rowOf(text.lines[i]));
        }
        layout.sections.push_back(std::move(s));
    }
    return layout;
}

QString checkFirstSectionShape(const FormFileLayout& layout, const std::function<int(const QString&)>& columnsOf) {
    if (!layout.ok()) return layout.error;
    const FormFileSection& first = layout.sections.front();
    const int columns = columnsOf(first.name);
    if (columns <= 0)
        return QStringLiteral("Line ") + QString::number(first.headerLine) + QStringLiteral(": the table ") + first.name +
               QStringLiteral(" is not a table of the working database.");
    for (const FormFileRow& r : first.rows) {
        if (r.blank) return QStringLiteral("Line ") + QString::number(r.lineNo) + QStringLiteral(" is blank.");
        if (r.values.size() != columns)
            return QStringLiteral("Line ") + QString::number(r.lineNo) + QStringLiteral(" holds ") +
                   QString::number(r.values.size()) + QStringLiteral(" values; the table ") + first.name +
                   QStringLiteral(" has ") + QString::number(columns) + QStringLiteral(" columns.");
    }
    return QString();
}

ReferenceLayout readReferenceLayout(const QByteArray& bytes) {
    using Fault = ReferenceLayout::Fault;
    ReferenceLayout out;
    const DelimitedText text = splitDelimitedText(bytes);
    // A file that fails keeps no sections.
    auto fail = [&out](Fault f) {
        out.fault = f;
        out.sections.clear();
        return out;
    };
    if (text.lines.empty() || isBlankLine(text.lines.front().raw)) return fail(Fault::BlankFirstLine);
    if (!text.ok()) return fail(Fault::InvalidFormat);
    // Each non-blank line after a blank one (or the first line) begins a section.
    bool afterBlank = true;
    bool ended = false;
    for (const DelimitedLine& l : text.lines) {
        if (isBlankLine(l.raw)) {
            afterBlank = true;
            continue;
        }
        if (!l.raw.contains(QLatin1Char(','))) return fail(Fault::InvalidFormat);
        if (afterBlank) {
            if (ended) return fail(Fault::SectionAfterEnd);
            const QString name = l.raw.left(l.raw.indexOf(QLatin1Char(',')));
            if (name == QLatin1String("End")) {
                // "End," with nothing but spaces after it ends the file.
                if (l.raw.trimmed() != QLatin1String("End,")) return fail(Fault::InvalidFormat);
                ended = true;
            } else {
                out.sections.push_back(ReferenceSection{name, {}});
            }
        } else if (!ended) {
            out.sections.back().rows.push_back(l);
        }
        afterBlank = false;
    }
    if (!ended || out.sections.empty()) return fail(Fault::InvalidFormat);
    return out;
}

}  // namespace pd::exchange
