// The LEA grid of the main window: its list for the LEA kind and the logon's
// scope, its layout, the LEA that has the focus, the marks of LEAs and programs,
// the collections of marked LEAs and programs, and the refresh of both grids.

#include "main_window/frmMain.h"

#include "foundation/Utilities.h"
#include "edit_check/clsECheck.h"
#include "entry_screen_services/FormStatus.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"
#include "foundation/clsDataAccess.h"
#include "foundation/clsMyAdoUtils.h"
#include "main_window/RecordsetModel.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/MsgBox.h"
#include "session/modMain.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace pd {

namespace {

// This is the first argument of every guarded call in these methods; the second argument tells the
// procedures apart.
const QString kSource = QStringLiteral("frmMain");
const QString kBoxTitle = QStringLiteral("Pellucine - Velmora");
const QString kPleaseWait = QStringLiteral("Please wait...");

// The text of a value, "" for Null or Empty.
QString textOf(const Variant& v) {
    return vb::strOrEmpty(v);
}

// A column of the current row by name; Empty when the set has no such column.
Variant cellOf(db::Recordset& rs, const QString& name) {
    // The index is looked up on each call, so the same code can read sets with different columns.
    // A misspelt name gives no error here, only an Empty that textOf turns into "".
    const int i = rs.fieldIndex(name);
    return i < 0 ? Variant() : rs.cell(i);
}

// The first row, when the set has one (an empty set is left as it is).
void toFirst(db::Recordset& rs) {
    // The row count is tested first because an empty set has no first row to move to. The walking
    // loops then end at once on EOF.
    if (rs.recordCount() > 0) rs.moveFirst();
}

bool isMarked(const Variant& v) {
    // Case does not matter: "Yes", "YES" and "yes" all count as marked. Null, Empty and any other
    // text count as not marked.
    return textOf(v).toUpper() == QLatin1String("YES");
}

// The school code as seven digits; "" when it is empty.
QString schoolCode(const Variant& v) {
    // Null and Empty are caught before the format so that a missing code stays "" and does not
    // look like school 0. For example 123 gives "0000123", and a real 0 gives "0000000".
    if (v.isNull() || v.isEmpty()) return QString();
    return vb::format(v, QStringLiteral("0000000"));
}

// Closes the wait window however the refresh ends, unless the caller keeps it.
class WaitWindowCloser {
public:
    // The flag is held by reference and read only in the destructor, so a change made while the
    // refresh runs still decides whether the window closes. The flag must therefore outlive this
    // object.
    explicit WaitWindowCloser(const bool& keep) : m_keep(keep) {}
    ~WaitWindowCloser() {
        if (!m_keep) ShowWaitMsg(QString());
    }
    WaitWindowCloser(const WaitWindowCloser&) = delete;
    WaitWindowCloser& operator=(const WaitWindowCloser&) = delete;
private:
    const bool& m_keep;
};

// Sets a flag for the length of a scope.
class FlagScope {
public:
    // The flag is -1 inside the scope and 0 after it. The earlier value is not restored, so in
    // nested scopes on one flag the inner one would clear it for the outer one too.
    explicit FlagScope(std::int16_t& flag) : m_flag(flag) { m_flag = -1; }
    ~FlagScope() { m_flag = 0; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
private:
    std::int16_t& m_flag;
};

// Forwards the mouse presses of a widget to a handler.
class PressFilter : public QObject {
public:
    PressFilter(QObject* parent, std::function<void(QMouseEvent*)> onPress)
        : QObject(parent), m_onPress(std::move(onPress)) {}
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The handler runs before the widget itself handles the press, so the row and column are
        // recorded while the grid still stands on its old row. The result of the base class is
        // false, which lets the press go on to the grid.
        if (event->type() == QEvent::MouseButtonPress) m_onPress(static_cast<QMouseEvent*>(event));
        return QObject::eventFilter(watched, event);
    }
private:
    std::function<void(QMouseEvent*)> m_onPress;
};

// The model behind a grid, when the grid shows a row set.
RecordsetModel* modelOf(QTableView* grid) {
    // Gives null for a null grid and for a grid whose model is of another type, so callers test
    // the result before they use it.
    return grid ? qobject_cast<RecordsetModel*>(grid->model()) : nullptr;
}

}  // namespace

// ---- Text arrays --------------------------------------------------------------

QString frmMain::TextArray::at(int column, int row) const {
    // An array without columns answers "" for every cell. So does an index out of range on either
    // side, which lets callers read column 8 of a five-column array without a check.
    if (m_columns == 0) return QString();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return QString();
    const QStringList& r = m_rows[static_cast<size_t>(row)];
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

void frmMain::TextArray::addRow(const QStringList& values) {
    // Each row is brought to the width of the array: five values in a nine-column array get four
    // blanks at the end, and values past the last column are dropped.
    QStringList r = values;
    while (r.size() < m_columns) r << QString();
    while (r.size() > m_columns) r.removeLast();
    m_rows.push_back(r);
}

// ---- Wiring -------------------------------------------------------------------

void frmMain::connectLeaItems() {
    // The model must exist before the connections below, because the click and row-change handlers
    // use it without testing for null.
    dgLEAModel = new RecordsetModel(this);
    dgLEAModel->attachView(dgLEA);
    // Each current-row change of the grid ends in rsDist_MoveComplete, which carries the row into
    // the shared context and the forms grid. Code that moves rsDist itself has to call notifyMoved
    // to get the same effect.
    connect(dgLEAModel, &RecordsetModel::currentRowChanged, this, [this](int) { rsDist_MoveComplete(); });

    // The press records the row and column under the pointer; the record
    // selectors are the grid's row headers.
    auto install = [this](QWidget* target, PressFilter* filter) {
        // The window is the parent of each filter, so the filters live as long as the window does.
        m_gridMouseFilters.append(filter);
        target->installEventFilter(filter);
    };
    install(dgLEA->viewport(), new PressFilter(this, [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        // rowAt(0) is the first visible row, or -1 in an empty grid, which max turns into 0. The
        // press is stored relative to it: row 12 with row 10 on top is stored as 2. dgLEA_Click
        // adds the top row back.
        const int top = std::max(0, dgLEA->rowAt(0));
        const int row = dgLEA->rowAt(p.y());
        m_leaPressOnSelector = false;
        dgLEA_MouseDown(row < 0 ? -1 : row - top, dgLEA->columnAt(p.x()));
    }));
    install(dgLEA->verticalHeader()->viewport(), new PressFilter(this, [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        const int top = std::max(0, dgLEA->rowAt(0));
        // A row header has no column, so this handler passes -1 as the column. dgLEA_Click takes
        // that value as a press on the record selector.
        const int row = dgLEA->verticalHeader()->logicalIndexAt(p.y());
        m_leaPressOnSelector = true;
        dgLEA_MouseDown(row < 0 ? -1 : row - top, -1);
    }));
    // Qt sends the click when the button is released, after the press filters have stored row and
    // column. The header needs its own connection, since the clicked signal of the table covers
    // cells only.
    connect(dgLEA, &QTableView::clicked, this, [this](const QModelIndex&) { dgLEA_ClickRequested(); });
    connect(dgLEA->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int) { dgLEA_ClickRequested(); });

    // Buttons 0 and 1 select and deselect the programs, 2 and 3 the LEAs. The index is captured by
    // value because the loop variable is gone when the click comes.
    for (int i = 0; i < 4; ++i)
        connect(cmdSelection(i), &QPushButton::clicked, this, [this, i] { cmdSelection_Click(i); });

    const std::pair<const char*, void (frmMain::*)()> items[] = {
        {"mnuLEA_COE_Attendance", &frmMain::mnuLEA_COE_Attendance_Click},
        {"mnuLEA_COE_Revenue", &frmMain::mnuLEA_COE_Revenue_Click},
        {"mnuLEA_SD_Attendance", &frmMain::mnuLEA_SD_Attendance_Click},
        {"mnuLEA_SD_Revenue", &frmMain::mnuLEA_SD_Revenue_Click},
        {"mnuLEA_Charter_Attendance", &frmMain::mnuLEA_Charter_Attendance_Click},
        {"mnuTAX_SD", &frmMain::mnuTAX_SD_Click},
        {"mnuSelpa", &frmMain::mnuSelpa_Click},
    };
    for (const auto& [name, handler] : items) {
        QAction* a = menuItem(QString::fromLatin1(name));
        // The member pointer is copied so that the lambda owns it. The binding refers to the local
        // table, which no longer exists once this method returns.
        auto h = handler;
        connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
    }
}

