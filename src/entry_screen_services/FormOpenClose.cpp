/*
 * Keeps a form's row in LEA_FORMS_STATUS and the main window in step when a form window opens or
 * closes, or when a form may have lost its rows. Each path does its database work first, in one
 * guarded block, and goes on to the windows in a second block only if that succeeded. Closing and
 * resetting both describe their work in a FormChange, select rows with formRowsWhere and hand over
 * to applyFormChange. Windows are reached only through the shared hooks, each tested before it is
 * called.
 */
#include "entry_screen_services/FormOpenClose.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/KeyClauses.h"
#include "foundation/ErrHandler.h"
#include "foundation/Globals.h"
#include "foundation/clsMyAdoUtils.h"

namespace pd {

namespace {

const QString kMain = QStringLiteral("modMain");

// Null and empty become the zero date, which the status writers store as NULL again, so a missing
// date survives a load and save.
DateValue dateOrZero(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return DateValue{};
    return v.toDate();
}

// After this a NULL NUM_ERROR, as on a form whose check was cleared, looks like zero errors; the
// zero EditCheckDate still tells the two apart.
std::int16_t countOrZero(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    return v.toInt();
}

}  // namespace

// One object for the whole program, created on the first call. The reference is mutable, so a hook
// set through it is seen by later calls.
FormWindowHooks& formWindowHooks() {
    static FormWindowHooks hooks;
    return hooks;
}

// The context's form, county, district, school, year and period select the row, so they must be
// set before the call.
bool LoadFormStatus(clsGlobalParam& ctx) {
    return guarded(kMain, QStringLiteral("OnFormOpen"), [&] {
        db::Recordset rs;
        static const QString kSql = QStringLiteral("SELECT * FROM LEA_FORMS_STATUS") + formstatus::statusKeyWhere();
        db::Connection& conn = gAdoUtil().Conn();
        rs.open(kSql, conn, conn.byName(kSql, formstatus::statusKeyParams(ctx)));
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            ctx.NumRecord = countOrZero(rs.value(QStringLiteral("NUM_RECORD")));
            ctx.NumError = countOrZero(rs.value(QStringLiteral("NUM_ERROR")));
            ctx.NumWarning = countOrZero(rs.value(QStringLiteral("NUM_WARNING")));
            ctx.LastModifiedDate = dateOrZero(rs.value(QStringLiteral("LAST_MODIFIED_DATE")));
            ctx.EditCheckDate = dateOrZero(rs.value(QStringLiteral("LAST_EDIT_CHECK_DATE")));
        } else {
            // The context may still hold another form's figures, so a missing row has to overwrite
            // every field the other branch sets.
            ctx.NumRecord = 0;
            ctx.NumError = 0;
            ctx.NumWarning = 0;
            ctx.LastModifiedDate = DateValue{};
            ctx.EditCheckDate = DateValue{};
        }
        rs.close();
    });
}

void OnFormOpen(clsGlobalParam& ctx) {
    // After a failed load no hook runs and the main window stays as it was.
    if (!LoadFormStatus(ctx)) return;
    const FormWindowHooks& h = formWindowHooks();
    guarded(kMain, QStringLiteral("OnFormOpen"), [&] {
        if (h.setCheckTable) h.setCheckTable(ctx.formname);
        const QString window = CurrentWindowName;
        if (window == QLatin1String("New User") || window == QLatin1String("Update User")) {
            if (h.appendUserGroups)
                h.appendUserGroups({QStringLiteral("County Office"), QStringLiteral("County Auditor"),
                                    QStringLiteral("School District"), QStringLiteral("Charter School")});
        }
        // "Update User" has its groups filled above and also disables the main window here; "New
        // User" matches neither branch and leaves it alone.
        if (window == QLatin1String("frmMain")) {
            if (h.armMainWindow) h.armMainWindow();
        } else if (window != QLatin1String("New User")) {
            if (h.setMainWindowEnabled) h.setMainWindowEnabled(false);
        }
    });
}

