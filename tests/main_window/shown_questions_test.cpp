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
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <thread>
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
void askPlanted(const QString& text = kPlantedText) {
    const int style = ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonNo;
    ui::msgBox(text, style);
}

bool kept(const QString& folder, const QString& text) {
    const std::vector<ui::ShownBox> boxes = boxesKept(folder);
    return std::any_of(boxes.begin(), boxes.end(), [&](const ui::ShownBox& b) { return b.text == text; });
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

    // A question shown while a test fills the disk (its file size limit
    // leaves room for a part of one line more in the file of the boxes), on
    // the window thread and on a worker thread, is held back with its mark
    // while the limit stands and kept whole once it goes.
    const QString underLimit = QStringLiteral("Keep the figures typed before the disk filled?");
    const QString fromWorker = QStringLiteral("Keep the figures a worker typed before the disk filled?");
    const QString ownMark = QDir(folder).filePath(QStringLiteral("boxes-%1.held").arg(::getpid()));
    bool markedWhileLimited = false;
    {
        // Nothing else is written meanwhile: the test's own output may go to a file.
        FileSizeLimit full(QFileInfo(QDir(folder).filePath(own)).size() + 10);
        ui::MsgBoxScript::clear();
        askPlanted(underLimit);
        std::thread worker([&] { askPlanted(fromWorker); });
        worker.join();
        ui::MsgBoxScript::clear();
        markedWhileLimited = QFileInfo::exists(ownMark);
    }
    EXPECT_TRUE(markedWhileLimited) << "no mark said that boxes were held back";
    EXPECT_TRUE(kept(folder, underLimit)) << "a box shown under a file size limit was lost";
    EXPECT_TRUE(kept(folder, fromWorker)) << "a box a worker showed under a file size limit was lost";
    EXPECT_FALSE(QFileInfo::exists(ownMark)) << "the mark stays once every box is written";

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
    // A program that ended with boxes it could not write has lost them: what
    // they asked went unchecked.
    const QStringList lost = boxesHeldBack(folder);
    EXPECT_TRUE(lost.isEmpty()) << "test programs ended with boxes they never wrote: "
                                << lost.join(QStringLiteral(", ")).toStdString();
    std::cout << questions << " questions of the program's calls shown by the run\n";
}
