/*
 * Turns single-byte delimited text into lines, values and sections. The two column functions
 * search one line in memory, with a 16-bit position limit and no regard to quotes. DelimitedReader
 * pulls blocks from a device, hashes and decodes them, and cuts out one logical line at a time.
 * FormFileReader groups those lines into sections: start() comes first, then nextRow() until it
 * returns false, then nextSection(). The reference layout instead splits the whole text first and
 * cuts it at blank lines. Malformed text is reported through stored messages or fault codes, while
 * a position past the limit throws.
 */
#include "exchange/AsciiLine.h"

#include "platform/runtime/VbError.h"

#include "platform/runtime/AnsiText.h"
#include "platform/runtime/Variant.h"

#include <QBuffer>

#include <array>

namespace pd::exchange {

namespace {

constexpr int kLastPosition = 32766;  // the last 1-based position a 16-bit search start can follow

[[noreturn]] void overflow() { throw VbError(err::Overflow, QStringLiteral("Overflow")); }

}  // namespace

QString fromSingleByteText(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast matters where char is signed: byte 0x80 must reach the conversion as 128, not as
    // -128.
    for (const char b : bytes) *out++ = vb::fromAnsiCode(static_cast<std::uint8_t>(b));
    return text;
}

QByteArray toSingleByteText(const QString& text, QString* unmapped) { return vb::ansiText(text, unmapped); }

namespace {

// Only the space character counts as blank, so a line holding a tab is not blank; an empty text
// is.
bool isBlank(QStringView text) {
    for (QChar c : text)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

}  // namespace

bool isBlankLine(const QString& line) { return isBlank(line); }

// Counts delimiters plus one, so "a,b,," gives 4, and a blank line gives 0. The search moves on by
// one character, not by the delimiter's length, so overlapping matches of a longer delimiter each
// count.
std::int16_t CountColumns(const QString& line, const QString& delimiter) {
    if (delimiter.isEmpty() || isBlankLine(line)) return 0;
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = line.indexOf(delimiter, from);
        if (p < 0) break;
        // A delimiter at index 32765 passes, and one at index 32766 throws. This also keeps the
        // count at 32766 or less, so count + 1 fits the 16-bit result.
        if (p + 1 > kLastPosition) overflow();  // the next search start leaves 16 bits
        ++count;
        from = p + 1;
    }
    return static_cast<std::int16_t>(count + 1);
}

// Columns count from 1. For "a,b,c" and column 2, the first comma moves valueStart to 2 and the
// second, at index 3, ends the value "b". A column outside the line gives a null string, as does a
// delimiter other than a comma or a space.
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
    // The last value has no delimiter after it, so the loop cannot return it. In "a,b," column 3
    // starts at index 4, the end of the line, and gives a null string.
    if (column == count + 1 && valueStart < line.size()) return line.mid(valueStart);
    return QString();
}

namespace {

// The characters of the 256 single bytes.
const QChar* singleByteTable() {
    // Built on the first call and kept, so that fill() needs one array lookup for each byte.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = vb::fromAnsiCode(static_cast<std::uint8_t>(i));
        return t;
    }();
    return table.data();
}

constexpr qint64 kBlock = 1 << 16;

}  // namespace

DelimitedReader::DelimitedReader(QIODevice* device, QChar delimiter) : m_device(device), m_delimiter(delimiter) {}

// Appends one more block to the buffer and returns false when the device yields nothing, which
// QIODevice::read does at the end and on a read error alike. The buffer is shifted and may be
// reallocated, so a pointer into it must be taken again after this call; offsets counted from
// m_pos stay good.
bool DelimitedReader::fill() {
    if (!m_device) return false;
    const QByteArray block = m_device->read(kBlock);
    if (block.isEmpty()) return false;
    // Hashed as raw bytes before decoding, so the digest does not depend on how the text is split
    // or converted.
    m_hash.addData(block);
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QChar* table = singleByteTable();
    const qsizetype at = m_buffer.size();
    m_buffer.resize(at + block.size());
    QChar* out = m_buffer.data() + at;
    for (const char b : block) *out++ = table[static_cast<unsigned char>(b)];
    return true;
}

