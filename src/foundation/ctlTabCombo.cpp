#include "foundation/ctlTabCombo.h"

#include "foundation/ErrHandler.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QPair>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

namespace pd {

namespace {

// Twips to pixels at 96 dots per inch.
int px(int twips) { return qRound(twips / 15.0); }

const QString kSource = QStringLiteral("ctlTabCombo");

// Sets a flag for the life of the object.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
private:
    bool& m_flag;
    bool m_old;
};

}  // namespace

namespace {

// The style's arrow icons, read from their image files once per style: every
// entry window makes a switcher.
QIcon arrowIcon(QStyle* style, QStyle::StandardPixmap which) {
    static QHash<QPair<QString, int>, QIcon> icons;
    const QPair<QString, int> key(style->name(), static_cast<int>(which));
    auto it = icons.find(key);
    if (it == icons.end()) it = icons.insert(key, style->standardIcon(which));
    return *it;
}

}  // namespace

ctlTabCombo::ctlTabCombo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctlTabCombo"));

    cboCtl = new QComboBox(this);
    cboCtl->setObjectName(QStringLiteral("cboCtl"));
    cboCtl->setEditable(false);
    cboCtl->setGeometry(0, 0, px(4590), px(kHeightTwips));
    cboCtl->hide();

    tabCtl = new QTabBar(this);
    tabCtl->setObjectName(QStringLiteral("tabCtl"));
    tabCtl->setGeometry(0, 0, px(4575), px(kHeightTwips));
    tabCtl->setExpanding(false);
    tabCtl->setDrawBase(false);
    tabCtl->setUsesScrollButtons(true);
    tabCtl->setFocusPolicy(Qt::StrongFocus);

    cmdTab = new QToolButton(this);
    cmdTab->setObjectName(QStringLiteral("cmdTab"));
    cmdTab->setIcon(arrowIcon(style(), QStyle::SP_ArrowUp));
    cmdTab->setGeometry(px(4560), 0, px(495), px(kHeightTwips));
    cmdTab->setFocusPolicy(Qt::TabFocus);
    cmdTab->hide();

    cmdCombo = new QToolButton(this);
    cmdCombo->setObjectName(QStringLiteral("cmdCombo"));
    cmdCombo->setIcon(arrowIcon(style(), QStyle::SP_ArrowDown));
    cmdCombo->setGeometry(px(4560), 0, px(495), px(kHeightTwips));
    cmdCombo->setFocusPolicy(Qt::TabFocus);

    setTabOrder(cboCtl, tabCtl);
    setTabOrder(tabCtl, cmdTab);
    setTabOrder(cmdTab, cmdCombo);

    for (QWidget* w : {static_cast<QWidget*>(cboCtl), static_cast<QWidget*>(tabCtl),
                       static_cast<QWidget*>(cmdTab), static_cast<QWidget*>(cmdCombo)})
        w->installEventFilter(this);

    connect(tabCtl, &QTabBar::currentChanged, this, [this](int) {
        if (m_quiet) return;
        guarded(kSource, QStringLiteral("tabCtl_Click"), [this] { emit TabClick(); });
    });
    connect(tabCtl, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on the tab already selected changes nothing but is a click.
        if (m_quiet || index < 0 || index != tabCtl->currentIndex()) return;
        guarded(kSource, QStringLiteral("tabCtl_Click"), [this] { emit TabClick(); });
    });
    connect(cboCtl, &QComboBox::activated, this, [this](int) { cboCtl_Click(); });
    connect(cmdCombo, &QToolButton::clicked, this, [this] { cmdCombo_Click(); });
    connect(cmdTab, &QToolButton::clicked, this, [this] { cmdTab_Click(); });

    // Creation: the tab strip starts empty, in tab view.
    m_displayMode = QStringLiteral("Tab");
    setFocusPolicy(Qt::StrongFocus);
    updateFocusProxy();
    setFixedHeight(px(kHeightTwips));
    resize(px(5070), px(kHeightTwips));
}

// ---- properties -------------------------------------------------------------

QWidget* ctlTabCombo::ParentForm() const { return m_parentForm.data(); }

void ctlTabCombo::setParentForm(QWidget* aForm) {
    guarded(kSource, QStringLiteral("ParentForm[Let]"), [&] { m_parentForm = aForm; });
}

QString ctlTabCombo::cbotext() const { return cboCtl->currentText(); }

