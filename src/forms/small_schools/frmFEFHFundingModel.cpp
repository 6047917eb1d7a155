/*
 * Sorts a district's schools into two lists by their stored funding model and writes the lists
 * back as models. Choosing a district fills the lists, the arrow buttons and double clicks move
 * items and raise bListsChanged, and SaveSchools turns the lists into keys of table and school
 * that decide each row's model. The items carry the state between loading and saving: the school
 * id is read back from the item's text and its tables from the item's data, so the text layout and
 * schoolOf must change together. setGlobeParam has to run before showModal, because it copies the
 * context and loads the districts.
 */
#include "forms/small_schools/frmFEFHFundingModel.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/DialogParts.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormWindow.h"
#include "entry_screen_services/KeyClauses.h"
#include "entry_screen_services/PickLists.h"
#include "entry_screen_services/frmNewRec.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <optional>
#include <vector>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmFEFHFundingModel");
using dlg::px;

struct ModelTable {
    const char* table;
    int formNo;
};
// Loading and saving both walk this list, so a table added here needs FundingModel and the key
// columns their queries use. The form number selects the table's rows in LEA_FORMS_STATUS.
const ModelTable kTables[] = {{"BRL_SD_NSES_ADA", 111}, {"BRL_SD_NSHS_ADA", 112}};

constexpr int kTablesRole = Qt::UserRole;

std::function<void(frmFEFHFundingModel&)>& headlessHook() {
    static std::function<void(frmFEFHFundingModel&)> hook;
    return hook;
}

// The school id of an item: characters 10 to 16 of its text.
int schoolOf(const QListWidgetItem* item) { return item->text().mid(9, 7).toInt(); }

}  // namespace

frmFEFHFundingModel::frmFEFHFundingModel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFEFHFundingModel"));
    setWindowTitle(QStringLiteral("Necessary Small School Funding Model"));
    setModal(true);
    setFixedSize(px(9495), px(3915));
    Label3 = new QLabel(QStringLiteral("District of Residence"), this);
    Label3->setGeometry(px(3360), px(180), px(1800), px(300));
    dcoDistrict = new DataComboBox(this);
    dcoDistrict->setObjectName(QStringLiteral("dcoDistrict"));
    dcoDistrict->setGeometry(px(5220), px(120), px(4080), px(360));
    QFont bold = font();
    bold.setBold(true);
    Label2 = new QLabel(QStringLiteral("NSS"), this);
    Label2->setFont(bold);
    Label2->setGeometry(px(120), px(600), px(4000), px(255));
    Label1 = new QLabel(QStringLiteral("Revenue Limit"), this);
    Label1->setFont(bold);
    Label1->setGeometry(px(5340), px(600), px(4000), px(255));
    lstNSSSchools = new QListWidget(this);
    lstNSSSchools->setObjectName(QStringLiteral("lstNSSSchools"));
    lstNSSSchools->setGeometry(px(120), px(900), px(4035), px(2280));
    lstRevSchools = new QListWidget(this);
    lstRevSchools->setObjectName(QStringLiteral("lstRevSchools"));
    lstRevSchools->setGeometry(px(5340), px(900), px(4035), px(2280));
    for (QListWidget* l : {lstNSSSchools, lstRevSchools}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setSortingEnabled(false);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // The button comes in as a reference to the member pointer, so one lambda both creates it and
    // fills the field. Without auto-default the arrows leave the Enter key to the update button.
    auto arrow = [&](QPushButton*& b, const char* name, const char* caption, int top) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setGeometry(px(4380), px(top), px(735), px(375));
    };
    arrow(cmdRightAll, "cmdRightAll", ">>", 1020);
    arrow(cmdRight, "cmdRight", ">", 1500);
    arrow(cmdLeft, "cmdLeft", "<", 1980);
    arrow(cmdLeftAll, "cmdLeftAll", "<<", 2460);
    cmdAddNew = new QPushButton(QStringLiteral("&Update Funding Model"), this);
    cmdAddNew->setObjectName(QStringLiteral("cmdAddNew"));
    cmdAddNew->setGeometry(px(2880), px(3360), px(2100), px(375));
    cmdAddNew->setDefault(true);
    cmdAddNew->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(5160), px(3360), px(1455), px(375));
    cmdCancel->setAutoDefault(false);
    connect(dcoDistrict, &DataComboBox::Change, this, &frmFEFHFundingModel::dcoDistrict_Change);
    connect(cmdRight, &QPushButton::clicked, this, &frmFEFHFundingModel::MoveSchoolsRightGate);
    connect(cmdRightAll, &QPushButton::clicked, this, &frmFEFHFundingModel::MoveAllSchoolsRightGate);
    connect(cmdLeft, &QPushButton::clicked, this, &frmFEFHFundingModel::MoveSchoolsLeftGate);
    connect(cmdLeftAll, &QPushButton::clicked, this, &frmFEFHFundingModel::MoveAllSchoolsLeftGate);
    connect(lstNSSSchools, &QListWidget::itemDoubleClicked, this, &frmFEFHFundingModel::MoveSchoolsRightGate);
    connect(lstRevSchools, &QListWidget::itemDoubleClicked, this, &frmFEFHFundingModel::MoveSchoolsLeftGate);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmFEFHFundingModel::cmdAddNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFEFHFundingModel::cmdCancel_Click);
}