// May read a block: running out of buffered text is the end only when fill() brings no more.
bool DelimitedReader::atEnd() { return m_pos >= m_buffer.size() && !fill(); }

bool DelimitedReader::charAtAfterFill(qsizetype offset, QChar* c) {
    // fill() drops only what lies before m_pos, so offsets from m_pos hold.
    while (m_pos + offset >= m_buffer.size())
        if (!fill()) return false;
    *c = m_buffer.at(m_pos + offset);
    return true;
}

// Reads the rest of the device for the hash alone. The buffered text can be dropped because fill()
// hashed it when it was read.
void DelimitedReader::drain() {
    m_buffer.clear();
    m_pos = 0;
    if (!m_device) return;
    for (;;) {
        const QByteArray block = m_device->read(kBlock);
        if (block.isEmpty()) return;
        m_hash.addData(block);
    }
}

// Reads one logical line, which may span several physical ones. Spans index out->text, which is
// the raw line followed by the resolved quoted values. For a,"b""c",d the raw length is 10 and b"c
// is appended, so the spans are {0,1}, {10,3} and {9,1}. Even an empty line has one empty field.
// After an error each further call returns false.
bool DelimitedReader::next(DelimitedSpans* out) {
    if (!m_error.isEmpty() || atEnd()) return false;
    // The line is scanned in place from m_pos (offsets count from there) and
    // consumed only when it is whole, then taken from the buffer in one piece.
    // A quoted value's text, its quotes resolved, is gathered apart and
    // follows the line in the text.
    out->lineNo = m_physical;
    out->fields.clear();
    QString quoted;
    std::vector<std::size_t> quotedFields;
    qsizetype off = 0;
    // Ends the line at offset end; ending is the length of its line end (0 at the end of the text).
    // The text is written into the room of the line read before (when it
    // is not shared).
    auto finish = [&](qsizetype end, int ending) {
        out->rawLength = end;
        if (end == 0 && quoted.isEmpty()) {
            out->text = QString();
        } else {
            out->text.resize(0);
            out->text.append(m_buffer.constData() + m_pos, end);
            out->text += quoted;
        }
        // Quoted spans were recorded from the start of the gathered text, since the line's length
        // was not yet known; now they move behind the raw line.
        for (const std::size_t f : quotedFields) out->fields[f].from += end;
        m_pos += end + ending;
        // A last line without a line end leaves the count alone.
        if (ending > 0) ++m_physical;
        return true;
    };
    // The length of the line end at offset at (a CR or LF stands there).
    auto endingAt = [&](qsizetype at) {
        QChar after;
        // The CR may be the last character buffered; charAt then reads on, so a CR LF split
        // between two blocks still counts as one ending of length 2.
        return m_buffer.at(m_pos + at) == QLatin1Char('\r') && charAt(at + 1, &after) && after == QLatin1Char('\n') ? 2 : 1;
    };
    for (;;) {
        // At the start of a value.
        QChar c;
        if (!charAt(off, &c)) {
            // Reached when the text ends right after a delimiter: "a," has two values, the second
            // empty.
            out->fields.push_back({off, 0});
            return finish(off, 0);
        }
        // A quote opens a quoted value only as the first character; further on in a plain value it
        // is ordinary text.
        if (c == QLatin1Char('"')) {
            // A quoted value: its text up to the closing quote, "" standing for one quote.
            const qsizetype start = quoted.size();
            qsizetype from = ++off;
            bool afterCr = false;
            for (;;) {
                if (!charAt(off, &c)) {
                    m_error = QStringLiteral("a quoted value is not closed before the end of the file");
                    m_errorLine = out->lineNo;
                    return false;
                }
                if (c == QLatin1Char('"')) {
                    quoted += QStringView(m_buffer.constData() + m_pos + from, off - from);
                    QChar after;
                    if (charAt(off + 1, &after) && after == QLatin1Char('"')) {
                        quoted += QLatin1Char('"');
                        off += 2;
                        from = off;
                        afterCr = false;
                        continue;
                    }
                    ++off;
                    break;
                }
                // A line end inside the value is kept in it; CR LF counts as one line.
                if (c == QLatin1Char('\r') || (c == QLatin1Char('\n') && !afterCr)) ++m_physical;
                afterCr = c == QLatin1Char('\r');
                ++off;
            }
            // Taken before the push, so the size is the index of the field about to be added.
            quotedFields.push_back(out->fields.size());
            out->fields.push_back({start, quoted.size() - start});
            if (!charAt(off, &c)) return finish(off, 0);
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) return finish(off, endingAt(off));
            if (c != m_delimiter) {
                m_error = QStringLiteral("a quoted value is followed by other text before the next delimiter");
                m_errorLine = m_physical;
                return false;
            }
            ++off;
            continue;
        }
        // A plain value: everything up to the delimiter or the line end.
        const qsizetype from = off;
        for (;;) {
            // Pointer and size are taken afresh on each pass because fill() below changes the
            // buffer. The value goes on across blocks until a delimiter, a line end or the end of
            // the text.
            const QChar* data = m_buffer.constData() + m_pos;
            const qsizetype size = m_buffer.size() - m_pos;
            while (off < size) {
                const QChar e = data[off];
                if (e == m_delimiter || e == QLatin1Char('\r') || e == QLatin1Char('\n')) break;
                ++off;
            }
            if (off < size || !fill()) break;
        }
        out->fields.push_back({from, off - from});
        if (!charAt(off, &c)) return finish(off, 0);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) return finish(off, endingAt(off));
        ++off;  // the delimiter
    }
}

