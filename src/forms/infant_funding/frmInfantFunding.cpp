/*
 * Runs the infant funding entry window, which has four tabs over one main row plus two sets of
 * child rows. Tabs 0 and 3 edit the main row through the base window, while tabs 1 and 2 each work
 * on a disconnected row set held in a ChildRows, with its own record bar. m_tab decides which of
 * the two is meant, m_tranType narrows the transfer rows to one direction, and m_childDirty marks
 * typing not yet stored. Every move away from a child row goes through leaveChild while the old
 * tab and direction are still set. Child saves and deletes end in writeChildRows, which stores the
 * rows together with the form's certificate, and the rows are then read again and shown.
 */
#include "forms/infant_funding/frmInfantFunding.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/InfantCheck.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/PageCopy.h"
#include "entry_screen_services/frmNewRec.h"
#include "forms/infant_funding/InfantFundingPages.h"
#include "forms/infant_funding/frmInfantFundingPrintChoice.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/ctlTabCombo.h"
#include "platform/db/Connection.h"
#include "platform/runtime/VbError.h"
#include "printing/PrintQueries.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmInfantFunding");
// The placeholders stand in the order in which keyParams lists its values. Change both together,
// or a value is compared with the wrong column.
const QString kKeyWhere = QStringLiteral(
    " WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND SCHOOL_ID = ?");

db::Params keyParams(const clsGlobalParam& ctx) {
    return {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear), Variant(ctx.ReportPeriod),
            Variant(ctx.SchoolId)};
}

// Reads the form's rows of one table, sorted by GetSortOrder. The values in moreParams are bound
// after the five keys, so the text in more needs exactly one question mark for each of them, in
// the same order.
db::RecordsetPtr storedRows(const QString& table, const clsGlobalParam& ctx, const QString& more = QString(),
                            const db::Params& moreParams = {}) {
    // The table name is joined into the SQL text because it cannot be bound as a value, so it is
    // checked before the query is built.
    requirePlainTableName(table);
    db::Params p = keyParams(ctx);
    p.insert(p.end(), moreParams.begin(), moreParams.end());
    auto rs = std::make_unique<db::Recordset>();
    rs->open(QStringLiteral("SELECT * FROM ") + table + kKeyWhere + more + GetSortOrder(ctx, table.toUpper()),
             gAdoUtil().Conn(), p);
    return rs;
}

// A recordset that is not open counts as 0, and a negative count becomes 0 too, so callers can
// simply compare with zero.
long countOf(const db::Recordset& rs) { return rs.isOpen() ? std::max(0L, rs.recordCount()) : 0L; }

// The position in this array is the tab index used throughout: 0 is the main page, 1 the
// allocation, 2 the transfer and 3 the justification. The addPage calls in the constructor must
// keep the same order.
const char* const kTabCaptions[] = {"Infant Funding", "Allocation", "Transfer", "Programmatic Justification"};

}  // namespace

// ---- the form's certificate and the later periods ---------------------------------------------

std::int32_t getInfantFundingGroupCertKey(clsGlobalParam& ctx, db::Recordset& mainRows) {
    // Both child tables are read afresh instead of using the window's row sets. The transfers here
    // cover both directions, while the window's own set holds one direction at a time.
    auto alloc = storedRows(QStringLiteral("InfantFundingAllocation"), ctx);
    auto transfer = storedRows(QStringLiteral("InfantFundingTransfer"), ctx);
    // A table without rows gives the key 0, which the loop below leaves out. The order main,
    // allocation, transfer is part of the result, since the keys are joined as text before the
    // checksum.
    const std::int32_t keys[] = {
        countOf(mainRows) > 0 ? certkey::groupKey(mainRows, GetSortOrder(ctx, QStringLiteral("INFANTFUNDING"))) : 0,
        countOf(*alloc) > 0 ? certkey::groupKey(*alloc, GetSortOrder(ctx, QStringLiteral("INFANTFUNDINGALLOCATION")))
                            : 0,
        countOf(*transfer) > 0
            ? certkey::groupKey(*transfer, GetSortOrder(ctx, QStringLiteral("INFANTFUNDINGTRANSFER")))
            : 0,
    };
    QString text;
    // For example, the keys 120, 0 and 45 give the text "12045", and the checksum is taken over
    // that. With no rows at all the text stays empty and the certificate is 0.
    for (std::int32_t k : keys)
        if (k != 0) text += QString::number(k);
    // This is a side effect on the caller's context: the record count covers all three tables. One
    // main row, three allocations and two transfers give 6.
    ctx.NumRecord = static_cast<std::int16_t>(countOf(mainRows) + countOf(*alloc) + countOf(*transfer));
    return text.isEmpty() ? 0 : certkey::crc(text);
}

// ---- the child rows of tabs 2 and 3 -----------------------------------------------------------

struct frmInfantFunding::ChildRows {
    QString table;
    // Not owned here: the page is created with the window as its parent.
    InfantHeaderPage* page = nullptr;
    db::RecordsetPtr rs;
    // True while a new row is being typed. Until SaveChild runs, that row exists only on the page
    // and in the key fields below; rs does not contain it.
    bool isNew = false;
    // The keys of a new row, chosen in the add-record dialog.
    std::int32_t dist = 0, distSchool = 0, au = 0, auSchool = 0;
};

