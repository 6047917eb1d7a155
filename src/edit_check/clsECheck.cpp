// clsECheck: construction, metadata members, SQL helpers, the key filter and
// the session's engines.
#include "edit_check/clsECheck.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/EntryScreen.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsTableCols.h"

namespace pd {

// Supplies a check engine with its context, metadata, SQL access and row filter, then starts a
// check from a window's context. An engine takes the session's context when it is built, reads
// rules and cell metadata through a snapshot, and combines the context with the current row into a
// KeyFilter. The CheckError overloads replace that context, turn the window name into a table name
// and hand it to errorCheckTable. Two engines are held for the session, and a separate non-owning
// pointer names the current one.
std::int32_t gNewDistrictId = 0;

namespace {
const QString kSource = QStringLiteral("clsECheck");

// The function-local static is built on first use, so a viewer can be set at any point of
// start-up.
ErrorLogViewer& viewerSlot() {
    static ErrorLogViewer viewer;
    return viewer;
}

// Does not own its engine. It may name one outside g_engines, so the destructor clears it when
// that engine goes away.
clsECheck* g_current = nullptr;
std::unique_ptr<clsECheck> g_engines[2];
}  // namespace

void setErrorLogViewer(ErrorLogViewer viewer) { viewerSlot() = std::move(viewer); }
ErrorLogViewer& errorLogViewerForEngine() { return viewerSlot(); }

// ---- KeyFilter ---------------------------------------------------------------

void KeyFilter::add(const QString& displayTerm, const QString& column, const Variant& value) {
    // text and sql grow side by side, and the params must stay in the order of the question marks.
    // Year 2024 and period 3 give sql "FISCAL_YEAR = ? and PERIOD_ID = ?" with params 2024, 3; the
    // display terms bring their own leading blank.
    if (!text.isEmpty()) text += QStringLiteral(" and ");
    text += displayTerm;
    if (!sql.isEmpty()) sql += QStringLiteral(" and ");
    // The column name goes into the SQL as it stands and only the value is bound, so column must
    // be a name fixed by the program.
    sql += column + QStringLiteral(" = ?");
    params.push_back(value);
    // Keeps the first column without a value. In SQL "= ?" bound to Null matches no row, so this
    // marks a filter that cannot find its record.
    if ((value.isNull() || value.isEmpty()) && missingValue.isEmpty()) missingValue = column;
}

void KeyFilter::append(const KeyFilter& other) {
    // Without SQL nothing is taken over, not even the other filter's display text.
    if (other.sql.isEmpty()) return;
    if (!text.isEmpty() && !other.text.isEmpty()) text += QStringLiteral(" and ");
    text += other.text;
    if (!sql.isEmpty()) sql += QStringLiteral(" and ");
    sql += other.sql;
    params.insert(params.end(), other.params.begin(), other.params.end());
    // A gap already noted here wins over the other filter's, so the name stays that of the first
    // missing column in term order.
    if (missingValue.isEmpty()) missingValue = other.missingValue;
}

// ---- construction ------------------------------------------------------------

clsECheck::clsECheck(std::shared_ptr<const EngineSnapshot> snapshot) {
    guarded(kSource, QStringLiteral("Class_Initialize"), [&] {
        m_ownAdoUtil = std::make_unique<clsMyAdoUtils>();
        AdoUtil = m_ownAdoUtil.get();
        CommKeys.removeAll();
        for (const char* k : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID"})
            CommKeys.Add(Variant(QString::fromLatin1(k)));
        // Without a session context GParam keeps its defaults until CheckError fills it.
        if (hasGlobalParam()) gParam().CopyTo(GParam);
    });
    // May be null, as for the session engines; PreloadMetadataAndRules then takes the shared
    // snapshot.
    m_snapshot = std::move(snapshot);
    Init();
}

clsECheck::~clsECheck() {
    // Keeps gCurrentECheck() from returning a destroyed engine.
    if (g_current == this) g_current = nullptr;
}

void clsECheck::Init() {
    m_eval = std::make_unique<clsEval>();
}

void clsECheck::PreloadMetadataAndRules() {
    // Set before the load, so it records that a load was started, not that it succeeded.
    m_metadataRead = true;
    guarded(kSource, QStringLiteral("PreloadMetadataAndRules"), [&] {
        if (!m_snapshot) m_snapshot = EngineSnapshot::shared();
        m_rsTableInfo = m_snapshot->cloneTableInfo();
        m_rsErrorCheck = m_snapshot->cloneErrorCheck();
    });
    // Whatever the load left null becomes an empty recordset, so both members can be used without
    // a null test.
    if (!m_rsTableInfo) m_rsTableInfo = std::make_unique<db::Recordset>();
    if (!m_rsErrorCheck) m_rsErrorCheck = std::make_unique<db::Recordset>();
}

// ---- metadata members ----------------------------------------------------------

std::unique_ptr<db::Recordset> clsECheck::getCTFormulas(const clsGlobalParam& context) {
    std::unique_ptr<db::Recordset> rs;
    guarded(kSource, QStringLiteral("getCTFormulas"), [&] {
        // The name is pasted into the quoted filter text below, so it must pass the identifier
        // test first.
        requireProgramIdentifier(context.formname, QStringLiteral("form table"));
        // Each call filters and sorts its own clone, which leaves the cursor and filter of other
        // readers alone.
        rs = metadata().cloneTableInfo();
        rs->setFilter(QStringLiteral("TABLE_NAME = '") + context.formname +
                      QStringLiteral("' and CT_Fields <> ''"));
        rs->setSort(QStringLiteral("LINE_ORDER ASC"));
    });
    return rs;
}

std::unique_ptr<db::Recordset> clsECheck::getErrorCheckRules(const QString& table,
                                                             const QString& field) {
    std::unique_ptr<db::Recordset> rs;
    guarded(kSource, QStringLiteral("getErrorCheckRules"), [&] {
        requireProgramIdentifier(table, QStringLiteral("table"));
        requireProgramIdentifier(field, QStringLiteral("field"));
        rs = metadata().cloneErrorCheck();
        rs->setFilter(QStringLiteral("Table_Name='") + table + QStringLiteral("' and Field_Name='") +
                      field + QStringLiteral("'"));
        // Rules come back in Check_Order, the order in which a caller walks them.
        rs->setSort(QStringLiteral("Check_Order"));
    });
    return rs;
}

std::unique_ptr<db::Recordset> clsECheck::getRS_SQL(const QString& sql, const db::Params& params) {
    // Created ahead of the guarded block, so the result is not tied to a successful open; test
    // isOpen() before reading, as SetECTFName does.
    auto rs = AdoUtil->getNewRecordSet();
    guarded(kSource, QStringLiteral("getRS_SQL"), [&] {
        if (rs->isOpen()) rs->close();
        rs->open(sql, AdoUtil->Conn(), params);
    });
    return rs;
}

Variant clsECheck::executeSQL(const QString& sql, const db::Params& params) {
    // Skips blank text and a single character such as a lone ";". The result is an empty Variant
    // in every case, so it tells nothing about the rows changed.
    if (sql.trimmed().size() <= 1) return Variant();
    guarded(kSource, QStringLiteral("executeSQL"), [&] { AdoUtil->Conn().execute(sql, params); });
    return Variant();
}

Variant clsECheck::setCallingContext(const QString& table) {
    guarded(kSource, QStringLiteral("setCallingContext"), [&] {
        // The keys are fetched before either member changes, so a failed lookup leaves the former
        // table and its keys together.
        clsMyCollection keys = clsTableCols().getPKeys(table);
        ecCurrTableName = table;
        PrimKeys = keys;
    });
    return Variant();
}

clsMyCollection clsECheck::getPKeys(const QString& table) { return getPKeys2(table); }

// Asks AdoUtil for the key fields, while getPKeys goes through getPKeys2 and clsTableCols. The
// fallback of both is an empty collection.
clsMyCollection clsECheck::getPKeys1(const QString& table) {
    return guardedValue<clsMyCollection>(kSource, QStringLiteral("getPKeys1"),
                                         [&] { return AdoUtil->getPKFields(table); },
                                         clsMyCollection());
}

clsMyCollection clsECheck::getPKeys2(const QString& table) {
    return guardedValue<clsMyCollection>(kSource, QStringLiteral("getPKeys2"),
                                         [&] { return clsTableCols().getPKeys(table); },
                                         clsMyCollection());
}

// Copies table and field names from TABLE_INFO to the TABLE_EC cells with the same page, line and
// column. Page 0 takes all pages; lines below 1 are left out.
void clsECheck::SetECTFName(std::int16_t pageNo) {
    guarded(kSource, QStringLiteral("SetECTFName"), [&] {
        QString sql = QStringLiteral("select * from TABLE_INFO where line_no >=1 ");
        db::Params p;
        if (pageNo != 0) {
            sql += QStringLiteral(" and page_no=?");
            p.push_back(Variant(static_cast<int>(pageNo)));
        }
        auto cells = getRS_SQL(sql, p);
        if (!cells->isOpen()) return;
        db::Connection& c = AdoUtil->Conn();
        db::Transaction t(c);
        if (cells->recordCount() > 0) cells->moveFirst();
        for (; cells->recordCount() > 0 && !cells->EOF(); cells->moveNext()) {
            // Runs on the connection directly, not through executeSQL with its own guard, so an
            // error leaves the loop and the commit is not reached.
            c.execute(QStringLiteral("update TABLE_EC set table_name = ?, field_name = ? "
                                     "where page_no = ? and line_no = ? and column_no = ?"),
                      {cells->value(QStringLiteral("table_name")),
                       cells->value(QStringLiteral("field_name")),
                       cells->value(QStringLiteral("page_no")), cells->value(QStringLiteral("line_no")),
                       cells->value(QStringLiteral("column_no"))});
        }
        t.commit();
    });
}

// ---- key filter ------------------------------------------------------------------

Variant clsECheck::rowValue(const QString& column, bool* readable) const {
    // readable separates a stored Null (true, Null value) from no current row, an absent column or
    // a failed read (false). getKeyFilter relies on this to choose between a term with a missing
    // value and no term.
    if (readable) *readable = false;
    if (!ecCurrRS || !ecCurrRS->isOpen() || ecCurrRS->BOF() || ecCurrRS->EOF()) return Variant();
    if (!ecCurrRS->hasField(column)) return Variant();
    try {
        Variant v = ecCurrRS->value(column);
        if (readable) *readable = true;
        return v;
    } catch (const VbError&) {
        return Variant();
    }
}

QString clsECheck::getFilter() { return getKeyFilter().text; }

KeyFilter clsECheck::getKeyFilter() {
    KeyFilter f;
    // Without a fiscal year the filter stays wholly empty, with neither text nor SQL.
    if (GParam.ReportYear < 1) return f;

    clsMyCollection keys;
    guarded(kSource, QStringLiteral("getFilter"), [&] { keys = getPKeys(CurrentTableName); });

    // With keysOfContext the session has no say: the group counts as 0 and the session form is the
    // context's own. Otherwise both come from the session, or are 0 when there is none.
    const int sessionGroup = !keysOfContext && hasGlobalParam() ? gParam().UserGroup : 0;
    const int sessionForm = keysOfContext ? GParam.FormNo : hasGlobalParam() ? gParam().FormNo : 0;
    const int form = GParam.FormNo;
    auto num = [](std::int32_t v) { return QString::number(v); };
    auto in = [](int v, std::initializer_list<int> list) {
        for (int x : list)
            if (x == v) return true;
        return false;
    };

    f.add(QStringLiteral(" FISCAL_YEAR=") + num(GParam.ReportYear), QStringLiteral("FISCAL_YEAR"),
          Variant(GParam.ReportYear));
    // PRELOAD gets no period term. Here and below, an id under 1 adds no term, so the filter then
    // spans all periods, counties or districts.
    if (CurrentTableName.toUpper() != QLatin1String("PRELOAD") && GParam.ReportPeriod >= 1)
        f.add(QStringLiteral(" PERIOD_ID=") + num(GParam.ReportPeriod), QStringLiteral("PERIOD_ID"),
              Variant(GParam.ReportPeriod));
    if (GParam.CountyID >= 1)
        f.add(QStringLiteral(" COUNTY_ID=") + num(GParam.CountyID), QStringLiteral("COUNTY_ID"),
              Variant(GParam.CountyID));
    if (GParam.DistrictID >= 1)
        f.add(QStringLiteral(" SCHOOL_DISTRICT_ID=") + num(GParam.DistrictID),
              QStringLiteral("SCHOOL_DISTRICT_ID"), Variant(GParam.DistrictID));

    // Tested first, so group 4 gets its school term on every form: form 93 adds SCHOOL_ID for
    // group 4 and none for other groups.
    if (sessionGroup == 4) {
        // A charter school's user: the school of the context.
        f.add(QStringLiteral(" SCHOOL_ID=") + num(GParam.SchoolId), QStringLiteral("SCHOOL_ID"),
              Variant(GParam.SchoolId));
    } else if (in(sessionForm, {3, 4, 36, 51, 52, 64, 65, 66, 110, 111}) || in(form, {93, 102, 112})) {
        // School forms: no school term here.
    } else if (in(form, {89, 95, 100})) {
        // nothing
    } else if (form == 43) {
        // One row per charter school: the cells are the context's school's.
        f.add(QStringLiteral(" SCHOOL_ID=") + num(GParam.SchoolId), QStringLiteral("SCHOOL_ID"),
              Variant(GParam.SchoolId));
    } else {
        f.add(QStringLiteral(" SCHOOL_ID= 0"), QStringLiteral("SCHOOL_ID"), Variant(0));
    }

    // An unreadable column adds no term, which widens the filter; a readable Null adds the term
    // and sets missingValue.
    auto rowTerm = [&](const QString& display, const QString& column) {
        bool readable = false;
        Variant v = rowValue(column, &readable);
        if (!readable) return;
        f.add(display + vb::strOrEmpty(v), column, v);
    };
    if (keys.ContainData(Variant(QStringLiteral("RES_SCHOOL_DISTRICT_ID"))) && form != 89)
        rowTerm(QStringLiteral(" RES_SCHOOL_DISTRICT_ID="), QStringLiteral("RES_SCHOOL_DISTRICT_ID"));
    if (keys.ContainData(Variant(QStringLiteral("RES_COUNTY_ID"))))
        rowTerm(QStringLiteral(" RES_COUNTY_ID="), QStringLiteral("RES_COUNTY_ID"));
    // Both terms or neither: if one column cannot be read, the other is dropped too, so half a key
    // is never used.
    auto twoTerms = [&](const QString& d1, const QString& c1, const QString& d2, const QString& c2) {
        bool r1 = false, r2 = false;
        Variant v1 = rowValue(c1, &r1);
        Variant v2 = rowValue(c2, &r2);
        if (!r1 || !r2) return;
        KeyFilter pair;
        pair.text = d1 + vb::strOrEmpty(v1) + d2 + vb::strOrEmpty(v2);
        pair.sql = c1 + QStringLiteral(" = ? and ") + c2 + QStringLiteral(" = ?");
        pair.params = {v1, v2};
        if (v1.isNull() || v1.isEmpty()) pair.missingValue = c1;
        else if (v2.isNull() || v2.isEmpty()) pair.missingValue = c2;
        f.append(pair);
    };
    if (form == 33)
        twoTerms(QStringLiteral(" Rop = "), QStringLiteral("ROP"), QStringLiteral(" and Rop_DISTRICT  = "),
                 QStringLiteral("ROP_DISTRICT"));
    if (form == 32) rowTerm(QStringLiteral(" Rop = "), QStringLiteral("ROP"));
    if (form == 45)
        twoTerms(QStringLiteral(" form_no = "), QStringLiteral("form_no"), QStringLiteral(" and type  = "),
                 QStringLiteral("type"));

    // The chain above adds no school term for these three forms outside group 4, so at most one
    // results. With SCHOOL_ID in the key and a row of school 12, form 89 gives school 12 under
    // session form 110, no term under 90, and school 0 under 1.
    if (sessionGroup != 4 && in(form, {89, 100, 102})) {
        const QString noSchool = QStringLiteral(" school_id = 0");
        if (in(sessionForm, {3, 4, 36, 51, 52, 64, 65, 66})) {
            f.add(QStringLiteral(" school_id = ") + num(GParam.SchoolId), QStringLiteral("school_id"),
                  Variant(GParam.SchoolId));
        } else if (!keys.ContainData(Variant(QStringLiteral("SCHOOL_ID")))) {
            // nothing
        } else {
            bool readable = false;
            Variant v = rowValue(QStringLiteral("school_id"), &readable);
            // A row that names no school counts as school 0.
            if (!readable || v.isNull() || v.isEmpty() || vb::strOrEmpty(v).trimmed().isEmpty()) {
                f.add(noSchool, QStringLiteral("school_id"), Variant(0));
            } else if (in(sessionForm, {93, 102, 110, 111, 112})) {
                f.add(QStringLiteral(" school_id = ") + vb::strOrEmpty(v), QStringLiteral("school_id"), v);
            } else if (in(form, {100, 102}) || sessionForm == 90) {
                // nothing
            } else {
                f.add(noSchool, QStringLiteral("school_id"), Variant(0));
            }
        }
    }
    return f;
}

// ---- entry points --------------------------------------------------------------------

Variant clsECheck::CheckError(EntryScreen& frm) {
    guarded(kSource, QStringLiteral("CheckError"), [&] {
        frm.GParam.CopyTo(GParam);
        // repaint() draws at once instead of queueing, so the window is up to date before the
        // check starts.
        frm.repaint();
        m_formName = frm.objectName();
    });
    return CheckErrorOneForm(m_formName);
}

Variant clsECheck::CheckError(const clsGlobalParam& windowContext, const QString& windowName) {
    // Needs no window, only its context and name; the name still decides the table.
    windowContext.CopyTo(GParam);
    m_formName = windowName;
    return CheckErrorOneForm(windowName);
}

Variant clsECheck::CheckErrorOneForm(const QString& name) {
    m_formName = name;
    QString table = name;
    // Removes every "frm" in exactly this case: "frmATT_CS_RL" becomes "ATT_CS_RL", while
    // "FrmATT_CS_RL" would stay as it is.
    table.remove(QStringLiteral("frm"), Qt::CaseSensitive);
    ecCurrTableName = table;
    errorCheckTable(ecCurrTableName);
    return Variant();
}

// ---- small conversions -------------------------------------------------------------------

double clsECheck::toLong(const QString& strvalue) {
    return guardedValue<double>(kSource, QStringLiteral("toLong"), [&]() -> double {
        // Empty text is 0 without a conversion; 0.0 is also the fallback when the conversion
        // fails.
        if (strvalue.isEmpty()) return 0.0;
        return Variant(strvalue).toDouble();
    }, 0.0);
}

double clsECheck::toDouble(const QString& strvalue) {
    return guardedValue<double>(kSource, QStringLiteral("toDouble"), [&]() -> double {
        if (strvalue.isEmpty()) return 0.0;
        return Variant(strvalue).toDouble();
    }, 0.0);
}

void clsECheck::MySplit(const QString& str, QStringList& strarr, const QString& strToken) {
    // Empty parts keep their positions: "a,,b" split at "," gives three parts, and an empty string
    // gives one empty part.
    strarr = str.split(strToken, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

Variant clsECheck::Nz(const Variant& data1, const Variant& defaultData) {
    // Only Null is replaced; an Empty value or empty text comes back unchanged.
    return data1.isNull() ? defaultData : data1;
}

// ---- session engines -------------------------------------------------------------------

clsECheck* gCurrentECheck() { return g_current; }
void setCurrentECheck(clsECheck* engine) { g_current = engine; }

void createSessionEngines() {
    for (auto& e : g_engines) {
        // A second call replaces the engines; destroying the old current one clears g_current,
        // which is set again after the loop.
        e = std::make_unique<clsECheck>();
        // Both engines work through the session's shared AdoUtil instead of the one each built for
        // itself.
        e->setAdoUtil(gAdoUtil());
    }
    g_current = g_engines[1].get();
}

clsECheck* sessionEngine(int index) {
    // Valid indexes are 0 and 1; the result is also null before the engines are created and after
    // they are destroyed.
    if (index < 0 || index > 1) return nullptr;
    return g_engines[index].get();
}

void destroySessionEngines() {
    // Cleared first, so no engine is reachable as current while it is being destroyed, and a
    // current engine from outside the array is dropped too.
    g_current = nullptr;
    for (auto& e : g_engines) e.reset();
}

}  // namespace pd