namespace {

// A value as a string of its own (an empty value is a null string).
QString ownString(QStringView v) { return v.isEmpty() ? QString() : v.toString(); }

}  // namespace

// Gives the line as strings of its own. The raw part keeps its quotes and leaves out the resolved
// values appended to the span text; out is written only on success.
bool DelimitedReader::next(DelimitedLine* out) {
    if (!next(&m_spans)) return false;
    DelimitedLine line;
    line.lineNo = m_spans.lineNo;
    line.raw = m_spans.rawLength == m_spans.text.size() ? m_spans.text : m_spans.text.left(m_spans.rawLength);
    line.fields.reserve(static_cast<qsizetype>(m_spans.fields.size()));
    for (std::size_t i = 0; i < m_spans.fields.size(); ++i) line.fields << ownString(m_spans.field(i));
    *out = std::move(line);
    return true;
}

// Lines read before an error stay in the result beside the error, so a caller must check the error
// as well as the lines.
DelimitedText splitDelimitedText(const QByteArray& bytes, QChar delimiter) {
    DelimitedText out;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    DelimitedReader reader(&buffer, delimiter);
    DelimitedLine line;
    while (reader.next(&line)) out.lines.push_back(std::move(line));
    out.error = reader.error();
    out.errorLine = reader.errorLine();
    return out;
}

QString textAfterFirstComma(const QString& raw) {
    const qsizetype p = raw.indexOf(QLatin1Char(','));
    return p < 0 ? raw : raw.mid(p + 1);
}

namespace {

QStringView afterFirstComma(QStringView raw) {
    const qsizetype p = raw.indexOf(QLatin1Char(','));
    return p < 0 ? raw : raw.mid(p + 1);
}

// Compares the raw text, so case, trailing spaces and quotes all count: "x,End" and a bare "End"
// match, "x,End " does not.
bool isEndLine(QStringView raw) { return afterFirstComma(raw) == QLatin1String("End"); }

}  // namespace

FormFileReader::FormFileReader(QIODevice* device) : m_lines(device) {}

// Tells a plain end of the text from a failed read of a line: it returns false for the first, and
// for the second copies the message with its line number.
bool FormFileReader::fault() {
    if (m_lines.error().isEmpty()) return false;
    m_error = QStringLiteral("Line ") + QString::number(m_lines.errorLine()) + QStringLiteral(": ") + m_lines.error() +
              QLatin1Char('.');
    m_errorLine = m_lines.errorLine();
    return true;
}

