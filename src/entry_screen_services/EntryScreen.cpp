/*
 * Stacks entry pages in one grid cell beneath a tab switcher and keeps both on the same index, so
 * the n-th page added answers to the n-th switcher entry. Pages report through signals: focus
 * entering, focus running off the end, and edits, which set one changed mark for the whole window.
 * Row data moves by name between a recordset and the pages that allow it. Showing or resizing the
 * window reapplies the opening and closing of boxes from GParam.
 */
#include "entry_screen_services/EntryScreen.h"

#include "entry_screen_services/PageCopy.h"
#include "foundation/ErrHandler.h"
#include "foundation/HelpAccess.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace pd {

EntryScreen::EntryScreen(QWidget* parent) : QDialog(parent) {
    if (hasGlobalParam()) gParam().CopyTo(GParam);

    ctlTabCombo1 = new ctlTabCombo(this);
    ctlTabCombo1->setObjectName(QStringLiteral("ctlTabCombo1"));
    ctlTabCombo1->setParentForm(this);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    m_pageGrid = new QGridLayout(m_pageArea);
    m_pageGrid->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(ctlTabCombo1);
    layout->addWidget(m_pageArea, 1);
    m_commands = new QHBoxLayout;
    m_commands->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(m_commands);

    // A choice of page, and the focus coming to the switcher, put the focus on
    // the switcher: its tab strip then shows the chosen page and focuses it.
    connect(ctlTabCombo1, &ctlTabCombo::TabClick, this, [this] { ctlTabCombo1->setFocus(Qt::OtherFocusReason); });
    connect(ctlTabCombo1, &ctlTabCombo::GotFocus, this, [this] { ctlTabCombo1->setFocus(Qt::OtherFocusReason); });
}

// The page needs its object name beforehand, because the switcher entry is registered with it.
void EntryScreen::addPage(EntryPage* page, const QString& caption) {
    if (!page) return;
    m_pageGrid->addWidget(page, 0, 0);   // every page in the same place
    m_pages << page;
    page->updateTabOrder();
    ctlTabCombo1->AddItem(caption, page->objectName());
    connect(page, &EntryPage::OnEnter, this, [this, page] { pageEntered(page); });
    connect(page, &EntryPage::OnReachEnd, this, [this, page] { pageEndReached(page); });
    connect(page, &EntryPage::PropChanged, this, [this] {
        m_changed = true;
        emit DataChanged();
    });
    if (m_pages.size() == 1) showPage(0);
    else page->hide();
}

EntryPage* EntryScreen::currentPage() const {
    const int i = currentPageIndex();
    return i >= 0 ? m_pages.at(i) : nullptr;
}

// Tests isHidden() rather than isVisible(), since no page counts as visible until the window
// itself is shown. If every page is hidden, the first one is reported.
int EntryScreen::currentPageIndex() const {
    for (int i = 0; i < m_pages.size(); ++i)
        if (!m_pages.at(i)->isHidden()) return i;
    return m_pages.isEmpty() ? -1 : 0;
}

void EntryScreen::showPage(int index) {
    if (index < 0 || index >= m_pages.size()) return;
    ctlTabCombo1->showAsChosen(index);
    for (int i = 0; i < m_pages.size(); ++i) m_pages.at(i)->setVisible(i == index);
}

// Reads GParam afresh at each call, so a change to it reaches the boxes at the next layout.
void EntryScreen::layoutPages() {
    for (EntryPage* p : m_pages)
        if (p->leaTypeAtLayout) p->SetLEAType(GParam);
}

bool EntryScreen::fillPages(db::Recordset& rs, bool bBlank) {
    bool ok = true;
    // The copy stands left of && so that it still runs after an earlier page failed: with results
    // false, true the second page is filled and the answer stays false.
    for (EntryPage* p : m_pages)
        if (p->copiedByName()) ok = SetValuesFromRs(rs, p->Controls(), bBlank) && ok;
    // Cleared only after the copying, which itself raises PropChanged and sets the mark;
    // DataChanged is still emitted during a fill.
    m_changed = false;
    return ok;
}

// A false result can leave the row partly written, as later pages are still copied. The changed
// mark is left for the caller to clear.
bool EntryScreen::writePages(db::Recordset& rs) {
    bool ok = true;
    for (EntryPage* p : m_pages)
        if (p->copiedByName()) ok = SetValuesInRs(rs, p->Controls()) && ok;
    return ok;
}

// Boxes that were disabled individually stay disabled when their page is enabled again.
void EntryScreen::enablePages(bool enabled) {
    for (EntryPage* p : m_pages) p->setEnabled(enabled);
    if (enabled) ctlTabCombo1->cboCTL_Enable();
    else ctlTabCombo1->cboCTL_Disable();
}

void EntryScreen::pageEntered(EntryPage* page) {
    // The focus came in by the page's leading trap: on to the first open box.
    // A page without an open box keeps the focus on the trap.
    if (QWidget* first = page->firstOpenBox()) first->setFocus(Qt::TabFocusReason);
}

void EntryScreen::pageEndReached(EntryPage* /*page*/) { ctlTabCombo1->NextControl(); }

void EntryScreen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    standForOwnHelp(*this);
    layoutPages();
}

void EntryScreen::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // A resize arriving before the window is visible is skipped, as showEvent runs the layout
    // anyway.
    if (isVisible()) layoutPages();
}

}  // namespace pd
