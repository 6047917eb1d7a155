// The forms grid of the main window: the listing of the forms of the LEA with
// the focus with their status rows, the program marks, the prior-year
// correction path and the opening of a form's entry screen.

#include "main_window/frmMain.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormTables.h"
#include "foundation/ErrHandler.h"
#include "foundation/FormHolders.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/frmStatus.h"
#include "main_window/EntryScreenRegistry.h"
#include "main_window/FormApplicability.h"
#include "main_window/RecordsetModel.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportRun.h"
#include "session/modMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>

#include <map>
#include <memory>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmMain");

bool isBlank(const Variant& v) { return v.isNull() || v.isEmpty(); }

QString textOf(const Variant& v) { return isBlank(v) ? QString() : vb::strOrEmpty(v); }

std::int32_t longOf(const Variant& v) { return isBlank(v) ? 0 : v.toLong(); }

std::int16_t intOf(const Variant& v) { return isBlank(v) ? std::int16_t(0) : v.toInt(); }

DateValue dateOf(const Variant& v) { return isBlank(v) ? DateValue() : v.toDate(); }

// -1 when the value is non-zero, 0 when it is zero or missing.
std::int16_t flagOf(const Variant& v) {
    if (isBlank(v)) return 0;
    return v.toDouble() != 0.0 ? std::int16_t(-1) : std::int16_t(0);
}

bool isTicked(const frmMain& w, const char* name) {
    const QAction* a = w.menuItem(QString::fromLatin1(name));
    return a && a->isChecked();
}

bool correctionsMode(const frmMain& w) { return isTicked(w, "mnu_PY_P2") || isTicked(w, "mnu_PY_Annual"); }

// True when the set is open and stands on a row.
bool onRow(const db::Recordset* rs) { return rs && rs->isOpen() && !rs->EOF() && !rs->BOF(); }

// Opens statement on the shared connection as a new row set.
std::unique_ptr<db::Recordset> openShared(const QString& sql, const db::Params& params) {
    auto rs = gAdoUtil().getNewRecordSet();
    rs->open(sql, gAdoUtil().Conn(), params);
    return rs;
}

bool hasRows(const QString& sql, const db::Params& params) {
    auto rs = openShared(sql, params);
    return rs->recordCount() > 0;
}

// The forms grid's mouse: presses and releases on the cells, the record
// selectors and the column headers.
class FormsGridMouse : public QObject {
public:
    explicit FormsGridMouse(frmMain* w) : QObject(w), m_w(w) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QTableView* grid = m_w->dgForms;
        if (!grid) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QPoint p = widget->mapTo(grid, me->position().toPoint());
            m_w->dgForms_MouseDown(p.x(), p.y());
            m_pressed = true;
            break;
        }
        case QEvent::MouseMove:
            m_w->dgForms_MouseMove();
            break;
        case QEvent::MouseButtonRelease:
            if (m_pressed) {
                m_pressed = false;
                m_w->dgForms_Click();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    frmMain* m_w;
    bool m_pressed = false;
};

// The text of a value of the LEA grid's current row; empty when there is none.
Variant leaGridValue(const frmMain& w, const char* column) {
    const db::Recordset* rs = w.rsDist.get();
    const QString name = QString::fromLatin1(column);
    if (!onRow(rs) || !rs->hasField(name)) return Variant::null();
    return rs->value(name);
}

}  // namespace

// ---- certificate column ------------------------------------------------------

Variant frmMain::certificateNumberText(const Variant& number) {
    if (isBlank(number)) return Variant::null();
    qint64 n = 0;
    if (number.isString()) {
        bool ok = false;
        n = number.rawString().trimmed().toLongLong(&ok);
        if (!ok) return number;
    } else {
        n = static_cast<qint64>(number.rawNumber());
    }
    const auto bits = static_cast<quint32>(static_cast<quint64>(n) & 0xFFFFFFFFull);
    return Variant(QString::number(bits, 16).toUpper().rightJustified(8, QLatin1Char('0')));
}

namespace {

// Puts the certificate column of a listing into its grid form, leaving the set
// on the row it stood on.
void formatCertificateColumn(db::Recordset& rs) {
    const int col = rs.fieldIndex(QStringLiteral("CERTIFICATE_NUMBER"));
    if (col < 0 || rs.recordCount() == 0) return;
    const long pos = rs.absolutePosition();
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        const Variant v = rs.field(col).value();
        if (isBlank(v)) continue;
        rs.field(col).setValue(frmMain::certificateNumberText(v));
    }
    rs.update();
    if (pos >= 1) rs.setAbsolutePosition(pos);
    else rs.moveFirst();
}

// The charter test of a form for a charter school of the directory (its open
// row of the year), as its opening runs it with the school's district type;
// a test that cannot be evaluated refuses the form.
bool charterFormOpensAt(const QString& formName, const Variant& year, const Variant& county, const Variant& district,
                        const Variant& school, const std::optional<QString>& districtType = std::nullopt) {
    auto rs = openShared(QStringLiteral("SELECT CHARTER_TYPE, CS_BA_CHARTER_FILL_BY_DIST, CharterFundingType, DISTRICT_TYPE"
                                        " FROM OVM_LEAS WHERE LEA_TYPE = 4 AND FISCAL_YEAR = ? AND COUNTY_ID = ?"
                                        " AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND STAT_TYPE = 'OPEN'"),
                         {year, county, district, school});
    std::optional<CharterLeaValues> row;
    QString type = districtType.value_or(QString());
    if (rs->recordCount() > 0) {
        rs->moveFirst();
        row = CharterLeaValues{rs->value(QStringLiteral("CHARTER_TYPE")),
                               rs->value(QStringLiteral("CS_BA_CHARTER_FILL_BY_DIST")),
                               rs->value(QStringLiteral("CharterFundingType"))};
        if (!districtType) type = textOf(rs->value(QStringLiteral("DISTRICT_TYPE")));
    }
    return charterFormApplies(formName, row, type);
}

// The charter test for the session's LEA.
bool charterFormOpens(const QString& formName) {
    const clsGlobalParam& p = gParam();
    return charterFormOpensAt(formName, Variant(p.ReportYear), Variant(p.CountyID), Variant(p.DistrictID),
                              Variant(p.SchoolId), p.DistrictType);
}

