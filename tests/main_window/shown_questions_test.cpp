// Every question any test of the run showed, known by the call that asked it
// (kept by each test program in PD_SHOWN_BOXES_DIR), is one the walk of the
// sources lists (question_catalog.h), with the abandoning answer the walk reads
// at that call: a question whose style the walk cannot see (held in a
// variable, passed on through a helper) fails here once a test shows it.
// CTest runs this after every other test of the run; by itself it checks
// only its own planted question.
#include "TestSupport.h"
#include "question_catalog.h"

#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <unistd.h>

using namespace pd;
using namespace pd::test;

namespace {

bool isQuestion(const ui::ShownBox& b) { return (b.style & 7) != ui::mb::OKOnly; }

// Why the question is not the catalog's as shown; empty when it is.
QString catalogFault(const ui::ShownBox& b, const std::vector<QuestionSite>& catalog) {
    const auto q = std::find_if(catalog.begin(), catalog.end(), [&](const QuestionSite& c) { return c.where() == b.site; });
    if (q == catalog.end()) return QStringLiteral("a question no walk of the sources lists, at %1: %2").arg(b.site, b.text);
    if (q->abandons != b.abandons)
        return QStringLiteral("the question at %1 declares %2 as it is shown, the walk reads %3 (%4)")
            .arg(b.site)
            .arg(b.abandons >> 16)
            .arg(q->abandons >> 16)
            .arg(q->style);
    return QString();
}

// A question whose style the walk cannot read: held in a variable.
const QString kPlantedText = QStringLiteral("Keep the figures typed so far?");
void askPlanted() {
    const int style = ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonNo;
    ui::msgBox(kPlantedText, style);
}

}  // namespace

TEST(ShownQuestions, DISABLED_EveryQuestionAnyTestShowedIsOneTheWalkOfTheSourcesLists) {
    const QString folder = qEnvironmentVariable("PD_SHOWN_BOXES_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "no folder of the boxes the run showed (PD_SHOWN_BOXES_DIR)";
    const std::vector<QuestionSite> catalog = questionCatalog();
    ASSERT_FALSE(catalog.empty()) << "the walk of the sources found no question";

    // The planted question is kept as any test's box is, and the check finds it.
    ui::MsgBoxScript::clear();
    askPlanted();
    ui::MsgBoxScript::clear();
    const QString own = QStringLiteral("boxes-%1.tsv").arg(::getpid());
    bool plantKept = false;
    for (const ui::ShownBox& b : boxesKept(folder))
        if (b.text == kPlantedText) {
            plantKept = true;
            EXPECT_TRUE(isQuestion(b));
            EXPECT_EQ(b.abandons, ui::mb::AbandonNo);
            EXPECT_FALSE(catalogFault(b, catalog).isEmpty()) << "the check passes a question no walk lists";
        }
    EXPECT_TRUE(plantKept) << "the box shown here was not kept in " << QDir(folder).filePath(own).toStdString();

    // Every question of the program's own calls the run showed.
    QSet<QString> faults;
    int questions = 0;
    for (const ui::ShownBox& b : boxesKept(folder)) {
        if (!isQuestion(b) || !b.site.startsWith(QLatin1String("src/"))) continue;
        ++questions;
        if (const QString why = catalogFault(b, catalog); !why.isEmpty()) faults << why;
    }
    QStringList listed(faults.begin(), faults.end());
    listed.sort();
    EXPECT_TRUE(listed.isEmpty()) << listed.join(QLatin1Char('\n')).toStdString();
    std::cout << questions << " questions of the program's calls shown by the run\n";
}