// An index outside 0 to 3 gives an empty caption and does not read past the array.
QString frmInfantFunding::tabCaption(int tab) {
    return tab >= 0 && tab < 4 ? QString::fromLatin1(kTabCaptions[tab]) : QString();
}

// Builds the function that puts a row's key columns into words. It returns nullopt where it has no
// wording of its own, which includes a name that turns out null or blank.
RowKeyWords frmInfantFunding::rowWords() {
    return [](db::Connection& working, const QString& column, const Variant& value,
              const RowValues& row) -> std::optional<QString> {
        const auto is = [&](const char* name) { return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        // Takes the name from the row itself. The row function may be empty, so it is tested
        // before it is called.
        const auto named = [&](const char* nameColumn) -> std::optional<QString> {
            const QString name = row ? vb::strOrEmpty(row(QString::fromLatin1(nameColumn))).trimmed() : QString();
            return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        };
        // A school id of 0 gives an empty text instead of nullopt. Any other id, and a null or
        // empty value, gives nullopt.
        if (is("SelpaAuSchoolId") || is("SelpaDistSchoolId") || is("SelpaAUDistSchoolId")) {
            if (!value.isNull() && !value.isEmpty() && value.toLong() == 0) return QString();
            return std::nullopt;
        }
        if (is("SelpaAU"))
            if (const auto name = named("SelpaAuName")) return QStringLiteral("the SELPA AU ") + *name;
        if (is("SelpaDist"))
            if (const auto name = named("SelpaDistrictName")) return QStringLiteral("the district ") + *name;
        if (is("SelpaAUDist")) {
            // SaveChild stores no district name in an allocation row, unlike a transfer row, so
            // the name is looked up for the row's fiscal year. A district can have several rows
            // there, and the one with the lowest SCHOOL_ID is taken.
            const Variant name = working.scalar(
                QStringLiteral("SELECT SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE SCHOOL_DISTRICT_ID = ? AND "
                               "FISCAL_YEAR = ? ORDER BY SCHOOL_ID LIMIT 1"),
                {value, row ? row(QStringLiteral("FISCAL_YEAR")) : Variant()});
            const QString text = vb::strOrEmpty(name).trimmed();
            if (!text.isEmpty()) return QStringLiteral("the district ") + text;
        }
        if (is("TrType") && !value.isNull() && !value.isEmpty()) {
            if (value.toLong() == 1) return QStringLiteral("Transfer In");
            if (value.toLong() == 2) return QStringLiteral("Transfer Out");
        }
        return std::nullopt;
    };
}

// Called while the base class is still being constructed, so nothing in it may touch the window's
// members. writeChildRows calls it again for the table name.
FormWindowDecl frmInfantFunding::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("InfantFunding");
    d.moduleName = kModule;
    d.sizePx = QSize(980, 540);
    d.helpTopics = {1021, 1022, 1023, 1024};
    d.tableDriven = true;
    d.childDeleteQuestion =
        QStringLiteral("This will delete all other infant funding data, if available.\r\nDo you really want to delete?");
    // The base window gets the certificate over all three tables, so saving the main row and
    // saving a child row arrive at the key by the same calculation.
    d.certKey = [](clsGlobalParam& ctx, db::Recordset& rows) { return getInfantFundingGroupCertKey(ctx, rows); };
    return d;
}