// Rows of a form stored under an LEA that has no such form: the form's own
// rows are held to the LEAs that have it (formtables::rowsHeldTo, the rule
// every export and import reads), the LEA is none of them, and rows of the
// form stand under it in the period, of its own table or of its child tables
// kept by the main row's school. No window opens them; the forms grid lists
// the form for the LEA and offers to remove them.
struct StrayRows {
    struct Table {
        QString name;   // as the catalog or the schema names it
        long rows = 0;
    };
    std::vector<Table> tables;   // the form's own table first, then its child tables
    long total() const {
        long n = 0;
        for (const Table& t : tables) n += t.rows;
        return n;
    }
};

// The keys of an LEA's rows of a period, in the order of kLeaRowKeys.
const QString kLeaRowKeys = QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND "
                                           "FISCAL_YEAR = ? AND PERIOD_ID = ?");

QString quotedTable(QString name) { return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// The child tables of the form kept by the main row's school that the
// database has.
QStringList strayChildTables(db::Connection& conn, const QString& form) {
    QStringList tables;
    for (const QString& child : formtables::childTables(form))
        if (formtables::childKeyedBySchool(child) &&
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                        {Variant(child)})
                    .toLong() > 0)
            tables << child;
    return tables;
}

std::optional<StrayRows> strayRowsOf(db::Connection& conn, const QString& form, const Variant& county,
                                     const Variant& district, const Variant& school, const Variant& year,
                                     const Variant& period) {
    if (!formtables::rowsHeldTo(conn, form)) return std::nullopt;
    StrayRows stray;
    stray.tables.push_back({form, formholders::ownRowsOfLea(conn, form, county, district, school, year, period)});
    const db::Params keys{county, district, school, year, period};
    for (const QString& child : strayChildTables(conn, form))
        stray.tables.push_back(
            {child, conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quotedTable(child) + kLeaRowKeys, keys).toLong()});
    if (stray.total() == 0 || formholders::leaHoldsForm(conn, form, county, district, school, year)) return std::nullopt;
    return stray;
}

// Removes the stray rows of the session's form and LEA (the form's own table
// and its child tables) as one change of the form's rows, which leaves its
// status row in its created state, and gives the log of what went; "" when
// the change stored nothing.
QString removeStrayRows(db::Connection& conn, const clsGlobalParam& p, const StrayRows& stray, const QString& why) {
    // The change's own copy of the form's key, which it fills with the status it writes.
    clsGlobalParam ctx;
    p.CopyTo(ctx);
    const db::Params keys{Variant(p.CountyID), Variant(p.DistrictID), Variant(p.SchoolId), Variant(p.ReportYear),
                          Variant(p.ReportPeriod)};
    FormChange change;
    change.table = p.formname;
    change.recorded = FormChange::Recorded::Deleted;
    for (std::size_t i = 1; i < stray.tables.size(); ++i) change.childTables << stray.tables[i].name;
    std::vector<long> removed(stray.tables.size(), 0);
    change.writeRows = [&](db::Connection& c) {
        // The child rows before the rows of the form they belong to.
        for (std::size_t i = stray.tables.size(); i-- > 0;)
            removed[i] = c.execute(QStringLiteral("DELETE FROM ") + quotedTable(stray.tables[i].name) + kLeaRowKeys, keys);
        return true;
    };
    if (!applyFormChange(conn, ctx, change).stored) return QString();
    const QString crLf = QStringLiteral("\r\n");
    QStringList counts;
    long total = 0;
    for (std::size_t i = 0; i < stray.tables.size(); ++i) {
        counts << QStringLiteral("%1 row(s) of %2").arg(removed[i]).arg(stray.tables[i].name);
        total += removed[i];
    }
    return QStringLiteral("Stray Rows Removal.. Date & Time: ") + reports::runStamp() + crLf + crLf +
           why.left(1).toUpper() + why.mid(1) + crLf + QStringLiteral("\tRemoved in ") + p.PeriodText +
           QStringLiteral(": ") + counts.join(QStringLiteral(", ")) + QStringLiteral("; %1 row(s) in all.").arg(total) +
           crLf + crLf + QStringLiteral(" Removal Completed.");
}