void frmFEFHFundingModel::setGlobeParam(const clsGlobalParam& ctx) {
    GParam = ctx;
    Form_Load();
}

void frmFEFHFundingModel::setHeadlessHook(std::function<void(frmFEFHFundingModel&)> hook) {
    headlessHook() = std::move(hook);
}

void frmFEFHFundingModel::showModal() { dlg::runModal(*this, headlessHook()); }

void frmFEFHFundingModel::Form_Load() {
    guarded(kModule, QStringLiteral("Form_Load"), [&] {
        bListsChanged = false;
        setWindowTitle(QStringLiteral("New Necessary Small School Funding Model selection"));
        db::RecordsetPtr districts = getRS_Districts(Variant(GParam.CountyID));
        // Read before the recordset is moved into the combo, after which districts may no longer
        // be used.
        const bool any = districts && districts->isOpen() && districts->recordCount() > 0;
        dcoDistrict->setRowSource(std::move(districts), QStringLiteral("DISTRICT"), QStringLiteral("DISTRICT_ID"));
        if (any && hasGlobalParam() && gParam().LogonUserGroup == 3) {
            dcoDistrict->setText(GParam.DistrictName);
            dcoDistrict->setEnabled(false);
        }
    });
}

void frmFEFHFundingModel::dcoDistrict_Change() {
    LoadSchoolLists();
    const bool any = lstNSSSchools->count() > 0 || lstRevSchools->count() > 0;
    for (QPushButton* b : {cmdRightAll, cmdRight, cmdLeftAll, cmdLeft, cmdAddNew}) b->setEnabled(any);
    bListsChanged = false;
}

// Runs one query for each pair of model and table, four in all. With no district bound the lists
// stay empty, which also makes dcoDistrict_Change disable the arrow and update buttons.
void frmFEFHFundingModel::LoadSchoolLists() {
    lstNSSSchools->clear();
    lstRevSchools->clear();
    const QString district = dcoDistrict->boundText();
    if (district.isEmpty()) return;
    const clsGlobalParam& g = hasGlobalParam() ? gParam() : GParam;
    // The loop value is both the number stored in FundingModel and the choice of list. A row
    // holding neither 0 nor 1 matches no query and adds no item.
    for (int model : {0, 1}) {
        QListWidget* list = model == 0 ? lstNSSSchools : lstRevSchools;
        // One item per school; the tables whose row carries this model.
        QHash<int, QListWidgetItem*> bySchool;
        // The hash starts anew for each model. A school with model 0 in both tables becomes one
        // left item with two tables; with 0 in one and 1 in the other it becomes one item in each
        // list, each with one table.
        for (const ModelTable& t : kTables) {
            db::Recordset rs;
            rs.open(QStringLiteral("SELECT SCHOOL_DISTRICT_ID AS DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME FROM OVM_LEAS WHERE "
                                   "STAT_TYPE = 'OPEN' AND FISCAL_YEAR = ? AND COUNTY_ID = ? AND LEA_TYPE = 4 AND "
                                   "SCHOOL_ID IN (SELECT SCHOOL_ID FROM ") +
                        QString::fromLatin1(t.table) +
                        QStringLiteral(" WHERE FundingModel = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                       "FISCAL_YEAR = ? AND PERIOD_ID = ?)"),
                    gAdoUtil().Conn(),
                    {Variant(g.ReportYear), Variant(g.CountyID), Variant(model), Variant(GParam.CountyID),
                     Variant(district.toInt()), Variant(GParam.ReportYear), Variant(GParam.ReportPeriod)});
            for (; !rs.EOF(); rs.moveNext()) {
                const int school = rs.value(QStringLiteral("SCHOOL_ID")).toLong();
                QListWidgetItem* item = bySchool.value(school);
                if (!item) {
                    // District 1234 and school 56789 give 01234, four blanks, 0056789, four blanks
                    // and the name. Five digits and four blanks put the school at index 9, where
                    // schoolOf reads seven characters; a district id of more than five digits
                    // would shift it.
                    item = new QListWidgetItem(
                        QStringLiteral("%1").arg(rs.value(QStringLiteral("DISTRICT_ID")).toLong(), 5, 10, QLatin1Char('0')) +
                        QStringLiteral("    ") + QStringLiteral("%1").arg(school, 7, 10, QLatin1Char('0')) +
                        QStringLiteral("    ") + vb::strOrEmpty(rs.value(QStringLiteral("SCHOOL_NAME"))));
                    list->addItem(item);
                    bySchool.insert(school, item);
                }
                QStringList tables = item->data(kTablesRole).toStringList();
                tables << QString::fromLatin1(t.table);
                item->setData(kTablesRole, tables);
            }
        }
        if (list->count() > 0) lstAddHScroll(list);
    }
}

