#include "entry_screen_services/PeriodCopyDialog.h"

#include "entry_screen_services/FormWindow.h"

#include "entry_screen_services/DialogParts.h"
#include "foundation/ErrHandler.h"
#include "foundation/HelpAccess.h"
#include "foundation/PeriodName.h"
#include "platform/ui/MsgBox.h"

#include "foundation/clsMyAdoUtils.h"

#include <algorithm>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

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
        if (m_texts.whenNothingOffered == PeriodCopyTexts::WhenNothingOffered::OnlyClose && chooser->offeredCount() == 0) {
            chooser->setMovesEnabled(false);
            cmdAddNew->setEnabled(false);
        }
    });
}

QString PeriodCopyDialog::replacedMark() const {
    return QStringLiteral("   [") + periodName(m_plan(GParam).toPeriod, OtherPeriod::Numbered) + QStringLiteral(" rows exist]");
}

void PeriodCopyDialog::LoadLists() {
    chooser->clear();
    const QList<ChooserItem> items = m_loader(GParam);
    QList<int> replacing;
    if (m_texts.replacing == PeriodCopyTexts::Replacing::Ask) {
        QList<QVariantList> keys;
        for (const ChooserItem& item : items) keys << item.key;
        replacing = itemsReplacingRows(gAdoUtil().Conn(), m_plan(GParam), keys);
    }
    for (int i = 0; i < items.size(); ++i)
        chooser->addItem(replacing.contains(i) ? items[i].text + replacedMark() : items[i].text, items[i].key);
    fitLists();
}

int PeriodCopyDialog::dialogWidthOnScreen() const {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* on = owner ? owner->screen() : screen();
    if (!on) on = QGuiApplication::primaryScreen();
    if (!on) return QWIDGETSIZE_MAX;
    // The window system's frame: this dialog's once shown, else its owner's.
    const QWidget* framed = isVisible() ? this : owner && owner->isVisible() ? owner : nullptr;
    const int frame = framed ? windowFrame(*framed).width() - framed->width() : 0;
    return on->availableGeometry().width() - frame;
}

void PeriodCopyDialog::fitLists() {
    // The designed places, in pixels: the lists from 600 twips down, the
    // move buttons between them, the command buttons under them.
    const int leftX = dlg::px(120), gap = dlg::px(4440) - dlg::px(120) - dlg::px(4215);
    const int buttonW = dlg::px(375), rightGap = dlg::px(4920) - dlg::px(4440) - buttonW;
    const int margin = dlg::px(9345) - dlg::px(4920) - dlg::px(4290);
    int widest = 0;
    for (QListWidget* l : {chooser->lstSchools, chooser->lstSelected})
        for (int i = 0; i < l->count(); ++i)
            widest = std::max(widest, l->fontMetrics().horizontalAdvance(l->item(i)->text()));
    // Room for the frame, the item's margins and a vertical scroll bar.
    const int chrome = 2 * chooser->lstSchools->frameWidth() + chooser->lstSchools->verticalScrollBar()->sizeHint().width() + 12;
    // The dialog, frame included, stays within its screen: each list widens to
    // the longest item within its half of the room left, and scrolls sideways
    // to show an item longer than that.
    const int fixed = leftX + gap + buttonW + rightGap + margin;
    const int listRoom = std::max(0, dialogWidthOnScreen() - fixed) / 2;
    const int needed = widest + chrome;
    const int leftW = std::max(dlg::px(4215), std::min(needed, listRoom));
    const int rightW = std::max(dlg::px(4290), std::min(needed, listRoom));
    for (QListWidget* l : {chooser->lstSchools, chooser->lstSelected}) {
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        l->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        l->setTextElideMode(Qt::ElideNone);
    }
    const int buttonsX = leftX + leftW + gap;
    const int rightX = buttonsX + buttonW + rightGap;
    const int width = rightX + rightW + margin;
    const int listTop = dlg::px(600), listH = dlg::px(2205);
    chooser->lstSchools->setGeometry(leftX, listTop, leftW, listH);
    chooser->lstSelected->setGeometry(rightX, listTop, rightW, listH);
    chooser->Label1->setGeometry(leftX, dlg::px(120), leftW, dlg::px(375));
    chooser->Label2->setGeometry(rightX, dlg::px(120), rightW, dlg::px(375));
    const int moveX[] = {buttonsX, buttonsX, buttonsX, buttonsX + dlg::px(15)};
    QPushButton* moves[] = {chooser->cmdRightAll, chooser->cmdRight, chooser->cmdLeft, chooser->cmdLeftAll};
    for (int i = 0; i < 4; ++i) moves[i]->move(moveX[i], moves[i]->y());
    // The command buttons keep their places about the middle.
    const int shift = (width - dlg::px(9345)) / 2;
    cmdAddNew->move(dlg::px(2160) + shift, cmdAddNew->y());
    cmdCancel->move(dlg::px(4860) + shift, cmdCancel->y());
    setFixedSize(width, dlg::px(3540));
}