QString formCloseWhereClause(const clsGlobalParam& ctx) {
    QString where = GetWhereClause(ctx);
    if (ctx.LogonUserGroup == 2 || ctx.LogonUserGroup == 7) {
        // The county-wide clause of these logons is always narrowed to the LEA
        // being worked on: a district (or the county office itself) with all
        // its schools, any other LEA by its school as well.
        where += QStringLiteral(" and SCHOOL_DISTRICT_ID = %1").arg(ctx.DistrictID);
        // For LogonUserGroup 7, DistrictID 12 and SchoolId 34, UserGroup 4 appends both the
        // district and " and SCHOOL_ID = 34", while UserGroup 3 stops after the district.
        if (ctx.UserGroup != 2 && ctx.UserGroup != 3)
            where += QStringLiteral(" and SCHOOL_ID = %1").arg(ctx.SchoolId);
    }
    return where;
}

QString formRowsWhere(const clsGlobalParam& ctx, db::Params& params) {
    // Replaces whatever the caller's list held. The order must match the question marks in the
    // text, with the school last.
    params = {Variant(ctx.ReportPeriod), Variant(ctx.ReportYear), Variant(ctx.CountyID), Variant(ctx.DistrictID)};
    QString where = QStringLiteral("PERIOD_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?");
    const bool countyLogon = ctx.LogonUserGroup == 2 || ctx.LogonUserGroup == 7;
    // Logon 3 working as group 3 gets four values and covers all schools of the district; logon 3
    // with group 4 gets a fifth, the school.
    const bool withSchool = countyLogon ? ctx.UserGroup != 2 && ctx.UserGroup != 3
                                        : !(ctx.LogonUserGroup == 3 && ctx.UserGroup == 3);
    if (withSchool) {
        where += QStringLiteral(" AND SCHOOL_ID = ?");
        params.push_back(Variant(ctx.SchoolId));
    }
    return where;
}

bool OnFormClose(clsGlobalParam& ctx) {
    const bool ok = guarded(kMain, QStringLiteral("OnFormClose"), [&] {
        requireProgramIdentifier(ctx.formname, QStringLiteral("table"));
        FormChange change;
        change.table = ctx.formname;
        change.rowsWhere = formRowsWhere(ctx, change.rowsParams);
        change.keyRows = true;
        change.recorded = FormChange::Recorded::AsHeld;
        applyFormChange(gAdoUtil().Conn(), ctx, change);
    });
    if (!ok) return false;
    AfterFormClose(ctx);
    return true;
}

// The window is enabled before the query, so a failing lookup cannot leave it disabled.
void AfterFormClose(const clsGlobalParam& ctx) {
    const FormWindowHooks& h = formWindowHooks();
    guarded(kMain, QStringLiteral("OnFormClose"), [&] {
        if (h.setMainWindowEnabled) h.setMainWindowEnabled(true);
        const Variant cat = gAdoUtil().Conn().scalar(
            QStringLiteral("SELECT CATEGORY FROM QTV_TRUV_FORMS WHERE FORM_NO = ?"), {Variant(ctx.FormNo)});
        const QString category = (cat.isEmpty() || cat.isNull()) ? QStringLiteral("A") : vb::str(cat);
        if (!h.refreshForms) return;
        // Form 30 is requested by its own number with no category; form 21 would be requested by
        // category alone.
        if (ctx.FormNo >= 29 && ctx.FormNo <= 31) h.refreshForms(QString::number(ctx.FormNo), QString());
        else h.refreshForms(QString(), category);
    });
}