frmInfantFunding::frmInfantFunding(QWidget* parent)
    : FormWindow(declaration(), parent), m_alloc(std::make_unique<ChildRows>()),
      m_transfer(std::make_unique<ChildRows>()) {
    ctlInfantFunding_11 = new ctlInfantFunding_1(this);
    ctlInfantFunding_22 = new ctlInfantFunding_2(this);
    ctlInfantFunding_33 = new ctlInfantFunding_3(this);
    ctlInfantFunding_44 = new ctlInfantFunding_4(this);
    ctlInfantFunding_22->setCopiedByName(false);
    ctlInfantFunding_33->setCopiedByName(false);
    // The child pages receive the address of the window's GParam, not a copy. Later changes
    // therefore have to be assigned into that same object, as writeChildRows does.
    ctlInfantFunding_22->setLookupContext(&GParam);
    ctlInfantFunding_33->setLookupContext(&GParam);
    addPage(ctlInfantFunding_11, QLatin1String(kTabCaptions[0]));
    addPage(ctlInfantFunding_22, QLatin1String(kTabCaptions[1]));
    addPage(ctlInfantFunding_33, QLatin1String(kTabCaptions[2]));
    addPage(ctlInfantFunding_44, QLatin1String(kTabCaptions[3]));
    m_alloc->table = QStringLiteral("InfantFundingAllocation");
    m_alloc->page = ctlInfantFunding_22;
    m_transfer->table = QStringLiteral("InfantFundingTransfer");
    m_transfer->page = ctlInfantFunding_33;

    // A change on a child page concerns its row, not the main row.
    for (InfantHeaderPage* p : {static_cast<InfantHeaderPage*>(ctlInfantFunding_22),
                                static_cast<InfantHeaderPage*>(ctlInfantFunding_33)})
        connect(p, &EntryPage::PropChanged, this, [this] {
            // Connected after addPage on purpose to note: Qt runs slots in the order of
            // connection, so clearing the main row's changed mark here also undoes what an earlier
            // slot of the window may have set. Without it, typing in a child row could raise the
            // save question for the main row.
            m_childDirty = true;
            setDataChanged(false);
        });

    // The record bar, in place of the main bar on tabs 2 and 3.
    picRecordBar = new QWidget(picFormheader);
    picRecordBar->setObjectName(QStringLiteral("picRecordBar"));
    auto* bar = new QHBoxLayout(picRecordBar);
    bar->setContentsMargins(0, 4, 0, 0);
    bar->setSpacing(5);
    QFont font = cmdRecalculate->font();
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, const QString& tip, int width) {
        b = new QPushButton(caption, picRecordBar);
        b->setObjectName(QLatin1String(name));
        b->setFont(font);
        b->setToolTip(tip);
        b->setFixedSize(width, 21);
        // Keeps the Enter key in an entry box from pressing one of these buttons when the window
        // is a dialog.
        b->setAutoDefault(false);
        bar->addWidget(b);
    };
    button(cmdRecFirst, "cmdRecFirst", QStringLiteral("|<"), QStringLiteral("Move First"), 28);
    button(cmdRecPrevious, "cmdRecPrevious", QStringLiteral("<"), QStringLiteral("Move Previous"), 28);
    txtRecPosition = new QLineEdit(picRecordBar);
    txtRecPosition->setObjectName(QStringLiteral("txtRecPosition"));
    txtRecPosition->setReadOnly(true);
    txtRecPosition->setFocusPolicy(Qt::NoFocus);
    txtRecPosition->setAlignment(Qt::AlignCenter);
    txtRecPosition->setFixedSize(70, 21);
    bar->addWidget(txtRecPosition);
    button(cmdRecNext, "cmdRecNext", QStringLiteral(">"), QStringLiteral("Move Next"), 28);
    button(cmdRecLast, "cmdRecLast", QStringLiteral(">|"), QStringLiteral("Move Last"), 28);
    bar->addSpacing(10);
    button(cmdRecAddNew, "cmdRecAddNew", QStringLiteral("&Add New"), QStringLiteral("Add New Record"), 70);
    button(cmdRecSave, "cmdRecSave", QStringLiteral("&Save"), QStringLiteral("Save"), 70);
    button(cmdRecDelete, "cmdRecDelete", QStringLiteral("&Delete"), QStringLiteral("Delete Current Record"), 70);
    button(cmdRecCancel, "cmdRecCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel"), 70);
    // The cast gives null when the header has some other kind of layout, and the bar is then not
    // placed in it.
    if (auto* outer = qobject_cast<QHBoxLayout*>(picFormheader->layout())) outer->addWidget(picRecordBar);
    connect(cmdRecFirst, &QPushButton::clicked, this, [this] { MoveChild(Move::First); });
    connect(cmdRecPrevious, &QPushButton::clicked, this, [this] { MoveChild(Move::Previous); });
    connect(cmdRecNext, &QPushButton::clicked, this, [this] { MoveChild(Move::Next); });
    connect(cmdRecLast, &QPushButton::clicked, this, [this] { MoveChild(Move::Last); });
    connect(cmdRecAddNew, &QPushButton::clicked, this, [this] { AddNewChild(); });
    connect(cmdRecSave, &QPushButton::clicked, this, [this] { SaveChild(); });
    connect(cmdRecDelete, &QPushButton::clicked, this, [this] { DeleteChild(); });
    connect(cmdRecCancel, &QPushButton::clicked, this, [this] { CancelChild(); });

    // The transfer direction, on the transfer page.
    FrameTransfer = new QGroupBox(QStringLiteral("Select Transfer Type"));
    FrameTransfer->setObjectName(QStringLiteral("FrameTransfer"));
    auto* frame = new QHBoxLayout(FrameTransfer);
    cboTranType = new QComboBox(FrameTransfer);
    cboTranType->setObjectName(QStringLiteral("cboTranType"));
    addChoices(cboTranType, ctlInfantFunding_3::transferTypes());
    bindAnswers(cboTranType, QStringLiteral("TrType"));
    // Nothing is selected at the start, which corresponds to m_tranType 0, the state in which no
    // transfers are read or shown.
    cboTranType->setCurrentIndex(-1);
    frame->addWidget(cboTranType);
    frame->addStretch(1);
    ctlInfantFunding_33->addControl(FrameTransfer, 0, 0, -1);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the code can set
    // the combo without running ChooseTranType again.
    connect(cboTranType, &QComboBox::activated, this, [this](int i) { ChooseTranType(i); });

    // Delete on the main bar acts on what the tab shows.
    disconnect(cmdDelete, nullptr, this, nullptr);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { DeleteMain(); });
    if (QAction* a = action(QStringLiteral("mnuFile_Delete"))) {
        disconnect(a, nullptr, this, nullptr);
        connect(a, &QAction::triggered, this, [this] { DeleteMain(); });
    }
    // TabNumber counts from 1, while ChooseTab and the captions count from 0.
    connect(ctlTabCombo1, &ctlTabCombo::TabClick, this, [this] { ChooseTab(ctlTabCombo1->TabNumber() - 1); });

    // Comes after the pages, row holders and bars have been built, because overrides such as
    // rowsShown use them. showBars then picks the bar that fits the current tab.
    Form_Load();
    showBars();
}

// Defaulted here, where ChildRows is a complete type, because the unique_ptr members need its
// definition in order to delete it.
frmInfantFunding::~frmInfantFunding() = default;