bool FormFileReader::start() {
    DelimitedLine header;
    if (!m_lines.next(&header)) {
        if (!fault()) m_error = QStringLiteral("The file is empty.");
        return false;
    }
    // A byte-order mark, as a single-byte text shows it: the file was saved
    // as Unicode text, which the import does not read.
    for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        // The mark goes through the same decoding as the file's bytes, so the two compare as text.
        const QString shown = fromSingleByteText(QByteArray(mark));
        if (!header.raw.startsWith(shown)) continue;
        QString bytes;
        for (const char b : QByteArray(mark)) bytes += (bytes.isEmpty() ? QString() : QStringLiteral(" ")) +
                                                      QString::number(static_cast<unsigned char>(b), 16).toUpper();
        m_error = QStringLiteral("Line 1: the file begins with a byte-order mark (the bytes %1 an editor writes before "
                                 "Unicode text): the import reads the single-byte (Windows-1252) text the export "
                                 "writes. Save the file again as ANSI text, without the mark, and import it again.")
                      .arg(bytes);
        m_errorLine = 1;
        return false;
    }
    if (!header.raw.contains(QLatin1Char(','))) {
        m_error = QStringLiteral("Line 1: the header line names no table followed by its column labels.");
        m_errorLine = 1;
        return false;
    }
    m_section = FormFileSection{};
    m_section.name = header.fields.front();
    m_section.items = header.fields.mid(1);
    m_section.headerLine = header.lineNo;
    m_sectionOpen = true;
    return true;
}

bool FormFileReader::nextLine() {
    if (m_haveAhead) {
        // Swapping instead of copying lets both lines keep their buffers for reuse.
        std::swap(m_line, m_ahead);
        m_haveAhead = false;
        return true;
    }
    return m_lines.next(&m_line);
}

// Returns false at an End line, at blank lines that run to the end of the text, at the end itself,
// or on an error. The section's endedByEnd and error() tell these apart.
bool FormFileReader::nextRow(FormFileLine* row) {
    if (!m_sectionOpen) return false;
    if (!nextLine()) {
        m_sectionOpen = false;
        fault();
        return false;
    }
    // A view into m_line's text, so it must not be used after the swap below hands that text to
    // the row.
    const QStringView afterName = afterFirstComma(m_line.raw());
    if (afterName == QLatin1String("End")) {
        m_section.endedByEnd = true;
        m_sectionOpen = false;
        return false;
    }
    // Blank lines that end the file (an editor leaves one after the last
    // row) end its last section; a blank line before another is a row.
    if (isBlank(m_line.raw())) {
        bool more = false;
        while (!more && m_lines.next(&m_ahead)) more = !isBlank(m_ahead.raw());
        if (!more) {
            m_sectionOpen = false;
            fault();
            return false;
        }
        // The line found is held for the next call. It is not blank, so that call cannot enter
        // this branch and overwrite m_ahead while it is still waiting.
        m_haveAhead = true;
    }
    row->lineNo = m_line.lineNo;
    // Judged without the name, so "abc,  " is a blank row too.
    row->blank = isBlank(afterName);
    // A line without a comma is taken whole as its one value.
    row->named = m_line.fields.size() > 1;
    row->name = row->named ? m_line.fields.front() : TextSpan{};
    // "a,b,c" gives the name a and the values b and c. The spans are offsets, so they stay good
    // when the text moves to the row.
    row->values.assign(m_line.fields.begin() + (row->named ? 1 : 0), m_line.fields.end());
    // The row's text before is the room the next line is read into.
    std::swap(row->text, m_line.text);
    return true;
}

bool FormFileReader::nextRow(FormFileRow* row) {
    FormFileLine line;
    if (!nextRow(&line)) return false;
    row->lineNo = line.lineNo;
    row->blank = line.blank;
    row->values.clear();
    row->values.reserve(line.count());
    for (std::size_t i = 0; i < line.values.size(); ++i) row->values << ownString(line.value(i));
    return true;
}

