/*
 * Runs validations and calculations on servers chosen by configuration and deals with their
 * results. ComponentStatus looks up the server names for a year and period and leaves them in two
 * globals, which the later calls use to create a fresh server each time, so it has to run first. A
 * calculation changes the caller's rows in place and puts them back on failure. A validation
 * returns findings, which are shown if wanted, written to the error log in one transaction and
 * then counted into the caller's context and the session's.
 */
#include "edit_check/ServerClient.h"

#include "edit_check/ErrorLog.h"
#include "edit_check/rptErrorLog.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/clsMyAdoUtils.h"
#include "server_interfaces/ServerLoader.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPrinter>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <array>
#include <vector>

namespace pd {

// Both identifiers stay empty until ComponentStatus finds a configured name, such as "Abc" giving
// "Abc.clsValidate".
QString gValidationProgID;
QString gCalculationProgID;

namespace {

const QString kModule = QStringLiteral("modValidationCalculation");
const QString kValidate = QStringLiteral("Validate");
const QChar kCr = QLatin1Char('\r');

// Holds the replacement maker of validation servers; while it is empty, creation goes through
// ServerLoader.
ValidateFactory& validateFactory() {
    static ValidateFactory f;
    return f;
}

CalculateFactory& calculateFactory() {
    static CalculateFactory f;
    return f;
}

// Creating a server never raises: an identifier that names no server gives no object.
std::unique_ptr<srv::_clsValidate> createValidateServer(const QString& classId) {
    try {
        if (validateFactory()) return validateFactory()(classId);
        return srv::ServerLoader::createValidate(classId);
    } catch (...) {
        // Callers test for a null pointer and tell the user in their own words, so the reason for
        // the failure is dropped here.
        return nullptr;
    }
}

std::unique_ptr<srv::_clsCalculate> createCalculateServer(const QString& classId) {
    try {
        if (calculateFactory()) return calculateFactory()(classId);
        return srv::ServerLoader::createCalculate(classId);
    } catch (...) {
        return nullptr;
    }
}

// The normal pointer while a box or the report is up, over any hourglass.
class NormalPointer {
public:
    NormalPointer() {
        // The pointer can only be changed in a GUI application and on its main thread. Elsewhere
        // nothing is applied, and the destructor must then restore nothing, or it would take away
        // an override set by someone else.
        m_applied = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
                    QThread::currentThread() == QCoreApplication::instance()->thread();
        if (m_applied) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalPointer() {
        if (m_applied) QGuiApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;
private:
    bool m_applied = false;
};

// The sort keys of the list that the row set has (a server may leave one out).
QString presentSortKeys(const db::Recordset& rs, const QString& keys) {
    // With keys "A, B,C " and a row set without B the result is "A, C"; with none of them present
    // it is empty text.
    QStringList out;
    for (const QString& k : keys.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (rs.hasField(k.trimmed())) out << k.trimmed();
    return out.join(QStringLiteral(", "));
}

Variant fieldOf(const db::Recordset& rs, const QString& name) {
    return rs.hasField(name) ? rs.value(name) : Variant::null();
}

// Null, Empty and blank text count as missing; the number 0 does not, so a school number of 0 sent
// by the server is kept.
bool isMissing(const Variant& v) {
    return v.isNull() || v.isEmpty() || (v.isString() && v.rawString().trimmed().isEmpty());
}

// A key number of the row; a row without it belongs to the LEA, year and
// period that were checked.
Variant keyNumber(const db::Recordset& rs, const QString& name, std::int32_t checked) {
    const Variant v = fieldOf(rs, name);
    if (isMissing(v)) return Variant(checked);
    return Variant(v.toLong());
}

// A number column that may stay empty (form number, residence ids).
Variant optionalNumber(const db::Recordset& rs, const QString& name) {
    const Variant v = fieldOf(rs, name);
    if (isMissing(v)) return Variant::null();
    return Variant(v.toLong());
}

QString textOf(const db::Recordset& rs, const QString& name) {
    return vb::strOrEmpty(fieldOf(rs, name));
}

using LogRow = std::array<Variant, ErrorLogCommand::kParameterCount>;

// The 18 values of Error_LOG for the current error row.
LogRow logRowOf(const db::Recordset& rs, const QString& tableName, const clsGlobalParam& context) {
    // The slot numbers follow errorLogColumns(), while the names read are the server's, which
    // differ in places: PeriodID goes to PERIOD_ID and School_ID to SCHOOL_ID. A changed slot
    // number would put a value in the wrong column without any error, because the insert goes by
    // position.
    LogRow row;
    row[0] = keyNumber(rs, QStringLiteral("FiscalYear"), context.ReportYear);
    row[1] = keyNumber(rs, QStringLiteral("PeriodID"), context.ReportPeriod);
    row[2] = keyNumber(rs, QStringLiteral("CountyID"), context.CountyID);
    row[3] = keyNumber(rs, QStringLiteral("SchoolDistrictID"), context.DistrictID);
    row[4] = keyNumber(rs, QStringLiteral("School_ID"), context.SchoolId);
    QString table = textOf(rs, QStringLiteral("Table_Name"));
    // A row that names no table is logged under the table that was checked, so the next check of
    // that table finds and replaces it.
    row[5] = table.trimmed().isEmpty() ? tableName : table;
    row[6] = textOf(rs, QStringLiteral("FieldName"));
    row[7] = textOf(rs, QStringLiteral("Where_Clause"));
    row[8] = textOf(rs, QStringLiteral("Error_Check"));
    row[9] = optionalNumber(rs, QStringLiteral("Form_No"));
    row[10] = Variant(0);
    row[11] = Variant(0);
    row[12] = textOf(rs, QStringLiteral("Line_Name"));
    row[13] = textOf(rs, QStringLiteral("Error_Msg"));
    row[14] = textOf(rs, QStringLiteral("Error_Type"));
    row[15] = textOf(rs, QStringLiteral("Where_Clause_Description"));
    row[16] = optionalNumber(rs, QStringLiteral("Res_County_ID"));
    row[17] = optionalNumber(rs, QStringLiteral("Res_School_District_ID"));
    return row;
}

void raiseCountOverflow() {
    raise(err::Overflow, QStringLiteral("More than 32767 findings in one check"));
}

// The caller's rows as they were before a calculation, to be put back when it fails.
class RowsSnapshot {
public:
    explicit RowsSnapshot(db::Recordset& rows) : m_rows(rows) {
        if (!rows.isOpen()) return;
        m_position = rows.absolutePosition();
        // Walking a clone leaves the caller's row set on its current row. Every cell is copied by
        // value into m_values, since the clone shares its rows with the caller and would show the
        // calculation's changes.
        auto all = rows.clone();
        if (all->recordCount() == 0) return;
        for (all->moveFirst(); !all->EOF(); all->moveNext()) {
            std::vector<Variant> values;
            for (int i = 0; i < all->fieldCount(); ++i) values.push_back(all->cell(i));
            m_values.push_back(std::move(values));
        }
    }

    void restore() {
        if (!m_rows.isOpen()) return;
        auto all = m_rows.clone();
        size_t r = 0;
        if (all->recordCount() > 0) {
            // Rows are matched by position: the third row gets the third saved set of values. The
            // walk ends at the shorter of the two, so a row beyond the saved ones keeps what it
            // has.
            for (all->moveFirst(); !all->EOF() && r < m_values.size(); all->moveNext(), ++r) {
                const std::vector<Variant>& values = m_values[r];
                // Only cells that differ are written, and writing through the clone reaches the
                // caller's rows without moving their position.
                for (int i = 0; i < all->fieldCount() && i < static_cast<int>(values.size()); ++i)
                    if (!all->cell(i).sameAs(values[i])) all->setCell(i, values[i]);
            }
        }
        // The position counts from 1. It is put back only when it still names a row, so a row set
        // that was closed or had no current row is left where it is.
        if (m_position > 0 && m_position <= m_rows.recordCount()) m_rows.setAbsolutePosition(m_position);
    }

private:
    db::Recordset& m_rows;
    long m_position = -1;
    std::vector<std::vector<Variant>> m_values;
};

// Previews the findings in the error log report, the printer in portrait
// meanwhile (when one is installed) and as it was afterwards.
void previewFindings(db::Recordset& errors, const clsGlobalParam& context) {
    rptErrorLog report;
    report.GParam = context;
    const QString order = presentSortKeys(
        errors, QStringLiteral("Where_Clause, Res_County_ID, Res_School_District_ID,Line_Name2,Column_No "));
    // The sort is applied to the caller's row set itself and stays after the preview; validateRows
    // sets its own order before it writes the log.
    errors.setSort(order);
    report.setDataSource(&errors);
    report.Init();

    QPrinter& printer = report::programPrinter();
    const bool havePrinter = report::printerInstalled();
    // 1 stands for portrait and 2 for landscape, both here and in the calls of
    // SetPrinterOrientation.
    int orientation = 1;
    if (havePrinter) {
        orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        SetPrinterOrientation(&printer, 1);
    }
    {
        NormalPointer pointer;
        report.Show(printer);
    }
    if (havePrinter) SetPrinterOrientation(&printer, orientation);
}

}  // namespace

QString cannotCreateValidationText() {
    return QStringLiteral("Cannot create validation object");
}

QString cannotCreateCalculationText() {
    return QStringLiteral("Cannot create calculation object");
}

QString passedEditCheckText() {
    return QStringLiteral("The data has passed the edit check process");
}

// Passing an empty function for either kind returns that kind to ServerLoader.
void setServerFactories(ValidateFactory validate, CalculateFactory calculate) {
    validateFactory() = std::move(validate);
    calculateFactory() = std::move(calculate);
}

bool validationNeedsSingleTrack(const QString& TableName) {
    const QString t = TableName.trimmed().toUpper();
    return t == QLatin1String("ATT_CS_RL") || t == QLatin1String("ATTCSBGCOE");
}

// ---- ComponentStatus ------------------------------------------------------

bool ComponentStatus(std::int32_t fiscalYear, std::int32_t period) {
    // Cleared before the query, so a lookup that fails or finds nothing cannot leave the names of
    // another year or period in use.
    gValidationProgID.clear();
    gCalculationProgID.clear();
    QString message;

    try {
        db::Recordset rs;
        rs.open(QStringLiteral("SELECT ComponentType.ComponentTypeName, ComponentConfiguration.ComponentName "
                               "FROM ComponentType INNER JOIN ComponentConfiguration "
                               "ON ComponentType.ComponentTypeID = ComponentConfiguration.ComponentTypeID "
                               "WHERE ComponentConfiguration.Fiscal_Year = ? "
                               "AND ComponentConfiguration.Period_ID = ?"),
                gAdoUtil().Conn(), {Variant(fiscalYear), Variant(period)});

        // The first configured name of a kind, as stored.
        auto firstNamed = [&rs](const QString& kind, QString* name) {
            if (rs.recordCount() == 0) return false;
            // The kind is compared exactly, including case, and the first match in the query's
            // order wins. The query sets no order, so a period should have one component of each
            // kind.
            for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
                if (vb::strOrEmpty(rs.value(QStringLiteral("ComponentTypeName"))) == kind) {
                    *name = vb::strOrEmpty(rs.value(QStringLiteral("ComponentName")));
                    return true;
                }
            }
            return false;
        };

        QString name;
        if (!firstNamed(QStringLiteral("Validate"), &name)) {
            message += QStringLiteral("No Validation Component defined in database") + kCr;
        } else {
            gValidationProgID = name.trimmed() + QStringLiteral(".clsValidate");
            // The server is created only to see whether it can be, and is released at once. When
            // it cannot, the identifier stays set, and later calls report the missing object
            // themselves.
            if (!createValidateServer(gValidationProgID)) message += name + QStringLiteral(" not present") + kCr;
        }

        if (!firstNamed(QStringLiteral("Calculate"), &name)) {
            message += QStringLiteral("No Calculation Component defined in database") + kCr;
        } else {
            gCalculationProgID = name.trimmed() + QStringLiteral(".clsCalculate");
            if (!createCalculateServer(gCalculationProgID)) message += name + QStringLiteral(" not present") + kCr;
        }
        rs.close();
    } catch (const VbError& e) {
        message += QStringLiteral("Unknown Error in ComponentStatus - ") + QString::number(e.number());
    } catch (const std::exception&) {
        // A standard exception carries no error number of its own, so the text gets a fixed one.
        message += QStringLiteral("Unknown Error in ComponentStatus - ") + QString::number(51);
    }

    // Both kinds are looked up before anything is shown, so one box can name a missing validation
    // and a missing calculation component together.
    if (message.trimmed().isEmpty()) return true;
    ui::msgBox(message, ui::mb::Exclamation | ui::mb::OKOnly);
    return false;
}

// ---- CalculateTable -------------------------------------------------------

std::unique_ptr<srv::_clsCalculate> CreateCalculationServer() {
    std::unique_ptr<srv::_clsCalculate> server = createCalculateServer(gCalculationProgID);
    // Null comes back without a message when the server cannot be created, so the caller has to
    // test for it.
    if (server) server->setConnectionString(gAdoUtil().ConnectionString);
    return server;
}

bool CalculateTable(const QString& TableName, db::Recordset& rows, const srv::ParamCollection* Params) {
    std::unique_ptr<srv::_clsCalculate> server = createCalculateServer(gCalculationProgID);
    if (!server) {
        ui::msgBox(cannotCreateCalculationText(), ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }

    // Taken before the server sees the rows, because a calculation that fails halfway keeps the
    // columns it has already assigned.
    RowsSnapshot before(rows);
    bool done = false;
    QString reason;
    try {
        server->setConnectionString(gAdoUtil().ConnectionString);
        done = server->Calculate(TableName, rows, Params);
        if (!done) {
            // The reason must be read now, while the server still exists; it is released before
            // the message is shown.
            reason = server->LastFailure();
            if (reason.isEmpty()) reason = QStringLiteral("The calculation server could not compute the form's values.");
        }
    } catch (const VbError& e) {
        reason = QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ") + e.description();
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    }
    server.reset();

    if (!done) {
        // A failure while restoring is swallowed so that the user still gets the reason of the
        // calculation's own failure.
        try {
            before.restore();
        } catch (...) {
            // The message below still tells the caller not to store the rows.
        }
        // A question of the calculation that nobody was there to answer
        // abandoned it: the server says only that it failed, and the work
        // that asked for it ends as abandoned, with no failure to report.
        if (abandonUnderWay()) throw ui::Abandoned();
        ui::msgBox(QStringLiteral("The calculation of ") + TableName + QStringLiteral(" failed.") +
                       QStringLiteral("\r\n") + reason,
                   ui::mb::Exclamation | ui::mb::OKOnly);
    }
    return done;
}

// ---- Validate -------------------------------------------------------------

namespace {

// The result of a check as the user sees it: the "passed" box, or the
// findings previewed. False when the preview failed (and was reported).
bool showFindings(db::Recordset& errors, const clsGlobalParam& context) {
    // No findings at all means the "passed" box; warnings alone already lead to the preview,
    // although validateRows answers true for them.
    if (errors.recordCount() == 0) {
        NormalPointer pointer;
        ui::msgBox(passedEditCheckText(), ui::mb::Information | ui::mb::OKOnly);
        return true;
    }
    return guarded(kModule, kValidate, [&] { previewFindings(errors, context); });
}

enum class ShowFindings { Now, Never };

bool validateRows(const QString& TableName, db::Recordset& rows, clsGlobalParam& context,
                  const srv::ParamCollection* Params, ShowFindings show, std::shared_ptr<db::Recordset>* kept) {
    ui::HourglassGuard hourglass;

    // The server first: when there is none, nothing else is touched.
    std::unique_ptr<srv::_clsValidate> server = createValidateServer(gValidationProgID);
    if (!server) {
        NormalPointer pointer;
        ui::msgBox(cannotCreateValidationText(), ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }

    // The error log is written through the program's open connection to the
    // working database: opening one of its own would read the whole schema
    // on every check. Its transaction nests in one the caller may hold.
    db::Connection* logConn = nullptr;
    if (!guarded(kModule, kValidate, [&] { logConn = &gAdoUtil().Conn(); })) return false;
    db::Connection& conn = *logConn;

    std::unique_ptr<db::Recordset> errors;
    const bool ran = guarded(kModule, kValidate, [&] {
        errors.reset();
        // Raised before the server is called, so a missing parameter ends as a reported failure
        // and not as a result without findings.
        if (validationNeedsSingleTrack(TableName) && (!Params || !Params->contains(QStringLiteral("SingleTrack"))))
            raise(err::InvalidProcedureCall,
                  QStringLiteral("The check of ") + TableName +
                      QStringLiteral(" needs the parameter \"SingleTrack\"; the data was not checked."));
        server->setConnectionString(gAdoUtil().ConnectionString);
        errors = server->Validate(TableName, rows, Params);
        // No result must not be taken for an empty one: an open row set with no rows means the
        // data passed, and its old findings would be deleted from the log.
        if (!errors || !errors->isOpen())
            raise(91, QStringLiteral("The validation server returned no result for ") + TableName +
                          QStringLiteral("; the data was not checked."));
    });
    server.reset();
    // A check that did not run leaves the error log and the counts in the context as they were.
    if (!ran) return false;

    if (show == ShowFindings::Now && !showFindings(*errors, context)) return false;

    // Every finding goes into the log, counted by its own type; the log rows
    // of what was checked are replaced in one transaction.
    int errorCount = 0;
    int warningCount = 0;
    const bool logged = guarded(kModule, kValidate, [&] {
        // Set to zero again inside the body, so the counts are right even if the body is run more
        // than once.
        errorCount = 0;
        warningCount = 0;
        std::vector<LogRow> logRows;
        if (errors->recordCount() > 0) {
            errors->setSort(presentSortKeys(*errors, QStringLiteral(
                "FiscalYear, PeriodID, CountyID, SchoolDistrictID, School_ID, Table_Name, FieldName, Where_Clause")));
            for (errors->moveFirst(); !errors->EOF(); errors->moveNext()) {
                // All log rows are built and counted before the transaction begins, so a value
                // that cannot be converted or a count that is too high raises before anything is
                // deleted.
                logRows.push_back(logRowOf(*errors, TableName, context));
                // Slot 14 is the error type. "w " counts as a warning after trimming and
                // upper-casing; a type other than W or E is logged but counted nowhere.
                const QString type = vb::strOrEmpty(logRows.back()[14]).trimmed().toUpper();
                if (type == QLatin1String("W") && ++warningCount > 32767) raiseCountOverflow();
                // The counts are stored as 16-bit numbers, whose largest value is 32767, so
                // finding 32768 of one type raises here and does not wrap to a negative count.
                if (type == QLatin1String("E") && ++errorCount > 32767) raiseCountOverflow();
            }
        }

        db::Transaction tx(conn);
        // Done even when there are no findings: a check that passes has to remove the findings of
        // the previous one.
        clearErrorLog(conn, errorLogScope(TableName, context));
        // Rows may name LEAs of their own (the schools of a district form):
        // their earlier findings of this table are replaced too.
        QSet<QString> cleared;
        for (const LogRow& r : logRows) {
            ErrorLogScope scope;
            scope.fiscalYear = r[0].toLong();
            scope.period = r[1].toLong();
            scope.countyId = r[2].toLong();
            scope.districtId = r[3].toLong();
            // The school is set here even when it is 0, so this delete covers only rows with
            // exactly that SCHOOL_ID, unlike the delete for the context above.
            scope.schoolId = r[4].toLong();
            scope.table = r[5].toString();
            // A finding for school 0 gives a key like "2002|1|1|61234|0|ABC". The table is
            // upper-cased because the delete ignores its case too, and it is filled in last so
            // that a percent sign in it cannot be taken for a placeholder.
            const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                    .arg(scope.fiscalYear).arg(scope.period).arg(scope.countyId)
                                    .arg(scope.districtId).arg(*scope.schoolId).arg(scope.table.toUpper());
            // Many findings share one key, and one delete for each key is enough. All deletes come
            // before the first insert; mixed with the inserts, a later delete could remove
            // findings just written.
            if (cleared.contains(key)) continue;
            cleared.insert(key);
            clearErrorLog(conn, scope);
        }
        auto command = CreateErrorLogCommand(conn);
        for (const LogRow& r : logRows) {
            command->Parameters = r;
            try {
                command->Execute();
            } catch (const VbError& e) {
                // The error keeps its number and gains the field name from slot 6, so the message
                // tells which finding failed. Throwing it on skips the commit.
                throw VbError(e.number(), QStringLiteral("The finding for ") + r[6].toString() +
                                              QStringLiteral(" could not be saved in the error log: ") +
                                              e.description());
            }
        }
        tx.commit();
    });
    if (!logged) return false;

    const bool counted = guarded(kModule, kValidate, [&] {
        clsGlobalParam& session = gParam();
        session.FormNo = context.FormNo;
        // For these two tables the stored count is at most 1, so 7 errors are counted as 1. The
        // log already holds all 7 rows, and the answer below is the same, since it depends only on
        // whether the count is 0.
        if (TableName == QLatin1String("BRL_SD_NSES_ADA") || TableName == QLatin1String("BRL_SD_NSHS_ADA"))
            errorCount = std::min(errorCount, 1);
        // Read once, so that both dates of the context are identical.
        const DateValue stamp = vb::now();
        context.LastModifiedDate = stamp;
        context.EditCheckDate = stamp;
        context.NumError = static_cast<std::int16_t>(errorCount);
        session.NumError = context.NumError;
        context.NumWarning = static_cast<std::int16_t>(warningCount);
        session.NumWarning = context.NumWarning;
        session.EditCheckDate = context.EditCheckDate;
    });
    if (!counted) return false;
    // Handed over only after the log and the counts are done, and also when there are errors. A
    // caller that gets no row set back therefore knows that the check did not complete.
    if (kept) *kept = std::move(errors);
    return errorCount == 0;
}

}  // namespace

bool Validate(const QString& TableName, db::Recordset& rows, clsGlobalParam& context, bool silent,
              const srv::ParamCollection* Params) {
    // Silent leaves out only the result box and the preview; the log and the counts are still
    // written, and failures are still reported.
    return validateRows(TableName, rows, context, Params, silent ? ShowFindings::Never : ShowFindings::Now, nullptr);
}

bool ValidateForSave(const QString& TableName, db::Recordset& rows, clsGlobalParam& context,
                     const srv::ParamCollection* Params, ValidationOutcome& outcome) {
    // Emptied first, so an outcome used for an earlier save cannot show old findings when this
    // check fails to run.
    outcome = ValidationOutcome();
    std::shared_ptr<db::Recordset> findings;
    const bool passed = validateRows(TableName, rows, context, Params, ShowFindings::Never, &findings);
    if (findings) {
        outcome.m_findings = std::move(findings);
        // The context is copied after the check, with its new counts and dates, so showing the
        // findings later does not depend on what the caller does with its own context meanwhile.
        outcome.m_context = std::make_shared<clsGlobalParam>(context);
    }
    return passed;
}

void ValidationOutcome::show() const {
    // Nothing is shown for a check that did not complete. The context is set together with the
    // findings, so testing the findings covers both.
    if (m_findings) showFindings(*m_findings, *m_context);
}

}  // namespace pd