// The forms of the catalog with rows stored under the LEA that has them not
// (strayRowsOf), as the catalog names them (upper case).
QStringList strayFormsOf(db::Connection& conn, const clsGlobalParam& p) {
    QStringList forms;
    db::Recordset catalog;
    catalog.open(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS ORDER BY FORM_NAME"), conn);
    const Variant county(p.CountyID), district(p.DistrictID), school(p.SchoolId), year(p.ReportYear),
        period(p.ReportPeriod);
    for (; !catalog.EOF(); catalog.moveNext()) {
        const QString form = textOf(catalog.field(0).value()).trimmed();
        if (!form.isEmpty() && strayRowsOf(conn, form, county, district, school, year, period)) forms << form.toUpper();
    }
    return forms;
}

// Whether the LEA is a county office's charter school, whose forms list
// leaves out the charter forms its charter test does not open.
bool countyOfficeCharterSchool(std::int32_t userGroup, std::int64_t districtId) {
    return userGroup == 4 && QString::number(districtId).left(2) == QLatin1String("10");
}

// The catalog conditions of a listing, with their parameters, for the context
// and the ticked menu items. Without form numbers: the forms of the LEA kind
// (column kindColumn) and the category; with them, those forms alone. Both
// keep to the forms in use in the report year and reported in the period.
// This scope is the same for every LEA of the LEA list; catalogFilter adds
// what the list of the LEA with the focus leaves out besides: a county
// office's charter school lists only the charter forms it has (formholders:
// the forms marked for county offices include the charter block grant, which
// opens for some charter types only), and a form it has not while rows of it
// stand under the school, so that the person can remove them.
struct CatalogFilter {
    QString where;
    db::Params params;
};

CatalogFilter catalogScope(const frmMain& w, const QString& kindColumn, const QString& formNos,
                           const QString& category) {
    const clsGlobalParam& p = gParam();
    CatalogFilter f;
    if (formNos.isEmpty()) {
        requireProgramIdentifier(kindColumn, QStringLiteral("LEA kind column"));
        f.where = QStringLiteral("f.%1 = 'Y'").arg(kindColumn);
        if (isTicked(w, "mnu_PY_P2"))
            f.where += QStringLiteral(" AND f.FORM_NO <> 27 AND f.FORM_NO <> 28");
        else if (p.LogonUserGroup == 7)
            f.where += QStringLiteral(" AND f.FORM_NO <> 89 AND f.FORM_NO <> 30");
        if (!category.isEmpty()) {
            f.where += QStringLiteral(" AND f.CATEGORY = ?");
            f.params.push_back(Variant(category));
        }
    } else {
        // Validated by refreshForms: whole numbers separated by commas.
        f.where = QStringLiteral("f.FORM_NO IN (%1)").arg(formNos);
    }
    const QString fyColumn = QStringLiteral("FY_%1").arg(p.ReportYear);
    requireProgramIdentifier(fyColumn, QStringLiteral("fiscal year column"));
    f.where += QStringLiteral(" AND f.%1 = 'Y' AND f.REPORTING_PERIOD LIKE ?").arg(fyColumn);
    f.params.push_back(Variant(QStringLiteral("%") + p.PeriodText + QStringLiteral("%")));
    return f;
}

CatalogFilter catalogFilter(const frmMain& w, const QString& kindColumn, const QString& formNos,
                            const QString& category) {
    const clsGlobalParam& p = gParam();
    CatalogFilter f = catalogScope(w, kindColumn, formNos, category);
    // A form with rows stored under the LEA that has it not is listed
    // whatever the LEA kind and category, so that the person finds them.
    if (formNos.isEmpty()) {
        const QStringList stray = strayFormsOf(gAdoUtil().Conn(), p);
        if (!stray.isEmpty()) {
            QStringList marks;
            for (const QString& form : stray) {
                marks << QStringLiteral("?");
                f.params.push_back(Variant(form));
            }
            f.where = QStringLiteral("((") + f.where + QStringLiteral(") OR UPPER(f.FORM_NAME) IN (") +
                      marks.join(QStringLiteral(", ")) + QStringLiteral("))");
        }
    }
    if (countyOfficeCharterSchool(p.UserGroup, p.DistrictID)) {
        QStringList closed;
        db::Connection& conn = gAdoUtil().Conn();
        const Variant county(p.CountyID), district(p.DistrictID), school(p.SchoolId), year(p.ReportYear);
        for (const EntryScreenDispatch& e : entryScreenDispatchTable())
            if (e.test == EntryTest::Charter && !formholders::leaHoldsForm(conn, e.formName, county, district, school, year) &&
                !strayRowsOf(conn, e.formName, county, district, school, year, Variant(p.ReportPeriod)))
                closed << e.formName;
        for (const QString& name : closed) {
            f.where += QStringLiteral(" AND UPPER(f.FORM_NAME) <> ?");
            f.params.push_back(Variant(name));
        }
    }
    return f;
}

// The LEA-kind column of the catalog and the caption of the LEA list.
struct LeaKind {
    QString column;
    QString caption;
};

LeaKind leaKindOf(const clsGlobalParam& p) {
    const QString column = formsGridKindColumn(p.LogonUserGroup, p.UserGroup, p.DistrictID);
    if (p.LogonUserGroup == 2 && p.UserGroup == 4) return {column, "Charter School(s)"};
    switch (p.UserGroup) {
    case 2: return {column, "County Offices of Education"};
    case 7: return {column, "County Auditor"};
    case 3: return {column, "District(s)"};
    case 4: return {column, "Charter School(s)"};
    case 5: return {column, "SELPA(s)"};
    default: return {column, "School District(s)"};
    }
}

}  // namespace

// ---- listing -----------------------------------------------------------------

void frmMain::refreshForms(const QString& FormNo, const QString& category) {
    // The form numbers go into an IN list: only whole numbers are taken.
    QStringList numbers;
    if (!FormNo.trimmed().isEmpty()) {
        for (const QString& part : FormNo.split(QLatin1Char(','))) {
            bool ok = false;
            const qlonglong n = part.trimmed().toLongLong(&ok);
            if (!ok) {
                guarded(kModule, QStringLiteral("refreshForms"), [&] {
                    throw VbError(5, QStringLiteral("Invalid procedure call or argument: form numbers \"%1\"")
                                         .arg(FormNo));
                });
                return;
            }
            numbers << QString::number(n);
        }
    }
    const FormsListing listing{numbers.join(QLatin1Char(',')), category};

    // A refresh asked for while one runs (from events handled in the middle of
    // it) is done once the running one has finished, with the latest arguments.
    if (m_refreshingForms) {
        m_pendingListing = listing;
        m_formsRefreshPending = true;
        return;
    }
    m_refreshingForms = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_refreshingForms};
    FormsListing next = listing;
    for (;;) {
        m_formsRefreshPending = false;
        refreshFormsOnce(next);
        if (!m_formsRefreshPending) break;
        next = m_pendingListing;
    }
}