// Skips what is left of the open section, then takes the next line as a header. An End line or a
// blank line there, or the end of the text, returns false with no error set.
bool FormFileReader::nextSection() {
    FormFileLine skipped;
    while (nextRow(&skipped)) {
    }
    if (!m_error.isEmpty()) return false;
    DelimitedLine header;
    // Reading past nextLine() loses nothing: nextRow() returns false only when no line is held
    // ahead.
    if (!m_lines.next(&header)) {
        fault();
        return false;
    }
    if (isEndLine(header.raw) || isBlankLine(header.raw)) return false;
    m_section = FormFileSection{};
    m_section.name = header.fields.front();
    m_section.items = header.fields.mid(1);
    m_section.headerLine = header.lineNo;
    m_sectionOpen = true;
    return true;
}

// Returns the number of the first later line that is neither blank nor an End line, or 0 if there
// is none or reading failed; error() separates the two.
int FormFileReader::nextLineWithText() {
    FormFileLine skipped;
    while (nextRow(&skipped)) {
    }
    if (!m_error.isEmpty()) return 0;
    DelimitedLine line;
    while (m_lines.next(&line))
        if (!isEndLine(line.raw) && !isBlankLine(line.raw)) return line.lineNo;
    fault();
    return 0;
}

QByteArray FormFileReader::finish() {
    // Must come before digest(), which would otherwise cover only the blocks read so far.
    m_lines.drain();
    return m_lines.digest();
}

FormFileLayout readFormFileLayout(const QByteArray& bytes) {
    FormFileLayout layout;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FormFileReader reader(&buffer);
    bool more = reader.start();
    while (more) {
        FormFileSection s = reader.section();
        FormFileRow row;
        while (reader.nextRow(&row)) s.rows.push_back(std::move(row));
        // The copy was made before the rows were read, and the flag is set only on reaching the
        // End line. It must be fetched before nextSection() replaces the section.
        s.endedByEnd = reader.section().endedByEnd;
        if (!reader.error().isEmpty()) break;
        layout.sections.push_back(std::move(s));
        more = reader.nextSection();
    }
    if (!reader.error().isEmpty()) {
        // All or nothing: an error leaves no sections, not even those read whole.
        layout.sections.clear();
        layout.error = reader.error();
        layout.errorLine = reader.errorLine();
    }
    return layout;
}

// Checks the first section only and returns the first fault found, or an empty string. A count of
// zero or less from columnsOf means the table is unknown.
QString checkFirstSectionShape(const FormFileLayout& layout, const std::function<int(const QString&)>& columnsOf) {
    if (!layout.ok()) return layout.error;
    // A layout without an error has at least one section, since start() either opens one or sets
    // an error.
    const FormFileSection& first = layout.sections.front();
    const int columns = columnsOf(first.name);
    if (columns <= 0)
        return QStringLiteral("Line ") + QString::number(first.headerLine) + QStringLiteral(": the table ") + first.name +
               QStringLiteral(" is not a table of the working database.");
    for (const FormFileRow& r : first.rows)
        if (const QString fault = rowShapeFault(r, first.name, columns); !fault.isEmpty()) return fault;
    return QString();
}

QString rowShapeFault(const FormFileRow& r, const QString& table, int columns) {
    return rowShapeFault(r.lineNo, r.blank, r.values.size(), table, columns);
}

QString rowShapeFault(int lineNo, bool blank, qsizetype values, const QString& table, int columns) {
    // Tested before the count, so a blank row is reported as blank and not as having too few
    // values.
    if (blank) return QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(" is blank.");
    if (values != columns)
        return QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(" holds ") + QString::number(values) +
               QStringLiteral(" values; the table ") + table + QStringLiteral(" has ") + QString::number(columns) +
               QStringLiteral(" columns.");
    return QString();
}

// The lines "A,x", "1,2", "" and "End," give one section A with the single row "1,2". A heading
// gives only its name, cut from the raw text before the first comma; the rest of it is not kept.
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
            // Once the end mark is seen, a new block after a blank line is a fault, while lines
            // directly below the mark are passed over if they hold a comma.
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
            // back() is valid here: the first line is not blank and counts as following a blank,
            // so it has either opened a section or set ended.
            out.sections.back().rows.push_back(l);
        }
        afterBlank = false;
    }
    // The end mark is required, and so is at least one section before it.
    if (!ended || out.sections.empty()) return fail(Fault::InvalidFormat);
    return out;
}

}  // namespace pd::exchange
