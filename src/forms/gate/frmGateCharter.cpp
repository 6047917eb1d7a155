/*
 * Lets the user choose which charter schools of the county take part in GATE and stores the choice
 * as rows of table Gate. LoadSchools runs one query for each list and attaches the district and
 * school ids to each entry; SaveSchools turns the ids on the right back into rows. The writing is
 * handed to applyFormChange as two functions, one that replaces the rows and one that computes the
 * certificate number. The lists' changed flag links the steps: it is cleared after loading and
 * after a save, and Close asks about saving only while it is set.
 */
#include "forms/gate/frmGateCharter.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/DialogParts.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/TwoListChooser.h"
#include "forms/gate/Gate.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/MsgBox.h"

#include <QListWidget>
#include <QPushButton>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmGateCharter");

// The open charter schools of the county for the year: those with a charter
// row in Gate (participating), or those funded through revenue limits without
// one (offered).
QString schoolsQuery(bool participating) {
    // Both variants take the same five parameters in the same order: year, county, county, year,
    // period. LoadSchools binds them by position, so a new placeholder must go into both variants
    // and into that list. The funding type is tested only for offered schools, so a school that
    // already has a row stays on the right whatever its funding type.
    return QStringLiteral(
               "SELECT d.COUNTY_ID AS COUNTY_ID, d.SCHOOL_DISTRICT_ID AS DISTRICT_ID, d.SCHOOL_ID, "
               "d.SCHOOL_DISTRICT_NAME AS DISTRICT_NAME, d.SCHOOL_NAME FROM OVM_LEAS d "
               "WHERE d.STAT_TYPE = 'OPEN' AND d.FISCAL_YEAR = ? AND d.COUNTY_ID = ? AND d.LEA_TYPE = 4 "
               "AND d.CHARTER_ID = 'Y' ") +
           (participating ? QStringLiteral("AND EXISTS ") : QStringLiteral("AND d.CharterFundingType = 'N' AND NOT EXISTS ")) +
           QStringLiteral("(SELECT 1 FROM Gate g WHERE g.COUNTY_ID = ? AND g.SCHOOL_ID <> 0 AND g.FISCAL_YEAR = ? "
                          "AND g.PERIOD_ID = ? AND g.SCHOOL_ID = d.SCHOOL_ID) ORDER BY d.SCHOOL_NAME");
}

}  // namespace

frmGateCharter::frmGateCharter(QWidget* parent) : QDialog(parent) {
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("GATE - Schools List"));
    setFixedSize(dlg::px(9345), dlg::px(3540));
    lists = new TwoListChooser(this, QStringLiteral("List of Eligible Charter School(s)"),
                               QStringLiteral("List of Participating Charter School(s) in GATE"));
    cmdAddNew = new QPushButton(QStringLiteral("&Add / Update Charter School(s)"), this);
    cmdAddNew->setObjectName(QStringLiteral("cmdAddNew"));
    cmdAddNew->setGeometry(dlg::px(2100), dlg::px(3000), dlg::px(3100), dlg::px(375));
    cmdAddNew->setDefault(true);
    cmdCancel = dlg::commandButton(this, QStringLiteral("&Close"), QStringLiteral("cmdCancel"), 5400, 3000);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmGateCharter::cmdAddNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGateCharter::cmdCancel_Click);

    guarded(kModule, QStringLiteral("Form_Load"), [&] {
        if (hasGlobalParam()) gParam().CopyTo(GParam);
        LoadSchools();
    });
    // These steps follow the load on purpose. Clearing the flag here means that filling the lists
    // does not count as a change by the user.
    ScreenMouseEnabled(true);
    lists->setChanged(false);
    // Add is disabled only when both lists are empty. With schools on the right alone it stays
    // usable, so that they can be taken out.
    if (lists->offeredCount() == 0 && lists->chosenCount() == 0) {
        lists->setMovesEnabled(false);
        cmdAddNew->setEnabled(false);
    }
}