void frmMain::refreshFormsOnce(const FormsListing& listing) {
    guarded(kModule, QStringLiteral("refreshForms"), [&] {
        const clsGlobalParam& p = gParam();
        const LeaKind kind = leaKindOf(p);
        if (lblLeaList) lblLeaList->setText(kind.caption);

        if (!onRow(rsDist.get())) {
            if (m_formsModel) m_formsModel->unbind();
            rsForm.reset();
            return;
        }

        m_formsListing = listing;
        Initialize_Forms_status();

        const CatalogFilter filter = catalogFilter(*this, kind.column, listing.formNos, listing.category);
        db::Params params = {Variant(p.CountyID), Variant(p.DistrictID), Variant(p.SchoolId),
                             Variant(p.ReportYear), Variant(p.ReportPeriod)};
        params.insert(params.end(), filter.params.begin(), filter.params.end());
        const QString statusJoin = QStringLiteral(
            " FROM QTV_TRUV_FORMS f INNER JOIN LEA_FORMS_STATUS s ON s.FORM_NO = f.FORM_NO"
            " AND s.COUNTY_ID = ? AND s.SCHOOL_DISTRICT_ID = ? AND s.SCHOOL_ID = ?"
            " AND s.FISCAL_YEAR = ? AND s.PERIOD_ID = ?");
        // The counts as a form's status reads: those of a form checked since
        // its last change, else empty (a withdrawn check is no "0 errors").
        const QString checkedCounts = formstatus::checkedCountSql(QStringLiteral("NUM_ERROR"), QStringLiteral("s.")) +
                                      QStringLiteral(" AS NUM_ERROR, ") +
                                      formstatus::checkedCountSql(QStringLiteral("NUM_WARNING"), QStringLiteral("s.")) +
                                      QStringLiteral(" AS NUM_WARNING");
        QString sql;
        if (listing.formNos.isEmpty()) {
            // A status row whose reason code has no reason row is listed all the same.
            sql = QStringLiteral(
                      "SELECT f.SELECTED, f.FORM_DISPLAY_NAME, s.PY_FORMS_CORRECTED AS CORRECTED,"
                      " t.PY_REASON_DESC AS REASON_CODE, f.FORM_TITLE1, f.FORM_NAME, f.FORM_NO,"
                      " CAST(s.CERTIFICATE_NUMBER AS TEXT) AS CERTIFICATE_NUMBER,"
                      " s.NUM_RECORD, ") + checkedCounts + QStringLiteral(", s.LAST_MODIFIED_DATE,"
                      " s.LAST_EDIT_CHECK_DATE, s.LAST_EXPORT_DATE, s.LAST_IMPORT_DATE,"
                      " s.PY_CORRECTION_NOTE, s.PY_REASON_CODE, f.program_type") +
                  statusJoin +
                  QStringLiteral(" LEFT JOIN PY_CORRECTION_REASON t ON t.PY_REASON_CODE = s.PY_REASON_CODE");
        } else {
            sql = QStringLiteral(
                      "SELECT f.SELECTED, f.FORM_DISPLAY_NAME, f.FORM_TITLE1, f.FORM_NAME, f.FORM_NO,"
                      " CAST(s.CERTIFICATE_NUMBER AS TEXT) AS CERTIFICATE_NUMBER,"
                      " s.NUM_RECORD, ") + checkedCounts + QStringLiteral(", s.LAST_MODIFIED_DATE,"
                      " s.LAST_EDIT_CHECK_DATE, s.LAST_EXPORT_DATE, s.LAST_IMPORT_DATE, f.program_type") +
                  statusJoin;
        }
        sql += QStringLiteral(" WHERE ") + filter.where + QStringLiteral(" ORDER BY f.FORM_NAME");

        auto listingSet = openShared(sql, params);
        formatCertificateColumn(*listingSet);

        if (m_formsModel) m_formsModel->unbind();
        rsForm = std::move(listingSet);
        refresh_dgForms();

        // Back on the form opened last.
        const QString formname = gParam().formname;
        if (formname.trimmed().isEmpty()) return;
        if (rsForm->recordCount() == 0) return;
        rsForm->moveFirst();
        while (!rsForm->EOF()) {
            if (textOf(rsForm->value(QStringLiteral("FORM_NAME"))) == formname) break;
            rsForm->moveNext();
        }
        if (m_formsModel) m_formsModel->notifyMoved();
    });
}

void frmMain::refresh_dgForms() {
    guarded(kModule, QStringLiteral("refresh_dgForms"), [&] {
        if (!m_formsModel) m_formsModel = new RecordsetModel(this);
        if (dgForms && dgForms->model() != m_formsModel) m_formsModel->attachView(dgForms);
        // An empty listing leaves the grid unbound.
        if (!rsForm || !rsForm->isOpen() || rsForm->recordCount() == 0) {
            m_formsModel->unbind();
            return;
        }
        m_formsModel->bind(rsForm.get());
        RecordsetModel& m = *m_formsModel;
        m.setWidth(QStringLiteral("FORM_DISPLAY_NAME"), 5000);
        const bool corrections = correctionsMode(*this);
        m.setWidth(QStringLiteral("CORRECTED"), corrections ? 1100 : 0);
        m.setWidth(QStringLiteral("REASON_CODE"), corrections ? 2000 : 0);
        m.setWidth(QStringLiteral("PROGRAM_TYPE"), 0);
        for (const char* hidden : {"FORM_TITLE1", "FORM_NAME", "FORM_NO", "PY_CORRECTION_NOTE", "PY_REASON_CODE"}) {
            const int col = m.columnIndex(QString::fromLatin1(hidden));
            if (col < 0) continue;
            m.setVisible(col, false);
            m.setWidth(col, 0);
        }
        m.setCaption(QStringLiteral("FORM_DISPLAY_NAME"), QStringLiteral("ENTRY SCREEN NAME"));
        m.applyLayout();
        m.notifyMoved();
    });
}

void frmMain::Initialize_Forms_status() {
    guarded(kModule, QStringLiteral("Initialize_Forms_status"), [&] {
        const clsGlobalParam& p = gParam();
        const LeaKind kind = leaKindOf(p);
        // Status rows only for the forms that the listing shows.
        const CatalogFilter filter =
            catalogFilter(*this, kind.column, m_formsListing.formNos, m_formsListing.category);
        formchange::addCreatedStatusRows(gAdoUtil().Conn(), p, filter.where, filter.params);
    });
}

