#pragma once
// The window base of the entry screens: a tab switcher (ctlTabCombo1) above
// the window's pages, one shown at a time, and a command area below them where
// a form family puts its buttons.
//
// The window answers its pages: OnEnter moves the focus on to the page's first
// open box, OnReachEnd shows the next page (after the last, the first), and
// PropChanged marks the data as changed. A choice of tab shows its page and
// puts the focus into it. At every layout each page's SetLEAType runs with the
// window's own context copy.

#include "entry_screen_services/EntryPage.h"
#include "foundation/clsGlobalParam.h"
#include "foundation/ctlTabCombo.h"
#include "platform/db/Recordset.h"

#include <QDialog>
#include <QList>

class QGridLayout;
class QHBoxLayout;

namespace pd {

class EntryScreen : public QDialog {
    Q_OBJECT
public:
    explicit EntryScreen(QWidget* parent = nullptr);

    // The window's own copy of the session context (taken from the global one
    // when it exists).
    clsGlobalParam GParam;

    ctlTabCombo* ctlTabCombo1 = nullptr;

    // Places a page under the switcher and registers it with its caption. The
    // first page added is shown.
    void addPage(EntryPage* page, const QString& caption);
    const QList<EntryPage*>& pages() const { return m_pages; }
    EntryPage* currentPage() const;
    int currentPageIndex() const;   // 0-based; -1 without pages
    // Shows the page (0-based) and hides the others.
    void showPage(int index);

    // SetLEAType of every page with GParam.
    void layoutPages();

    // Fills every page from the current row (or blanks them) and clears the
    // changed mark. Returns false when a control failed and was ignored.
    bool fillPages(db::Recordset& rs, bool bBlank);
    // Writes every page into the current row (in memory).
    bool writePages(db::Recordset& rs);

    // Enables or disables the pages together with the switcher.
    void enablePages(bool enabled);

    bool dataChanged() const { return m_changed; }
    void setDataChanged(bool changed) { m_changed = changed; }

    // The row under the pages for the window's command buttons.
    QHBoxLayout* commandArea() const { return m_commands; }

signals:
    // A page's content changed (typed, or copied into it).
    void DataChanged();

protected:
    virtual void pageEntered(EntryPage* page);
    virtual void pageEndReached(EntryPage* page);
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* m_pageArea = nullptr;
    QGridLayout* m_pageGrid = nullptr;
    QHBoxLayout* m_commands = nullptr;
    QList<EntryPage*> m_pages;
    bool m_changed = false;
};

}  // namespace pd
