#include "platform/system/Settings.h"

#include "platform/files/CheckedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <cerrno>
#include <optional>

namespace pd::sys {

namespace {

const QString kOrganisation = QStringLiteral("QTV-OVM");
const QString kApplication = QStringLiteral("QTV-OVM");
const QString kGroup = QStringLiteral("Setting");

QMutex& storeMutex() {
    static QMutex m;
    return m;
}

QString& iniPathRef() {
    static QString path;
    return path;
}

// The platform's per-user store file, where the settings library keeps the
// organisation's and application's settings (only its name is asked for).
QString userStoreFile() {
    static const QString file =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication).fileName();
    return file;
}

QString currentStoreFile() { return iniPathRef().isEmpty() ? userStoreFile() : iniPathRef(); }

// ---- The INI text -------------------------------------------------------------
//
// The store's file is the settings library's INI format, read and written
// here so that each change is written through the checked writer. A change
// edits the one line of its key in the [Setting] section; every other line of
// the file stays as it was.

QByteArray escapedKey(const QString& key) {
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
                   ch == u'_' || ch == u'-' || ch == u'.') {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%' + QByteArray::number(ch, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(ch, 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

QString unescapedKey(const QByteArray& raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        const bool wide = c == '%' && i + 5 < raw.size() && raw[i + 1] == 'U';
        bool ok = false;
        if (c == '\\') {
            out += QLatin1Char('/');
        } else if (const uint code = raw.mid(i + 2, 4).toUInt(&ok, 16); wide && ok) {
            out += QChar(static_cast<char16_t>(code));
            i += 5;
        } else if (const uint byte = raw.mid(i + 1, 2).toUInt(&ok, 16); c == '%' && i + 2 < raw.size() && ok) {
            out += QChar(static_cast<char16_t>(byte));
            i += 2;
        } else {
            out += QString::fromUtf8(raw.mid(i, 1));
        }
    }
    return out;
}

QByteArray escapedValue(const QString& value) {
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray out;
    bool quotes = false;
    bool escapeNextIfHex = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar qc = text[i];
        const char16_t ch = qc.unicode();
        if (ch == u';' || ch == u',' || ch == u'=') quotes = true;
        const bool hex = (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
        if (escapeNextIfHex && hex) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
        case u'\0': out += "\\0"; escapeNextIfHex = true; break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(ch);
            break;
        default:
            if (ch <= 0x1F) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfHex = true;
            } else if (qc.isHighSurrogate() && i + 1 < text.size()) {
                out += text.mid(i++, 2).toUtf8();
            } else {
                out += QString(qc).toUtf8();
            }
        }
    }
    if (quotes || out.startsWith(' ') || out.endsWith(' ')) out = '"' + out + '"';
    return out;
}

// The value of one line, as the settings library reads it: quoted parts,
// backslash escapes, a list where commas stand outside quotes (read as no
// text), "@@" for a leading "@" and "@Invalid()" for no value.
std::optional<QString> unescapedValue(const QByteArray& raw) {
    QStringList parts;
    QByteArray part;
    bool quoted = false;
    bool anyQuote = false;
    const QByteArray text = raw.trimmed();
    auto hexDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            anyQuote = true;
        } else if (c == ',' && !quoted) {
            parts << QString::fromUtf8(anyQuote ? part : part.trimmed());
            part.clear();
            anyQuote = false;
            while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        } else if (c == '\\' && i + 1 < text.size()) {
            const char e = text[++i];
            switch (e) {
            case 'a': part += '\a'; break;
            case 'b': part += '\b'; break;
            case 'f': part += '\f'; break;
            case 'n': part += '\n'; break;
            case 'r': part += '\r'; break;
            case 't': part += '\t'; break;
            case 'v': part += '\v'; break;
            case 'x': {
                qsizetype j = i + 1;
                while (j < text.size() && hexDigit(text[j])) ++j;
                part += QString(QChar(static_cast<char16_t>(text.mid(i + 1, j - i - 1).toUInt(nullptr, 16)))).toUtf8();
                i = j - 1;
                break;
            }
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                qsizetype j = i;
                while (j < text.size() && j < i + 3 && text[j] >= '0' && text[j] <= '7') ++j;
                part += QString(QChar(static_cast<char16_t>(text.mid(i, j - i).toUInt(nullptr, 8)))).toUtf8();
                i = j - 1;
                break;
            }
            default: part += e;
            }
        } else {
            part += c;
        }
    }
    parts << QString::fromUtf8(part);
    if (parts.size() > 1) return QString();
    QString value = parts.front();
    if (value == QLatin1String("@Invalid()")) return std::nullopt;
    if (value.startsWith(QLatin1String("@@"))) value.remove(0, 1);
    return value;
}

// The file's lines, and where the [Setting] section's lines and keys are.
struct StoreText {
    QList<QByteArray> lines;
    qsizetype sectionStart = -1;   // the line of the section's header; -1: none
    qsizetype sectionEnd = -1;     // the line after the section's last line

