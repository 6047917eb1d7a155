// clsECheck: the table and field check loops, the error rows and the view of
// the error log.
#include "edit_check/clsECheck.h"
#include "edit_check/clsCustCalc.h"

#include "edit_check/ErrorLog.h"
#include "edit_check/rptErrorLog.h"
#include "entry_screen_services/AddRecordGlobals.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsTableCols.h"
#include "foundation/frmStatus.h"
#include "platform/db/TypeMap.h"
#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"

#include <cmath>

namespace pd {

// The viewer may be unset: showErrorLog tests it before the call and falls back on showReport.
ErrorLogViewer& errorLogViewerForEngine();

namespace {
const QString kSource = QStringLiteral("clsECheck");

// The pointer returns to normal when the check ends, however it ends.
struct PointerGuard {
    // Guards can be nested: showErrorLog makes its own while the one in errorCheckTable is still
    // alive. The inner one turns the pointer back to normal as soon as it ends.
    PointerGuard() { ScreenMouseEnabled(false); }
    ~PointerGuard() { ScreenMouseEnabled(true); }
};

// The comparison is exact, including case, so a table name in another spelling is not found in the
// list.
bool isOneOf(const QString& s, std::initializer_list<const char*> list) {
    for (const char* x : list)
        if (s == QLatin1String(x)) return true;
    return false;
}

// The default view: the error log report, previewed in portrait.
void showReport(db::Recordset& rows, const clsGlobalParam& context) {
    rptErrorLog report;
    // The report works from the context handed in, not from the engine's GParam, which may have
    // changed by the time a postponed view is shown.
    context.CopyTo(report.GParam);
    // The report is given the address of the rows, so they have to stay alive until Show returns.
    // The context and the data source are both set before Init.
    report.setDataSource(&rows);
    report.Init();
    QPrinter& printer = report::programPrinter();
    PrintOrientationScope portrait(printer, kOrientationPortrait);
    // When the view is shown at once, a PointerGuard is still active. The normal pointer is
    // therefore restored here, before the report opens.
    ScreenMouseEnabled(true);
    report.Show(printer);
}
}  // namespace

// 32767 is the largest value the 16-bit counter can hold. Testing before the increment raises
// Overflow and leaves the count at 32767; it does not turn negative.
void clsECheck::raiseCount(std::int16_t& counter) {
    if (counter == 32767) throw VbError(err::Overflow, standardErrorText(err::Overflow));
    ++counter;
}

// ---- table loop -------------------------------------------------------------------

bool clsECheck::errorCheckTable(const QString& table) {
    setCallingContext(table);
    // Shared state for the rest of the check: ecGetWhereClause, ecGetWhereClause_Desc and
    // showErrorLog read the table name from here.
    ecCurrTableName = table;

    // The table name is joined into the SQL text below, where no parameter can stand for it, so it
    // has to pass as an identifier before any statement is built.
    bool ok = guarded(kSource, QStringLiteral("errorCheckTable"),
                      [&] { requireProgramIdentifier(table, QStringLiteral("form table")); });
    if (!ok) return false;

    KeyFilter filter;
    // Starts a fresh filter with the year, period, county and district of the current context.
    // Each key is added as readable text, column name and value; the text serves messages and the
    // value is bound as a parameter.
    auto four = [&] {
        filter = KeyFilter();
        filter.add(QStringLiteral("fiscal_year = ") + QString::number(GParam.ReportYear),
                   QStringLiteral("fiscal_year"), Variant(GParam.ReportYear));
        filter.add(QStringLiteral("period_id = ") + QString::number(GParam.ReportPeriod),
                   QStringLiteral("period_id"), Variant(GParam.ReportPeriod));
        filter.add(QStringLiteral("county_id = ") + QString::number(GParam.CountyID),
                   QStringLiteral("county_id"), Variant(GParam.CountyID));
        filter.add(QStringLiteral("school_district_id = ") + QString::number(GParam.DistrictID),
                   QStringLiteral("school_district_id"), Variant(GParam.DistrictID));
    };
    if (isOneOf(table, {"SpEdTaxAlloc", "ATT_SD_BS", "ATT_SD_SUPP", "SeCostPool",
                        "RocpSchool", "InfantFunding"})) {
        four();
    } else if (isOneOf(table, {"CS_BA", "ATT_CS_BG_U"})) {
        four();
        // These tables hold rows for single schools, so the four common keys are narrowed by the
        // school as a fifth.
        filter.add(QStringLiteral("SCHOOL_ID = ") + QString::number(GParam.SchoolId) + QStringLiteral(" "),
                   QStringLiteral("SCHOOL_ID"), Variant(GParam.SchoolId));
    } else {
        filter = getKeyFilter();
    }

    // The counters start again for each table. addErrorLog raises them while the rows are checked,
    // and showErrorLog may replace them.
    NumError = 0;
    NumWarning = 0;
    PointerGuard pointer;
    // Emptied before it is switched on, so no value read for an earlier check can answer a rule of
    // this one.
    m_cache.clear();
    m_cacheOn = true;
    CustCalcRun customRun;   // a school's small-school answer is asked once per check
    // The destructor turns the cache off and empties it on every way out, the early returns
    // included. It is still on while showErrorLog runs at the end.
    struct CacheOff {
        clsECheck& e;
        ~CacheOff() {
            e.m_cacheOn = false;
            e.m_cache.clear();
        }
    } cacheOff{*this};

    // The log keeps the findings of other forms and LEAs: only what this check
    // covers is replaced.
    if (!guarded(kSource, QStringLiteral("errorCheckTable"), [&] {
            // The old findings go before the first rule runs. If that fails the check ends, since
            // new findings would otherwise be mixed with outdated ones.
            clearErrorLog(AdoUtil->Conn(), errorLogScope(table, GParam));
        }))
        return false;

    // The saved rows of the form, read again.
    ok = guarded(kSource, QStringLiteral("errorCheckTable"), [&] {
        // A key without a value stops the check here. Reading on with an incomplete filter could
        // take in rows of other forms.
        if (!filter.missingValue.isEmpty())
            throw VbError(err::InvalidUseOfNull, QStringLiteral("The key value of ") + filter.missingValue +
                                                     QStringLiteral(" is missing in: ") + filter.text);
        auto rows = gAdoUtil().getNewRecordSet();
        QString sql = QStringLiteral("Select * from ") + table;
        // With an empty filter the whole table is read and checked.
        if (!filter.isEmpty()) sql += QStringLiteral(" where ") + filter.sql;
        rows->open(sql, gAdoUtil().Conn(), filter.params);
        // The rows are cut off from the connection, so the loop can walk through them while the
        // rules and the log run statements of their own.
        rows->disconnect();
        // m_checkedRows owns the rows and ecCurrRS merely points into them. The pointer is valid
        // until m_checkedRows is replaced, so both are set together.
        m_checkedRows = std::move(rows);
        ecCurrRS = m_checkedRows.get();
    });
    if (!ok) return false;

    if (hasGlobalParam()) gParam().NumRecord = static_cast<std::int16_t>(ecCurrRS->recordCount());
    if (ecCurrRS->recordCount() == 0) {
        // Nothing was checked, so nothing was found: no count of an earlier
        // check stays behind for the status row.
        GParam.NumError = 0;
        GParam.NumWarning = 0;
        if (hasGlobalParam()) {
            gParam().NumError = 0;
            gParam().NumWarning = 0;
        }
        // A form without saved rows returns false and shows no message: it has not passed the
        // check, although it has no findings.
        return false;
    }

    // The fields depend on the table and not on the row, so they are fetched once before the loop.
    const std::vector<const CellInfo*> fields = metadata().fieldsOf(table);

    // Moving ecCurrRS is what selects the row being checked: the key clauses and rowValue read
    // from it instead of receiving the row as an argument.
    for (ecCurrRS->moveFirst(); !ecCurrRS->EOF(); ecCurrRS->moveNext()) {
        const bool rowOk = guarded(kSource, QStringLiteral("errorCheckTable"), [&] {
            const std::int32_t district = ecCurrRS->value(QStringLiteral("school_district_id")).toLong();
            // The row's district is copied into the shared context before its rules run.
            // addErrorLog also stores GParam.DistrictID with each finding, so a stale value would
            // put findings under the wrong district.
            gNewDistrictId = district;
            gNewSelpaDistId = district;
            GParam.DistrictID = district;
            // Form 89 keeps the school already set in the context and does not read school_id from
            // the row.
            if (GParam.FormNo != 89)
                GParam.SchoolId = ecCurrRS->value(QStringLiteral("school_id")).toLong();
            // The clause is built once per row and reused for every finding of that row. Its
            // readable description is made only when there is a clause; otherwise a single blank
            // stands in.
            m_whereClause = ecGetWhereClause();
            if (!m_whereClause.trimmed().isEmpty())
                m_whereDesc = ecGetWhereClause_Desc();
            else
                m_whereDesc = QStringLiteral(" ");
        });
        if (!rowOk) continue;   // a row whose keys cannot be read is not checked
        for (const CellInfo* f : fields) errorCheckTableField(ecCurrTableName, f->field);
    }

    // This has to come before the counts are stored below, because showErrorLog recounts NumError
    // and NumWarning for the small-school tables.
    if (NumError != 0 || NumWarning != 0) {
        showErrorLog(ecCurrTableName);
    } else {
        present([] {
            // The PointerGuard above is still active if the message is shown at once, so the
            // pointer is set back to normal first.
            ScreenMouseEnabled(true);
            ui::msgBox(QStringLiteral("The data has passed the edit check process"), ui::mb::Information,
                       ui::programTitle());
        });
    }

    // The counts stored are the findings counted (for the small-school tables,
    // the findings of the school the report showed): no form's count is capped
    // or halved.
    if (hasGlobalParam()) gParam().FormNo = GParam.FormNo;
    GParam.NumError = NumError;
    GParam.NumWarning = NumWarning;
    if (hasGlobalParam()) gParam().NumError = NumError;
    if (hasGlobalParam()) {
        gParam().NumWarning = NumWarning;
        gParam().EditCheckDate = vb::now();
    }
    // Warnings alone do not fail the form: no errors and 3 warnings give true, a single error
    // gives false.
    return NumError == 0;
}

// ---- field loop -------------------------------------------------------------------

void clsECheck::errorCheckTableField(const QString& table, const QString& field) {
    for (const RuleRow* rule : metadata().rulesOf(table, field)) {
        // A rule row without a kind has nothing to test. The verdict is cleared so that the last
        // rule's message does not linger.
        if (vb::strOrEmpty(rule->errorCheck).trimmed().isEmpty()) {
            m_errMsg.clear();
            m_errType.clear();
            continue;
        }
        checkError_RS(*rule);
        const QString type = m_errType.trimmed().toUpper();
        // checkError_RS leaves the type empty when the rule passed, so such a rule ends here and
        // nothing is logged.
        if (type != QLatin1String("E") && type != QLatin1String("W")) continue;
        std::int32_t order = 0;
        guarded(kSource, QStringLiteral("errorCheckTableField"), [&] {
            // A missing order counts as 0. If the value cannot be converted, order also stays 0
            // and the finding is still logged.
            order = rule->checkOrder.isNull() || rule->checkOrder.isEmpty() ? 0 : rule->checkOrder.toLong();
        });
        // m_whereClause is passed by reference, and addErrorLog changes an empty one to a single
        // blank.
        addErrorLog(rule->table, rule->field, m_errMsg, m_errType, m_whereClause,
                    vb::strOrEmpty(rule->errorCheck), order);
    }
}

// ---- error rows ---------------------------------------------------------------------

void clsECheck::addErrorLog(const QString& table, const QString& field, const QString& message,
                            const QString& type, QString& whereClause, const QString& errorCheck,
                            std::int32_t checkOrder) {
    const QString t = type.toUpper();
    // Remembers which counter went up, so that a finding dropped later lowers that same counter.
    std::int16_t* raised = nullptr;
    const bool counted = guarded(kSource, QStringLiteral("addErrorLog"), [&] {
        if (t == QLatin1String("W")) {
            raiseCount(NumWarning);
            raised = &NumWarning;
        } else if (t == QLatin1String("E")) {
            raiseCount(NumError);
            raised = &NumError;
        }
    });
    // A finding that could not be counted, or whose type is neither W nor E, is not written
    // either.
    if (!counted || !raised) return;

    if (whereClause.isEmpty()) whereClause = QStringLiteral(" ");
    const int form = GParam.FormNo;
    auto undo = [&] {
        if (*raised > 0) --*raised;
    };
    // A value that is missing or is not a number is not above any limit. The limit itself does not
    // count: for 350, the value 350 gives false and 351 gives true.
    auto numberAbove = [](const Variant& v, double limit) {
        return !v.isNull() && !v.isEmpty() && vb::isNumeric(v) && v.toDouble() > limit;
    };

    // Findings that some forms drop: the counter that was raised goes back.
    bool keep = true;
    const bool decided = guarded(kSource, QStringLiteral("addErrorLog"), [&] {
        keep = true;
        if (form == 95) {
            db::Recordset rs;
            rs.open(QStringLiteral("Select TotalGrades9to12ADASmallHighSchool from RocpSchool where "
                                   "school_id = ? and county_id = ? and fiscal_year = ? and period_id = ?"),
                    AdoUtil->Conn(),
                    {rowValue(QStringLiteral("school_id")), rowValue(QStringLiteral("county_id")),
                     rowValue(QStringLiteral("fiscal_year")), rowValue(QStringLiteral("period_id"))});
            // On form 95 a finding survives only if the school's row exists and its figure is
            // above 350. A missing row or an empty figure drops it.
            keep = rs.recordCount() > 0 &&
                   numberAbove(rs.value(QStringLiteral("TotalGrades9to12ADASmallHighSchool")), 350);
        } else if (form == 100 && (field.compare(QLatin1String("TotalNonPubSinglePlace"), Qt::CaseInsensitive) == 0 ||
                                   field.compare(QLatin1String("StudentPlacementDate"), Qt::CaseInsensitive) == 0)) {
            db::Recordset rs;
            rs.open(QStringLiteral("Select TotalNonPubSinglePlace, StudentPlacementDate from SeCostPool where "
                                   "school_district_id = ? and school_id = ? and county_id = ? and "
                                   "fiscal_year = ? and period_id = ? and licensenumber = ?"),
                    AdoUtil->Conn(),
                    {rowValue(QStringLiteral("school_district_id")), rowValue(QStringLiteral("school_id")),
                     rowValue(QStringLiteral("county_id")), rowValue(QStringLiteral("fiscal_year")),
                     rowValue(QStringLiteral("period_id")), rowValue(QStringLiteral("licensenumber"))});
            // Without a matching row, keep stays true and the finding is logged.
            if (rs.recordCount() > 0) {
                if (field.compare(QLatin1String("TotalNonPubSinglePlace"), Qt::CaseInsensitive) == 0) {
                    // A placement total above 0 drops the finding. With 0, an empty value or a
                    // text that is no number, it stays.
                    keep = !numberAbove(rs.value(QStringLiteral("TotalNonPubSinglePlace")), 0);
                } else {
                    const Variant d = rs.value(QStringLiteral("StudentPlacementDate"));
                    // A date from 1 July 1998 on drops the finding. 30 June 1998 or a missing date
                    // keeps it.
                    keep = !(!d.isNull() && !d.isEmpty() &&
                             d.toDate().serial >= vb::dateSerial(1998, 7, 1).serial);
                }
            }
        }
    });
    if (!decided) return;   // nothing is written after a failed step
    if (!keep) {
        undo();
        return;
    }

    // The row's own columns, where the form table has them.
    auto rowCol = [&](const QString& c) { return rowValue(c); };
    // What Where_Clause receives depends on the form. In the general case it is the key clause
    // followed by the check order: " and county_id = 7" with order 3 is stored as " and county_id
    // = 7 3", a label and not a condition that could be run.
    Variant whereText;
    if (form == 100)
        whereText = Variant(vb::strOrEmpty(rowCol(QStringLiteral("licensenumber"))) + QStringLiteral("  -  ") +
                            vb::strOrEmpty(rowCol(QStringLiteral("name"))));
    else if (form == 45) {
        const Variant ty = rowCol(QStringLiteral("TYPE"));
        // A TYPE that is empty or no number becomes -1, which matches neither 1 nor 11 and so
        // leads to the third text.
        const double tv = (vb::isNumeric(ty) && !ty.isEmpty()) ? ty.toDouble() : -1;
        whereText = Variant(tv == 1    ? QStringLiteral("Resident")
                            : tv == 11 ? QStringLiteral("Non-Resident")
                                       : QStringLiteral("Supplemental and Days of Operation"));
    } else if (form == 89)
        whereText = Variant(QStringLiteral("1"));
    else
        whereText = Variant(whereClause + QStringLiteral(" ") + QString::number(checkOrder));

    // Form 89 stores fixed values instead of reading these columns from the row.
    const bool f89 = form == 89;
    // The values are matched to the columns by position, so their order has to follow the column
    // list of the INSERT below: 16 values for 16 columns.
    const db::Params params = {
        Variant(table), Variant(field), Variant(GParam.ReportYear), Variant(GParam.ReportPeriod),
        Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(message), Variant(type),
        Variant(errorCheck), whereText,
        f89 ? Variant(QStringLiteral(" ")) : Variant(m_whereDesc),
        f89 ? Variant(0) : rowCol(QStringLiteral("RES_SCHOOL_DISTRICT_ID")),
        f89 ? Variant(0) : rowCol(QStringLiteral("RES_COUNTY_ID")),
        f89 ? Variant(0) : rowCol(QStringLiteral("SCHOOL_ID")),
        f89 ? Variant(89) : rowCol(QStringLiteral("FORM_NO")),
        f89 ? Variant(1) : rowCol(QStringLiteral("TYPE")),
    };
    // A row that cannot be saved is reported, never lost silently.
    guarded(kSource, QStringLiteral("addErrorLog"), [&] {
        // Empty values are turned into Null on a copy, so a column for which the row gives Empty
        // is stored as Null.
        db::Params p = params;
        for (Variant& v : p)
            if (v.isEmpty()) v = Variant::null();
        AdoUtil->Conn().execute(
            QStringLiteral("INSERT INTO Error_LOG (Table_Name, Field_Name, Fiscal_Year, PERIOD_ID, COUNTY_ID, "
                           "SCHOOL_DISTRICT_ID, Error_Msg, Error_Type, Error_Check, Where_Clause, "
                           "Where_Clause_Desc, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_ID, SCHOOL_ID, FORM_NO, TYPE) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            p);
    });
}

// Builds the row's key in two forms at once. The returned text carries the values and goes into
// the log, while m_whereKeys holds the same condition with question marks and its values as
// parameters.
QString clsECheck::ecGetWhereClause() {
    m_whereKeys = KeyFilter();
    return guardedValue<QString>(kSource, QStringLiteral("ecGetWhereClause"), [&]() -> QString {
        m_whereKeys = KeyFilter();
        // With no current row there is no key. The single blank makes errorCheckTable use a blank
        // description too.
        if (!ecCurrRS || !ecCurrRS->isOpen() || ecCurrRS->EOF() || ecCurrRS->BOF()) return QStringLiteral(" ");
        PrimKeys = clsTableCols().getPKeys(ecCurrTableName);
        QString clause;
        KeyFilter keys;
        for (const QString& key : PrimKeys.toStringList()) {
            db::Field f = ecCurrRS->field(key);
            const Variant v = f.value();
            const QString kind = AdoUtil->getFieldDataTypeNew(f);
            clause += QStringLiteral(" and ") + key;
            // Numbers stand bare, dates between # signs and other values in quotes, for example "
            // and county_id = 7 and name = 'O''Neil'".
            if (kind == QLatin1String("NUMBER"))
                clause += QStringLiteral(" = ") + vb::strOrEmpty(v);
            else if (kind == QLatin1String("DATE"))
                clause += QStringLiteral(" = #") + vb::strOrEmpty(v) + QStringLiteral("#");
            else {
                QString s = vb::strOrEmpty(v);
                // A quote inside the value is doubled so that it does not end the quoted text
                // early.
                s.replace(QLatin1Char('\''), QStringLiteral("''"));
                clause += QStringLiteral(" = '") + s + QStringLiteral("'");
            }
            keys.sql += QStringLiteral(" and ") + key + QStringLiteral(" = ?");
            keys.params.push_back(v);
        }
        // Kept with its leading " and " so that it can follow other criteria.
        if (keys.sql.startsWith(QLatin1String(" and "))) keys.sql = keys.sql.mid(5);
        keys.text = clause;
        // Stored only when every key has been read. If a step fails, the empty filter set at the
        // start remains and not half a key.
        m_whereKeys = keys;
        return clause;
    }, QString());
}

// The same keys in words for the reader of the log, with the column captions in place of the
// names, for example "County = 7; School = 12". Quotes are not doubled, as this text is not meant
// for SQL.
QString clsECheck::ecGetWhereClause_Desc() {
    return guardedValue<QString>(kSource, QStringLiteral("ecGetWhereClause_Desc"), [&]() -> QString {
        if (!ecCurrRS || !ecCurrRS->isOpen() || ecCurrRS->EOF() || ecCurrRS->BOF()) return QStringLiteral(" ");
        PrimKeys = clsTableCols().getPKeys(ecCurrTableName);
        QString text;
        for (const QString& key : PrimKeys.toStringList()) {
            db::Field f = ecCurrRS->field(key);
            const Variant v = f.value();
            const QString kind = db::typeKind(f.type());
            text += QStringLiteral("; ") + getCaption(ecCurrTableName, key);
            if (kind == QLatin1String("NUMBER"))
                text += QStringLiteral(" = ") + vb::strOrEmpty(v);
            else if (kind == QLatin1String("DATE"))
                text += QStringLiteral(" = #") + vb::strOrEmpty(v) + QStringLiteral("#");
            else
                text += QStringLiteral(" = '") + vb::strOrEmpty(v) + QStringLiteral("'");
        }
        // Each part begins with "; ", so the first two characters are cut off. An empty text stays
        // empty.
        return text.mid(2);
    }, QString());
}

// ---- view of the log -----------------------------------------------------------------

Variant clsECheck::showErrorLog(const QString&) {
    // The table comes from the state of the running check; the argument is not used.
    const QString table = ecCurrTableName;
    const bool schoolTables =
        isOneOf(table, {"DistSchlLimitK12", "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA"});
    PointerGuard pointer;
    guarded(kSource, QStringLiteral("showErrorLog"), [&] {
        requireProgramIdentifier(table, QStringLiteral("form table"));
        KeyFilter filter = getKeyFilter();
        if (schoolTables) {
            // The school terms " school_id = 0" do not narrow these tables' view.
            KeyFilter kept;
            // Text and SQL are split at the same word, so part i of each list and parameter i
            // belong to one key. If the numbers of parts differ that link is lost, and the filter
            // is left as it was.
            const QStringList texts = filter.text.split(QStringLiteral(" and "));
            const QStringList sqls = filter.sql.split(QStringLiteral(" and "));
            if (texts.size() == sqls.size()) {
                for (int i = 0; i < texts.size(); ++i) {
                    if (texts[i] == QLatin1String(" school_id = 0")) continue;
                    // The column name is the first word of the SQL part: "county_id = ?" gives
                    // county_id.
                    kept.add(texts[i], sqls[i].section(QLatin1Char(' '), 0, 0),
                             filter.params[static_cast<std::size_t>(i)]);
                }
                filter = kept;
            }
        }
        if (!filter.missingValue.isEmpty())
            throw VbError(err::InvalidUseOfNull, QStringLiteral("The key value of ") + filter.missingValue +
                                                     QStringLiteral(" is missing in: ") + filter.text);

        QString sql = QStringLiteral(
            "SELECT t.LINE_NAME, t.CAPTION, t.field_name, e.ERROR_TYPE, e.ERROR_MSG, e.WHERE_CLAUSE_desc, "
            "t.Column_No, e.SCHOOL_ID, e.RES_COUNTY_ID, e.RES_SCHOOL_DISTRICT_ID, e.where_clause "
            "FROM Error_LOG e, TABLE_INFO t WHERE e.Table_Name = ?");
        // The table is the first parameter because its question mark comes first. The filter's
        // values follow in the order of their terms.
        db::Params params = {Variant(table)};
        if (!filter.isEmpty()) {
            QString cond = filter.sql;
            cond.replace(QStringLiteral("FISCAL_YEAR"), QStringLiteral("e.FISCAL_YEAR"));
            sql += QStringLiteral(" AND ") + cond;
            params.insert(params.end(), filter.params.begin(), filter.params.end());
        }
        // A finding whose field has no line name in TABLE_INFO stays in the log but is not shown.
        // Sorting by type puts E before W.
        sql += QStringLiteral(" AND t.line_name IS NOT NULL AND e.Table_Name = t.Table_Name "
                              "AND e.Field_Name = t.Field_Name "
                              "ORDER BY e.error_type, t.page_no, t.line_no, t.column_no");
        auto rows = gAdoUtil().getNewRecordSet();
        rows->open(sql, gAdoUtil().Conn(), params);
        // Cut off from the connection, so the rows can still be shown after this call has
        // returned.
        rows->disconnect();

        if (schoolTables) {
            // The report shows the current school's findings; the counts handed
            // back are the errors and warnings it shows.
            rows->setFilter(QStringLiteral("school_id = ") + QString::number(GParam.SchoolId));
            std::int16_t errors = 0, warnings = 0;
            if (rows->recordCount() > 0) {
                for (rows->moveFirst(); !rows->EOF(); rows->moveNext()) {
                    const QString type = vb::strOrEmpty(rows->value(QStringLiteral("ERROR_TYPE"))).trimmed().toUpper();
                    if (type == QLatin1String("E")) ++errors;
                    else if (type == QLatin1String("W")) ++warnings;
                }
                // The counting loop ends at EOF. Without going back to the first row, the test
                // below would take the rows for empty and show nothing.
                rows->moveFirst();
            }
            // These replace the counts of the whole check. errorCheckTable stores them after this
            // call and also derives its result from them.
            NumError = errors;
            NumWarning = warnings;
        }
        if (rows->EOF() || rows->recordCount() == 0) return;
        // The callable may run long after this method, so it owns what it needs: the rows through
        // a shared pointer, which keeps it copyable as std::function requires, and its own copy of
        // the context.
        present([shown = std::shared_ptr<db::Recordset>(std::move(rows)), context = GParam] {
            ErrorLogViewer& viewer = errorLogViewerForEngine();
            if (viewer)
                viewer(*shown, context);
            else
                showReport(*shown, context);
        });
    });
    return Variant();
}

// In Later mode the view is kept in resultToShow for the caller to run. There is one slot, so a
// second view replaces the first.
void clsECheck::present(std::function<void()> show) {
    if (showResult == ShowResult::Later)
        resultToShow = std::move(show);
    else
        show();
}

}  // namespace pd