std::int16_t ctlTabCombo::CurrentIndex() const { return m_currentIndex > 0 ? m_currentIndex : 1; }

void ctlTabCombo::showAsChosen(int index) {
    if (index < 0 || index >= tabCtl->count()) return;
    {
        QSignalBlocker block(tabCtl);
        tabCtl->setCurrentIndex(index);
    }
    m_currentIndex = static_cast<std::int16_t>(index + 1);
}

std::int16_t ctlTabCombo::TabNumber() const {
    return tabCtl->count() > 0 ? static_cast<std::int16_t>(tabCtl->currentIndex() + 1) : 0;
}

QString ctlTabCombo::pageControlName(int position) const {
    return (position >= 0 && position < m_pageCount) ? m_pages[static_cast<size_t>(position)] : QString();
}

// ---- registration -----------------------------------------------------------

void ctlTabCombo::AddItem(const QString& strName, const QString& StrCtl) {
    bool captionsAdded = false;
    guarded(kSource, QStringLiteral("AddItem"), [&] {
        if (!captionsAdded) {
            FlagScope quiet(m_quiet);
            const int listPos = cboCtl->currentIndex();
            {
                QSignalBlocker block(cboCtl);
                cboCtl->addItem(strName);
                cboCtl->setCurrentIndex(listPos);   // adding chooses nothing
            }
            tabCtl->addTab(strName);
            captionsAdded = true;
        }
        if (m_pageCount >= kMaxPages)
            throw VbError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        m_pages[static_cast<size_t>(m_pageCount)] = StrCtl;
        ++m_pageCount;
    });
}

void ctlTabCombo::DelItem() {
    guarded(kSource, QStringLiteral("DelItem"), [&] {
        FlagScope quiet(m_quiet);
        {
            QSignalBlocker block(cboCtl);
            cboCtl->clear();
        }
        while (tabCtl->count() > 0) tabCtl->removeTab(tabCtl->count() - 1);
        m_pages.fill(QString());
        m_pageCount = 0;
    });
}

void ctlTabCombo::EnableCtl(bool enabled) {
    guarded(kSource, QStringLiteral("EnableCtl"), [&] {
        for (int i = 0; i < m_pageCount; ++i)
            pageControl(m_pages[static_cast<size_t>(i)])->setEnabled(enabled);
    });
}

void ctlTabCombo::cboCTL_Enable() { setEnabled(true); }
void ctlTabCombo::cboCTL_Disable() { setEnabled(false); }

// ---- choosing a page --------------------------------------------------------

QWidget* ctlTabCombo::pageControl(const QString& name) const {
    if (!m_parentForm)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    QWidget* w = m_parentForm->findChild<QWidget*>(name);
    if (!w) throw VbError(730, QStringLiteral("Control not found"));
    return w;
}

void ctlTabCombo::focusPage(QWidget* page) {
    page->show();
    if (page->focusPolicy() & Qt::TabFocus) {
        page->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A page that takes no focus itself hands it to its first control.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w)) break;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    page->setFocus(Qt::OtherFocusReason);
}

void ctlTabCombo::VisibleCtl(const QString& selector) {
    QWidget* chosen = nullptr;
    const bool done = guarded(kSource, QStringLiteral("VisibleCtl"), [&] {
        const int pos = selector == QLatin1String("Tab1") ? tabCtl->currentIndex() : cboCtl->currentIndex();
        // The chosen page is not hidden on the way: hiding it would walk all its
        // controls and take the focus out of it only to show it again.
        for (int i = 0; i < m_pageCount; ++i)
            if (i != pos) pageControl(m_pages[static_cast<size_t>(i)])->hide();
        if (pos < 0) return;   // nothing chosen yet
        m_currentIndex = static_cast<std::int16_t>(pos + 1);
        if (pos >= m_pageCount)
            throw VbError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        chosen = m_parentForm->findChild<QWidget*>(m_pages[static_cast<size_t>(pos)]);
    });
    if (!done || !chosen) return;
    try {
        focusPage(chosen);
    } catch (...) {
        // Showing and focusing the page is best effort.
    }
}

void ctlTabCombo::tabCtl_GotFocus() {
    guarded(kSource, QStringLiteral("tabCtl_GotFocus"), [&] {
        m_displayMode = QStringLiteral("Tab");
        VisibleCtl(QStringLiteral("Tab1"));
    });
}