std::unique_ptr<db::Recordset> frmMain::openTickedPrograms() {
    if (!rsForm || !rsForm->isOpen()) return nullptr;
    const clsGlobalParam& p = gParam();
    const CatalogFilter scope =
        catalogScope(*this, leaKindOf(p).column, m_formsListing.formNos, m_formsListing.category);
    db::Params params = {Variant(p.CountyID), Variant(p.DistrictID), Variant(p.SchoolId), Variant(p.ReportYear),
                         Variant(p.ReportPeriod)};
    params.insert(params.end(), scope.params.begin(), scope.params.end());
    // The single-form listing has no correction column.
    const QString corrected = m_formsListing.formNos.isEmpty() ? QStringLiteral("s.PY_FORMS_CORRECTED")
                                                               : QStringLiteral("NULL");
    return openShared(QStringLiteral("SELECT f.SELECTED, f.FORM_DISPLAY_NAME, f.FORM_TITLE1, f.FORM_NO, f.FORM_NAME, ") + corrected +
                          QStringLiteral(" AS CORRECTED, f.program_type FROM QTV_TRUV_FORMS f"
                                         " LEFT JOIN LEA_FORMS_STATUS s ON s.FORM_NO = f.FORM_NO AND s.COUNTY_ID = ?"
                                         " AND s.SCHOOL_DISTRICT_ID = ? AND s.SCHOOL_ID = ? AND s.FISCAL_YEAR = ?"
                                         " AND s.PERIOD_ID = ? WHERE ") +
                          scope.where + QStringLiteral(" AND UPPER(f.SELECTED) = 'YES' ORDER BY f.FORM_NAME"),
                      params);
}

namespace {

QString notHeldTextOf(db::Connection& conn, const formholders::Holders& holders, std::int32_t year, std::int64_t county,
                      std::int64_t district, std::int64_t school, const QString& form) {
    if (!holders.known) return QString();
    // Only a form kept per school whose own rows are held to its holders is
    // refused by them here; the rows of a district form held to some
    // districts are named where each road reads its rows
    // (formtables::rowsHeldTo).
    if (!formholders::keptPerSchool(form) || !formtables::rowsHeldTo(conn, form)) return QString();
    db::Recordset lea;
    lea.open(QStringLiteral("SELECT ") + holders.hasForm() +
                 QStringLiteral(", SCHOOL_DISTRICT_NAME, SCHOOL_NAME FROM OVM_LEAS WHERE FISCAL_YEAR = ?"
                                " AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND STAT_TYPE = 'OPEN'"),
             conn, {Variant(year), Variant(county), Variant(district), Variant(school)});
    if (lea.EOF() || lea.field(0).value().toLong() != 0) return QString();
    const QString name = textOf(lea.field(school == 0 ? 1 : 2).value()).trimmed();
    const QString schoolText = school == 0 ? QStringLiteral("0") : QString::number(school).rightJustified(7, QLatin1Char('0'));
    const QString countyText = QString::number(county).rightJustified(2, QLatin1Char('0'));
    return formholders::noSuchFormText(holders, countyText, QString::number(district), schoolText, name);
}

}  // namespace

exchange::PairNotHeld frmMain::notHeldRule(db::Connection& conn, std::int32_t year) {
    auto holders = std::make_shared<std::map<QString, formholders::Holders>>();
    return [&conn, year, holders](const exchange::ExportLea& lea, const exchange::ExportProgram& program) {
        const QString form = program.formName.trimmed();
        auto at = holders->find(form.toUpper());
        if (at == holders->end()) at = holders->emplace(form.toUpper(), formholders::holdersOf(conn, form)).first;
        return notHeldTextOf(conn, at->second, year, lea.county(), lea.district(), lea.school(), form);
    };
}

void frmMain::Refresh_Forms_By_Category() {
    static const struct {
        const char* item;
        const char* category;
    } kOrder[] = {
        {"mnuLEA_Charter_Attendance", "CA"}, {"mnuLEA_COE_Attendance", "A"}, {"mnuLEA_SD_Attendance", "A"},
        {"mnuLEA_SD_Revenue", "R"},          {"mnuTAX_SD", "T"},             {"mnuLEA_COE_Revenue", "R"},
        {"mnuSelpa", "S"},
    };
    for (const auto& o : kOrder) {
        if (isTicked(*this, o.item)) {
            refreshForms(QString(), QString::fromLatin1(o.category));
            return;
        }
    }
}

// ---- mouse -----------------------------------------------------------------------

void frmMain::connectFormsItems() {
    if (!dgForms) return;
    auto* mouse = new FormsGridMouse(this);
    m_gridMouseFilters.append(mouse);
    // The mouse reaches the cells, the record selectors (row headers) and the
    // column headers through their viewports, not through the views themselves.
    dgForms->viewport()->installEventFilter(mouse);
    dgForms->verticalHeader()->viewport()->installEventFilter(mouse);
    dgForms->horizontalHeader()->viewport()->installEventFilter(mouse);
    dgForms->viewport()->setMouseTracking(true);
    if (!m_formsModel) m_formsModel = new RecordsetModel(this);
    m_formsModel->attachView(dgForms);
}

void frmMain::dgForms_MouseDown(int x, int y) {
    guarded(kModule, QStringLiteral("dgForms_MouseDown"), [&] {
        dgFormsRowValue = -1;
        dgFormsColValue = -1;
        if (!dgForms) return;
        const QPoint p(x, y);
        QHeaderView* rows = dgForms->verticalHeader();
        QWidget* cells = dgForms->viewport();
        QHeaderView* cols = dgForms->horizontalHeader();
        // Points are in the grid's coordinates; the header and cell queries take
        // their own viewport's.
        auto inside = [&](QWidget* part) {
            return part->isVisibleTo(dgForms) && QRect(part->mapTo(dgForms, QPoint(0, 0)), part->size()).contains(p);
        };
        if (inside(rows->viewport())) {
            // The record selector: a row, no column.
            const QPoint local = rows->viewport()->mapFrom(dgForms, p);
            dgFormsRowValue = static_cast<std::int16_t>(rows->logicalIndexAt(local.y()));
        } else if (inside(cells)) {
            const QPoint local = cells->mapFrom(dgForms, p);
            dgFormsRowValue = static_cast<std::int16_t>(dgForms->rowAt(local.y()));
            dgFormsColValue = static_cast<std::int16_t>(dgForms->columnAt(local.x()));
        } else if (inside(cols->viewport())) {
            dgFormsColValue = static_cast<std::int16_t>(
                cols->logicalIndexAt(cols->viewport()->mapFrom(dgForms, p).x()));
        }
        // The grid moves to the row pressed, as a grid does.
        if (dgFormsRowValue >= 0 && m_formsModel && m_formsModel->isBound())
            m_formsModel->setCurrentRow(dgFormsRowValue);
    });
}

