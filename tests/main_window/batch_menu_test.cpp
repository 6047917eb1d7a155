// The hidden revenue-limit batch command and the AB 602 command of the main
// window open the batch windows; a county office user and a district user run
// the district batch through them with the configured calculation server.

#include "navlea_fixture.h"

#include "batch/frmAB602.h"
#include "batch/frmBatch.h"
#include "edit_check/ServerClient.h"
#include "main_window/RegisterFormWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace pd::test {
namespace {

// Drives the two batch commands of the main window end to end. Each test logs a user on, queues
// its work for the modal window with onModal, and then calls the menu handler, which opens that
// window. The queued work fills in the window and starts the batch, and the test then reads the
// stored results from the working database through count. The onModal call has to come before the
// click, because the click does not return until the window is closed.
class BatchMenuTest : public NavLeaTest {
protected:
    // Runs fn on the modal window the command opens, then closes it.
    template <class Window, class Fn>
    static void onModal(const char* name, Fn fn) {
        // The zero-delay timer cannot fire until an event loop runs, which here is the loop of the
        // modal window itself. It holds copies of name and fn, since onModal has returned by then.
        QTimer::singleShot(0, [name, fn] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->objectName(), QString::fromLatin1(name));
            // The object name check above is what justifies this unchecked cast to the window's
            // own class.
            fn(static_cast<Window*>(w));
            w->close();
        });
    }
    long count(const char* sql) { return gAdoUtil().Conn().scalar(QString::fromLatin1(sql)).toLong(); }
};

TEST_F(BatchMenuTest, CountyOfficeAndDistrictUsersRunTheDistrictBatchFromTheMenu) {
    registerFormWindows();
    ASSERT_TRUE(ComponentStatus(2002, 1));
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.GParam.CountyID = 99;
    QString lastLea;
    onModal<frmBatch>("frmBatch", [&](frmBatch* b) {
        EXPECT_EQ(b->cboBatch->count(), 2);
        b->cboBatch->setCurrentIndex(b->cboBatch->findText(QStringLiteral("District Revenue Limit")));
        b->cmdStart_Click();
        // The label's text is copied out while the window is open, for the check after the command
        // returns.
        lastLea = b->lblStatus->text();
    });
    w.mnuBatchProcess_Click();
    EXPECT_EQ(lastLea, QStringLiteral("Willowbend Unified School District"));
    EXPECT_EQ(count("SELECT count(*) FROM DistMeals WHERE FISCAL_YEAR = 2002 AND COUNTY_ID = 99 AND "
                    "CERT_KEY IS NOT NULL"),
              3);

    logOnAs(3, 99, 99202, 0);
    onModal<frmBatch>("frmBatch", [&](frmBatch* b) {
        // The district user finds the batch already chosen, where the county office user had to
        // pick it from two.
        EXPECT_EQ(b->cboBatch->currentText(), QStringLiteral("District Revenue Limit"));
        b->txtLocRev->setText(QStringLiteral("250000"));
        b->cmdStart_Click();
    });
    w.mnuBatchProcess_Click();
    EXPECT_EQ(count("SELECT LoPropTax FROM DistLoRev WHERE SCHOOL_DISTRICT_ID = 99202"), 250000);
    // The local revenue entered goes to the user's own district alone; this other district of the
    // county keeps 0.
    EXPECT_EQ(count("SELECT LoPropTax FROM DistLoRev WHERE SCHOOL_DISTRICT_ID = 99201"), 0);
}

TEST_F(BatchMenuTest, SelpaUserComputesTheAB602Worksheet) {
    registerFormWindows();
    logOnAs(5, 99, 99301, 0);
    LeaTestMain w;
    w.GParam.CountyID = 99;
    onModal<frmAB602>("frmAB602", [](frmAB602* a) {
        a->txtA[0]->setText(QStringLiteral("500"));
        a->txtA[5]->setText(QStringLiteral("1200"));
        a->txtA[6]->setText(QStringLiteral("250"));
        a->txtA[8]->setText(QStringLiteral("0.9"));
        a->cmdStart_Click();
    });
    w.AB602_Click();
    EXPECT_EQ(count("SELECT A27 FROM AB602 WHERE SCHOOL_DISTRICT_ID = 99301"), 500);
    // 1450 is 1200 + 250, the entries made in txtA[5] and txtA[6]; the 500 shows up in A27 above.
    EXPECT_EQ(count("SELECT A16 FROM AB602 WHERE SCHOOL_DISTRICT_ID = 99301"), 1450);   // Total Deductions
}

}  // namespace
}  // namespace pd::test