int frmFEFHFundingModel::lstAddHScroll(QListWidget* list) {
    if (list->count() == 0) return 0;
    const QFontMetrics fm(list->font());
    // Widths 50, 60 and 65 give 67: 60 beats 50 and becomes 67, which 65 does not beat. A later 70
    // would raise it to 77. If the first item is the widest, its bare width is returned.
    int w = fm.horizontalAdvance(list->item(0)->text());
    for (int i = 0; i < list->count(); ++i) {
        const int width = fm.horizontalAdvance(list->item(i)->text());
        if (width > w) w = width + 7;   // 100 twips
    }
    return w;
}

void frmFEFHFundingModel::move(QListWidget* from, QListWidget* to, bool all) {
    bool any = false;
    // With all set and an empty source the loop body does not run, so any stays false. A move that
    // would carry nothing leaves bListsChanged alone and causes no question at Close.
    for (int i = 0; i < from->count(); ++i) any = any || all || from->item(i)->isSelected();
    if (!any) return;
    bListsChanged = true;
    ui::HourglassGuard hourglass;
    // takeItem gives up ownership and addItem passes it to the target list, so the same item with
    // its table names moves over. Taking index 0 repeatedly keeps the order.
    if (all) {
        while (from->count() > 0) to->addItem(from->takeItem(0));
    } else {
        // Counting down keeps the indexes still to be visited valid when an item is taken out.
        // Selected items therefore arrive in reverse: 1 and 3 are appended as 3, then 1.
        for (int i = from->count() - 1; i >= 0; --i)
            if (from->item(i)->isSelected()) to->addItem(from->takeItem(i));
    }
    if (to == lstRevSchools && to->count() > 0) lstAddHScroll(to);
}

void frmFEFHFundingModel::MoveSchoolsRightGate() { move(lstNSSSchools, lstRevSchools, false); }
void frmFEFHFundingModel::MoveAllSchoolsRightGate() { move(lstNSSSchools, lstRevSchools, true); }
void frmFEFHFundingModel::MoveSchoolsLeftGate() { move(lstRevSchools, lstNSSSchools, false); }
void frmFEFHFundingModel::MoveAllSchoolsLeftGate() { move(lstRevSchools, lstNSSSchools, true); }