void frmMain::dgForms_MouseMove() {
    // A table view has no split panes to take away.
}

// ---- click -----------------------------------------------------------------------

void frmMain::dgForms_Click() {
    bool opening = false;
    guarded(kModule, QStringLiteral("dgForms_Click"), [&] {
        const int gridRow = (m_formsModel && m_formsModel->isBound()) ? m_formsModel->currentRow() : -1;
        if (gridRow < 0 || dgFormsRowValue < 0) return;
        if (gParam().UserGroup == 4 && gParam().SchoolName.trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("Please re-select the LEA."), ui::mb::Information);
            ShowWaitMsg(QString());
            activateWindow();
            return;
        }
        switch (dgFormsColValue) {
        case 0: toggleFormSelection(); break;
        case 2: openCorrectionWindow(); break;
        case -1: opening = true; break;
        default: break;
        }
    });
    if (opening) openEntryScreen();
}

void frmMain::toggleFormSelection() {
    doEvents();
    if (!m_formsModel || !rsForm) return;
    m_formsModel->setCurrentRow(dgFormsRowValue);
    if (rsForm->absolutePosition() < 1) return;
    const QString mark = textOf(rsForm->value(QStringLiteral("SELECTED")));
    QString next;
    if (mark == QLatin1String("Yes")) next = QStringLiteral("No");
    else if (mark == QLatin1String("No")) next = QStringLiteral("Yes");
    if (!next.isEmpty()) {
        // The mark is stored in the catalog; the listing shows it at once.
        gAdoUtil().Conn().execute(QStringLiteral("UPDATE QTV_TRUV_FORMS SET SELECTED = ? WHERE FORM_NO = ?"),
                                  {Variant(next), rsForm->value(QStringLiteral("FORM_NO"))});
        rsForm->setValue(QStringLiteral("SELECTED"), Variant(next));
        rsForm->update();
    }
    mintSavedFormPosition = static_cast<std::int16_t>(rsForm->absolutePosition());
    refresh_dgForms();
}

