// The NPS/LCI period copy as the demo SELPA's user meets it: logged on as the
// SELPA, NPS/LCI opened from the forms grid in P-2, a value typed and saved,
// Tools > Copy Data asked to bring P-1's rows over it; then what the forms
// grid and the certified export say of the form, and a Save that makes it
// exportable again.

#include "navlea_fixture.h"
#include "export_line.h"

#include "entry_screen_services/PeriodCopyDialog.h"
#include "entry_screen_services/TwoListChooser.h"
#include "exchange/CertifiedExport.h"
#include "forms/nps_lci/NpsLciForm.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/db/SealedFile.h"
#include "platform/ui/NumericBox.h"

#include <QListWidget>

using namespace pd;
using namespace pd::test;

namespace {

class NpsLciCopyWalkTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        registerFormWindows();
        registerEntryScreen(QStringLiteral("SENPSLCI"),
                            [this] { return std::make_unique<UserAtWindow<frmSeNpsLci>>(user); });
    }
    void TearDown() override {
        PeriodCopyDialog::setHeadlessHook({});
        registerFormWindows();   // the program's own windows again
        NavLeaTest::TearDown();
    }

    // Tools > Copy Data with every P-1 item moved right and the question
    // answered; the texts of the boxes shown.
    static QStringList copyAll(frmSeNpsLci& f, ui::Answer answer) {
        QStringList asked;
        PeriodCopyDialog::setHeadlessHook([&](PeriodCopyDialog& d) {
            d.chooser->moveAllRight();
            ui::MsgBoxScript::clear();
            ui::MsgBoxScript::push(answer);
            d.cmdAddNew_Click();
            for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) asked << b.text;
        });
        f.mnu_Copy->trigger();
        PeriodCopyDialog::setHeadlessHook({});
        return asked;
    }
    static QString grid(frmMain& w, const char* column) {
        const int row = formRow(w, "SENPSLCI");
        return row < 0 ? QStringLiteral("no row") : w.formsModel()->text(row, QLatin1String(column));
    }
    // The line the certified export of the SELPA's NPS/LCI form logs for it.
    QString exportLine() {
        return certifiedExportLine(dir.path(), "99301", "5",
                                   {QStringLiteral("NPS/LCI"), QStringLiteral("101"), QStringLiteral("SENPSLCI"), QStringLiteral("No"), QStringLiteral("5")}, "selpa@demo.example");
    }

    std::function<void(frmSeNpsLci&)> user;
};

TEST_F(NpsLciCopyWalkTest, ACopyOverASavedFormAsksAndLeavesItToBeSavedBeforeItExports) {
    gParam().ReportPeriod = 2;
    logOnAs(5, 99, 99301, 0, QStringLiteral("9901"), true);
    LeaTestMain w;
    w.show();
    QApplication::processEvents();

    // P-2 starts empty: the first copy brings P-1's rows without a question,
    // and the form is then to be saved before it exports.
    QStringList asked;
    user = [&](frmSeNpsLci& f) {
        ASSERT_TRUE(f.mnu_Copy->isEnabled());
        asked = copyAll(f, ui::Answer::Yes);
    };
    ui::MsgBoxScript::clear();
    open(w, 99301, "SENPSLCI");
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.front(), QStringLiteral("Copy operation completed"));
    EXPECT_EQ(grid(w, "NUM_ERROR"), QString());
    EXPECT_TRUE(exportLine().endsWith(QStringLiteral("not checked; run Save.")))
        << exportLine().toStdString();

    // A-9 typed and saved: the save is the form's check.
    user = [&](frmSeNpsLci& f) {
        f.ChooseKind(0);
        auto* ada = qobject_cast<ui::NumericBox*>(f.ctlSeNpsLci_11->box("ADA"));
        ASSERT_NE(ada, nullptr);
        ada->setFocus();
        ada->selectAll();
        QTest::keyClicks(ada, QStringLiteral("7.77"));
        ui::MsgBoxScript::clear();
        ASSERT_TRUE(f.Save());
    };
    open(w, 99301, "SENPSLCI");
    const auto typed = [] {
        return gAdoUtil()
            .Conn()
            .scalar("SELECT COUNT(*) FROM SeNpsLci WHERE SCHOOL_DISTRICT_ID = 99301 AND PERIOD_ID = 2 AND ADA = 7.77")
            .toLong();
    };
    ASSERT_EQ(typed(), 1);
    EXPECT_EQ(grid(w, "NUM_ERROR"), QStringLiteral("0"));
    EXPECT_TRUE(exportLine().contains(QStringLiteral("Number of Records Exported"))) << exportLine().toStdString();

    // The save was made a while before the copy (the status dates tell a
    // change from a check by the second only).
    gAdoUtil().Conn().execute(
        "UPDATE LEA_FORMS_STATUS SET LAST_EDIT_CHECK_DATE = datetime(LAST_EDIT_CHECK_DATE, '-1 minute'), "
        "LAST_MODIFIED_DATE = datetime(LAST_MODIFIED_DATE, '-1 minute') WHERE FORM_NO = 101 AND "
        "SCHOOL_DISTRICT_ID = 99301 AND FISCAL_YEAR = 2002 AND PERIOD_ID = 2");
    ASSERT_TRUE(exportLine().contains(QStringLiteral("Number of Records Exported"))) << exportLine().toStdString();

    // The copy again over the saved rows: it asks first; Cancel keeps the
    // typed value, Yes replaces it and leaves the form to be saved again.
    for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::Yes}) {
        user = [&](frmSeNpsLci& f) { asked = copyAll(f, answer); };
        open(w, 99301, "SENPSLCI");
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_TRUE(asked.front().startsWith(QStringLiteral("The copy would replace the P-2 rows of:")))
            << asked.front().toStdString();
        EXPECT_EQ(typed(), answer == ui::Answer::Cancel ? 1 : 0);
    }
    EXPECT_EQ(grid(w, "NUM_ERROR"), QString());
    EXPECT_TRUE(exportLine().endsWith(QStringLiteral("-- Export Failed: changed after the last Save; run Save again.")))
        << exportLine().toStdString();

    // Saved in its window, it exports.
    user = [&](frmSeNpsLci& f) {
        f.ChooseKind(0);
        ui::MsgBoxScript::clear();
        ASSERT_TRUE(f.Save());
    };
    open(w, 99301, "SENPSLCI");
    EXPECT_EQ(grid(w, "NUM_ERROR"), QStringLiteral("0"));
    EXPECT_TRUE(exportLine().contains(QStringLiteral("Number of Records Exported"))) << exportLine().toStdString();
}

}  // namespace
