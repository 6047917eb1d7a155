#include "entry_screen_services/PeriodCopyDialog.h"

#include "entry_screen_services/DialogParts.h"
#include "foundation/ErrHandler.h"
#include "platform/ui/MsgBox.h"

#include "foundation/clsMyAdoUtils.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace pd {

namespace {
std::function<void(PeriodCopyDialog&)>& hookRef() {
    static std::function<void(PeriodCopyDialog&)> h;
    return h;
}
}  // namespace

void PeriodCopyDialog::setHeadlessHook(std::function<void(PeriodCopyDialog&)> hook) {
    hookRef() = std::move(hook);
}

PeriodCopyDialog::PeriodCopyDialog(const PeriodCopyTexts& texts, PlanMaker plan, Loader loader, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_plan(std::move(plan)), m_loader(std::move(loader)) {
    setObjectName(texts.module);
    setModal(true);
    setFixedSize(dlg::px(9345), dlg::px(3540));
    chooser = new TwoListChooser(this, texts.leftCaption, texts.rightCaption);
    cmdAddNew = new QPushButton(texts.copyCaption, this);
    cmdAddNew->setObjectName(QStringLiteral("cmdAddNew"));
    cmdAddNew->setGeometry(dlg::px(2160), dlg::px(3000), dlg::px(2535), dlg::px(435));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(dlg::px(4860), dlg::px(3000), dlg::px(1455), dlg::px(435));
    cmdCancel->setDefault(true);
    setTabOrder(chooser->lstSchools, chooser->cmdRightAll);
    setTabOrder(chooser->cmdRightAll, chooser->cmdRight);
    setTabOrder(chooser->cmdRight, chooser->lstSelected);
    setTabOrder(chooser->lstSelected, chooser->cmdLeft);
    setTabOrder(chooser->cmdLeft, chooser->cmdLeftAll);
    setTabOrder(chooser->cmdLeftAll, cmdAddNew);
    setTabOrder(cmdAddNew, cmdCancel);
    connect(cmdAddNew, &QPushButton::clicked, this, &PeriodCopyDialog::cmdAddNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &PeriodCopyDialog::cmdCancel_Click);
    Form_Load();
}

void PeriodCopyDialog::Form_Load() {
    guarded(m_texts.module, QStringLiteral("Form_Load"), [&] {
        chooser->setChanged(false);
        setWindowTitle(m_texts.caption);
        gParam().CopyTo(GParam);
        LoadLists();
        ui::setHourglass(false);
        setEnabled(true);
        if (m_texts.disableWhenEmpty && chooser->offeredCount() == 0) {
            chooser->setMovesEnabled(false);
            cmdAddNew->setEnabled(false);
        }
    });
}

void PeriodCopyDialog::LoadLists() {
    chooser->clear();
    for (const ChooserItem& item : m_loader(GParam)) chooser->addItem(item.text, item.key);
}

bool PeriodCopyDialog::runCopy() {
    if (chooser->chosenCount() == 0) {
        ui::msgBox(QStringLiteral("No data selected. Cannot copy"), ui::mb::Information);
        chooser->setChanged(false);
        return false;
    }
    QList<QVariantList> picks;
    for (const QVariant& k : chooser->chosenKeys()) picks << k.toList();
    setEnabled(false);
    std::optional<int> done;
    {
        ui::HourglassGuard wait;
        done = CopyPeriodRows(GParam, m_plan(GParam), picks, m_texts.module);
    }
    setEnabled(true);
    if (!done) return false;
    ui::msgBox(QStringLiteral("Copy operation completed"), ui::mb::Information);
    chooser->setChanged(false);
    m_copied = true;
    guarded(m_texts.module, QStringLiteral("cmdAddNew_Click"), [&] { LoadLists(); });
    return true;
}

void PeriodCopyDialog::cmdAddNew_Click() { runCopy(); }

void PeriodCopyDialog::cmdCancel_Click() {
    if (chooser->changed() && (chooser->chosenCount() > 0 || m_texts.askWhenNoneChosen)) {
        const ui::Answer a = ui::msgBox(m_texts.closeQuestion, ui::mb::YesNo | ui::mb::Question,
                                        QStringLiteral("Save Data?"));
        if (a == ui::Answer::Yes) {
            runCopy();
            chooser->setChanged(false);
        }
    }
    m_unloaded = true;
    done(QDialog::Accepted);
    hide();
}

void PeriodCopyDialog::reject() {
    m_unloaded = true;
    QDialog::reject();
    hide();
}

void PeriodCopyDialog::showModal() {
    dlg::runModal<PeriodCopyDialog>(*this, hookRef());
}

QAction* addCopyMenu(QMenuBar* bar, const QString& caption) {
    auto* tools = new QMenu(QStringLiteral("&Tools"), bar);
    tools->setObjectName(QStringLiteral("mnuTool"));
    QAction* item = tools->addAction(caption);
    item->setObjectName(QStringLiteral("mnuCopy"));
    const QList<QAction*> top = bar->actions();
    bar->insertMenu(top.isEmpty() ? nullptr : top.last(), tools);
    return item;
}

bool openPeriodCopy(const QString& module, const PeriodCopyPlan& plan,
                    const std::function<std::unique_ptr<PeriodCopyDialog>()>& make) {
    bool any = false;
    const bool read = guarded(module, QStringLiteral("mnuCopy_Click"), [&] {
        QStringList terms;
        for (const QString& c : plan.leaColumns) terms << c + QStringLiteral(" = ?");
        db::Params params = plan.leaValues;
        params.push_back(Variant(plan.fromPeriod));
        const Variant n = gAdoUtil().Conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + plan.table +
                                                       QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")) +
                                                       QStringLiteral(" AND PERIOD_ID = ?"),
                                                   params);
        any = n.toDouble() > 0;
    });
    if (!read) return false;
    if (!any) {
        ui::msgBox(QStringLiteral("Data does not exist"), ui::mb::Information);
        return false;
    }
    // Modal over the window, which stays enabled: disabling it would disable
    // the dialog too.
    std::unique_ptr<PeriodCopyDialog> dialog = make();
    dialog->showModal();
    return dialog->copied();
}

}  // namespace pd
