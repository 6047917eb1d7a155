// The two grids of the main window driven the way a user drives them: real
// mouse presses and releases on the cells, the record selectors (row headers)
// and the column headers, delivered to the widgets that receive them.

#include "UserClick.h"
#include "navlea_fixture.h"

#include "main_window/EntryScreenRegistry.h"

#include <QScrollBar>

namespace pd::test {

namespace {

// A stand-in entry window: counts its openings and keeps the form the
// session context named when it was shown.
struct OpenedForms {
    int shown = 0;
    QString formname;
    std::int32_t district = 0;
};

class ProbeWindow : public EntryWindow {
public:
    explicit ProbeWindow(OpenedForms& o) : m_o(o) {}
    void showModal() override {
        ++m_o.shown;
        m_o.formname = gParam().formname;
        m_o.district = gParam().DistrictID;
    }
private:
    OpenedForms& m_o;
};


class GridMouseTest : public NavLeaTest {
protected:
    void TearDown() override {
        unregisterEntryScreen(QStringLiteral("ATT_SD"));
        NavLeaTest::TearDown();
    }

    static int formRow(frmMain& w, const QString& formName) {
        RecordsetModel* m = w.formsModel();
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->text(r, QStringLiteral("FORM_NAME")) == formName) return r;
        return -1;
    }