bool frmMain::leaCorrectionsMode() const {
    // Either of the two menu items is enough. The answer decides whether applyLeaLayout shows the
    // CORRECTED column.
    return menuItem(QStringLiteral("mnu_PY_P2"))->isChecked() ||
           menuItem(QStringLiteral("mnu_PY_Annual"))->isChecked();
}

// ---- The LEA list -------------------------------------------------------------

void frmMain::RefreshLEAs() {
    // This part sets only the caption and the menu state for the current kind; refresh_LEA then
    // reads the rows. The ticks matter later: leaKindCategory derives the category of the forms
    // from them, and without a tick most kinds get no category and no forms refresh.
    guarded(kSource, QStringLiteral("RefreshLEAs"), [&] {
        auto item = [&](const char* name) { return menuItem(QString::fromLatin1(name)); };
        auto uncheck = [&](std::initializer_list<const char*> names) {
            for (const char* n : names) item(n)->setChecked(false);
        };
        const clsGlobalParam& p = gParam();
        switch (p.UserGroup) {
        case 2:
            lblLeaList->setText(QStringLiteral("County Offices of Education"));
            uncheck({"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_Charter_Attendance", "mnuLEA_SD_Attendance"});
            item("mnuLEA_COE_Auditor")->setVisible(true);
            // Attendance is only the default. When Revenue is already ticked the tick stays, and
            // leaKindCategory later answers "R" and not "A".
            if (!item("mnuLEA_COE_Attendance")->isChecked() && !item("mnuLEA_COE_Revenue")->isChecked() &&
                !item("mnuLEA_SD_Revenue")->isChecked())
                item("mnuLEA_COE_Attendance")->setChecked(true);
            break;
        // Kinds 8 and 6 get a caption and ticks here, but leaListFilter has no case for them, so
        // their list is empty, and leaKindCategory returns no category for them.
        case 8:
            lblLeaList->setText(QStringLiteral("County Offices of Education"));
            uncheck({"mnuLEA_Charter", "mnuLEA_SD"});
            item("mnuLEA_COE_Attendance")->setChecked(true);
            break;
        case 7:
            lblLeaList->setText(QStringLiteral("County Auditor"));
            uncheck({"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_COE"});
            item("mnuTAX_SD")->setChecked(true);
            break;
        case 6:
            lblLeaList->setText(QStringLiteral("County Offices of Education - Charter School(s)"));
            uncheck({"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_COE"});
            break;
        case 3:
            lblLeaList->setText(QStringLiteral("School District(s)"));
            uncheck({"mnuLEA_Charter"});
            // An attendance tick is left as it is. With a revenue tick, a logon of group 2 or 3
            // gets the attendance item made visible. With neither tick, attendance becomes the
            // default, so that a category exists afterwards.
            if (item("mnuLEA_SD_Attendance")->isChecked()) {
            } else if (item("mnuLEA_SD_Revenue")->isChecked()) {
                if (p.LogonUserGroup == 2 || p.LogonUserGroup == 3) item("mnuLEA_SD_Attendance")->setVisible(true);
            } else {
                item("mnuLEA_SD_Attendance")->setChecked(true);
            }
            uncheck({"mnuLEA_COE"});
            break;
        case 4:
            lblLeaList->setText(QStringLiteral("Charter School(s)"));
            if (p.LogonUserGroup == 4) item("mnuLEA_SD_Revenue")->setVisible(false);
            item("mnuLEA_Charter_Attendance")->setChecked(true);
            uncheck({"mnuLEA_SD", "mnuLEA_COE"});
            break;
        case 5:
            lblLeaList->setText(QStringLiteral("SELPA(s)"));
            item("mnuSelpa")->setChecked(true);
            break;
        default:
            break;
        }
    });
    refresh_LEA();
}

// The result is a piece of SQL that starts with " AND" and is appended to an existing WHERE.
// filterParams must hold one value for each question mark, in the order in which the marks stand
// in the text.
QString frmMain::leaListFilter(std::int32_t kind, db::Params& filterParams) const {
    filterParams.clear();
    const LogonScope& s = m_logonScope;
    const std::int32_t logon = s.LogonUserGroup;

    // The filter for the logon group and the LEA kind. Every value comes from
    // the logon's own identity, so the list never follows the LEA that has the
    // focus; a pair that no case names lists nothing.
    QString filter;
    // The brackets around the OR terms are needed: the piece joins a chain of ANDs, and without
    // them a row of type 2 or 5 would pass without the other conditions.
    const QString selpaKinds = QStringLiteral(" AND (d.LEA_TYPE = 3 OR d.LEA_TYPE = 2 OR d.LEA_TYPE = 5)");
    if (logon == 2 && kind == 2) {
        filter = QStringLiteral(" AND d.LEA_TYPE = 2 AND d.COUNTY_ID = ? AND d.SCHOOL_ID = 0");
        filterParams = {Variant(s.CountyID)};
    } else if (logon == 2 && kind == 3) {
        filter = QStringLiteral(" AND d.LEA_TYPE = 3 AND d.COUNTY_ID = ?");
        filterParams = {Variant(s.CountyID)};
    } else if (logon == 2 && kind == 4) {
        filter = QStringLiteral(" AND d.CS_BA_CHARTER_FILL_BY_DIST <> -1 AND d.LEA_TYPE = 4"
                                " AND d.CHARTER_ID = 'Y' AND d.COUNTY_ID = ?");
        filterParams = {Variant(s.CountyID)};
    } else if ((logon == 2 || logon == 7) && kind == 7) {
        filter = QStringLiteral(" AND (d.LEA_TYPE = 2) AND d.COUNTY_ID = ? AND d.SCHOOL_ID = 0");
        filterParams = {Variant(s.CountyID)};
    } else if (logon == 3 && kind == 3) {
        filter = QStringLiteral(" AND d.LEA_TYPE = 3 AND d.COUNTY_ID = ? AND d.SCHOOL_DISTRICT_ID = ?");
        filterParams = {Variant(s.CountyID), Variant(s.DistrictID)};
    } else if (logon == 3 && kind == 4) {
        filter = QStringLiteral(" AND d.LEA_TYPE = 4 AND d.COUNTY_ID = ? AND d.CHARTER_ID = 'Y'"
                                " AND d.SCHOOL_DISTRICT_ID = ?");
        filterParams = {Variant(s.CountyID), Variant(s.DistrictID)};
    } else if (logon == 4 && kind == 4) {
        filter = QStringLiteral(" AND d.LEA_TYPE = 4 AND d.COUNTY_ID = ? AND d.CHARTER_ID = 'Y'"
                                " AND d.SCHOOL_DISTRICT_ID = ? AND d.SCHOOL_ID = ?");
        filterParams = {Variant(s.CountyID), Variant(s.DistrictID), Variant(s.SchoolId)};
    } else if (logon == 2 && kind == 5) {
        // Depending on AuCountyId the county is compared with AU_COUNTY or with COUNTY_ID. Both
        // forms hold exactly one question mark, so the parameter list is the same for either.
        filter = selpaKinds +
                 (s.AuCountyId == 0 ? QStringLiteral(" AND d.AU_COUNTY = ?") : QStringLiteral(" AND d.COUNTY_ID = ?")) +
                 QStringLiteral(" AND d.SELPA_AU_REGION IS NOT NULL AND d.SELPA_DISTRICTREGION IS NOT NULL");
        filterParams = {Variant(s.CountyID)};
    } else if ((logon == 3 && kind == 5 && s.bSelpaAu != 0) || (logon == 5 && kind == 5)) {
        filter = selpaKinds + QStringLiteral(" AND d.SELPA_AU_REGION = ?"
                                             " AND d.SELPA_AU_REGION IS NOT NULL AND d.SELPA_DISTRICTREGION IS NOT NULL");
        filterParams = {Variant(s.AURegion)};
    } else if (logon == 3 && kind == 5) {
        // A district that is no administrative unit: the SELPA rows of its own
        // district, whatever district type the LEA with the focus has.
        filter = selpaKinds + QStringLiteral(" AND d.SCHOOL_DISTRICT_ID = ? AND d.SELPA_DISTRICTREGION IS NOT NULL");
        filterParams = {Variant(s.DistrictID)};
    } else {
        // A condition that is false for every row, with no question mark and so no parameter. The
        // query still runs and returns its columns, so the grid can be bound to an empty list.
        filter = QStringLiteral(" AND 1 = 0");
    }
    return filter;
}