// The window keeps ownership, and the pointer is null until the rows are first read. A later
// readChild replaces the recordset, so do not hold on to the pointer across a save, delete or tab
// change.
db::Recordset* frmInfantFunding::rsAllocation() const { return m_alloc->rs.get(); }
db::Recordset* frmInfantFunding::rsTransfer() const { return m_transfer->rs.get(); }

// Any index other than 2 yields the allocation rows, so callers check first that childTab() is not
// negative.
frmInfantFunding::ChildRows& frmInfantFunding::child(int tab) const { return tab == 2 ? *m_transfer : *m_alloc; }

// Gives 1 or 2 on a tab with child rows, otherwise -1. The child methods use the -1 to return
// without doing anything.
int frmInfantFunding::childTab() const { return m_tab == 1 || m_tab == 2 ? m_tab : -1; }

// A main row that is still being added does not count as stored. Child rows are entered under its
// keys, so ChooseTab keeps the other tabs closed until this holds.
bool frmInfantFunding::hasStoredMain() const { return hasRow() && !bNewRecord() && rows()->editMode() != db::EditMode::Add; }

// ---- the main row -------------------------------------------------------------------------------

bool frmInfantFunding::saveAllowed(bool checkSave) {
    // Kept for rowsShown, which leaves out the reminder about the justification when this is true
    // and then resets it.
    m_checkSave = checkSave;
    if (ctlInfantFunding_11->InPmtType().isEmpty()) {
        ui::msgBox(QStringLiteral("Please select the payment recipient"), ui::mb::Information | ui::mb::OKOnly);
        return false;
    }
    return true;
}

void frmInfantFunding::fillAllocatedFromParams() {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM LeaSelpaParams WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                           "AND SCHOOL_ID = ? AND FISCAL_YEAR = ?"),
            gAdoUtil().Conn(),
            {Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(GParam.SchoolId),
             Variant(GParam.ReportYear)});
    // Without a parameter row for the fiscal year the page keeps the values it has.
    if (rs.EOF()) return;
    ctlInfantFunding_11->setQuietly([&] {
        for (const char* c : {"InAllocSDC1", "InAllocSDC2", "InAllocRs", "InAllocDIS", "InAllocTotal"}) {
            // A null or empty parameter is shown as 0.0, so the allocated boxes hold numbers.
            const Variant v = rs.value(QLatin1String(c));
            ctlInfantFunding_11->setValue(QLatin1String(c), v.isNull() || v.isEmpty() ? 0.0 : v.toDouble());
        }
    });
}

// Brings the other tabs into line after the main row was loaded, saved or deleted. Without a row,
// the allocated units come from the parameters and no justification is needed; with one,
// bTab4CheckPassed decides.
void frmInfantFunding::rowsShown(FillReason reason) {
    if (!hasRow()) {
        guarded(kModule, QStringLiteral("Form_Load"), [&] { fillAllocatedFromParams(); });
        m_justificationRequired = false;
    } else {
        m_justificationRequired = bTab4CheckPassed(*rows(), GParam);
    }
    if (reason == FillReason::Save) {
        // A justification no longer needed goes; one needed is asked for on tab 1.
        const QString text = vb::strOrEmpty(rows()->value(QStringLiteral("Justification"))).trimmed();
        // The justification is cleared both in the stored row and on its page, so the two cannot
        // differ after the save.
        if (!m_justificationRequired && !text.isEmpty()) {
            storeRowChange(QStringLiteral("cmdRecalculate_Click"),
                           [](db::Recordset& row) { row.setValue(QStringLiteral("Justification"), Variant(QString())); });
            ctlInfantFunding_44->setJustification(QString());
        }
        // The reminder is limited to a save made on tab 0, and is not repeated while the user is
        // already on the justification tab.
        if (!m_checkSave && m_tab == 0 && m_justificationRequired)
            ui::msgBox(QStringLiteral("Please complete the programmatic justification for redistribution of units"),
                       ui::mb::Information | ui::mb::OKOnly);
        m_checkSave = false;
    }
    // Deleting the main row also deletes the other infant funding data, so both child sets are
    // read again. Otherwise they would still hold rows that are gone from the database.
    if (reason == FillReason::Delete) {
        readChild(*m_alloc);
        readChild(*m_transfer);
    }
}



bool frmInfantFunding::DeleteMain() {
    // On the first three tabs Delete is the base window's delete of the whole form. On tab 3 it
    // empties one field and leaves the main row in place.
    if (m_tab != 3) return Delete();
    // Tab 4: the justification only.
    if (!hasStoredMain() ||
        vb::strOrEmpty(rows()->value(QStringLiteral("Justification"))).trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Nothing to delete"), ui::mb::Information | ui::mb::OKOnly);
        return false;
    }
    if (ui::msgBox(QStringLiteral("Do you really want to delete?"), ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo,
                   QStringLiteral("Delete?")) != ui::Answer::Yes)
        return false;
    // The page is cleared only after the change was stored; if storing fails, the text stays
    // visible.
    const bool stored = storeRowChange(QStringLiteral("cmdDelete_Click"), [](db::Recordset& row) {
        row.setValue(QStringLiteral("Justification"), Variant(QString()));
    });
    if (stored) {
        ctlInfantFunding_44->setJustification(QString());
        setDataChanged(false);
    }
    return stored;
}

// ---- tabs -----------------------------------------------------------------------------------------