void frmMain::openCorrectionWindow() {
    doEvents();
    if (!m_formsModel || !rsForm) return;
    m_formsModel->setCurrentRow(dgFormsRowValue);
    const Variant records = rsForm->value(QStringLiteral("NUM_RECORD"));
    if (isBlank(records) || records.toDouble() == 0.0 || rsForm->absolutePosition() < 1) return;
    // The stored reason and note of a corrected form, else none: the window
    // never starts from what an earlier opening left behind.
    if (textOf(rsForm->value(QStringLiteral("CORRECTED"))) == QLatin1String("Yes")) {
        gCorrectionNote = textOf(rsForm->value(QStringLiteral("PY_CORRECTION_NOTE")));
        gCorrectionReasonCode = intOf(rsForm->value(QStringLiteral("PY_REASON_CODE")));
    } else {
        gCorrectionNote.clear();
        gCorrectionReasonCode = 0;
    }
    mintSavedFormPosition = static_cast<std::int16_t>(rsForm->absolutePosition());
    gCorrectionFormNo = intOf(rsForm->value(QStringLiteral("FORM_NO")));

    std::unique_ptr<EntryWindow> window = createCorrectionReasonWindow();
    if (!window) {
        ui::msgBox(correctionReasonWindowMissingText(), ui::mb::Information);
        return;
    }
    window->showModal();
    window.reset();

    ShowWaitMsg(QStringLiteral("Please wait..."));
    struct CloseWait {
        ~CloseWait() { ShowWaitMsg(QString()); }
    } closeWait;
    rsForm->requery();
    formatCertificateColumn(*rsForm);
    refresh_dgForms();

    // The LEA is corrected while any of its forms is, in the year.
    const clsGlobalParam& p = gParam();
    const Variant school = leaGridValue(*this, "SCHOOL_ID");
    RecountLeaCorrected(gAdoUtil().Conn(), p.ReportYear,
                        QStringLiteral(" AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                        {Variant(p.CountyID), Variant(p.DistrictID), Variant(longOf(school))});
    RefreshLEAs();

    static const struct {
        int group;
        const char* item;
        const char* category;
    } kRefill[] = {
        {2, "mnuLEA_COE_Attendance", "A"}, {2, "mnuLEA_COE_Revenue", "R"}, {7, "mnuTAX_SD", "T"},
        {3, "mnuLEA_SD_Attendance", "A"},  {3, "mnuLEA_SD_Revenue", "R"},  {4, "mnuLEA_Charter_Attendance", "CA"},
        {5, "mnuSelpa", "S"},
    };
    for (const auto& r : kRefill) {
        if (gParam().UserGroup == r.group && isTicked(*this, r.item)) {
            refreshForms(QString(), QString::fromLatin1(r.category));
            break;
        }
    }
    refresh_dgForms();
    RefreshTopandBottomGrid(false);
    SyncRS2SavedValues();
}

bool frmMain::IsDistrictAttendanceFormApplicable(const QString& FormName) {
    return districtAttendanceFormApplies(FormName, gParam().AllCharterDistrict);
}

bool frmMain::IsCharterFormApplicable(const QString& FormName) {
    return guardedValue<bool>(kModule, QStringLiteral("IsCharterFormApplicable"),
                              [&] { return charterFormOpens(FormName); }, false);
}

// ---- opening an entry screen -------------------------------------------------------

namespace {

enum class Opening { Stop, Refused, Stray, NotImplemented, Show };

// The lookups of the opening: an open row of the LEA directory of the report year.
const QString kLeaLookup = QStringLiteral("SELECT * FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' AND ");

// The grades and small-district flag of the district's open row, when there is one.
void readGrades(bool withSmallDistrict) {
    clsGlobalParam& p = gParam();
    auto rs = openShared(kLeaLookup + QStringLiteral("LEA_TYPE = 3 AND SCHOOL_DISTRICT_ID = ?"),
                         {Variant(p.ReportYear), Variant(p.DistrictID)});
    if (rs->recordCount() == 0) return;
    rs->moveFirst();
    const Variant low = rs->value(QStringLiteral("LOWEST_GRADE"));
    const Variant high = rs->value(QStringLiteral("HIGHEST_GRADE"));
    p.GradeEditLow = isBlank(low) ? std::int16_t(0) : low.toInt();
    p.GradeEditHigh = isBlank(high) ? std::int16_t(12) : high.toInt();
    if (withSmallDistrict) p.SmallDistrict = flagOf(rs->value(QStringLiteral("SMALL_DISTRICT")));
}

}  // namespace

void frmMain::openEntryScreen() {
    setEnabled(false);
    struct Enable {
        frmMain* w;
        ~Enable() { w->setEnabled(true); }
    } enableOnExit{this};

    Opening outcome = Opening::Stop;
    std::unique_ptr<EntryWindow> window;
    QString refusedName;
    std::optional<StrayRows> stray;   // rows of the form stored under an LEA without it
    QString strayWhy;

    // Every step up to the creation of the window; a step that fails is
    // reported and ends the opening.
    const bool prepared = guarded(kModule, QStringLiteral("dgForms_Click"), [&] {
        outcome = Opening::Stop;
        window.reset();
        mintSavedFormPosition = static_cast<std::int16_t>(rsForm ? rsForm->absolutePosition() : -1);
        if (!onRow(rsForm.get())) return;

        clsGlobalParam& p = gParam();
        const db::Recordset& r = *rsForm;
        p.formname = textOf(r.value(QStringLiteral("FORM_NAME")));
        p.FormDisplayTitle = textOf(r.value(QStringLiteral("FORM_TITLE1")));
        p.FormDisplayName = textOf(r.value(QStringLiteral("FORM_DISPLAY_NAME")));
        p.FormNo = longOf(r.value(QStringLiteral("FORM_NO")));
        p.LastModifiedDate = dateOf(r.value(QStringLiteral("LAST_MODIFIED_DATE")));
        p.EditCheckDate = dateOf(r.value(QStringLiteral("LAST_EDIT_CHECK_DATE")));
        p.NumError = intOf(r.value(QStringLiteral("NUM_ERROR")));
        p.NumRecord = intOf(r.value(QStringLiteral("NUM_RECORD")));
        p.NumWarning = intOf(r.value(QStringLiteral("NUM_WARNING")));
        if (p.formname.isEmpty()) return;
        const QString name = p.formname.toUpper();

        // The district's flags.
        {
            auto rs = openShared(kLeaLookup + QStringLiteral("(LEA_TYPE = 2 OR LEA_TYPE = 3) AND SCHOOL_DISTRICT_ID = ?"),
                                 {Variant(p.ReportYear), Variant(p.DistrictID)});
            if (rs->recordCount() > 0) {
                rs->moveFirst();
                p.AllCharterDistrict = triEquals(rs->value(QStringLiteral("AllCharterDistrict")), -1) == Tri::True
                                           ? std::int16_t(-1)
                                           : std::int16_t(0);
                p.RocpId = longOf(rs->value(QStringLiteral("Rocp")));
                p.RocpType = longOf(rs->value(QStringLiteral("Rocp_Type")));
                p.SmallRocp = triEquals(rs->value(QStringLiteral("Rocp_Small")), 1) == Tri::True ? std::int16_t(-1)
                                                                                                  : std::int16_t(0);
                p.AttCoeBlockRocp = flagOf(rs->value(QStringLiteral("ExceptionAttCoe")));
            } else {
                // No open directory row: no flag of an earlier LEA carries over.
                p.AttCoeBlockRocp = 0;
            }
        }

        const EntryScreenDispatch* entry = findEntryScreenDispatch(name);
        if (!entry) {
            outcome = Opening::NotImplemented;
            return;
        }

        // Rows of the form stored under an LEA that has no such form (an
        // import, or a later change of the directory): no window opens them,
        // whatever the form's own opening test says, so the person is told of
        // them here and may remove them. A read that cannot be made names no
        // rows: the opening's own tests decide.
        const auto leaName = [&] { return textOf(leaGridValue(*this, p.UserGroup == 4 ? "SCHOOL_NAME" : "DISTRICT_NAME")); };
        try {
            db::Connection& conn = gAdoUtil().Conn();
            stray = strayRowsOf(conn, name, Variant(p.CountyID), Variant(p.DistrictID), Variant(p.SchoolId),
                                Variant(p.ReportYear), Variant(p.ReportPeriod));
            if (stray)
                strayWhy = formholders::noSuchFormText(
                    formholders::holdersOf(conn, name), QString::number(p.CountyID), QString::number(p.DistrictID),
                    QString::number(p.SchoolId), leaName().trimmed());
        } catch (const std::exception&) {
            stray.reset();
        }

        bool open = !stray;
        if (open && entry->test == EntryTest::District) open = IsDistrictAttendanceFormApplicable(name);
        else if (open && entry->test == EntryTest::Charter) open = IsCharterFormApplicable(name);

        const db::Params year{Variant(p.ReportYear)};
        auto lookup = [&](const QString& tail, db::Params more) {
            db::Params params = year;
            params.insert(params.end(), more.begin(), more.end());
            return hasRows(kLeaLookup + tail, params);
        };
        const Variant district(p.DistrictID);
        if (open) {
            if (name == QLatin1String("BRL_SD_CSP_NEW")) {
                readGrades(true);
                open = p.GradeEditLow <= 8;
            } else if (name == QLatin1String("BRL_SD_NSES_ADA")) {
                open = QStringList({"ELEM", "ELEMENTARY", "UNIFIED", "UNIF"}).contains(p.DistrictType);
            } else if (name == QLatin1String("BRL_SD_NSHS_ADA") || name == QLatin1String("BRL_SD_NSCHS_ADA")) {
                open = QStringList({"HIGH", "UNIFIED", "UNIF"}).contains(p.DistrictType);
            } else if (name == QLatin1String("ATT_SD")) {
                readGrades(false);
            } else if (name == QLatin1String("ATT_SD_BS")) {
                open = lookup(QStringLiteral("LEA_TYPE = 3 AND is_basic_aid_CHOICE = -1 AND SCHOOL_DISTRICT_ID = ?"),
                              {district});
            } else if (name == QLatin1String("ATT_SD_SUPP")) {
                open = lookup(QStringLiteral("LEA_TYPE = 3 AND SCHOOL_DISTRICT_ID = ? AND EXCEPTION_ATT_SUPP = -1"),
                              {district});
            } else if (name == QLatin1String("SE_SDCOE_ROCPH")) {
                open = lookup(QStringLiteral("DISTRICT_TYPE <> 'ELEMENTARY' AND (LEA_TYPE = 2 OR LEA_TYPE = 3)"
                                             " AND SCHOOL_DISTRICT_ID = ?"),
                              {district});
            } else if (name == QLatin1String("HIGHRISKYOUTH")) {
                open = lookup(QStringLiteral("HighRiskYouth = -1 AND (LEA_TYPE = 2 OR LEA_TYPE = 3)"
                                             " AND SCHOOL_DISTRICT_ID = ?"),
                              {district});
            } else if (name == QLatin1String("ROCPSCHOOL")) {
                if (p.UserGroup == 2) open = p.SmallRocp != 0 && p.RocpType != 3;
                else if (p.UserGroup == 3) open = p.SmallRocp != 0 && p.RocpType == 3;
                else open = false;
            } else if (name == QLatin1String("TAX")) {
                const Variant id = leaGridValue(*this, "DISTRICT_ID");
                open = !isBlank(id) && vb::strOrEmpty(id).trimmed().left(2) == QLatin1String("10");
            } else if (name == QLatin1String("SPEDTAXALLOC")) {
                open = lookup(QStringLiteral("LEA_TYPE = 2 AND selpaTax = -1 AND COUNTY_ID = ?"),
                              {Variant(p.CountyID)});
            } else if (name == QLatin1String("SELPAADAALLOC")) {
                open = p.LogonUserGroup == 2 &&
                       lookup(QStringLiteral("LEA_TYPE = 2 AND selpaada = -1 AND COUNTY_ID = ?"),
                              {Variant(p.CountyID)});
            } else if (name == QLatin1String("INFANTFUNDING")) {
                open = textOf(leaGridValue(*this, "SELPA_AU_REGION")) == textOf(leaGridValue(*this, "SELPA_REGION")) &&
                       hasRows(QStringLiteral("SELECT InfantProgram FROM OVM_LEAS WHERE LEA_TYPE = 5"
                                              " AND InfantProgram = -1 AND FISCAL_YEAR = ? AND SCHOOL_DISTRICT_ID = ?"
                                              " AND COUNTY_ID = ? AND STAT_TYPE = 'OPEN' AND SCHOOL_ID = ?"),
                               {Variant(p.ReportYear), district, Variant(p.CountyID), Variant(p.SchoolId)});
            }
        }
        if (!open) {
            refusedName = leaName();
            outcome = stray ? Opening::Stray : Opening::Refused;
            return;
        }
        if (!isEntryScreenRegistered(name)) {
            outcome = Opening::NotImplemented;
            return;
        }
        window = createEntryScreen(name);
        if (!window)
            throw VbError(429, QStringLiteral("The window %1 could not be created").arg(entry->windowName));
        outcome = Opening::Show;
    });

    if (!prepared) {
        // Reported already; nothing was opened and nothing is refreshed.
        ShowWaitMsg(QString());
        ScreenMouseEnabled(true);
        return;
    }
    switch (outcome) {
    case Opening::Stop:
        return;
    case Opening::Refused:
        setEnabled(true);
        ShowWaitMsg(QString());
        ScreenMouseEnabled(true);
        ui::msgBox(QStringLiteral("This entry screen is not applicable for ") + refusedName, ui::mb::Information);
        return;
    case Opening::Stray: {
        setEnabled(true);
        ShowWaitMsg(QString());
        ScreenMouseEnabled(true);
        const clsGlobalParam& p = gParam();
        const QString text = QStringLiteral("This entry screen is not applicable for ") + refusedName +
                             QStringLiteral(":\n") + strayWhy.left(1).toUpper() + strayWhy.mid(1) +
                             QStringLiteral("\n%1 stored row(s) of it in %2 go into no export. Remove them?")
                                 .arg(stray->total())
                                 .arg(p.PeriodText);
        if (ui::msgBox(text, ui::mb::YesNo | ui::mb::Question | ui::mb::DefaultButton2 | ui::mb::AbandonNo) !=
            ui::Answer::Yes) return;
        QString log;
        guarded(kModule, QStringLiteral("dgForms_Click"), [&] {
            log = removeStrayRows(gAdoUtil().Conn(), gParam(), *stray, strayWhy);
            RefreshTopandBottomGrid(true);
        });
        if (!log.isEmpty()) TransferStatus(log);
        return;
    }
    case Opening::NotImplemented:
        setEnabled(true);
        ScreenMouseEnabled(true);
        ui::msgBox(entryScreenNotImplementedText(gParam().FormDisplayName), ui::mb::Information);
        return;
    case Opening::Show:
        break;
    }

    auto* leaModel = dgLEA ? qobject_cast<RecordsetModel*>(dgLEA->model()) : nullptr;
    const int keptLeaRow = leaModel ? leaModel->currentRow() : -1;

    // The modal window blocks this one; disabled, this window would disable it.
    setEnabled(true);
    const bool shown = guarded(kModule, QStringLiteral("dgForms_Click"), [&] { window->showModal(); });
    window.reset();
    setEnabled(false);
    if (!shown) {
        ShowWaitMsg(QString());
        ScreenMouseEnabled(true);
        return;
    }

    ShowWaitMsg(QStringLiteral("Please wait..."));
    Time_Process();
    ShowWaitMsg(QString());
    doEvents();
    doEvents();
    guarded(kModule, QStringLiteral("dgForms_Click"), [&] { RefreshTopandBottomGrid(true); });
    doEvents();
    doEvents();

    setEnabled(true);
    activateWindow();
    if (dgLEA) dgLEA->setFocus();
    leaModel = dgLEA ? qobject_cast<RecordsetModel*>(dgLEA->model()) : nullptr;
    if (leaModel && keptLeaRow >= 0 && leaModel->currentRow() != keptLeaRow) leaModel->setCurrentRow(keptLeaRow);
    doEvents();
    doEvents();
}

}  // namespace pd