bool frmGateCharter::bListsChanged() const { return lists->changed(); }

// The hook is a static inside the function and is returned by reference, so a caller sets it by
// assignment and it applies to every instance of the dialog.
std::function<void(frmGateCharter&)>& frmGateCharter::headlessHook() {
    static std::function<void(frmGateCharter&)> hook;
    return hook;
}

void frmGateCharter::showModal() { dlg::runModal<frmGateCharter>(*this, headlessHook()); }

void frmGateCharter::LoadSchools() {
    lists->clear();
    for (bool participating : {false, true}) {
        db::Recordset rs;
        rs.open(schoolsQuery(participating), gAdoUtil().Conn(),
                {Variant(GParam.ReportYear), Variant(GParam.CountyID), Variant(GParam.CountyID),
                 Variant(GParam.ReportYear), Variant(GParam.ReportPeriod)});
        for (; !rs.EOF(); rs.moveNext()) {
            const Variant district = rs.value(QStringLiteral("DISTRICT_ID"));
            const Variant school = rs.value(QStringLiteral("SCHOOL_ID"));
            // The school id is padded to seven digits, so 12345 shows as 0012345 and the names
            // line up.
            const QString text = vb::strOrEmpty(district) + QStringLiteral("    ") +
                                 vb::format(school, QStringLiteral("0000000")) + QStringLiteral("    ") +
                                 vb::strOrEmpty(rs.value(QStringLiteral("SCHOOL_NAME")));
            // The order matters: SaveSchools reads element 0 as the district and element 1 as the
            // school.
            const QVariant key = QVariantList{QVariant(static_cast<qlonglong>(district.toLong())),
                                              QVariant(static_cast<qlonglong>(school.toLong()))};
            if (!participating) {
                lists->addItem(text, key);
            } else {
                // Participating schools are put straight into the right list, so the key has to be
                // attached here by hand.
                auto* item = new QListWidgetItem(text, lists->lstSelected);
                item->setData(Qt::UserRole, key);
            }
        }
    }
}