void frmInfantFunding::ChooseTab(int index) {
    // The tab control may already show the tab that was clicked, so each refusal calls showPage
    // with the old index to put it back.
    if (index < 0 || index > 3 || index == m_tab) {
        showPage(m_tab);
        return;
    }
    // What the tab left holds unsaved is saved or dropped first.
    if (childTab() >= 0 && !leaveChild()) {
        showPage(m_tab);
        return;
    }
    if (childTab() < 0 && dataChanged()) {
        const ui::Answer a = ui::msgBox(QStringLiteral("Do you want to save the data?"),
                                        ui::mb::Question | ui::mb::YesNoCancel | ui::mb::AbandonCancel, QStringLiteral("Save Data?"));
        // A cancelled question and a failed save both keep the user on the old tab. Answering No
        // goes on after Cancel() has dropped the changes.
        if (a == ui::Answer::Cancel || (a == ui::Answer::Yes && !Save())) {
            showPage(m_tab);
            return;
        }
        if (a == ui::Answer::No) Cancel();
    }
    // Tested after the save question, so that a new main row saved by answering Yes lets the user
    // through in the same click, while one dropped by No does not.
    if (index > 0 && !hasStoredMain()) {
        ui::msgBox(QStringLiteral("Infant Funding data must be saved before data entry into other tabs are allowed"),
                   ui::mb::Information | ui::mb::OKOnly);
        showPage(m_tab);
        return;
    }
    m_tab = index;
    showPage(index);
    if (index == 1) {
        // This global holds the tab number, 1 for allocations and 2 for transfers. The transfer
        // direction is in gInfantTrType.
        gInfantTranType = 1;
        readChild(*m_alloc);
        showChild(*m_alloc);
        if (countOf(*m_alloc->rs) == 0)
            ui::msgBox(QStringLiteral("Click Add New to add a new record"), ui::mb::Information | ui::mb::OKOnly);
    } else if (index == 2) {
        gInfantTranType = 2;
        ctlInfantFunding_33->ClearLabelCaptions();
        if (m_tranType == 0) {
            // No direction chosen yet: nothing is shown.
            ctlInfantFunding_33->setQuietly([&] { SetValuesFromRs(*rows(), ctlInfantFunding_33->Controls(), true); });
            ctlInfantFunding_33->Disable();
            // The direction frame sits on the page that was just disabled, so it is enabled again;
            // without it the user could not choose a direction.
            FrameTransfer->setEnabled(true);
        } else {
            readChild(*m_transfer);
            showChild(*m_transfer);
        }
    } else if (index == 3) {
        // Worked out again on every visit, because rows saved on the other tabs since the last
        // check can change the answer.
        m_justificationRequired = bTab4CheckPassed(*rows(), GParam);
        ctlInfantFunding_44->setEnabled(m_justificationRequired);
    }
    showBars();
}

void frmInfantFunding::ChooseTranType(int index) {
    if (index < 0 || index > 1) return;
    // leaveChild runs before m_tranType changes, since SaveChild reads the rows again by the old
    // direction. If the user stays, the combo goes back to the old entry: direction 2 is index 1.
    if (m_tranType != 0 && !leaveChild()) {
        QSignalBlocker block(cboTranType);
        cboTranType->setCurrentIndex(m_tranType - 1);
        return;
    }
    // Index 0 becomes direction 1, Transfer In, and index 1 becomes direction 2, Transfer Out. The
    // value 0 is kept for no choice.
    m_tranType = static_cast<std::int16_t>(index + 1);
    gInfantTrType = m_tranType;
    {
        QSignalBlocker block(cboTranType);
        cboTranType->setCurrentIndex(index);
    }
    ctlInfantFunding_33->ClearLabelCaptions();
    ctlInfantFunding_33->TranType(m_tranType);
    readChild(*m_transfer);
    showChild(*m_transfer);
    if (countOf(*m_transfer->rs) == 0)
        ui::msgBox(QStringLiteral("Click Add New to add a new record"), ui::mb::Information | ui::mb::OKOnly);
    showBars();
}

void frmInfantFunding::showBars() {
    const bool record = childTab() >= 0;
    picControl->setVisible(!record);
    picRecordBar->setVisible(record);
    refreshRecordBar();
}

void frmInfantFunding::refreshRecordBar() {
    const int tab = childTab();
    if (tab < 0) return;
    ChildRows& c = child(tab);
    // Allocations need no direction, but on the transfer tab adding, saving and cancelling stay
    // disabled until one is chosen.
    const bool chosen = tab == 1 || m_tranType != 0;
    const long n = c.rs ? countOf(*c.rs) : 0;
    QString text = QStringLiteral(" 0 of 0 ");
    // A new row is not yet in the set, so it is counted on top: with three stored rows the box
    // shows "4 of 4".
    if (c.isNew) text = QStringLiteral("%1 of %1").arg(n + 1);
    else if (n > 0 && c.rs && !c.rs->EOF() && !c.rs->BOF())
        text = QStringLiteral("%1 of %2").arg(c.rs->absolutePosition()).arg(n);
    txtRecPosition->setText(text);
    const bool onRow = n > 0 && !c.isNew;
    for (QPushButton* b : {cmdRecFirst, cmdRecPrevious, cmdRecNext, cmdRecLast}) b->setEnabled(onRow && n > 1);
    cmdRecAddNew->setEnabled(chosen && !c.isNew);
    cmdRecSave->setEnabled(chosen && (onRow || c.isNew));
    cmdRecDelete->setEnabled(onRow);
    cmdRecCancel->setEnabled(chosen && (onRow || c.isNew));
}

