/*
 * Checks the About window against a startup fixture: first its fixed texts, then the System Info
 * button and OK. The second test clicks the real buttons and finds the information window as a
 * child of the About window, so both windows stay open together until the test closes them one by
 * one.
 */
#include "StartupFixture.h"

#include "session/frmAbout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>


using namespace pd;
using pd::test::StartupTest;

TEST_F(StartupTest, AboutBoxShowsTitleYearDivisionAndVersion) {
    // Set before the window is built, because the version label is read without the window ever
    // being shown.
    gVersionText = versionText();
    createGlobalParam();
    frmAbout about;
    EXPECT_EQ(about.objectName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Pellucine--Velmora Vivoveduvo"));
    EXPECT_EQ(about.Label7->text(), QStringLiteral("Pellucine--Velmora Vivoveduvo"));
    EXPECT_EQ(about.Label7->font().pointSize(), 24);
    EXPECT_EQ(about.lblFiscalYear->text(), QStringLiteral("2002 - 03"));
    EXPECT_EQ(about.Label6->text(), QStringLiteral("Dravonne"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 2002-2.05"));
    EXPECT_EQ(about.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(about.cmdSysInfo->text(), QStringLiteral("&System Info..."));
}

TEST_F(StartupTest, SystemInfoListsWhatThePlatformTellsAndOkCloses) {
    frmAbout about;
    about.show();
    about.cmdSysInfo->click();
    auto* info = about.findChild<QDialog*>(QStringLiteral("frmSysInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    const QString text = info->findChild<QPlainTextEdit*>(QStringLiteral("txtSysInfo"))->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Qt version: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kernel: ")));
    // The memory, as the README says (Linux lists it in /proc/meminfo).
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Memory: [1-9][0-9]* MB")))) << text.toStdString();
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    info->close();
    about.cmdOK->click();
    EXPECT_FALSE(about.isVisible());
    // QDialog keeps its result after it is hidden, so this tells OK from a plain close, which
    // would give Rejected.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}