bool ValidateDeleteFormStatus(clsGlobalParam& ctx) {
    const FormWindowHooks& h = formWindowHooks();
    const bool ok = guarded(kMain, QStringLiteral("ValidateDeleteFormStatus"), [&] {
        db::Connection& conn = gAdoUtil().Conn();
        const db::NamedParams key = formstatus::statusKeyParams(ctx);
        const QString& keyWhere = formstatus::statusKeyWhere();
        // The grid's school of the LEA whose correction flag is recounted.
        const clsGlobalParam& g = gParam();
        Variant school(g.SchoolId);
        if (h.currentLeaSchoolId) school = Variant(static_cast<int>(vb::val(h.currentLeaSchoolId())));

        // The row change and the recount share this transaction; an exception in either skips the
        // commit at the end.
        db::Transaction t(conn);
        // A form never saved loses the rows it holds (never form 24); a form
        // left without rows returns to its created status row. A form that
        // still holds rows keeps its status as the changes left it.
        FormChange reset;
        reset.table = ctx.formname;
        reset.recorded = FormChange::Recorded::Deleted;
        reset.rowsWhere = formRowsWhere(ctx, reset.rowsParams);
        // The result says whether the form now has no rows, which is what lets its status row be
        // reset. Without a status row nothing is deleted and the answer is false.
        reset.writeRows = [&](db::Connection& c) {
            db::Recordset status;
            const QString select = QStringLiteral("SELECT LAST_MODIFIED_DATE FROM LEA_FORMS_STATUS") + keyWhere;
            status.open(select, c, c.byName(select, key));
            if (status.recordCount() == 0) return false;
            status.moveFirst();
            // A reset clears this date too, so a form reset earlier counts as never saved again.
            const bool neverSaved = status.value(QStringLiteral("LAST_MODIFIED_DATE")).isNull();
            status.close();
            // A table name cannot be bound as a parameter and is joined into the SQL below, so it
            // is checked first.
            requireProgramIdentifier(ctx.formname, QStringLiteral("table"));
            if (neverSaved && ctx.FormNo != 24)
                c.execute(QStringLiteral("DELETE FROM ") + ctx.formname +
                              QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? "
                                             "AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                          {Variant(ctx.ReportYear), Variant(ctx.ReportPeriod), Variant(ctx.CountyID),
                           Variant(ctx.DistrictID), Variant(ctx.SchoolId)});
            // The delete names one school, but this count follows formRowsWhere. For logon 3 with
            // group 3 it spans the district, so rows at another school keep the status.
            const Variant left = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + ctx.formname +
                                              QStringLiteral(" WHERE ") + reset.rowsWhere,
                                          reset.rowsParams);
            return left.toLong() == 0;
        };
        // A copy, so whatever applyFormChange sets in the context does not reach the caller's.
        clsGlobalParam form = ctx;
        applyFormChange(conn, form, reset);

        // Must follow the change above, since a reset sets PY_FORMS_CORRECTED to 'No' and the
        // recount reads that column.
        RecountLeaCorrected(conn, g.ReportYear,
                            QStringLiteral(" AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?"),
                            {Variant(g.CountyID), Variant(g.DistrictID), school});
        t.commit();
    });
    if (!ok) return false;

    // The data is already committed, so a failure here is reported but the method still returns
    // true.
    guarded(kMain, QStringLiteral("ValidateDeleteFormStatus"), [&] {
        const clsGlobalParam& g = gParam();
        if (h.refreshLEAs) h.refreshLEAs();
        QString category;
        bool rebuild = false;
        // Group 2 depends on the menu marks, attendance before charter; with neither set,
        // refreshForms is not called.
        if (g.UserGroup == 2) {
            if (h.coeAttendanceChecked && h.coeAttendanceChecked()) {
                category = QStringLiteral("A");
                rebuild = true;
            } else if (h.charterAttendanceChecked && h.charterAttendanceChecked()) {
                category = QStringLiteral("CA");
                rebuild = true;
            }
        } else if (g.UserGroup == 3) {
            category = QStringLiteral("A");
            rebuild = true;
        } else if (g.UserGroup == 4) {
            category = QStringLiteral("CA");
            rebuild = true;
        }
        if (rebuild && h.refreshForms) h.refreshForms(QString(), category);
        if (h.refresh_dgForms) h.refresh_dgForms();
        // Logon group first, then the group worked on: only a logon working on another group's
        // LEA, such as 2 on 3, gets its row restored, after the lists are refreshed.
        const std::pair<int, int> groups{g.LogonUserGroup, g.UserGroup};
        if ((groups == std::pair{3, 4} || groups == std::pair{2, 4} || groups == std::pair{2, 3}) &&
            h.restoreLeaRow)
            h.restoreLeaRow();
    });
    return true;
}

}  // namespace pd