    static StoreText read(const QString& file) {
        StoreText t;
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            QByteArray all = f.readAll();
            if (all.startsWith("\xEF\xBB\xBF")) all.remove(0, 3);
            all.replace("\r\n", "\n");
            t.lines = all.split('\n');
            if (!t.lines.isEmpty() && t.lines.back().isEmpty()) t.lines.removeLast();
        }
        for (qsizetype i = 0; i < t.lines.size(); ++i) {
            const QByteArray line = t.lines[i].trimmed();
            if (!line.startsWith('[')) continue;
            if (t.sectionStart >= 0 && t.sectionEnd < 0) t.sectionEnd = i;
            const qsizetype close = line.indexOf(']');
            if (t.sectionStart < 0 && close > 0 && unescapedKey(line.mid(1, close - 1)) == kGroup) t.sectionStart = i;
        }
        if (t.sectionStart >= 0 && t.sectionEnd < 0) t.sectionEnd = t.lines.size();
        return t;
    }

    // The key of a line of the section; empty for a blank or comment line.
    static QString keyOf(const QByteArray& line, QByteArray* rawValue = nullptr) {
        const QByteArray l = line.trimmed();
        if (l.isEmpty() || l.startsWith(';') || l.startsWith('#')) return QString();
        const qsizetype eq = l.indexOf('=');
        if (eq <= 0) return QString();
        if (rawValue) *rawValue = l.mid(eq + 1);
        return unescapedKey(l.left(eq).trimmed());
    }

    // The last line of the section holding key; -1 when none does.
    qsizetype lineOf(const QString& key) const {
        qsizetype found = -1;
        for (qsizetype i = sectionStart + 1; sectionStart >= 0 && i < sectionEnd; ++i)
            if (keyOf(lines[i]) == key) found = i;
        return found;
    }

    std::optional<QString> value(const QString& key) const {
        const qsizetype i = lineOf(key);
        if (i < 0) return std::nullopt;
        QByteArray raw;
        keyOf(lines[i], &raw);
        return unescapedValue(raw);
    }

    void set(const QString& key, const QString& value) {
        const QByteArray line = escapedKey(key) + '=' + escapedValue(value);
        const qsizetype at = lineOf(key);
        if (at >= 0) {
            lines[at] = line;
            removeKey(key, at);
            return;
        }
        if (sectionStart < 0) {
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines << QByteArray();
            lines << '[' + escapedKey(kGroup) + ']';
            sectionStart = lines.size() - 1;
            sectionEnd = lines.size();
        }
        // After the section's last key, before the blank lines that close it.
        qsizetype insertAt = sectionEnd;
        while (insertAt > sectionStart + 1 && lines[insertAt - 1].trimmed().isEmpty()) --insertAt;
        lines.insert(insertAt, line);
        ++sectionEnd;
    }

    // Removes every line of key in the section but the one at kept.
    void removeKey(const QString& key, qsizetype kept = -1) {
        for (qsizetype i = sectionEnd - 1; sectionStart >= 0 && i > sectionStart; --i) {
            if (i == kept || keyOf(lines[i]) != key) continue;
            lines.removeAt(i);
            --sectionEnd;
            if (kept > i) --kept;
        }
    }

    QByteArray bytes() const {
        QByteArray out;
        for (const QByteArray& l : lines) out += l + '\n';
        return out;
    }
};

// Writes the store's new text through the checked writer: whole, or not at all
// (FileWriteError, the file as it was).
void writeStore(const QString& file, const StoreText& text) {
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) throw files::FileWriteError(file, ENOENT, QStringLiteral("its folder could not be made"));
    files::writeFile(file, text.bytes());
}

}  // namespace

QString Settings::storePath() {
    QMutexLocker lock(&storeMutex());
    return iniPathRef();
}

QString Settings::get(const QString& key, const QString& defaultValue) {
    QMutexLocker lock(&storeMutex());
    return StoreText::read(currentStoreFile()).value(key).value_or(defaultValue);
}

void Settings::set(const QString& key, const QString& value) {
    QMutexLocker lock(&storeMutex());
    const QString file = currentStoreFile();
    StoreText text = StoreText::read(file);
    if (text.value(key) == value) return;   // unchanged: nothing is written
    text.set(key, value);
    writeStore(file, text);
}

void Settings::remove(const QString& key) {
    QMutexLocker lock(&storeMutex());
    const QString file = currentStoreFile();
    StoreText text = StoreText::read(file);
    if (text.lineOf(key) < 0) return;
    text.removeKey(key);
    writeStore(file, text);
}

QString Settings::storeFile() {
    QMutexLocker lock(&storeMutex());
    return currentStoreFile();
}

QString Settings::installationValue(const QString& programFolder, const QString& key) {
    const QString file = QDir(programFolder).filePath(QStringLiteral("Data/Installation.ini"));
    if (!QFileInfo::exists(file)) return QString();
    return QSettings(file, QSettings::IniFormat).value(kGroup + QLatin1Char('/') + key).toString();
}

void Settings::setStorePath(const QString& iniPath) {
    QMutexLocker lock(&storeMutex());
    iniPathRef() = iniPath;
}

}  // namespace pd::sys
