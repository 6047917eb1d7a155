// The plain line splitter and the quote-aware reader of delimited files.
#include "exchange/AsciiLine.h"
#include "platform/runtime/VbError.h"

#include <gtest/gtest.h>

namespace pd::exchange {
namespace {

// Only the characters Windows-1252 lacks become "?", each named once, and
// every other character keeps its byte wherever it stands in the text.
TEST(AsciiLine, SingleByteTextLosesOnlyTheCharactersTheCodePageLacks) {
    const struct {
        QString text;
        QByteArray bytes;
        QString unmapped;
    } cases[] = {
        {QStringLiteral("\u0141 then \u00F3 \u00E9 \u00F1"), "? then \xF3 \xE9 \xF1", QStringLiteral("\u0141")},
        {QStringLiteral("caf\u00E9, Zo\u00EB \u20A4"), "caf\xE9, Zo\xEB ?", QStringLiteral("\u20A4")},
        {QStringLiteral("\u2603\u20AC\u201Cq\u201D \u2603 \u0160\u0178"), "?\x80\x93q\x94 ? \x8A\x9F", QStringLiteral("\u2603")},
        // A character outside the basic plane is one "?", named whole.
        {QStringLiteral("\U0001F600\u00E9?"), "?\xE9?", QStringLiteral("\U0001F600")},
        // A code the page leaves undefined reads and writes as its control
        // character; the control character of a code the page defines is lost.
        {QString(QChar(0x81)) + QChar(0x80) + QChar(0xFF), "\x81?\xFF", QString(QChar(0x80))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString unmapped;
        EXPECT_EQ(toSingleByteText(c.text, &unmapped), c.bytes);
        EXPECT_EQ(unmapped, c.unmapped);
    }
    // Every byte reads back as the character it was written for.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    const QString read = fromSingleByteText(all);
    ASSERT_EQ(read.size(), 256);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(toSingleByteText(read.mid(i, 1)), all.mid(i, 1)) << i;
    }
}

TEST(AsciiLine, CountAndValuesOfPlainLines) {
    const struct {
        QString line;
        int count;
        QStringList values;  // columns 1 to 3
    } cases[] = {
        {"", 0, {"", "", ""}},
        {"   ", 0, {"", "", ""}},
        {"abc", 1, {"abc", "", ""}},
        {"a,b", 2, {"a", "b", ""}},
        {"a,,b", 3, {"a", "", "b"}},
        {"a,b,", 3, {"a", "b", ""}},
        {",a", 2, {"", "a", ""}},
        {" a , b ", 2, {" a ", " b ", ""}},
        {"\"x,y\"", 2, {"\"x", "y\"", ""}},
        {"\t\t", 1, {"\t\t", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(CountColumns(c.line, ","), c.count);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(GetColValue(c.line, ",", k), c.values[k - 1]);
        EXPECT_EQ(GetColValue(c.line, ",", 0), QString());
        EXPECT_EQ(GetColValue(c.line, ",", -1), QString());
    }
    EXPECT_EQ(CountColumns("a  b", " "), 3);
    EXPECT_EQ(GetColValue("a  b", " ", 2), QString());
    EXPECT_EQ(GetColValue("a  b", " ", 3), QStringLiteral("b"));
    EXPECT_EQ(CountColumns("a;b;c", ";"), 3);
    EXPECT_EQ(GetColValue("a;b;c", ";", 1), QString());
    EXPECT_EQ(CountColumns("a,b", ""), 0);
    EXPECT_EQ(CountColumns("aaaa", "aa"), 4);  // overlapping occurrences each count
}

TEST(AsciiLine, ADelimiterBeyondSixteenBitsOverflows) {
    QString line(32766, QLatin1Char('x'));
    EXPECT_EQ(CountColumns(line + "y", ","), 1);  // no delimiter late in the line
    EXPECT_EQ(CountColumns(QStringLiteral("a,") + line, ","), 2);
    EXPECT_THROW(CountColumns(line + ",z", ","), VbError);
    EXPECT_EQ(GetColValue(QStringLiteral("a,") + line + ",z", ",", 1), QStringLiteral("a"));  // stops at its own delimiter
}

TEST(AsciiLine, QuotedValuesAndLineEnds) {
    const DelimitedText t = splitDelimitedText("T,\"a,\"\"b\"\"\",c\r\nT,\"two\r\nlines\",\rT,x\nT,\"\"\r\n");
    ASSERT_TRUE(t.ok());
    ASSERT_EQ(t.lines.size(), 4u);
    EXPECT_EQ(t.lines[0].fields, (QStringList{"T", "a,\"b\"", "c"}));
    EXPECT_EQ(t.lines[1].fields, (QStringList{"T", "two\r\nlines", ""}));
    EXPECT_EQ(t.lines[2].fields, (QStringList{"T", "x"}));
    EXPECT_EQ(t.lines[2].lineNo, 4);
    EXPECT_EQ(t.lines[3].fields, (QStringList{"T", ""}));
    // A quote inside an unquoted value is an ordinary character.
    EXPECT_EQ(splitDelimitedText("T,ab\"c").lines.at(0).fields, (QStringList{"T", "ab\"c"}));

    const DelimitedText open = splitDelimitedText("T,1\r\nT,\"never closed\r\n");
    EXPECT_FALSE(open.ok());
    EXPECT_EQ(open.errorLine, 2);
    EXPECT_FALSE(splitDelimitedText("T,\"a\"b").ok());
}

TEST(AsciiLine, FormFileSections) {
    const FormFileLayout l = readFormFileLayout("ATTCOE,A,B\r\nATTCOE,1,2\r\nEnd\r\nAeCoe,A\r\nAeCoe,3\r\nAeCoe,End\r\nX,1\r\n");
    ASSERT_TRUE(l.ok());
    ASSERT_EQ(l.sections.size(), 3u);
    EXPECT_EQ(l.sections[0].name, QStringLiteral("ATTCOE"));
    EXPECT_EQ(l.sections[0].rows.size(), 1u);
    EXPECT_TRUE(l.sections[0].endedByEnd);
    EXPECT_EQ(l.sections[1].name, QStringLiteral("AeCoe"));
    EXPECT_EQ(l.sections[1].rows.at(0).values, QStringList{"3"});
    EXPECT_EQ(l.sections[2].name, QStringLiteral("X"));
    // "end" in other letter case is a row, not the end of a section.
    EXPECT_EQ(readFormFileLayout("T,A\r\nT,end\r\n").sections.at(0).rows.size(), 1u);
    EXPECT_FALSE(readFormFileLayout("").ok());
    EXPECT_FALSE(readFormFileLayout("T\r\nT,1\r\n").ok());

    const auto columns = [](const QString& t) { return t == QLatin1String("T") ? 2 : 0; };
    EXPECT_EQ(checkFirstSectionShape(readFormFileLayout("T,A,B\r\nT,1,2\r\n"), columns), QString());
    EXPECT_TRUE(checkFirstSectionShape(readFormFileLayout("T,A,B\r\nT,1\r\n"), columns).contains("holds 1 values"));
    EXPECT_TRUE(checkFirstSectionShape(readFormFileLayout("T,A,B\r\nT,  \r\n"), columns).contains("blank"));
    EXPECT_TRUE(checkFirstSectionShape(readFormFileLayout("U,A\r\n"), columns).contains("not a table"));
}

}  // namespace

TEST(AsciiLine, LinesAndQuotedValuesAcrossTheReadersBlocks) {
    // Values longer than a block, one quoted with a line break and a doubled
    // quote standing where a block ends, and Windows-1252 bytes among them.
    const QByteArray longText(70000, 'x');
    QByteArray quoted = "\"" + QByteArray(61064, 'y') + "\"\"\r\n\x80\"";
    const QByteArray bytes = "T," + longText + "\r\nT," + quoted + ",2\r\nT,\x93z\x94";
    const DelimitedText t = splitDelimitedText(bytes);
    ASSERT_TRUE(t.ok()) << t.error.toStdString();
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_EQ(t.lines[0].fields.at(1).size(), 70000);
    EXPECT_EQ(t.lines[1].fields.at(1), QString(61064, QLatin1Char('y')) + QStringLiteral("\"\r\n\u20AC"));
    EXPECT_EQ(t.lines[1].fields.at(2), QStringLiteral("2"));
    EXPECT_EQ(t.lines[2].lineNo, 4);
    EXPECT_EQ(t.lines[2].fields.at(1), QStringLiteral("\u201Cz\u201D"));
}

}  // namespace pd::exchange
