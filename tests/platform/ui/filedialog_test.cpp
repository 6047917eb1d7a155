// The file dialog seam: scripted answers in order, the save dialog's default
// extension, an open dialog that accepts only an existing file, and no dialog
// without a script in a headless run.
#include "TestSupport.h"

#include "platform/ui/FileDialog.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pd;
using ui::FileDialogMode;
using ui::FileDialogScript;

TEST(FileDialog, ScriptedAnswersAreTakenInOrderAndRecorded) {
    pd::test::TempDir dir;
    const QString existing = dir.file("in.txt");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    FileDialogScript::clear();
    FileDialogScript::push(dir.file("report"));        // no extension: the filter's is added
    FileDialogScript::push(dir.file("copy.PDF"));      // an extension of its own stays
    FileDialogScript::push(QString());                 // cancelled
    FileDialogScript::push(existing);
    FileDialogScript::push(dir.file("missing.txt"));   // an open dialog takes no missing file
    const QString pdf = "PDF files (*.pdf);;All files (*)";
    EXPECT_EQ(ui::getSaveFileName("Save as PDF", pdf, dir.file("x.pdf")), dir.file("report.pdf"));
    EXPECT_EQ(ui::getSaveFileName("Save as PDF", pdf), dir.file("copy.PDF"));
    EXPECT_EQ(ui::getSaveFileName("Save as PDF", pdf), "");
    EXPECT_EQ(ui::getOpenFileName("Import", "Text files (*.txt)"), existing);
    EXPECT_EQ(ui::getOpenFileName("Import", "Text files (*.txt)"), "");

    // The queue is empty and no one can answer: cancelled.
    EXPECT_EQ(ui::getOpenFileName("Import", "Text files (*.txt)", dir.path()), "");

    const auto& shown = FileDialogScript::shown();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].mode, FileDialogMode::Save);
    EXPECT_EQ(shown[0].caption, "Save as PDF");
    EXPECT_EQ(shown[0].filter, pdf);
    EXPECT_EQ(shown[0].defaultPath, dir.file("x.pdf"));
    EXPECT_EQ(shown[0].answer, dir.file("report.pdf"));
    EXPECT_EQ(shown[3].mode, FileDialogMode::Open);
    EXPECT_EQ(shown[5].defaultPath, dir.path());
    EXPECT_EQ(shown[5].answer, "");
    FileDialogScript::clear();
    EXPECT_TRUE(FileDialogScript::shown().empty());
}