// Builds the statement and its parameters side by side. The values go in as the marks appear:
// first those of the fixed part, then those of the filter.
QString frmMain::leaListSql(db::Params& params) const {
    params.clear();
    const clsGlobalParam& p = gParam();
    const LogonScope& s = m_logonScope;
    const std::int32_t kind = p.UserGroup;
    db::Params filterParams;
    const QString filter = leaListFilter(kind, filterParams);

    QString sql;
    // This kind alone gets the SELPA_LOCATION column, which SelpaRefreshGrid and GetSelected read
    // only for kind 5. Its fixed part has no county condition, because leaListFilter may compare
    // the county with AU_COUNTY, and such a row can have another COUNTY_ID.
    if (kind == 5) {
        sql = QStringLiteral(
            "SELECT d.SELECTED, d.PY_LEA_CORRECTED AS CORRECTED, d.COUNTY_ID AS COUNTY_ID,"
            " d.SCHOOL_DISTRICT_ID AS DISTRICT_ID, d.SCHOOL_ID,"
            " d.COUNTY_NAME, d.AU_COUNTY AS SELPA_LOCATION, d.SCHOOL_DISTRICT_NAME AS DISTRICT_NAME, d.SCHOOL_NAME,"
            " d.DISTRICT_TYPE AS DISTRICT_TYPE, d.FISCAL_YEAR, d.COUNTY_ID AS LOCATION_COUNTY_ID,"
            " d.LOWEST_GRADE, d.HIGHEST_GRADE, d.SELPA_AU_REGION, d.SELPA_DISTRICTREGION AS SELPA_REGION, d.LEA_TYPE"
            " FROM OVM_LEAS d"
            " WHERE d.STAT_TYPE = 'OPEN' AND d.FISCAL_YEAR = ?");
        params = {Variant(p.ReportYear)};
        sql += filter;
        params.insert(params.end(), filterParams.begin(), filterParams.end());
        sql += QStringLiteral(" ORDER BY d.SELPA_AU_REGION, d.SELPA_DISTRICTREGION");
    } else {
        sql = QStringLiteral(
            "SELECT d.SELECTED, d.PY_LEA_CORRECTED AS CORRECTED, d.COUNTY_ID AS COUNTY_ID,"
            " d.SCHOOL_DISTRICT_ID AS DISTRICT_ID, d.SCHOOL_ID,"
            " d.COUNTY_NAME, d.SCHOOL_DISTRICT_NAME AS DISTRICT_NAME, d.SCHOOL_NAME,"
            " d.DISTRICT_TYPE AS DISTRICT_TYPE, d.FISCAL_YEAR, d.COUNTY_ID AS LOCATION_COUNTY_ID,"
            " d.LOWEST_GRADE, d.HIGHEST_GRADE, d.SELPA_AU_REGION, d.SELPA_DISTRICTREGION AS SELPA_REGION, d.LEA_TYPE"
            " FROM OVM_LEAS d"
            " WHERE d.STAT_TYPE = 'OPEN' AND d.FISCAL_YEAR = ? AND d.COUNTY_ID = ?");
        // The county stands in the fixed part and again in the filters that name it, so it is
        // passed twice. With year 2020, county 10 and district 5, a district logon listing
        // districts passes 2020, 10, 10, 5.
        params = {Variant(p.ReportYear), Variant(s.CountyID)};
        sql += filter;
        // The filter values must be appended after the fixed ones, because the text of the filter
        // follows the fixed text.
        params.insert(params.end(), filterParams.begin(), filterParams.end());
        sql += QStringLiteral(" ORDER BY d.COUNTY_NAME, d.SCHOOL_DISTRICT_NAME, d.SCHOOL_NAME");
    }
    return sql;
}

// Has to run again after each bind or refresh of the model, as its callers do. Without a bound set
// there are no columns to lay out, so it returns at once.
void frmMain::applyLeaLayout() {
    if (!dgLEAModel || !dgLEAModel->isBound()) return;
    RecordsetModel& m = *dgLEAModel;
    // The columns of width 0 are hidden from the user but must stay in the query: dgLEA_Click
    // reads FISCAL_YEAR and LOCATION_COUNTY_ID from the row, and GetSelected reads LEA_TYPE.
    m.setWidth(QStringLiteral("FISCAL_YEAR"), 0);
    m.setWidth(QStringLiteral("LOCATION_COUNTY_ID"), 0);
    m.setWidth(QStringLiteral("LEA_TYPE"), 0);
    // Only the display changes: county 7 shows as 07 and school 123 as 0000123. Code that reads
    // the set still gets the plain values.
    m.setNumberFormat(QStringLiteral("COUNTY_ID"), QStringLiteral("00"));
    m.setNumberFormat(QStringLiteral("SCHOOL_ID"), QStringLiteral("0000000"));
    m.setWidth(QStringLiteral("CORRECTED"), leaCorrectionsMode() ? 1100 : 0);
}

void frmMain::refresh_LEA() {
    guarded(kSource, QStringLiteral("refresh_LEA"), [&] {
        db::Params params;
        const QString sql = leaListSql(params);
        // The new set is opened in a local first. If the query throws, rsDist and the grid still
        // hold the previous list.
        std::unique_ptr<db::Recordset> rs = gAdoUtil().getNewRecordSet();
        rs->cursorType = db::CursorType::Static;
        rs->open(sql, gAdoUtil().Conn(), params);

        // The grid lets go of the old set before it goes.
        dgLEAModel->unbind();
        // The assignment destroys the old set, to which the model had only a raw pointer. That is
        // why unbind comes before it and bind after it; this order must be kept.
        rsDist = std::move(rs);
        dgLEAModel->bind(rsDist.get());
        applyLeaLayout();
        // The set stands on its first row: the context and the forms grid follow it.
        dgLEAModel->notifyMoved();

        // An empty list hides and disables both LEA buttons. With one row they are enabled but
        // hidden, and from two rows on they are visible too.
        if (rsDist->EOF()) {
            cmdSelection(2)->setEnabled(false);
            cmdSelection(3)->setEnabled(false);
            cmdSelection(2)->setVisible(false);
            cmdSelection(3)->setVisible(false);
        } else {
            cmdSelection(2)->setEnabled(true);
            cmdSelection(3)->setEnabled(true);
            const bool several = rsDist->recordCount() > 1;
            cmdSelection(2)->setVisible(several);
            cmdSelection(3)->setVisible(several);
        }
        // Completes the layout that applyLeaLayout began, with the widths that depend on whether
        // the SELPA list is shown.
        SelpaRefreshGrid();
    });
}

void frmMain::SelpaRefreshGrid() {
    if (!dgLEAModel || !dgLEAModel->isBound()) return;
    RecordsetModel& m = *dgLEAModel;
    // Both states of each column are written, not only the SELPA one, because the same grid and
    // model serve every kind and would otherwise keep the widths of the last list.
    const bool selpa = gParam().UserGroup == 5;
    m.setWidth(QStringLiteral("HIGHEST_GRADE"), selpa ? 0 : 1500);
    m.setWidth(QStringLiteral("LOWEST_GRADE"), selpa ? 0 : 1500);
    m.setWidth(QStringLiteral("SELPA_AU_REGION"), 0);
    m.setWidth(QStringLiteral("SELPA_REGION"), selpa ? 2100 : 0);
    // The column exists only in the kind 5 query, so it is laid out only then.
    if (selpa) {
        m.setWidth(QStringLiteral("SELPA_LOCATION"), 1500);
        m.setNumberFormat(QStringLiteral("SELPA_LOCATION"), QStringLiteral("00"));
    }
    m.setWidth(QStringLiteral("DISTRICT_TYPE"), selpa ? 0 : 1500);
    m.setWidth(QStringLiteral("SCHOOL_NAME"), selpa ? 0 : 1500);
    m.setWidth(QStringLiteral("SCHOOL_ID"), selpa ? 0 : 1000);
    m.setWidth(QStringLiteral("DISTRICT_NAME"), 2500);
}

void frmMain::dgLEA_ClickRequested() {
    // The press that made this click may have moved the grid; its row change is
    // still letting events run. The click follows once it is done.
    if (m_leaMoveDepth > 0) {
        // A flag and not a counter: several clicks during one row change lead to a single
        // dgLEA_Click, which uses the row and column of the last press.
        m_leaClickPending = true;
        return;
    }
    dgLEA_Click();
}