    // A click on a row's record selector (column -1) or on one of its cells.
    static void clickGrid(QTableView* grid, int row, int column) {
        if (column < 0) {
            QHeaderView* h = grid->verticalHeader();
            userClick(h->viewport(),
                      QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
        } else {
            userClick(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
        }
    }
    static void clickForm(frmMain& w, int row, int column) { clickGrid(w.dgForms, row, column); }

    static int columnOf(frmMain& w, const char* name) {
        return w.formsModel()->columnIndex(QString::fromLatin1(name));
    }

    // A district logon whose forms grid has been switched on by the user.
    void openDistrictSession(LeaTestMain& w) {
        logOnAs(3, 99, 99201, 0);
        gParam().formname.clear();
        w.resize(1024, 720);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        clickLea(w, 0, -1);
        ASSERT_TRUE(w.dgForms->isEnabled());
        ASSERT_GE(formRow(w, QStringLiteral("ATT_SD")), 0);
    }
};

}  // namespace

TEST_F(GridMouseTest, RecordSelectorOfAFormOpensItsWindow) {
    OpenedForms opened;
    registerEntryScreen(QStringLiteral("ATT_SD"), [&] { return std::make_unique<ProbeWindow>(opened); });
    LeaTestMain w;
    openDistrictSession(w);

    const int row = formRow(w, QStringLiteral("ATT_SD"));
    clickForm(w, row, -1);

    EXPECT_EQ(w.dgFormsRowValue, row);
    EXPECT_EQ(w.dgFormsColValue, -1);
    EXPECT_EQ(opened.shown, 1);
    EXPECT_EQ(opened.formname, QStringLiteral("ATT_SD"));
    EXPECT_EQ(opened.district, 99201);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.formsModel()->text(w.formsModel()->currentRow(), QStringLiteral("FORM_NAME")),
              QStringLiteral("ATT_SD"));
    EXPECT_FALSE(waitWindowShown());
}

TEST_F(GridMouseTest, OnlyTheRecordSelectorOpensAndOnlyTheFirstColumnToggles) {
    OpenedForms opened;
    registerEntryScreen(QStringLiteral("ATT_SD"), [&] { return std::make_unique<ProbeWindow>(opened); });
    LeaTestMain w;
    openDistrictSession(w);
    const int row = formRow(w, QStringLiteral("ATT_SD"));
    auto mark = [] {
        return gAdoUtil().Conn().scalar(QStringLiteral("SELECT SELECTED FROM QTV_TRUV_FORMS WHERE FORM_NAME = 'ATT_SD'"))
            .toString();
    };

    // The form's name and a status column: nothing.
    clickForm(w, row, columnOf(w, "FORM_DISPLAY_NAME"));
    EXPECT_EQ(w.dgFormsColValue, columnOf(w, "FORM_DISPLAY_NAME"));
    clickForm(w, row, columnOf(w, "NUM_RECORD"));
    EXPECT_EQ(opened.shown, 0);
    EXPECT_EQ(mark(), QStringLiteral("No"));

    // The first column toggles the mark, twice back again.
    clickForm(w, row, 0);
    EXPECT_EQ(mark(), QStringLiteral("Yes"));
    clickForm(w, row, 0);
    EXPECT_EQ(mark(), QStringLiteral("No"));
    EXPECT_EQ(opened.shown, 0);

    // A press on a column header or below the last row: no row, nothing opens.
    QHeaderView* cols = w.dgForms->horizontalHeader();
    userClick(cols->viewport(), QPoint(cols->sectionViewportPosition(0) + 5, cols->height() / 2));
    EXPECT_EQ(w.dgFormsRowValue, -1);
    EXPECT_EQ(w.dgFormsColValue, 0);
    QWidget* cells = w.dgForms->viewport();
    const int last = w.formsModel()->rowCount() - 1;
    const QRect lastCell = w.dgForms->visualRect(w.formsModel()->index(last, 0));
    ASSERT_LT(lastCell.bottom() + 10, cells->height());
    userClick(cells, QPoint(lastCell.center().x(), lastCell.bottom() + 10));
    EXPECT_EQ(w.dgFormsRowValue, -1);
    EXPECT_EQ(opened.shown, 0);
    EXPECT_EQ(mark(), QStringLiteral("No"));
}

TEST_F(GridMouseTest, RecordSelectorOfAFormFarDownTheScrolledGridOpensThatForm) {
    OpenedForms opened;
    registerEntryScreen(QStringLiteral("ATT_SD"), [&] { return std::make_unique<ProbeWindow>(opened); });
    LeaTestMain w;
    openDistrictSession(w);
    // A short grid that has to scroll to show the form.
    w.dgForms->setFixedHeight(w.dgForms->horizontalHeader()->height() + 3 * w.dgForms->rowHeight(0));
    QApplication::processEvents();
    const int row = formRow(w, QStringLiteral("ATT_SD"));
    w.dgForms->scrollTo(w.formsModel()->index(row, 1), QAbstractItemView::PositionAtBottom);
    QApplication::processEvents();

    clickForm(w, row, -1);

    EXPECT_EQ(opened.shown, 1);
    EXPECT_EQ(opened.formname, QStringLiteral("ATT_SD"));
}

TEST_F(GridMouseTest, ChoosingAnotherLeaPutsTheFormsGridOnItsFirstProgram) {
    logOnAs(2, 99, 10991, 0);
    LeaTestMain w;
    w.resize(1024, 720);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.mnuLEA_SD_Attendance_Click();
    ASSERT_EQ(w.dgLEAModel->rowCount(), 3);
    // The form opened last is not the first of the list.
    gParam().formname = QStringLiteral("ATT_SD_BS");

    clickGrid(w.dgLEA, 2, -1);

    EXPECT_EQ(w.dgLEAModel->currentRow(), 2);
    EXPECT_EQ(gParam().DistrictID, 99203);
    EXPECT_TRUE(w.dgForms->isEnabled());
    ASSERT_GT(w.formsModel()->rowCount(), 1);
    EXPECT_EQ(w.formsModel()->currentRow(), 0);
    EXPECT_EQ(w.rsForm->absolutePosition(), 1);
    EXPECT_EQ(w.dgForms->currentIndex().row(), 0);

    // The first column of another row: that row becomes current and only its
    // mark changes, once.
    clickGrid(w.dgLEA, 1, 0);
    EXPECT_EQ(w.dgLEAModel->currentRow(), 1);
    EXPECT_EQ(selectedOf(2002, 99, 99202, 0), QStringLiteral("Yes"));
    EXPECT_EQ(selectedOf(2002, 99, 99203, 0), QStringLiteral("No"));
    EXPECT_EQ(selectedOf(2002, 99, 99201, 0), QStringLiteral("No"));
    EXPECT_EQ(gParam().DistrictID, 99202);
    EXPECT_FALSE(waitWindowShown());
}

}  // namespace pd::test