// The dialog is disabled during the work and enabled again before any message appears. The outcome
// travels in three variables set inside the guarded body: noGateRows, stored and refusal.
bool frmGateCharter::SaveSchools() {
    ScreenMouseEnabled(false);
    setEnabled(false);
    bool stored = false;
    bool noGateRows = false;
    QString refusal;   // why the form was stored but not recorded as checked
    const bool ran = guarded(kModule, QStringLiteral("SaveSchools"), [&] {
        // Reset inside the body, so that each run of it starts from a clean state.
        stored = false;
        noGateRows = false;
        refusal.clear();
        db::Connection& conn = gAdoUtil().Conn();
        // Counts the LEAs' own rows and charter rows alike, for all districts of the county. At 0
        // the body returns before anything is written.
        const Variant any = conn.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Gate WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND PERIOD_ID = ?"),
            {Variant(GParam.ReportYear), Variant(GParam.CountyID), Variant(GParam.ReportPeriod)});
        if (any.toLong() == 0) {
            noGateRows = true;
            return;
        }
        // The change works on a copy of the context. GParam takes over the result only after
        // applyFormChange has returned, so an exception on the way leaves it as it was.
        clsGlobalParam status = GParam;
        FormChange change;
        change.table = QStringLiteral("Gate");
        // The office's Save is its check: the charter rows go in as checked,
        // held to the value rule.
        change.recorded = FormChange::Recorded::Checked;
        change.writeRows = [&](db::Connection& conn) {
            // Deleting first makes the save a replacement: a school moved to the left loses its
            // row, and one that stays on the right does not get a second.
            conn.execute(QStringLiteral("DELETE FROM Gate WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND PERIOD_ID = ? AND "
                                        "SCHOOL_ID > 0"),
                         {Variant(GParam.ReportYear), Variant(GParam.CountyID), Variant(GParam.ReportPeriod)});
            db::Recordset added;
            added.cursorType = db::CursorType::Static;
            added.lockType = db::LockType::BatchOptimistic;
            // The condition is never true, so this fetches no rows and gives an empty recordset
            // with the table's columns. New rows gather in it until updateBatch sends them.
            added.open(QStringLiteral("SELECT * FROM Gate WHERE 1 <> 1"), conn);
            for (const QVariant& key : lists->chosenKeys()) {
                const QVariantList ids = key.toList();
                added.addNew();
                added.setValue(QStringLiteral("COUNTY_ID"), Variant(GParam.CountyID));
                added.setValue(QStringLiteral("SCHOOL_DISTRICT_ID"), Variant(static_cast<std::int32_t>(ids.value(0).toLongLong())));
                added.setValue(QStringLiteral("FISCAL_YEAR"), Variant(GParam.ReportYear));
                added.setValue(QStringLiteral("PERIOD_ID"), Variant(GParam.ReportPeriod));
                added.setValue(QStringLiteral("SCHOOL_ID"), Variant(static_cast<std::int32_t>(ids.value(1).toLongLong())));
                // For a charter school the existence of the row marks participation; schoolsQuery
                // does not look at this value.
                added.setValue(QStringLiteral("GateParticipation"), Variant(std::int16_t(0)));
                added.update();
                // Runs once the row's other columns are filled. countyGroupKey throws for a row
                // with an empty CERT_KEY, so a row must not be stored without its keys.
                certkey::setKeys(QStringLiteral("Gate"), added, true);
                if (added.editMode() != db::EditMode::None) added.update();
            }
            added.updateBatch(&conn);
            return true;
        };
        // The certificate of the chosen LEA's form: its own row and every
        // charter row of the county.
        change.certificate = [](db::Connection& conn, clsGlobalParam& ctx) {
            db::Recordset own;
            own.open(QStringLiteral("SELECT * FROM Gate WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                    "SCHOOL_ID = 0 AND FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                     conn,
                     {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear),
                      Variant(ctx.ReportPeriod)});
            // Passing NumRecord stores the row count along with the key: the LEA's own row and
            // three charter schools give 4. countyGroupKey reads the charter rows over
            // gAdoUtil().Conn(), the connection this save also uses, so it sees the rows just
            // written.
            return gate::countyGroupKey(ctx, own, ctx.NumRecord);
        };
        refusal = applyFormChange(conn, status, change).valueRefusal;
        GParam = status;
        stored = true;
    });
    setEnabled(true);
    ScreenMouseEnabled(true);
    // Has to be tested before the general failure below, because stored is false in this case too
    // and the user would get the wrong message.
    if (noGateRows) {
        ui::msgBox(QStringLiteral("Records not saved for Gifted and Talented Education.\nCannot perform this operation now"),
                   ui::mb::Information | ui::mb::OKOnly);
        lists->moveAllLeft();
        lists->setChanged(false);
        return false;
    }
    // The changed flag stays set here, so Close still offers to save.
    if (!ran || !stored) {
        ui::msgBox(QStringLiteral("The charter schools have not been saved."), ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }
    // A refusal does not undo the save: the rows are stored, the message gives the reason, and the
    // method still returns true.
    if (!refusal.isEmpty()) ui::msgBox(refusal, ui::mb::Exclamation | ui::mb::OKOnly);
    else ui::msgBox(QStringLiteral("Record(s) saved"), ui::mb::Information | ui::mb::OKOnly);
    lists->setChanged(false);
    return true;
}

void frmGateCharter::cmdAddNew_Click() { SaveSchools(); }

// The question is asked only if the lists have changed, since the first condition is tested first.
void frmGateCharter::cmdCancel_Click() {
    if (lists->changed() &&
        ui::msgBox(QStringLiteral("Do you want to save the data?"), ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo,
                   QStringLiteral("Save Data?")) == ui::Answer::Yes)
        SaveSchools();
    accept();
    hide();
}

}  // namespace pd
