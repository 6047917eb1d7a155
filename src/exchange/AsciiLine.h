#pragma once
// Delimited text as the two text imports read it.
//
// CountColumns and GetColValue split one line of plain values: no quoting,
// blanks around a value belong to it. The file readers go one step further:
// they read what the ASCII export writes, where a value holding the
// delimiter, a double quote, CR or LF stands in double quotes with its inner
// quotes doubled. A line ends at CR LF, at CR or at LF outside quotes; the
// bytes are single-byte text in the Windows-1252 code page, as the export
// writes them.
//
// Everything here is pure: Qt Core and the runtime's code page only, no
// database, no window, so the fuzz target links it alone.

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace pd::exchange {

// Single-byte text in the Windows-1252 code page (the euro sign, typographic
// quotes and dashes included), as the runtime maps it. Encoding writes "?"
// for each character the code page does not have, and only for it; when
// unmapped is given, adds each such character to it once.
QString fromSingleByteText(const QByteArray& bytes);
QByteArray toSingleByteText(const QString& text, QString* unmapped = nullptr);

// Empty, or nothing but space characters (a tab is not blank).
bool isBlankLine(const QString& line);

// 0 for an empty delimiter or a blank line, else the delimiter's occurrences
// plus one (overlapping occurrences of a longer delimiter each count). A
// delimiter at position 32,767 or later overflows the 16-bit count (VbError 6).
std::int16_t CountColumns(const QString& line, const QString& delimiter);

// The value at column (1 = first), or "" when there is none. Only the
// delimiters "," and " " are accepted; any other gives "".
QString GetColValue(const QString& line, const QString& delimiter, int column);

// One line of a delimited file: its text as written (quotes and all; a quoted
// value may span physical lines) and its values with quotes resolved.
struct DelimitedLine {
    int lineNo = 0;       // 1-based number of the physical line it starts on
    QString raw;          // without its line end
    QStringList fields;   // at least one; an empty line gives one empty field
};

// Where a value stands in a line's text.
struct TextSpan {
    qsizetype from = 0;
    qsizetype length = 0;
};

// One line of a delimited file without a string of its own per value: the
// line as written, then the text of its quoted values with quotes resolved;
// each value a span of that text.
struct DelimitedSpans {
    int lineNo = 0;
    QString text;
    qsizetype rawLength = 0;       // the line as written is the text's beginning
    std::vector<TextSpan> fields;  // at least one
    QStringView raw() const { return QStringView(text).left(rawLength); }
    QStringView field(std::size_t i) const { return QStringView(text).mid(fields[i].from, fields[i].length); }
};

struct DelimitedText {
    std::vector<DelimitedLine> lines;
    QString error;        // empty when the whole text was read
    int errorLine = 0;
    bool ok() const { return error.isEmpty(); }
};

// Reads delimited lines one at a time from a device, holding no more than
// the line being read and a block of the file, and keeps a digest (BLAKE2b)
// of every byte it has read.
class DelimitedReader {
public:
    explicit DelimitedReader(QIODevice* device, QChar delimiter = QLatin1Char(','));
    // The next line; false at the end of the text or at a fault (error()).
    bool next(DelimitedLine* line);
    bool next(DelimitedSpans* line);
    const QString& error() const { return m_error; }
    int errorLine() const { return m_errorLine; }
    // Reads the rest of the device into the digest, unsplit.
    void drain();
    QByteArray digest() const { return m_hash.result(); }

private:
    bool fill();               // more characters; false at the end of the device
    bool atEnd();
    // The character at m_pos + offset; false past the end.
    bool charAt(qsizetype offset, QChar* c) {
        if (m_pos + offset < m_buffer.size()) {
            *c = m_buffer.at(m_pos + offset);
            return true;
        }
        return charAtAfterFill(offset, c);
    }
    bool charAtAfterFill(qsizetype offset, QChar* c);
    QIODevice* m_device;
    QChar m_delimiter;
    QString m_buffer;          // decoded characters not yet consumed
    qsizetype m_pos = 0;
    int m_physical = 1;        // the physical line the next character stands on
    QString m_error;
    int m_errorLine = 0;
    QCryptographicHash m_hash{QCryptographicHash::Blake2b_256};
    DelimitedSpans m_spans;    // the line next(DelimitedLine*) reads
};

// Splits bytes into lines and values. Refuses (error set, lines read so far
// kept) a quoted value that is not closed before the end of the text, and a
// closing quote followed by anything but the delimiter or the line end.
DelimitedText splitDelimitedText(const QByteArray& bytes, QChar delimiter = QLatin1Char(','));

// The text after a line's first comma; the whole line when it has none.
QString textAfterFirstComma(const QString& raw);

// An ASCII form file as sections: the first section's header, its row
// lines, then after each "End" line a further section (header and rows).
struct FormFileRow {
    int lineNo = 0;
    QStringList values;   // the values after the leading name
    bool blank = false;   // the text after the first comma is blank
};
// A row line as the import reads it: its values (those after the leading
// name; a line without a comma is its one value) are spans of its text.
struct FormFileLine {
    int lineNo = 0;
    bool blank = false;
    QString text;
    std::vector<TextSpan> values;
    bool named = false;   // the line has a leading name (it holds a comma)
    TextSpan name;        // that name: the table the line says it belongs to
    qsizetype count() const { return static_cast<qsizetype>(values.size()); }
    QStringView value(std::size_t i) const { return QStringView(text).mid(values[i].from, values[i].length); }
    QStringView leadingName() const { return named ? QStringView(text).mid(name.from, name.length) : QStringView(); }
};
struct FormFileSection {
    QString name;         // the header's text before its first comma
    QStringList items;    // the header's items after it: the file's keys of the columns
    int headerLine = 0;
    std::vector<FormFileRow> rows;
    bool endedByEnd = false;  // an "End" line closed it (not the end of the file)
};
struct FormFileLayout {
    std::vector<FormFileSection> sections;
    QString error;        // a reason the text cannot be read at all
    int errorLine = 0;
    bool ok() const { return error.isEmpty(); }
};

// Walks an ASCII form file section by section and row by row from a device,
// in bounded memory (the rules of readFormFileLayout below).
class FormFileReader {
public:
    explicit FormFileReader(QIODevice* device);
    // Reads the first section's header; false (error()) for an empty file, a
    // first line without a comma or a fault of the text.
    bool start();
    // The next row line of the current section; false when the section has
    // ended (its "End" line or the end of the file) or at a fault (error()).
    bool nextRow(FormFileRow* row);
    bool nextRow(FormFileLine* row);
    // Skips what is left of the current section and reads the next section's
    // header; false when there is none (or at a fault, error()).
    bool nextSection();
    const FormFileSection& section() const { return m_section; }  // without rows
    const QString& error() const { return m_error; }
    int errorLine() const { return m_errorLine; }
    // Reads on past what is left of the current section to the first line
    // that holds text other than "End" (the sections read are over): its
    // number, 0 when the file holds no more (or at a fault, error()).
    int nextLineWithText();
    // Reads the rest of the file into the digest and returns it.
    QByteArray finish();

private:
    bool fault();
    bool nextLine();           // the line read ahead, else the next of the file
    DelimitedReader m_lines;
    DelimitedSpans m_line;     // the line being read
    DelimitedSpans m_ahead;    // a line read ahead past blank lines
    bool m_haveAhead = false;
    FormFileSection m_section;
    bool m_sectionOpen = false;
    QString m_error;
    int m_errorLine = 0;
};

// Reads an ASCII form file. An empty file, one that begins with a
// byte-order mark, or a first line without a comma, is refused. Blank lines
// that end the file are no rows. A section ends at a line whose text after its first comma is
// exactly "End", or at the end of the file; the next line heads the next
// section. A further section that is only an "End" line or has no header
// ends the reading.
FormFileLayout readFormFileLayout(const QByteArray& bytes);

// Why a row line of a section does not fit its table of the given number of
// columns (a blank line, too many or too few values), or "".
QString rowShapeFault(const FormFileRow& row, const QString& table, int columns);
QString rowShapeFault(int lineNo, bool blank, qsizetype values, const QString& table, int columns);

// The structural checks of a form file's sections against the tables'
// column counts (columnsOf gives 0 for a table that does not exist): the
// first section's table must exist, its rows must not be blank and must hold
// one value per column. Returns "" when it passes, else the reason.
QString checkFirstSectionShape(const FormFileLayout& layout,
                               const std::function<int(const QString&)>& columnsOf);

// A reference update file: sections of a header line and row lines, each
// closed by a blank line, then the end line "End," (spaces may follow it).
struct ReferenceSection {
    QString name;                     // the header's text before its first comma
    std::vector<DelimitedLine> rows;  // the row lines, in file order
};
struct ReferenceLayout {
    enum class Fault {
        None,
        BlankFirstLine,   // an empty file or a blank first line
        InvalidFormat,    // a line without comma, an unclosed quote, no end line
        SectionAfterEnd   // a section behind the end line
    };
    Fault fault = Fault::None;
    std::vector<ReferenceSection> sections;  // without the end line
};
ReferenceLayout readReferenceLayout(const QByteArray& bytes);

}  // namespace pd::exchange
