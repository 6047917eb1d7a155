#pragma once
// The page switcher of the entry screens. It offers the window's pages as a
// tab strip or, when the user prefers, as a drop-down list; choosing a page
// hides every registered page control of the parent window, shows the chosen
// one and puts the focus into it. The pages are known only by the object
// names of the window's page controls, registered with a caption each.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QComboBox;
class QTabBar;
class QToolButton;

namespace pd {

class ctlTabCombo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxPages = 101;
    static constexpr int kHeightTwips = 315;

    explicit ctlTabCombo(QWidget* parent = nullptr);

    // Constituents.
    QComboBox* cboCtl = nullptr;     // drop-down list, hidden at creation
    QTabBar* tabCtl = nullptr;       // tab strip, shown at creation
    QToolButton* cmdTab = nullptr;   // switches to tab view, hidden at creation
    QToolButton* cmdCombo = nullptr; // switches to list view, shown at creation

    // The window whose child controls are the pages.
    QWidget* ParentForm() const;
    void setParentForm(QWidget* aForm);
    // The text of cboCtl (empty before any choice).
    QString cbotext() const;
    // Selects the next page; after the last page the first.
    void NextControl();
    // 1-based position of the page shown last; 1 while none has been shown.
    std::int16_t CurrentIndex() const;
    // The window showed the page (0-based) itself: its tab is the one
    // chosen and it is the page shown last, and nothing is raised.
    void showAsChosen(int index);
    // Registers one page: its caption and the object name of its page control.
    void AddItem(const QString& strName, const QString& StrCtl);
    // Removes every page.
    void DelItem();
    // Enables or disables every registered page control.
    void EnableCtl(bool enabled);
    // Enables or disables the switcher as a whole.
    void cboCTL_Enable();
    void cboCTL_Disable();
    // 1-based index of the tab selected in tabCtl, 0 without tabs.
    std::int16_t TabNumber() const;

    // "Tab" or "Combo".
    QString displayMode() const { return m_displayMode; }
    int pageCount() const { return m_pageCount; }
    QString pageControlName(int position) const;

signals:
    // The tab strip reported a click (a user click or a change of the selected
    // tab), or a list choice has been shown.
    void TabClick();
    // The focus came into the switcher from outside.
    void GotFocus();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void UserControl_Resize();
    void VisibleCtl(const QString& selector);
    void cboCtl_Click();
    void cmdCombo_Click();
    void cmdTab_Click();
    void tabCtl_GotFocus();
    void selectTab(int index);        // a change raises TabClick
    void selectListItem(int index);   // counts as a choice
    QWidget* pageControl(const QString& name) const;   // raises when absent
    void focusPage(QWidget* page);
    void updateFocusProxy();

    QPointer<QWidget> m_parentForm;
    std::array<QString, kMaxPages> m_pages;
    std::int16_t m_pageCount = 0;
    QString m_displayMode = QStringLiteral("Tab");
    std::int16_t m_currentIndex = 0;
    bool m_quiet = false;          // registration: selection changes raise nothing
    bool m_inFocusChange = false;  // GotFocus is being answered
    bool m_hasFocus = false;       // one of the constituents holds the focus
};

}  // namespace pd