std::optional<QList<QVariantList>> PeriodCopyDialog::confirmedPicks(const PeriodCopyPlan& plan,
                                                                    QList<QVariantList> picks) {
    if (m_texts.replacing == PeriodCopyTexts::Replacing::WithoutAsking) return picks;
    QList<int> replacing;
    if (!guarded(m_texts.module, QStringLiteral("cmdAddNew_Click"),
                 [&] { replacing = itemsReplacingRows(gAdoUtil().Conn(), plan, picks); }))
        return std::nullopt;
    if (replacing.isEmpty()) return picks;
    const QString period = periodName(plan.toPeriod, OtherPeriod::Numbered);
    const QString mark = replacedMark();
    QStringList names;
    for (int i : replacing) {
        QString text = chooser->lstSelected->item(i)->text();
        if (text.endsWith(mark)) text.chop(mark.size());
        names << text.trimmed();
    }
    const QString crlf = QStringLiteral("\r\n");
    const ui::Answer a = ui::msgBox(
        QStringLiteral("The copy would replace the %1 rows of:").arg(period) + crlf + crlf + names.join(crlf) + crlf +
            crlf +
            QStringLiteral("Replace them? Yes replaces them, No copies only to the LEAs without %1 rows, Cancel "
                           "copies nothing.")
                .arg(period),
        ui::mb::YesNoCancel | ui::mb::Question | ui::mb::DefaultButton3 | ui::mb::AbandonCancel, m_texts.caption);
    if (a == ui::Answer::Yes) return picks;
    if (a != ui::Answer::No) return std::nullopt;
    QList<QVariantList> others;
    for (int i = 0; i < picks.size(); ++i)
        if (!replacing.contains(i)) others << picks[i];
    if (others.isEmpty()) {
        ui::msgBox(QStringLiteral("Every LEA chosen already holds %1 rows: nothing was copied.").arg(period),
                   ui::mb::Information);
        return std::nullopt;
    }
    return others;
}

bool PeriodCopyDialog::runCopy() {
    if (chooser->chosenCount() == 0) {
        ui::msgBox(QStringLiteral("No data selected. Cannot copy"), ui::mb::Information);
        chooser->setChanged(false);
        return false;
    }
    QList<QVariantList> chosen;
    for (const QVariant& k : chooser->chosenKeys()) chosen << k.toList();
    const PeriodCopyPlan plan = m_plan(GParam);
    // Before anything is written: which rows the copy would replace.
    const std::optional<QList<QVariantList>> picks = confirmedPicks(plan, chosen);
    if (!picks) return false;
    if (beforeCopy && !beforeCopy()) return false;
    setEnabled(false);
    std::optional<int> done;
    {
        ui::HourglassGuard wait;
        done = CopyPeriodRows(GParam, plan, *picks, m_texts.module);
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
    if (chooser->changed() && (chooser->chosenCount() > 0 || m_texts.closeAsks == PeriodCopyTexts::CloseQuestion::AfterAnyMove)) {
        const ui::Answer a = ui::msgBox(m_texts.closeQuestion, ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonNo,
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

bool openPeriodCopy(FormWindow& window, const PeriodCopyPlan& plan,
                    const std::function<std::unique_ptr<PeriodCopyDialog>()>& make) {
    return openPeriodCopy(window.declaration().moduleName, plan, [&] {
        std::unique_ptr<PeriodCopyDialog> dialog = make();
        dialog->beforeCopy = [&window] { return window.saveBeforeRowsChange(QStringLiteral("mnuCopy_Click")); };
        return dialog;
    });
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
