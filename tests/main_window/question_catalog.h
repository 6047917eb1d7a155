#pragma once
// Every question the program asks, read from its sources: each call of
// msgBox in src whose style offers more than one button, with the answer it
// declares abandons its work (mb::Abandon...). Calls that pass a caller's
// style on (a parameter named style) are left to their callers; a style not
// written out at the call cannot be read and is named in unreadable.

#include "TestSupport.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace pd::test {

struct QuestionSite {
    QString file;        // relative to the source tree: "src/..."
    int line = 0;        // of the msgBox call
    QString text;        // the text argument as written, simplified
    QString style;       // the style argument as written, simplified
    int abandons = 0;    // the declared mb::Abandon..., 0 for none
    QString where() const { return QStringLiteral("%1:%2").arg(file).arg(line); }
};

inline int declaredAbandon(const QString& style) {
    static const QRegularExpression name(QStringLiteral("mb::Abandon(OK|Cancel|Ignore|Yes|No|Work)\\b"));
    const auto m = name.match(style);
    if (!m.hasMatch()) return 0;
    const QString a = m.captured(1);
    return a == "OK" ? ui::mb::AbandonOK : a == "Cancel" ? ui::mb::AbandonCancel : a == "Ignore" ? ui::mb::AbandonIgnore
         : a == "Yes" ? ui::mb::AbandonYes : a == "No" ? ui::mb::AbandonNo : ui::mb::AbandonWork;
}

inline std::vector<QuestionSite> questionCatalog(QStringList* unreadable = nullptr) {
    static const QRegularExpression call(QStringLiteral("\\bmsgBox\\s*\\("));
    static const QRegularExpression question(QStringLiteral("\\b(YesNoCancel|YesNo|OKCancel|RetryCancel|AbortRetryIgnore)\\b"));
    std::vector<QuestionSite> sites;
    const QDir root(sourceDir());
    QDirIterator it(sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (unreadable) *unreadable << path + QStringLiteral(": cannot be read");
            continue;
        }
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto found = m.next();
            // The call's arguments, to its closing parenthesis, split at the
            // commas outside parentheses and strings.
            QStringList args{QString()};
            int depth = 0;
            bool inString = false;
            for (qsizetype i = found.capturedEnd(); i < text.size(); ++i) {
                const QChar ch = text[i];
                if (inString) {
                    if (ch == QLatin1Char('\\')) ++i;
                    else if (ch == QLatin1Char('"')) inString = false;
                    args.last() += ch;
                    continue;
                }
                if (ch == QLatin1Char('"')) inString = true;
                if (ch == QLatin1Char('(')) ++depth;
                if (ch == QLatin1Char(')') && depth-- == 0) break;
                if (ch == QLatin1Char(',') && depth == 0) {
                    args << QString();
                    continue;
                }
                args.last() += ch;
            }
            QuestionSite site;
            site.file = root.relativeFilePath(path);
            site.line = static_cast<int>(text.left(found.capturedStart()).count(QLatin1Char('\n'))) + 1;
            // The declaration itself (the header) and calls made with a
            // parameter named style pass the caller's style on.
            if (args.size() < 2 || args[1].trimmed() == QLatin1String("style") || args[1].contains(QLatin1String("int style")))
                continue;
            if (!args[1].contains(QLatin1String("mb::"))) {
                if (unreadable)
                    *unreadable << site.where() + QStringLiteral(": the style is not written at the call: ") + args[1].simplified();
                continue;
            }
            if (!question.match(args[1]).hasMatch()) continue;
            site.text = args[0].simplified();
            site.style = args[1].simplified();
            site.abandons = declaredAbandon(site.style);
            sites.push_back(site);
        }
    }
    return sites;
}

}  // namespace pd::test