// ---- the child rows -------------------------------------------------------------------------------

void frmInfantFunding::readChild(ChildRows& c) {
    // Reading again also ends any new row in progress, so callers that want to keep one must not
    // call this.
    c.isNew = false;
    guarded(kModule, QStringLiteral("readChild"), [&] {
        if (&c == m_transfer.get())
            c.rs = storedRows(c.table, GParam, QStringLiteral(" AND TrType = ?"), {Variant(m_tranType)});
        else
            c.rs = storedRows(c.table, GParam);
        // The set is cut off from the connection, so edits stay in memory until writeChildRows
        // passes updateBatch the connection to write them through.
        c.rs->disconnect();
        if (countOf(*c.rs) > 0) c.rs->moveFirst();
    });
}

// Fills the page from one of three states: a new row with the keys chosen in the dialog, the
// current stored row, or nothing. It reads c.rs at its current position, so callers place the
// cursor first.
void frmInfantFunding::showChild(ChildRows& c) {
    InfantHeaderPage* page = c.page;
    const bool transfer = &c == m_transfer.get();
    const bool any = c.rs && countOf(*c.rs) > 0 && !c.rs->EOF() && !c.rs->BOF();
    page->setQuietly([&] {
        if (c.isNew) {
            if (transfer) {
                ctlInfantFunding_33->TranType(m_tranType);
                // Here and in the stored-row branch the school ids are handed over before the AU
                // and district ids. Keep that order when adding a key.
                ctlInfantFunding_33->SCHOOL_ID(c.auSchool);
                ctlInfantFunding_33->DISTRICT_SCHOOL_ID(c.distSchool);
                ctlInfantFunding_33->AU_ID(QString::number(c.au));
            } else {
                page->DISTRICT_SCHOOL_ID(c.distSchool);
            }
            page->DISTRICT_ID(QString::number(c.dist));
            db::Recordset none;
            SetValuesFromRs(none, page->Controls(), true);
        } else if (any) {
            db::Recordset& rs = *c.rs;
            if (transfer) {
                ctlInfantFunding_33->TranType(m_tranType);
                ctlInfantFunding_33->SCHOOL_ID(static_cast<std::int32_t>(rs.value(QStringLiteral("SelpaAuSchoolId")).toLong()));
                ctlInfantFunding_33->DISTRICT_SCHOOL_ID(
                    static_cast<std::int32_t>(rs.value(QStringLiteral("SelpaDistSchoolId")).toLong()));
                ctlInfantFunding_33->AU_ID(vb::strOrEmpty(rs.value(QStringLiteral("SelpaAU"))));
                page->DISTRICT_ID(vb::strOrEmpty(rs.value(QStringLiteral("SelpaDist"))));
            } else {
                page->DISTRICT_SCHOOL_ID(static_cast<std::int32_t>(rs.value(QStringLiteral("SelpaAUDistSchoolId")).toLong()));
                page->DISTRICT_ID(vb::strOrEmpty(rs.value(QStringLiteral("SelpaAUDist"))));
            }
            SetValuesFromRs(rs, page->Controls(), false);
        } else {
            page->ClearLabelCaptions();
            db::Recordset none;
            SetValuesFromRs(none, page->Controls(), true);
        }
    });
    page->setEnabled(c.isNew || any);
    // Reset after the page has been filled, so that a PropChanged raised by the filling does not
    // count as typing. A new row that nobody has typed in is therefore left without a question.
    m_childDirty = false;
    refreshRecordBar();
}

bool frmInfantFunding::leaveChild() {
    if (!m_childDirty) return true;
    // Asked on the window's close too: nobody there drops the typing, and the
    // window closes.
    const ui::Answer a = ui::msgBox(QStringLiteral("Do you want to save the data?"),
                                    ui::mb::Question | ui::mb::YesNoCancel | ui::mb::AbandonNo, QStringLiteral("Save Data?"));
    if (a == ui::Answer::Cancel) return false;
    // A save that is refused or fails returns false, which holds the user on the row with the
    // typed values still there.
    if (a == ui::Answer::Yes) return SaveChild();
    CancelChild();
    return true;
}

void frmInfantFunding::MoveChild(Move where) {
    const int tab = childTab();
    if (tab < 0 || !leaveChild()) return;
    ChildRows& c = child(tab);
    if (!c.rs || countOf(*c.rs) == 0) return;
    switch (where) {
    case Move::First: c.rs->moveFirst(); break;
    case Move::Previous:
        c.rs->movePrevious();
        // Stepping past either end returns to the nearest row, so the cursor does not stay on BOF
        // or EOF, where showChild would show an empty page.
        if (c.rs->BOF()) c.rs->moveFirst();
        break;
    case Move::Next:
        c.rs->moveNext();
        if (c.rs->EOF()) c.rs->moveLast();
        break;
    case Move::Last: c.rs->moveLast(); break;
    }
    showChild(c);
}