void ctlTabCombo::cboCtl_Click() {
    guarded(kSource, QStringLiteral("cboCtl_Click"), [&] {
        m_displayMode = QStringLiteral("Combo");
        VisibleCtl(QStringLiteral("Combo1"));
        emit TabClick();
    });
}

void ctlTabCombo::selectTab(int index) {
    if (index == tabCtl->currentIndex())
        emit TabClick();   // the same tab again still answers as a click
    else
        tabCtl->setCurrentIndex(index);   // raises TabClick
}

void ctlTabCombo::selectListItem(int index) {
    {
        QSignalBlocker block(cboCtl);
        cboCtl->setCurrentIndex(index);
    }
    cboCtl_Click();
}

void ctlTabCombo::cmdCombo_Click() {
    guarded(kSource, QStringLiteral("cmdCombo_Click"), [&] {
        const bool hadFocus = isAncestorOf(QApplication::focusWidget());
        cboCtl->show();
        cmdTab->show();
        tabCtl->hide();
        cmdCombo->hide();
        updateFocusProxy();
        bool chosen = false;
        const int tab = tabCtl->currentIndex();
        if (tab >= 0) {
            int item = cboCtl->findText(tabCtl->tabText(tab), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (item < 0) item = tab;
            if (item != cboCtl->currentIndex()) {
                selectListItem(item);   // shows the page and focuses it
                chosen = true;
            }
        }
        m_displayMode = QStringLiteral("Combo");
        if (hadFocus && !chosen) cboCtl->setFocus(Qt::OtherFocusReason);
    });
}

void ctlTabCombo::cmdTab_Click() {
    guarded(kSource, QStringLiteral("cmdTab_Click"), [&] {
        tabCtl->show();
        cmdCombo->show();
        cboCtl->hide();
        cmdTab->hide();
        updateFocusProxy();
        const int pos = cboCtl->currentIndex();
        if (pos >= 0 && pos < tabCtl->count() && pos != tabCtl->currentIndex())
            tabCtl->setCurrentIndex(pos);   // raises TabClick
        if (tabCtl->count() > 0) m_currentIndex = static_cast<std::int16_t>(tabCtl->currentIndex() + 1);
        m_displayMode = QStringLiteral("Tab");
    });
}

void ctlTabCombo::NextControl() {
    guarded(kSource, QStringLiteral("NextControl"), [&] {
        if (m_displayMode == QLatin1String("Tab")) {
            const int n = tabCtl->count();
            if (n == 0) return;
            const int cur = tabCtl->currentIndex();
            const int next = (cur + 1 >= n) ? 0 : cur + 1;
            m_currentIndex = static_cast<std::int16_t>(next + 1);
            selectTab(next);
        } else {
            const int n = cboCtl->count();
            if (n == 0) return;
            const int cur = cboCtl->currentIndex();
            const int next = (n == cur + 1) ? 0 : cur + 1;
            m_currentIndex = static_cast<std::int16_t>(next + 1);
            selectListItem(next);
        }
    });
}

// ---- layout and focus -------------------------------------------------------

void ctlTabCombo::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    UserControl_Resize();
}

void ctlTabCombo::UserControl_Resize() {
    try {
        const int w = width();
        const int h = px(kHeightTwips);
        const int listWidth = std::max(0, w - px(500));
        cboCtl->setGeometry(px(50), 0, listWidth, h);
        cmdTab->setGeometry(listWidth, 0, px(495), h);
        cmdCombo->setGeometry(listWidth, 0, px(495), h);
        tabCtl->setGeometry(px(50), 0, listWidth, h);
        if (height() != h) setFixedHeight(h);
    } catch (...) {
    }
}

void ctlTabCombo::updateFocusProxy() {
    // Focus given to the switcher goes to its first visible constituent.
    setFocusProxy(cboCtl->isVisibleTo(this) ? static_cast<QWidget*>(cboCtl)
                                            : static_cast<QWidget*>(tabCtl));
}

bool ctlTabCombo::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // Did the focus come from outside the switcher?
        const bool fromOutside = !m_hasFocus;
        m_hasFocus = true;
        if (watched == tabCtl) tabCtl_GotFocus();
        if (fromOutside && !m_inFocusChange) {
            FlagScope busy(m_inFocusChange);
            emit GotFocus();
        }
    } else if (e->type() == QEvent::FocusOut) {
        QWidget* now = QApplication::focusWidget();
        if (!now || !isAncestorOf(now)) m_hasFocus = false;
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace pd