void frmMain::rsDist_MoveComplete() {
    // Counts how many row changes are running at once, since the events let through in
    // rsDist_MoveSteps can start another one inside the first. The destructor lowers the count
    // even when a step throws.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    };
    {
        // The inner braces end this object before the test below. Otherwise the depth would still
        // be 1 there and a waiting click would not run.
        Depth depth(m_leaMoveDepth);
        rsDist_MoveSteps();
    }
    // Only the outermost row change runs the waiting click. The flag is cleared before the call,
    // because dgLEA_Click can change the row itself and come back here, which would otherwise run
    // the click a second time.
    if (m_leaMoveDepth == 0 && m_leaClickPending) {
        m_leaClickPending = false;
        dgLEA_Click();
    }
}

void frmMain::rsDist_MoveSteps() {
    // cmdSelection_Click sets this flag while it marks all LEAs, so that no context change and no
    // forms refresh happens during that work.
    if (mblnLEABathMode != 0) return;
    if (!rsDist || !rsDist->isOpen() || rsDist->EOF() || rsDist->BOF()) return;
    const QString proc = QStringLiteral("rsDist_MoveComplete");
    doEvents();
    doEvents();
    // The events may have replaced or moved the set.
    if (!rsDist || !rsDist->isOpen() || rsDist->EOF() || rsDist->BOF()) return;

    if (rsDist->recordCount() > 0) {
        guarded(kSource, proc, [&] {
            clsGlobalParam& p = gParam();
            const int kind = p.UserGroup;
            // For other kinds the context keeps its values; only the lambda is left, and the forms
            // refresh below still runs.
            if (kind != 2 && kind != 3 && kind != 4 && kind != 5 && kind != 7) return;
            // From here on the shared context names the LEA of the current row. GetSelected falls
            // back on these three ids when it has no current row to read.
            p.CountyID = cellOf(*rsDist, QStringLiteral("COUNTY_ID")).toLong();
            p.DistrictID = cellOf(*rsDist, QStringLiteral("DISTRICT_ID")).toLong();
            p.SchoolId = cellOf(*rsDist, QStringLiteral("SCHOOL_ID")).toLong();
            const Variant type = cellOf(*rsDist, QStringLiteral("DISTRICT_TYPE"));
            if (kind == 3) {
                // The first four characters: "ELEM", "HIGH", "UNIF".
                if (type.isNull() || type.isEmpty()) throw VbError(94, QStringLiteral("Invalid use of Null"));
                // Only this kind shortens the text, for example "UNIFIED" to "UNIF". The other
                // kinds keep the whole text and accept a missing type as "".
                p.DistrictType = type.toString().left(4);
            } else {
                p.DistrictType = textOf(type);
            }
        });
        // A guarded block of its own keeps an error in the context above apart from the refresh of
        // the forms.
        guarded(kSource, proc, [&] { Refresh_Forms_By_Category(); });
    }

    // Taken after the forms grid; a failure here is passed over.
    try {
        // The set is tested once more because the forms refresh has run since the last test.
        if (rsDist && rsDist->isOpen() && !rsDist->EOF() && !rsDist->BOF()) {
            clsGlobalParam& p = gParam();
            p.DistrictName = textOf(cellOf(*rsDist, QStringLiteral("DISTRICT_NAME")));
            p.LocCountyID = cellOf(*rsDist, QStringLiteral("LOCATION_COUNTY_ID")).toLong();
        }
    } catch (const std::exception&) {
    }
}