bool frmFEFHFundingModel::SaveSchools() {
    const QString district = dcoDistrict->boundText();
    if (district.isEmpty()) return false;
    // Each item keyed by its tables and school.
    auto keysOf = [](QListWidget* list) {
        // An item of school 1234 with both tables gives BRL_SD_NSES_ADA/1234 and
        // BRL_SD_NSHS_ADA/1234. schoolOf returns a number, so the leading zeros are gone and the
        // key equals the one modelOf builds from the stored id.
        QSet<QString> keys;
        for (int i = 0; i < list->count(); ++i)
            for (const QString& t : list->item(i)->data(kTablesRole).toStringList())
                keys.insert(t + QLatin1Char('/') + QString::number(schoolOf(list->item(i))));
        return keys;
    };
    const QSet<QString> left = keysOf(lstNSSSchools), right = keysOf(lstRevSchools);
    ui::HourglassGuard hourglass;
    setEnabled(false);
    const bool ok = guarded(kModule, QStringLiteral("SaveSchools"), [&] {
        clsGlobalParam ctx = GParam;
        db::Connection& conn = gAdoUtil().Conn();
        // One transaction spans both tables and is committed after the loop, so an error in the
        // second table leaves before the first table's models are committed.
        db::Transaction tr(conn);
        for (const ModelTable& t : kTables) {
            const QString table = QString::fromLatin1(t.table);
            const QString where = QStringLiteral(
                "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ?");
            // The values are in the order of the four placeholders in where. The pair serves the
            // scan, the rewrite and the FormChange, so text and values must change together.
            const db::Params whereParams = {Variant(ctx.CountyID), Variant(district.toInt()), Variant(ctx.ReportYear),
                                            Variant(ctx.ReportPeriod)};
            // The model each of the district's rows gets from the lists.
            const auto modelOf = [&](const Variant& school) -> std::optional<std::int16_t> {
                // A row whose school is in neither list, for instance because OVM_LEAS has no open
                // entry for it, gets no value here and keeps its stored model.
                const QString key = table + QLatin1Char('/') + QString::number(school.toLong());
                if (left.contains(key)) return std::int16_t(0);
                if (right.contains(key)) return std::int16_t(1);
                return std::nullopt;
            };
            // A first pass that just reads finds whether the table has rows of the district and
            // whether a model will differ. A stored 1 with the school still on the right is no
            // change; moved to the left it is 0 against 1 and sets modelsChanged.
            bool anyRow = false, modelsChanged = false;
            {
                db::Recordset rows;
                rows.open(QStringLiteral("SELECT SCHOOL_ID, FundingModel FROM ") + table + QStringLiteral(" WHERE ") +
                              where,
                          conn, whereParams);
                for (; !rows.EOF(); rows.moveNext()) {
                    anyRow = true;
                    const auto model = modelOf(rows.value(QStringLiteral("SCHOOL_ID")));
                    const Variant stored = rows.value(QStringLiteral("FundingModel"));
                    if (model && (stored.isNull() || stored.isEmpty() || stored.toLong() != *model)) modelsChanged = true;
                }
            }
            if (!anyRow) continue;
            ctx.formname = table;
            // The rows take their models and their record keys again.
            const auto writeModels = [&](db::Connection& c) {
                db::Recordset rows;
                rows.open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where +
                              GetSortOrder(ctx, table),
                          c, whereParams);
                for (rows.moveFirst(); !rows.EOF(); rows.moveNext())
                    if (const auto model = modelOf(rows.value(QStringLiteral("SCHOOL_ID"))))
                        rows.setValue(QStringLiteral("FundingModel"), Variant(*model));
                // The keys are set after the models and before updateBatch, so one batch carries
                // both.
                certkey::setKeys(table, rows, false);
                rows.updateBatch(&c);
                return true;
            };
            db::Recordset status;
            status.open(QStringLiteral("SELECT SCHOOL_ID FROM LEA_FORMS_STATUS WHERE COUNTY_ID = ? AND "
                                       "SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND FORM_NO = ?"),
                        conn,
                        {Variant(ctx.CountyID), Variant(district.toInt()), Variant(ctx.ReportYear),
                         Variant(ctx.ReportPeriod), Variant(t.formNo)});
            // The school ids are collected and the recordset closed before applyFormChange runs,
            // so the loop does not walk status rows that the change itself updates.
            std::vector<std::int32_t> schools;
            for (; !status.EOF(); status.moveNext())
                schools.push_back(static_cast<std::int32_t>(status.value(QStringLiteral("SCHOOL_ID")).toLong()));
            status.close();
            // The district's rows as stored give each status row of the form its
            // certificate and count; new models are a change no check saw, the
            // same models keep the check. Without a status row the rows are
            // written and no status row is added.
            const auto change = [&](bool withRows) {
                FormChange c;
                c.table = table;
                c.rowsWhere = where;
                c.rowsParams = whereParams;
                c.recorded = modelsChanged ? FormChange::Recorded::Unchecked : FormChange::Recorded::Rekeyed;
                // Must follow the line above, which it overrides: with no status row there is no
                // check to withdraw, even when models changed.
                if (schools.empty()) c.recorded = FormChange::Recorded::Rekeyed;
                if (withRows) c.writeRows = writeModels;
                return c;
            };
            clsGlobalParam form = ctx;
            form.FormNo = t.formNo;
            form.DistrictID = district.toInt();
            if (schools.empty()) {
                applyFormChange(conn, form, change(true));
                continue;
            }
            // The rows are written once, with the first status row. For three status rows, the
            // first call gets writeRows and the other two record against rows already written.
            for (std::size_t i = 0; i < schools.size(); ++i) {
                form.SchoolId = schools[i];
                applyFormChange(conn, form, change(i == 0));
            }
        }
        tr.commit();
    });
    // guarded reports a failure as false, so the window is enabled again on both outcomes before a
    // message appears.
    setEnabled(true);
    if (!ok) {
        ui::msgBox(QStringLiteral("The data has not been saved."), ui::mb::Exclamation | ui::mb::OKOnly);
        return false;
    }
    ui::msgBox(QStringLiteral("Record(s) saved"), ui::mb::Information | ui::mb::OKOnly);
    bListsChanged = false;
    return true;
}

void frmFEFHFundingModel::cmdAddNew_Click() {
    if (SaveSchools()) bListsChanged = false;
}

void frmFEFHFundingModel::cmdCancel_Click() {
    if (bListsChanged &&
        ui::msgBox(QStringLiteral("Do you want to save the data?"), ui::mb::Question | ui::mb::YesNo | ui::mb::AbandonNo,
                   QStringLiteral("Save Data?")) == ui::Answer::Yes)
        cmdAddNew_Click();
    done(QDialog::Rejected);
    hide();
}

}  // namespace pd