bool frmInfantFunding::AddNewChild() {
    const int tab = childTab();
    if (tab < 0 || !leaveChild()) return false;
    ChildRows& c = child(tab);
    gInfantTranType = static_cast<std::int16_t>(tab);
    gInfantTrType = m_tranType;
    // The dialog reports its result through these globals. They are set to zero first so that a
    // cancelled dialog is not mistaken for an earlier choice.
    gNewSelpaDistId = 0;
    gNewSelpaDistSchoolId = 0;
    gNewSelpaAuId = 0;
    gNewSelpaAuSchoolId = 0;
    gCurrentTable = c.table;
    {
        frmNewRec dialog(this);
        dialog.GParam = GParam;
        dialog.showModal();
    }
    gCurrentTable.clear();
    // A district id is required on both tabs, and a transfer also needs an AU id. The school ids
    // are not tested, because 0 is accepted for them.
    if (gNewSelpaDistId < 1 || (tab == 2 && gNewSelpaAuId < 1)) return false;
    c.dist = gNewSelpaDistId;
    c.distSchool = gNewSelpaDistSchoolId;
    c.au = gNewSelpaAuId;
    c.auSchool = gNewSelpaAuSchoolId;
    // Nothing is added to the recordset yet. Cancelling therefore only has to clear this flag and
    // show the current row again.
    c.isNew = true;
    showChild(c);
    c.page->setEnabled(true);
    return true;
}

void frmInfantFunding::writeChildRows(db::Recordset& rs, bool deleting) {
    // The rows, the form's certificate and record count over all three
    // tables, and the later periods' reset, in one change. A child row's
    // Delete leaves the form's own row: its status is recomputed.
    clsGlobalParam status = GParam;
    FormChange change;
    change.table = declaration().table;
    change.origin = this;
    change.recorded = deleting ? FormChange::Recorded::Deleted : FormChange::Recorded::Unchecked;
    change.rowsOfAnotherForm = true;
    change.writeRows = [&](db::Connection& conn) {
        // Returning true means that updateBatch came back; a failed write leaves this function as
        // an exception.
        rs.updateBatch(&conn);
        return true;
    };
    change.certificate = [this](db::Connection&, clsGlobalParam& ctx) {
        // The child tables are read from the database for this key, so it reflects the change once
        // writeRows has run.
        return getInfantFundingGroupCertKey(ctx, *rows());
    };
    applyFormChange(gAdoUtil().Conn(), status, change);
    GParam = status;
}

bool frmInfantFunding::SaveChild() {
    const int tab = childTab();
    if (tab < 0) return false;
    ChildRows& c = child(tab);
    // Something to save is either a new row or a current row in the set; an empty set or a cursor
    // past either end returns false without a message.
    if (!c.rs || (!c.isNew && (countOf(*c.rs) == 0 || c.rs->EOF() || c.rs->BOF()))) return false;
    // Boxes whose texts do not read are refused by their lines; nothing is stored.
    if (EntryPage::refuseUnreadBoxes({c.page})) return false;
    const bool transfer = tab == 2;
    bool stored = false;
    const bool ran = guarded(kModule, transfer ? QStringLiteral("bSaveRecord3") : QStringLiteral("bSaveRecord2"), [&] {
        stored = false;
        db::Recordset& rs = *c.rs;
        // Edits left over from an earlier attempt are dropped first, so the batch holds just this
        // row's values and a repeated save does not add the new row twice.
        if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
        rs.cancelBatch();
        if (c.isNew) {
            // The five form keys come from GParam and the remaining keys from the add-record
            // dialog. They are written for a new row only; an existing row keeps its stored keys
            // unless the page's controls supply them.
            rs.addNew();
            rs.setValue(QStringLiteral("COUNTY_ID"), Variant(GParam.CountyID));
            rs.setValue(QStringLiteral("SCHOOL_DISTRICT_ID"), Variant(GParam.DistrictID));
            rs.setValue(QStringLiteral("FISCAL_YEAR"), Variant(GParam.ReportYear));
            rs.setValue(QStringLiteral("PERIOD_ID"), Variant(GParam.ReportPeriod));
            rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(GParam.SchoolId));
            if (transfer) {
                rs.setValue(QStringLiteral("SelpaAU"), Variant(c.au));
                rs.setValue(QStringLiteral("SelpaAuSchoolId"), Variant(c.auSchool));
                rs.setValue(QStringLiteral("SelpaDist"), Variant(c.dist));
                rs.setValue(QStringLiteral("SelpaDistSchoolId"), Variant(c.distSchool));
                rs.setValue(QStringLiteral("TrType"), Variant(m_tranType));
                rs.setValue(QStringLiteral("SelpaAuName"), Variant(ctlInfantFunding_33->SelpaAuName()));
                rs.setValue(QStringLiteral("SelpaDistrictName"), Variant(ctlInfantFunding_33->SelpaDistrictName()));
            } else {
                rs.setValue(QStringLiteral("SelpaAUDist"), Variant(c.dist));
                rs.setValue(QStringLiteral("SelpaAUDistSchoolId"), Variant(c.distSchool));
            }
        }
        // Throwing sends a rejected value down the same path as a database error, so nothing is
        // written and the message below appears.
        if (!SetValuesInRs(rs, c.page->Controls()))
            throw VbError(err::InvalidProcedureCall, QStringLiteral("A value of the page could not be taken"));
        // Runs after the keys and page values are in the row, so it sees the row as it will be
        // stored.
        certkey::setKeys(c.table, rs, true);
        // The position is noted before writing and restored afterwards, because the key values
        // read further down must come from the saved row.
        const long position = rs.absolutePosition();
        writeChildRows(rs, false);
        if (position > 0 && position <= countOf(rs)) rs.setAbsolutePosition(position);
        stored = true;
    });
    // stored is set as the last step of the body, so it is true only if every step before it went
    // through.
    if (!ran || !stored) {
        ui::msgBox(QStringLiteral("The data has not been saved."), ui::mb::Exclamation | ui::mb::OKOnly);
        // The row set goes back to what is stored; the page keeps what was
        // typed, still marked as changed.
        try {
            if (c.rs->editMode() != db::EditMode::None) c.rs->cancelUpdate();
            c.rs->cancelBatch();
        } catch (...) {
            readChild(c);
        }
        refreshRecordBar();
        return false;
    }
    // Keep the saved row shown: read the rows again and find it.
    const Variant keyA = c.rs->value(transfer ? QStringLiteral("SelpaAU") : QStringLiteral("SelpaAUDist"));
    const Variant keyD = c.rs->value(transfer ? QStringLiteral("SelpaDist") : QStringLiteral("SelpaAUDist"));
    readChild(c);
    if (countOf(*c.rs) > 0) {
        // The rows come back in sort order, so a row added at the end can turn up elsewhere, for
        // example as 2 of 4 instead of 4 of 4. If no row matches, the first one is shown.
        for (c.rs->moveFirst(); !c.rs->EOF(); c.rs->moveNext()) {
            const bool a = c.rs->value(transfer ? QStringLiteral("SelpaAU") : QStringLiteral("SelpaAUDist")).toLong() ==
                           keyA.toLong();
            const bool d = c.rs->value(transfer ? QStringLiteral("SelpaDist") : QStringLiteral("SelpaAUDist")).toLong() ==
                           keyD.toLong();
            if (a && d) break;
        }
        if (c.rs->EOF()) c.rs->moveFirst();
    }
    showChild(c);
    return true;
}