bool frmMain::SyncRS2SavedValues() {
    try {
        QString message;
        bool fault = false;
        // A negative position means that none was saved; dgLEA_Click saves it when a record
        // selector is clicked. Both positions are examined before anything is shown, so the user
        // gets one box with both messages when both are missing.
        if (mintSavedLEAPosition < 0) {
            message = QStringLiteral("Select one or more LEA(s) and try again");
            fault = true;
        }
        if (mintSavedFormPosition < 0) {
            const bool noForms = !rsForm || !rsForm->isOpen() || (rsForm->BOF() && rsForm->EOF());
            if (noForms) {
                if (!message.isEmpty()) message += QLatin1Char('\r');
                message += QStringLiteral("Select one or more program(s) and try again");
                fault = true;
            } else {
                // When forms are listed but no position was saved, the first form is taken;
                // positions count from 1. The user is asked for a program only when the list of
                // forms is missing or empty.
                mintSavedFormPosition = 1;
            }
        }
        if (fault) {
            ui::msgBox(message, ui::mb::Exclamation | ui::mb::OKOnly, kBoxTitle);
            return false;
        }
        if (rsForm && rsForm->isOpen()) {
            rsForm->setAbsolutePosition(mintSavedFormPosition);
            // The grid is told of the move only if its model really shows this set. Otherwise the
            // notice would reach a model that stands on other rows.
            if (RecordsetModel* fm = modelOf(dgForms); fm && fm->recordset() == rsForm.get()) fm->notifyMoved();
        }
        if (!rsDist || !rsDist->isOpen()) return false;
        // Throws or moves within the current list only, so the saved position is meant for the
        // list as it was when the selector was clicked. The notice after it runs the row change,
        // which sets the context for this LEA.
        rsDist->setAbsolutePosition(mintSavedLEAPosition);
        dgLEAModel->notifyMoved();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Refreshing both grids ----------------------------------------------------

QString frmMain::leaKindCategory() const {
    // Depends on the ticks that RefreshLEAs has settled. Attendance is tested before revenue, so
    // "A" wins if both are ticked. The charter kind needs no tick, and an empty result tells the
    // caller not to refresh the forms.
    auto ticked = [&](const char* name) { return menuItem(QString::fromLatin1(name))->isChecked(); };
    switch (gParam().UserGroup) {
    case 3:
        if (ticked("mnuLEA_SD_Attendance")) return QStringLiteral("A");
        if (ticked("mnuLEA_SD_Revenue")) return QStringLiteral("R");
        break;
    case 4:
        return QStringLiteral("CA");
    case 2:
        if (ticked("mnuLEA_COE_Attendance")) return QStringLiteral("A");
        if (ticked("mnuLEA_COE_Revenue")) return QStringLiteral("R");
        break;
    case 7:
        if (ticked("mnuTAX_SD")) return QStringLiteral("T");
        break;
    case 5:
        if (ticked("mnuSelpa")) return QStringLiteral("S");
        break;
    default:
        break;
    }
    return QString();
}

void frmMain::RefreshTopandBottomGrid(bool bNoShowMessage) {
    // The wait window goes however this ends, failures included.
    WaitWindowCloser closer(KeepWaitWindow);
    // The argument only suppresses the opening of the window. The closer above acts in either case
    // and looks at KeepWaitWindow alone.
    if (!bNoShowMessage) ShowWaitMsg(kPleaseWait);

    clsGlobalParam& p = gParam();
    const LogonScope& s = m_logonScope;
    // The lists start again from the logon's county.
    p.CountyID = s.CountyID;

    // The scope of the logon, for the status rows and for the LEA flags.
    QString scope;
    db::Params scopeParams;
    // Each case adds its conditions and its values in the same order. Groups 2 and 7 add nothing
    // here, so their scope is the whole county.
    switch (s.LogonUserGroup) {
    case 3:
        scope = QStringLiteral(" AND SCHOOL_DISTRICT_ID = ?");
        scopeParams = {Variant(s.DistrictID)};
        break;
    case 4:
        scope = QStringLiteral(" AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?");
        scopeParams = {Variant(s.SchoolId), Variant(s.DistrictID)};
        break;
    case 2:
    case 7:
        break;
    default:
        scope = QStringLiteral(" AND SCHOOL_DISTRICT_ID = ?");
        scopeParams = {Variant(s.DistrictID)};
        break;
    }
    // The county comes last for every group, in the text and in the values alike. A charter logon
    // with school 123, district 5 and county 10 passes 123, 5, 10.
    scope += QStringLiteral(" AND COUNTY_ID = ?");
    scopeParams.push_back(Variant(s.CountyID));

    // The LEAs' correction marks follow their status rows before the list is read.
    RecountLeaCorrected(gAdoUtil().Conn(), p.ReportYear, scope, scopeParams);
    doEvents();
    RefreshLEAs();
    for (int i = 0; i < 4; ++i) doEvents();

    // Read after RefreshLEAs, because that call may tick the default item on which the category
    // depends.
    const QString category = leaKindCategory();
    if (!category.isEmpty()) {
        refreshForms(QString(), category);
        // The saved position belongs to the list before this refresh, and the new one may be
        // shorter. With position 12 and 8 rows the grid stays where the refresh left it; with 20
        // rows it returns to row 12.
        if (mintSavedLEAPosition > 0 && rsDist && rsDist->isOpen() && !rsDist->BOF() && !rsDist->EOF() &&
            mintSavedLEAPosition <= rsDist->recordCount()) {
            rsDist->setAbsolutePosition(mintSavedLEAPosition);
            dgLEAModel->notifyMoved();
        }
    }
}

// ---- LEA-kind menus -----------------------------------------------------------

void frmMain::MenuUnCheck() {
    guarded(kSource, QStringLiteral("MenuUnCheck"), [&] {
        // The items act as one exclusive group, but the ticks are handled by hand. After this call
        // none is ticked, so the caller has to tick one before a refresh.
        for (const char* n : {"mnuLEA_Charter_Attendance", "mnuLEA_SD_Revenue", "mnuLEA_SD_Attendance",
                              "mnuLEA_COE_Revenue", "mnuLEA_COE_Attendance", "mnuTAX_SD", "mnuSelpa"})
            menuItem(QString::fromLatin1(n))->setChecked(false);
    });
}

void frmMain::EnableMouse(bool enable) {
    guarded(kSource, QStringLiteral("EnableMouse"), [&] {
        if (enable)
            unsetCursor();
        else
            setCursor(Qt::WaitCursor);
        // Disables the whole window and not only the pointer, so each call with false needs a
        // later call with true. leaKindClick makes that call outside its guarded block.
        setEnabled(enable);
    });
}

void frmMain::EnableDisableMenu() {
    const bool rows = rsDist && rsDist->isOpen() && rsDist->recordCount() > 0;
    const bool recon = gParam().ReconciliationMode != 0;
    menuItem(QStringLiteral("mnuPeriod"))->setEnabled(rows);
    menuItem(QStringLiteral("mnuNew_Print"))->setEnabled(rows);
    // With LEAs listed in reconciliation mode these three items are left as they are. Without LEAs
    // they are disabled in either mode.
    if (!rows || !recon) {
        for (const char* n : {"mnuNew_Import", "mnuNew_Export", "mnuTools_ContactInfo"})
            menuItem(QString::fromLatin1(n))->setEnabled(rows);
    }
}

void frmMain::ShowPleaseWait() {
    // The forms grid and its two buttons stay disabled after the refresh as well. They come back
    // when a record selector is clicked in dgLEA_Click.
    dgForms->setEnabled(false);
    cmdSelection(0)->setEnabled(false);
    cmdSelection(1)->setEnabled(false);
    ShowWaitMsg(kPleaseWait);
    EnableMouse(false);
    RefreshTitle();
    MenuUnCheck();
    EnableDisableMenu();
}

// The common path of all LEA-kind menu items: it sets the kind, locks the window, ticks the one
// item, refreshes both grids, unlocks the window and puts both grids on their starting rows.
void frmMain::leaKindClick(const QString& procedure, std::int32_t group, const QString& item) {
    guarded(kSource, procedure, [&] {
        ShowWaitMsg(kPleaseWait);
        doEvents();
        doEvents();
        // Must be set before the refresh, because the caption, the query, the layout and the
        // category all depend on this kind.
        gParam().UserGroup = group;
        ShowPleaseWait();
        // Follows ShowPleaseWait, which clears all ticks of the group. In the other order the new
        // tick would be lost and RefreshLEAs would choose its default instead.
        menuItem(item)->setChecked(true);
        RefreshTopandBottomGrid(false);
    });
    // The window comes back to life however the refresh ended.
    EnableMouse(true);
    ShowWaitMsg(QString());
    activateWindow();
    guarded(kSource, procedure, [&] {
        const bool leas = rsDist && rsDist->isOpen() && rsDist->recordCount() > 0;
        if (leas) {
            // Puts the focus on the first visible row. The row is set only if it differs, which
            // spares a second row change with its forms refresh.
            const int top = std::max(0, dgLEA->rowAt(0));
            if (dgLEAModel->currentRow() != top) dgLEAModel->setCurrentRow(top);
        }
        if (leas && rsForm && rsForm->isOpen() && rsForm->recordCount() > 0) {
            // The grid is enabled just for the move to the first form and disabled again, because
            // no LEA has been chosen by its record selector yet.
            dgForms->setEnabled(true);
            rsForm->setAbsolutePosition(1);
            if (RecordsetModel* fm = modelOf(dgForms); fm && fm->recordset() == rsForm.get()) fm->notifyMoved();
            dgForms->setEnabled(false);
        }
        EnableDisableMenu();
    });
}

void frmMain::mnuLEA_COE_Attendance_Click() {
    // Attendance and revenue share kind 2 and list the same LEAs. Only the ticked item differs,
    // and through leaKindCategory it selects other forms; the two district items work the same way
    // with kind 3.
    leaKindClick(QStringLiteral("mnuLEA_COE_Attendance_Click"), 2, QStringLiteral("mnuLEA_COE_Attendance"));
}

void frmMain::mnuLEA_COE_Revenue_Click() {
    leaKindClick(QStringLiteral("mnuLEA_COE_Revenue_Click"), 2, QStringLiteral("mnuLEA_COE_Revenue"));
}

void frmMain::mnuLEA_SD_Attendance_Click() {
    leaKindClick(QStringLiteral("mnuLEA_SD_Attendance_Click"), 3, QStringLiteral("mnuLEA_SD_Attendance"));
}

void frmMain::mnuLEA_SD_Revenue_Click() {
    leaKindClick(QStringLiteral("mnuLEA_SD_Revenue_Click"), 3, QStringLiteral("mnuLEA_SD_Revenue"));
}

void frmMain::mnuLEA_Charter_Attendance_Click() {
    leaKindClick(QStringLiteral("mnuLEA_Charter_Attendance_Click"), 4, QStringLiteral("mnuLEA_Charter_Attendance"));
}

void frmMain::mnuTAX_SD_Click() {
    // The third argument must be the item that leaKindCategory tests for this kind, here
    // "mnuTAX_SD" for kind 7; otherwise the category would stay empty.
    leaKindClick(QStringLiteral("mnuTAX_SD_Click"), 7, QStringLiteral("mnuTAX_SD"));
}

void frmMain::mnuSelpa_Click() {
    leaKindClick(QStringLiteral("mnuSelpa_Click"), 5, QStringLiteral("mnuSelpa"));
}

// ---- Marks --------------------------------------------------------------------

void frmMain::dgLEA_MouseDown(int row, int column) {
    guarded(kSource, QStringLiteral("dgLEA_MouseDown"), [&] {
        // A press below the last row arrives as -1 and leaves the last valid row in place, while
        // the column is stored on each press.
        if (row >= 0) dgLEARowValue = static_cast<std::int16_t>(row);
        dgLEAColValue = static_cast<std::int16_t>(column < 0 ? -1 : column);
        // Worked out from both values here, which replaces what the press filter set: the flag is
        // true only for a press without a column that did hit a row.
        m_leaPressOnSelector = column < 0 && row >= 0;
    });
}

void frmMain::dgLEA_Click() {
    const QString proc = QStringLiteral("dgLEA_click");
    bool waitShown = false;
    guarded(kSource, proc, [&] {
        if (dgLEAModel->isBound()) dgLEAModel->setWidth(QStringLiteral("LEA_TYPE"), 0);
        const int gridRow = dgLEAModel->currentRow();
        // Only the record selector (-1) and the first column (0) have an effect; a click in any
        // later column ends here. So does a click before any row was pressed or while the list is
        // empty.
        if (gridRow < 0 || dgLEARowValue < 0 || !rsDist || !rsDist->isOpen() || rsDist->recordCount() == 0 ||
            rsDist->absolutePosition() < 1 || dgLEAColValue > 0)
            return;

        if (dgLEAColValue == -1) {
            // The record selector chooses the LEA: the forms grid and the program
            // buttons come alive on the forms of this LEA.
            dgForms->setEnabled(true);
            cmdSelection(0)->setEnabled(true);
            cmdSelection(1)->setEnabled(true);
            // Kept for later: RefreshTopandBottomGrid returns to this position after a reload, and
            // SyncRS2SavedValues moves the list back to it.
            mintSavedLEAPosition = static_cast<std::int16_t>(rsDist->absolutePosition());
            if (rsForm && rsForm->isOpen() && rsForm->recordCount() > 0) {
                rsForm->moveFirst();
                if (RecordsetModel* fm = modelOf(dgForms); fm && fm->recordset() == rsForm.get()) fm->notifyMoved();
            }
        }

        ShowWaitMsg(kPleaseWait);
        // Set only once the wait window is up, so that the code after the guarded block closes it
        // after an early return too, but leaves the window alone when the click had no effect.
        waitShown = true;
        clsGlobalParam& p = gParam();

        if (dgLEAColValue == -1) {
            // A record selector selects the whole row: no single cell is current.
            p.LocCountyID = cellOf(*rsDist, QStringLiteral("LOCATION_COUNTY_ID")).toLong();
            const Variant school = cellOf(*rsDist, QStringLiteral("SCHOOL_ID"));
            // The school every window and engine of the LEA reads.
            p.SchoolId = school.toLong();
            // School 0 stands for an LEA without a school of its own, so no school name is taken
            // over for it.
            p.SchoolName = p.SchoolId == 0 ? QString() : textOf(cellOf(*rsDist, QStringLiteral("SCHOOL_NAME")));
            for (const char* n : {"mnuPeriod", "mnuNew_Import", "mnuNew_Export", "mnuNew_Print"})
                menuItem(QString::fromLatin1(n))->setEnabled(true);
            return;
        }

        p.LocCountyID = cellOf(*rsDist, QStringLiteral("LOCATION_COUNTY_ID")).toLong();
        if (rsDist->EOF()) return;

        // The first column: toggle the mark of the row under the press.
        const int top = std::max(0, dgLEA->rowAt(0));
        // The stored row is relative to the first visible one: with row 10 on top and a stored 2,
        // the target is row 12.
        const int target = top + dgLEARowValue;
        if (target != dgLEAModel->currentRow() && target < dgLEAModel->rowCount())
            dgLEAModel->setCurrentRow(target);
        // Setting the current row runs the row change, which lets events through, so the set may
        // have been replaced or emptied since the first tests.
        if (!rsDist || rsDist->EOF() || rsDist->BOF()) return;
        const QString now = textOf(cellOf(*rsDist, QStringLiteral("SELECTED")));
        const QString mark = now == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes");
        // Year, county, district and school together pick out the LEA. The database is written
        // first: if the statement throws, the mark in the grid stays as it was.
        gAdoUtil().Conn().execute(
            QStringLiteral("UPDATE OVM_LEAS SET SELECTED = ? WHERE FISCAL_YEAR = ? AND COUNTY_ID = ?"
                           " AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
            {Variant(mark), cellOf(*rsDist, QStringLiteral("FISCAL_YEAR")), cellOf(*rsDist, QStringLiteral("COUNTY_ID")),
             cellOf(*rsDist, QStringLiteral("DISTRICT_ID")), cellOf(*rsDist, QStringLiteral("SCHOOL_ID"))});
        // Writes the same mark into the loaded set, so the grid shows it without reading the list
        // again and the current row is kept.
        rsDist->setValue(QStringLiteral("SELECTED"), Variant(mark));
        dgLEAModel->refresh();
        applyLeaLayout();
        SelpaRefreshGrid();
    });
    if (waitShown) ShowWaitMsg(QString());
    if (waitShown) activateWindow();
}

void frmMain::cmdSelection_Click(int Index) {
    const QString proc = QStringLiteral("cmdSelection_Click");
    // The window takes no input until the marks are written. It is enabled again after both
    // guarded blocks, so an early return inside them does not leave it locked.
    setEnabled(false);
    ShowWaitMsg(kPleaseWait);
    guarded(kSource, proc, [&] {
        const bool select = Index == 0 || Index == 2;
        const QString mark = select ? QStringLiteral("Yes") : QStringLiteral("No");
        // Rows that already carry the wanted mark are skipped, whatever the case of their text, so
        // only real changes reach the database.
        const QString upper = mark.toUpper();
        db::Connection& conn = gAdoUtil().Conn();
        if (Index == 0 || Index == 1) {
            if (!rsForm || !rsForm->isOpen()) return;
            // Every program of the list, written in one transaction, then the
            // forms grid on its first program.
            auto walk = rsForm->clone();
            std::vector<std::pair<int, Variant>> changed;
            // The updates take effect together at the commit below. An error on the way leaves
            // this block before the commit is reached.
            db::Transaction t(conn);
            for (toFirst(*walk); !walk->EOF(); walk->moveNext()) {
                if (textOf(cellOf(*walk, QStringLiteral("SELECTED"))).toUpper() == upper) continue;
                conn.execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET SELECTED = ? WHERE FORM_NO = ?"),
                             {Variant(mark), cellOf(*walk, QStringLiteral("FORM_NO"))});
                walk->setValue(QStringLiteral("SELECTED"), Variant(mark));
            }
            // Deselect All also takes the ticks the list of the LEA with the
            // focus does not show, which the selection would still take.
            if (const std::unique_ptr<db::Recordset> hidden = select ? nullptr : openTickedPrograms())
                for (toFirst(*hidden); !hidden->EOF(); hidden->moveNext())
                    conn.execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET SELECTED = ? WHERE FORM_NO = ?"),
                                 {Variant(mark), cellOf(*hidden, QStringLiteral("FORM_NO"))});
            t.commit();
            if (rsForm->recordCount() > 0) rsForm->moveFirst();
            if (RecordsetModel* fm = modelOf(dgForms); fm && fm->recordset() == rsForm.get()) {
                fm->refresh();
                fm->notifyMoved();
            }
        } else if (Index == 2 || Index == 3) {
            if (!rsDist || !rsDist->isOpen()) return;
            // Every LEA of the list; the grid keeps the LEA that has the focus,
            // and no row change runs for the walk.
            FlagScope bath(mblnLEABathMode);
            auto walk = rsDist->clone();
            db::Transaction t(conn);
            for (toFirst(*walk); !walk->EOF(); walk->moveNext()) {
                if (textOf(cellOf(*walk, QStringLiteral("SELECTED"))).toUpper() == upper) continue;
                conn.execute(QStringLiteral("UPDATE OVM_LEAS SET SELECTED = ? WHERE FISCAL_YEAR = ? AND COUNTY_ID = ?"
                                            " AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                             {Variant(mark), cellOf(*walk, QStringLiteral("FISCAL_YEAR")),
                              cellOf(*walk, QStringLiteral("COUNTY_ID")), cellOf(*walk, QStringLiteral("DISTRICT_ID")),
                              cellOf(*walk, QStringLiteral("SCHOOL_ID"))});
                walk->setValue(QStringLiteral("SELECTED"), Variant(mark));
            }
            t.commit();
            // The refresh comes first and the layout after it. The widths that depend on the kind
            // follow in the separate call below.
            dgLEAModel->refresh();
            applyLeaLayout();
        }
    });
    guarded(kSource, proc, [&] { SelpaRefreshGrid(); });
    setEnabled(true);
    ShowWaitMsg(QString());
}

// ---- Selected LEAs and programs -----------------------------------------------

bool frmMain::CheckSelection(bool checkLEAs, bool checkPrograms) {
    bool leaMarked = false;
    bool programMarked = false;
    try {
        // LEAs are looked for in the list on screen, programs through openTickedPrograms. One
        // marked LEA is enough, so the walk stops at the first.
        if (checkLEAs && rsDist && rsDist->isOpen()) {
            auto c = rsDist->clone();
            for (toFirst(*c); !c->EOF(); c->moveNext())
                if (isMarked(cellOf(*c, QStringLiteral("SELECTED")))) {
                    leaMarked = true;
                    break;
                }
        }
        if (checkPrograms) {
            const std::unique_ptr<db::Recordset> c = openTickedPrograms();
            programMarked = c && c->recordCount() > 0;
        }
    } catch (const std::exception&) {
    }
    // After an error the marks found so far still count, and those not found are treated as
    // missing, so the user is asked to select and the check does not pass.
    const bool blankReports = menuItem(QStringLiteral("mnuNew_BlankReports"))->isChecked();
    const bool blankCert = menuItem(QStringLiteral("mnunew_BlankCert"))->isChecked();
    QString message;
    bool result = true;
    // The order of the cases matters. Blank reports or certificates may go on with programs but no
    // LEA, which is noted in mintBlankWithoutLEA. If this came after the general LEA case, the
    // user would be asked for an LEA that is not needed.
    if (checkLEAs && !leaMarked && checkPrograms && programMarked && (blankReports || blankCert)) {
        mintBlankWithoutLEA = 1;
    } else if (checkLEAs && !leaMarked && checkPrograms && !programMarked && blankReports) {
        message = QStringLiteral("Select one or more program(s) and try again");
        result = false;
    } else if (checkLEAs && !leaMarked) {
        message = QStringLiteral("Select one or more LEA(s) and try again");
        result = false;
    } else if (checkPrograms && !programMarked) {
        message = QStringLiteral("Select one or more program(s) and try again");
        result = false;
    }
    if (!message.isEmpty()) ui::msgBox(message, ui::mb::Information | ui::mb::OKOnly, kBoxTitle);
    return result;
}

bool frmMain::bInArray(const QStringList& values, const QString& value) const {
    // Compares without regard to case, so "a" finds "A". An empty list gives false, and an empty
    // value matches only an empty entry.
    const QString wanted = value.toUpper();
    for (const QString& v : values)
        if (v.toUpper() == wanted) return true;
    return false;
}

frmMain::TextArray frmMain::GetSelected() {
    // Columns 0 to 8 hold district, seven-digit school code, district name, school name, county,
    // correction mark, LEA type, SELPA region and SELPA location. GetSelectedALL fills the same
    // order, so callers can read both results alike.
    TextArray out(9);
    bool any = false;
    const std::int16_t countBefore = mintLEACount;
    guarded(kSource, QStringLiteral("GetSelected"), [&] {
        out = TextArray(9);
        any = false;
        // The array, the flag and the count all return to their starting state at the top of the
        // block, so a second run of it would not count the same LEAs twice.
        mintLEACount = countBefore;
        if (!rsDist || !rsDist->isOpen()) return;
        const bool selpa = gParam().UserGroup == 5;
        // A copy of the list is walked, so the grid, the context and the forms
        // grid stay on the LEA that has the focus.
        auto c = rsDist->clone();
        for (toFirst(*c); !c->EOF(); c->moveNext()) {
            if (isMarked(cellOf(*c, QStringLiteral("SELECTED")))) {
                out.addRow({textOf(cellOf(*c, QStringLiteral("DISTRICT_ID"))),
                            schoolCode(cellOf(*c, QStringLiteral("SCHOOL_ID"))),
                            textOf(cellOf(*c, QStringLiteral("DISTRICT_NAME"))),
                            textOf(cellOf(*c, QStringLiteral("SCHOOL_NAME"))),
                            textOf(cellOf(*c, QStringLiteral("COUNTY_ID"))),
                            textOf(cellOf(*c, QStringLiteral("CORRECTED"))),
                            textOf(cellOf(*c, QStringLiteral("LEA_TYPE"))),
                            textOf(cellOf(*c, QStringLiteral("SELPA_REGION"))),
                            selpa ? textOf(cellOf(*c, QStringLiteral("SELPA_LOCATION"))) : QString()});
                any = true;
                ++mintLEACount;
            }
            doEvents();
        }
    });
    if (any) return out;

    // Nothing marked: the LEA that has the focus.
    const clsGlobalParam& p = gParam();
    // The ids of the context serve as a first answer. The current row replaces them when there is
    // one that can be read.
    QString district = QString::number(p.DistrictID);
    QString county = QString::number(p.CountyID);
    QString school = QString::number(p.SchoolId);
    try {
        if (rsDist && rsDist->isOpen() && !rsDist->EOF() && !rsDist->BOF()) {
            district = textOf(cellOf(*rsDist, QStringLiteral("DISTRICT_ID")));
            county = textOf(cellOf(*rsDist, QStringLiteral("COUNTY_ID")));
            school = textOf(cellOf(*rsDist, QStringLiteral("SCHOOL_ID")));
        }
    } catch (const std::exception&) {
    }
    // Only five columns, but district, school and county stand at 0, 1 and 4 as in the full array,
    // and at() answers "" for columns 5 to 8.
    TextArray fallback(5);
    // Only a charter logon passes the school of the row; for the others the row stands for the
    // district as a whole. With district 5, school 123 and county 10, a district logon gets 5,
    // "0", "", "", 10.
    fallback.addRow({district, m_logonScope.LogonUserGroup == 4 ? school : QStringLiteral("0"), QString(), QString(),
                     county});
    ++mintLEACount;
    return fallback;
}

// Collects every open LEA in the scope of the logon, whether marked or not, and queries the table
// itself and not the list on screen. The kind chosen in the menu plays no part.
frmMain::TextArray frmMain::GetSelectedALL() {
    const LogonScope& s = m_logonScope;
    const std::int32_t year = gParam().ReportYear;
    const QString order = QStringLiteral(" ORDER BY LEA_TYPE, SCHOOL_DISTRICT_ID, SCHOOL_ID, SELPA_DISTRICTREGION");
    const QString selpaKinds = QStringLiteral("(LEA_TYPE = 3 OR LEA_TYPE = 2 OR LEA_TYPE = 5)");
    QString sql;
    db::Params params;
    switch (s.LogonUserGroup) {
    case 2:
        sql = QStringLiteral(
                  "SELECT * FROM OVM_LEAS WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND LEA_TYPE = 2 AND STAT_TYPE = 'OPEN'"
                  " UNION SELECT * FROM OVM_LEAS WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND LEA_TYPE = 3"
                  " AND STAT_TYPE = 'OPEN'"
                  " UNION SELECT * FROM OVM_LEAS WHERE COUNTY_ID = ? AND FISCAL_YEAR = ?"
                  " AND CS_BA_CHARTER_FILL_BY_DIST <> -1 AND LEA_TYPE = 4 AND STAT_TYPE = 'OPEN' AND CHARTER_ID = 'Y'"
                  " UNION SELECT * FROM OVM_LEAS WHERE AU_COUNTY = ? AND FISCAL_YEAR = ?"
                  " AND (LEA_TYPE = 3 OR LEA_TYPE = 5) AND STAT_TYPE = 'OPEN'") +
              order;
        // The statement has four parts, each asking for a county and then the year, which makes
        // eight values in alternating order. A further part would need another round of this loop.
        for (int i = 0; i < 4; ++i) {
            params.push_back(Variant(s.CountyID));
            params.push_back(Variant(year));
        }
        break;
    case 3: {
        const QString own = QStringLiteral(
            "SELECT * FROM OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ?"
            " AND LEA_TYPE = 3 AND STAT_TYPE = 'OPEN'");
        const QString charters = QStringLiteral(
            " UNION SELECT * FROM OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ?"
            " AND LEA_TYPE = 4 AND STAT_TYPE = 'OPEN' AND CHARTER_ID = 'Y' AND CHARTER_TYPE <> 4");
        // The values follow the final text: own district, then SELPA rows, then charters. The
        // charter text is built early but appended last, so its values are added last too. With
        // the AU branch this makes 3 + 4 + 3 = 10 values, without it 3 + 3 + 3 = 9.
        params = {Variant(s.CountyID), Variant(s.DistrictID), Variant(year)};
        if (s.bSelpaAu != 0) {
            // The SELPA rows of its administrative-unit region, of the year and
            // the county.
            sql = own + QStringLiteral(" UNION SELECT * FROM OVM_LEAS WHERE ") + selpaKinds +
                  QStringLiteral(" AND SELPA_AU_REGION = ? AND SELPA_AU_REGION IS NOT NULL"
                                 " AND SELPA_DISTRICTREGION IS NOT NULL AND STAT_TYPE = 'OPEN'"
                                 " AND FISCAL_YEAR = ? AND (COUNTY_ID = ? OR AU_COUNTY = ?)");
            params.insert(params.end(),
                          {Variant(s.AURegion), Variant(year), Variant(s.CountyID), Variant(s.CountyID)});
        } else {
            sql = own + QStringLiteral(" UNION SELECT * FROM OVM_LEAS WHERE ") + selpaKinds +
                  QStringLiteral(" AND SCHOOL_DISTRICT_ID = ? AND SELPA_DISTRICTREGION IS NOT NULL"
                                 " AND STAT_TYPE = 'OPEN' AND FISCAL_YEAR = ? AND COUNTY_ID = ?");
            params.insert(params.end(), {Variant(s.DistrictID), Variant(year), Variant(s.CountyID)});
        }
        sql += charters + order;
        params.insert(params.end(), {Variant(s.CountyID), Variant(s.DistrictID), Variant(year)});
        break;
    }
    case 4:
        sql = QStringLiteral("SELECT * FROM OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"
                             " AND FISCAL_YEAR = ? AND CHARTER_ID = 'Y' AND (LEA_TYPE = 4) AND STAT_TYPE = 'OPEN'") +
              order;
        params = {Variant(s.CountyID), Variant(s.DistrictID), Variant(s.SchoolId), Variant(year)};
        break;
    case 7:
        sql = QStringLiteral("SELECT * FROM OVM_LEAS WHERE COUNTY_ID = ? AND FISCAL_YEAR = ? AND LEA_TYPE = 2"
                             " AND STAT_TYPE = 'OPEN'") +
              order;
        params = {Variant(s.CountyID), Variant(year)};
        break;
    case 5:
        sql = QStringLiteral("SELECT * FROM OVM_LEAS WHERE ") + selpaKinds +
              QStringLiteral(" AND SELPA_AU_REGION = ? AND SELPA_AU_REGION IS NOT NULL"
                             " AND SELPA_DISTRICTREGION IS NOT NULL AND STAT_TYPE = 'OPEN'"
                             " AND FISCAL_YEAR = ? AND (COUNTY_ID = ? OR AU_COUNTY = ?)");
        // The county is passed twice, because a SELPA row belongs to the logon if either its own
        // county or its AU county matches.
        params = {Variant(s.AURegion), Variant(year), Variant(s.CountyID), Variant(s.CountyID)};
        break;
    default:
        // A logon group without a case gets an array without columns, the same answer as for a
        // failed or empty query.
        return TextArray();
    }

    std::unique_ptr<db::Recordset> rs;
    if (!guarded(kSource, QStringLiteral("GetSelectedALL"), [&] {
            rs = clsDataAccess().GetRecordset(sql, params, QString(), &gAdoUtil().Conn(), false,
                                              db::CursorLocation::Client, db::CursorType::Static,
                                              db::LockType::BatchOptimistic);
        }))
        return TextArray();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0) return TextArray();

    TextArray out(9);
    try {
        for (toFirst(*rs); !rs->EOF(); rs->moveNext()) {
            // Each column is read under its own try, so one unreadable value becomes "" and the
            // rest of the LEA is kept. The outer try deals with errors of the walk itself and
            // keeps the rows read before them.
            auto read = [&](const char* name, bool school = false) {
                try {
                    const Variant v = cellOf(*rs, QString::fromLatin1(name));
                    return school ? schoolCode(v) : textOf(v);
                } catch (const std::exception&) {
                    return QString();
                }
            };
            out.addRow({read("SCHOOL_DISTRICT_ID"), read("SCHOOL_ID", true), read("SCHOOL_DISTRICT_NAME"),
                        read("SCHOOL_NAME"), read("COUNTY_ID"), read("PY_LEA_CORRECTED"), read("LEA_TYPE"),
                        read("SELPA_DISTRICTREGION"), read("AU_COUNTY")});
            // Adds to the count it finds and does not start from 0, as GetSelected does too.
            // Resetting it is left to the caller.
            ++mintLEACount;
            doEvents();
        }
    } catch (const std::exception&) {
    }
    return out;
}

frmMain::TextArray frmMain::GetSelectedProgram() {
    TextArray out(5);
    bool any = false;
    guarded(kSource, QStringLiteral("GetSelectedProgram"), [&] {
        // The program count starts from 0 here, unlike in GetSelectedProgramALL, which adds to the
        // count it finds.
        mintProgramCount = 0;
        out = TextArray(5);
        any = false;
        // The ticks are the catalog's: a program ticked in the list of one
        // LEA stays ticked where the list of the LEA with the focus leaves
        // it out.
        const std::unique_ptr<db::Recordset> c = openTickedPrograms();
        if (!c) return;
        for (toFirst(*c); !c->EOF(); c->moveNext()) {
            if (!isMarked(cellOf(*c, QStringLiteral("SELECTED")))) continue;
            out.addRow({textOf(cellOf(*c, QStringLiteral("FORM_DISPLAY_NAME"))),
                        textOf(cellOf(*c, QStringLiteral("FORM_NO"))), textOf(cellOf(*c, QStringLiteral("FORM_NAME"))),
                        textOf(cellOf(*c, QStringLiteral("CORRECTED"))),
                        textOf(cellOf(*c, QStringLiteral("program_type")))});
            any = true;
            ++mintProgramCount;
        }
    });
    // Ends the mode in which row changes are ignored, whatever the walk did, so the grids follow
    // the current LEA again.
    mblnLEABathMode = 0;
    // Without a ticked program the result has no columns at all, which differs from an array of
    // five columns without rows.
    return any ? out : TextArray();
}