bool frmInfantFunding::DeleteChild() {
    const int tab = childTab();
    if (tab < 0) return false;
    ChildRows& c = child(tab);
    // A new row has nothing stored to delete; the way to drop it is Cancel.
    if (c.isNew || !c.rs || countOf(*c.rs) == 0 || c.rs->EOF() || c.rs->BOF()) {
        ui::msgBox(QStringLiteral("No record(s) to delete"), ui::mb::Information | ui::mb::OKOnly);
        return false;
    }
    if (ui::msgBox(QStringLiteral("Do you really want to delete?"), ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo,
                   QStringLiteral("Delete?")) != ui::Answer::Yes)
        return false;
    bool stored = false;
    const bool ran = guarded(kModule, QStringLiteral("cmdRecDelete_Click"), [&] {
        stored = false;
        db::Recordset& rs = *c.rs;
        // Pending edits are removed before the row is marked as deleted, so the batch writes the
        // deletion and nothing else.
        rs.cancelBatch();
        rs.deleteRecord();
        writeChildRows(rs, true);
        stored = true;
    });
    if (!ran || !stored) {
        ui::msgBox(QStringLiteral("The data has not been deleted."), ui::mb::Exclamation | ui::mb::OKOnly);
        // The row still sits in the set as deleted after a failure, so the set is read again and
        // the page shows what the database holds.
        readChild(c);
        showChild(c);
        return false;
    }
    readChild(c);
    showChild(c);
    if (countOf(*c.rs) == 0)
        ui::msgBox(QStringLiteral("Click Add New to add a new record"), ui::mb::Information | ui::mb::OKOnly);
    return true;
}

// Drops the typing without a database read: page values enter c.rs only in SaveChild, so showing
// the current row again restores the old values and clears m_childDirty.
void frmInfantFunding::CancelChild() {
    const int tab = childTab();
    if (tab < 0) return;
    ChildRows& c = child(tab);
    c.isNew = false;
    if (c.rs && countOf(*c.rs) > 0 && (c.rs->EOF() || c.rs->BOF())) c.rs->moveFirst();
    showChild(c);
}

void frmInfantFunding::closeEvent(QCloseEvent* e) {
    // Choosing Cancel, or a save that does not succeed, keeps the window open. Otherwise the base
    // class carries on with the close.
    if (childTab() >= 0 && m_childDirty && !leaveChild()) {
        e->ignore();
        return;
    }
    FormWindow::closeEvent(e);
}

// ---- print --------------------------------------------------------------------------------------

void frmInfantFunding::Print() {
    // The printouts read their rows from the database, so unsaved typing on the main row or a
    // child row would be missing from the paper.
    if (dataChanged() || m_childDirty) {
        ui::msgBox(QStringLiteral("Current record not saved and cannot be printed"), ui::mb::Information | ui::mb::OKOnly);
        return;
    }
    frmInfantFundingPrintChoice dialog(this);
    dialog.setmDistId(GParam.DistrictID);
    dialog.setmCountID(GParam.CountyID);
    dialog.setmrptYEAR(GParam.ReportYear);
    dialog.setmrptPERIOD(GParam.ReportPeriod);
    // The first two characters of the fiscal year text are left out of the heading.
    dialog.setmFiscalYearText(QStringLiteral("Fiscal Year: ") + GParam.FiscalYearText.mid(2));
    dialog.setmPeriodText(GParam.PeriodText);
    dialog.setmCountyName(QStringLiteral("County : ") + GParam.CountyName);
    dialog.setmDistrictName(QStringLiteral("District : ") + GParam.DistrictName);
    dialog.setmschlid(GParam.SchoolId);
    dialog.setmFormNumber(static_cast<std::int16_t>(GParam.FormNo));
    dialog.showModal();
}

}  // namespace pd