// Collects the forms open to the logon group, whether ticked or not. UNION drops identical rows,
// so a form that meets the conditions of two parts appears only once.
frmMain::TextArray frmMain::GetSelectedProgramALL() {
    QString sql;
    switch (m_logonScope.LogonUserGroup) {
    case 2:
        sql = QStringLiteral(
            "SELECT * FROM QTV_TRUV_FORMS WHERE COE = 'Y' AND (CATEGORY = 'A' OR CATEGORY = 'T' OR CATEGORY = 'CA'"
            " OR CATEGORY = 'R')"
            " UNION SELECT * FROM QTV_TRUV_FORMS WHERE SCHD = 'Y' AND (CATEGORY = 'A' OR CATEGORY = 'R')"
            " UNION SELECT * FROM QTV_TRUV_FORMS WHERE SELPA = 'Y' AND (CATEGORY = 'S')"
            " ORDER BY PROGRAM_TYPE");
        break;
    case 3:
        sql = QStringLiteral(
            "SELECT * FROM QTV_TRUV_FORMS WHERE SCHD = 'Y' AND (CATEGORY = 'A' OR CATEGORY = 'R')"
            " UNION SELECT * FROM QTV_TRUV_FORMS WHERE SELPA = 'Y' AND (CATEGORY = 'S')"
            " UNION SELECT * FROM QTV_TRUV_FORMS WHERE CHARTER = 'Y'"
            " ORDER BY PROGRAM_TYPE");
        break;
    case 4:
        sql = QStringLiteral("SELECT * FROM QTV_TRUV_FORMS WHERE COE = 'Y' AND CATEGORY = 'CA' ORDER BY PROGRAM_TYPE");
        break;
    case 5:
        sql = QStringLiteral("SELECT * FROM QTV_TRUV_FORMS WHERE SELPA = 'Y' AND CATEGORY = 'S' ORDER BY PROGRAM_TYPE");
        break;
    case 7:
        sql = QStringLiteral("SELECT * FROM QTV_TRUV_FORMS WHERE COE = 'Y' AND CATEGORY = 'T' AND FORM_NO <> 89"
                             " ORDER BY PROGRAM_TYPE");
        break;
    default:
        // This early return has to reset the mode as well, since it does not reach the line that
        // does so at the end.
        mblnLEABathMode = 0;
        return TextArray();
    }
    TextArray out(5);
    bool any = false;
    // The count is remembered outside the block and put back at its start, so a second run of the
    // block would start from the same number.
    const std::int16_t countBefore = mintProgramCount;
    guarded(kSource, QStringLiteral("GetSelectedProgramALL"), [&] {
        out = TextArray(5);
        any = false;
        mintProgramCount = countBefore;
        std::unique_ptr<db::Recordset> rs = clsDataAccess().GetRecordset(
            sql, QString(), &gAdoUtil().Conn(), false, db::CursorLocation::Client, db::CursorType::Static,
            db::LockType::BatchOptimistic);
        if (!rs || !rs->isOpen()) return;
        for (toFirst(*rs); !rs->EOF(); rs->moveNext()) {
            // The five columns match those of GetSelectedProgram. The fourth is a fixed "No" here,
            // where the other method reads the CORRECTED column.
            out.addRow({textOf(cellOf(*rs, QStringLiteral("FORM_DISPLAY_NAME"))),
                        textOf(cellOf(*rs, QStringLiteral("FORM_NO"))), textOf(cellOf(*rs, QStringLiteral("FORM_NAME"))),
                        QStringLiteral("No"), textOf(cellOf(*rs, QStringLiteral("program_type")))});
            any = true;
            ++mintProgramCount;
        }
    });
    mblnLEABathMode = 0;
    return any ? out : TextArray();
}

}  // namespace pd
