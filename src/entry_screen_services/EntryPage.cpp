/*
 * Builds a scrolling entry page from a declaration, as a grid of captions and boxes with an unseen
 * focus trap at either end of the tab sequence. A box is named "txt" plus its column, and the
 * column in upper case is the key it is looked up by. build and addControl register boxes through
 * watchBox, which leads edits to boxChanged and on to PropChanged, while focus and key events pass
 * through eventFilter. SetLEAType then opens or closes the registered boxes by rule or by grade.
 * setValue and setQuietly mark a change as the program's own, so that it is not announced as an
 * edit.
 */
#include "entry_screen_services/EntryPage.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/BoxAnswers.h"
#include "entry_screen_services/PageCopy.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "platform/ui/CaptionLabel.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PanelCacheStyle.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringTokenizer>
#include <QVBoxLayout>

namespace pd {

// A check box answers "0" and "1" whatever its declaration lists; of the declared answers only "2"
// counts, and it adds the third state. makeBox relies on this when it tests for more than two
// answers.
QStringList declaredAnswers(const EntryBoxDecl& box) {
    if (box.tag == QLatin1String("chk")) {
        QStringList states{QStringLiteral("0"), QStringLiteral("1")};
        if (box.answers.contains(QStringLiteral("2"))) states << QStringLiteral("2");
        return states;
    }
    if (box.tag == QLatin1String("cbo")) return box.items;
    return box.answers;
}

namespace {

// Grade of a one-character code, or -1.
int gradeOfCode(const QString& code) {
    // Longer parts of a tag, such as "disabled", and lower-case letters give -1 and so add no
    // grade to the tag.
    if (code.size() != 1) return -1;
    const QChar c = code.at(0);
    if (c == u'K') return 0;
    if (c == u'O') return 1;
    if (c == u'T') return 2;
    if (c >= u'3' && c <= u'9') return c.unicode() - u'0';
    if (c == u'A') return 10;
    if (c == u'B') return 11;
    if (c == u'C') return 12;
    return -1;
}

// The whole tag is compared, not its parts. "I" is a copy tag, but "I;disabled" is not: SetLEAType
// then judges it by its grades, finds none and keeps the box closed.
bool isCopyTag(const QString& tag) {
    return tag == QLatin1String("chk") || tag == QLatin1String("cbo") || tag == QLatin1String("Z") ||
           tag == QLatin1String("I") || tag == QLatin1String("D");
}

// A focus trap: takes the focus like any box but shows nothing. A bare
// widget: it paints nothing of its own, and costs a fraction of an editor.
QWidget* makeTrap(QWidget* parent, const QString& name) {
    auto* trap = new QWidget(parent);
    trap->setObjectName(name);
    trap->setFixedSize(1, 1);
    // StrongFocus lets the trap be reached by Tab; without it the page would get no sign that the
    // user has run past its last box.
    trap->setFocusPolicy(Qt::StrongFocus);
    trap->move(0, 0);
    return trap;
}

}  // namespace

// Such a page has its frame and traps but no boxes until build or addControl supplies them.
EntryPage::EntryPage(QWidget* parent) : QWidget(parent) { makeFrame(); }

EntryPage::EntryPage(const EntryPageDecl& decl, QWidget* parent) : QWidget(parent) {
    makeFrame();
    build(decl);
}

// Must run before any control is added, since build and addControl put their widgets into the grid
// and the child widget made here.
void EntryPage::makeFrame() {
    setFocusPolicy(Qt::NoFocus);
    // The traps first: they sit under the viewport, out of sight.
    txtDUMMYOnReachEndFocus = makeTrap(this, QStringLiteral("txtDUMMYOnReachEndFocus"));
    txtDUMMYOnReachEnd = makeTrap(this, QStringLiteral("txtDUMMYOnReachEnd"));

    picParent = new QScrollArea(this);
    picParent->setObjectName(QStringLiteral("picParent"));
    picParent->setFocusPolicy(Qt::NoFocus);
    // The scroll area leaves the child's size alone; the grid's SetFixedSize constraint below
    // keeps the child at the size its contents need, and whatever exceeds the viewport is
    // scrolled.
    picParent->setWidgetResizable(false);
    picParent->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    picParent->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    // Without a cache style the bars keep the style they have. setStyle does not take ownership,
    // so the style has to outlive both bars.
    if (ui::PanelCacheStyle* style = ui::panelCacheStyle()) {
        picParent->horizontalScrollBar()->setStyle(style);
        picParent->verticalScrollBar()->setStyle(style);
    }
    picChild = new QWidget;
    picChild->setObjectName(QStringLiteral("picChild"));
    m_grid = new QGridLayout(picChild);
    // Narrow side margins and gaps: a page of captions and two columns of
    // boxes fits the designed window beside its vertical scroll bar.
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
    const QMargins margins = m_grid->contentsMargins();
    m_grid->setContentsMargins(4, margins.top(), 4, margins.bottom());
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    picParent->setWidget(picChild);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 6);
    layout->addWidget(picParent);

    m_controls << picParent << picChild << picParent->horizontalScrollBar()
               << picParent->verticalScrollBar() << txtDUMMYOnReachEndFocus << txtDUMMYOnReachEnd;
    // The traps are watched here and not through watchBox, because they hold no value and must not
    // count as boxes.
    txtDUMMYOnReachEndFocus->installEventFilter(this);
    txtDUMMYOnReachEnd->installEventFilter(this);
}

// The tag picks the kind of widget: "chk" a check box, "cbo" a list, "Z" a date or text box, and
// anything else, grade tags included, a numeric box. The caller places the widget and registers
// it.
QWidget* EntryPage::makeBox(const EntryBoxDecl& d, QWidget* parent) {
    bool closed = false;
    for (QStringView part : qTokenize(d.tag, u';'))
        if (part == QLatin1String("disabled")) {
            closed = true;
            break;
        }
    QWidget* w = nullptr;
    if (d.tag == QLatin1String("chk")) {
        w = new QCheckBox(parent);
        bindAnswers(w, d.column);
        if (declaredAnswers(d).size() > 2) showsThirdState(w);
    } else if (d.tag == QLatin1String("cbo")) {
        auto* c = new QComboBox(parent);
        c->addItems(d.items);
        // Adding items to an empty list selects the first one; -1 takes that back, so that the box
        // starts with nothing chosen.
        c->setCurrentIndex(-1);
        bindAnswers(c, d.column);
        w = c;
    } else if (d.tag == QLatin1String("Z")) {
        // The column's name alone decides here: one that contains "DATE" in any case gets the date
        // box, other "Z" columns a plain text box.
        if (d.column.toUpper().contains(QLatin1String("DATE")))
            w = new ui::MaskedDateBox(parent);
        else
            w = new QLineEdit(parent);
    } else {
        auto* box = new ui::NumericBox(d.format, parent);
        box->setMaxDigits(d.maxDigits);
        box->setDecimals(d.decimalsTaken());
        box->setAllowNegative(d.allowNegative);
        box->setMinimumWidth(110);
        // A closed box still shows its value: its text keeps the normal
        // colour on the grey background. The box's background goes in with
        // it, the open one as EnableControl gives it or, for a box closed
        // below, DisableControl's: one palette change, not two.
        QPalette pal = box->palette();
        pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::ButtonText));
        const QColor base = closed ? closedControlBackground() : pal.color(QPalette::Active, QPalette::Base);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(g, QPalette::Base, base);
        box->setPalette(pal);
        w = box;
    }
    // The three-letter prefix matters: columns, unreadBoxes and the column lookup get the column
    // back by cutting three characters off this name.
    w->setObjectName(QStringLiteral("txt") + d.column);
    setControlTag(w, d.tag);
    if (!d.toolTip.isEmpty()) w->setToolTip(d.toolTip);
    if (closed) DisableControl(w);
    // Rules are kept by widget and asked again at every SetLEAType. An opening rule replaces the
    // tag's grades; a closing rule is applied on top of either.
    if (d.enabledRule) m_rules.insert(w, d.enabledRule);
    if (d.closedWhen) m_closeRules.insert(w, d.closedWhen);
    return w;
}

void EntryPage::build(const EntryPageDecl& decl) {
    // A page is built once; a second declaration is ignored, so boxes are never doubled.
    if (m_built) return;
    m_built = true;
    if (!decl.name.isEmpty()) setObjectName(decl.name);
    // Errors caught in the page's handlers are reported under this name; the page's own name
    // serves where no module name is declared.
    m_moduleName = decl.moduleName.isEmpty() ? decl.name : decl.moduleName;

    // Grid columns: line number and caption (in the declared order), then one
    // column per box.
    const int noColumn = decl.lineNoAfterCaption ? 1 : 0;
    const int captionColumn = decl.lineNoAfterCaption ? 0 : 1;
    // One line with a unit is enough to reserve grid column 2 for units on the whole page, which
    // moves the first box of every line from column 2 to 3 and keeps the boxes aligned.
    const bool units = std::any_of(decl.lines.begin(), decl.lines.end(),
                                   [](const EntryLineDecl& l) { return !l.unit.isEmpty(); });
    const int boxBase = units ? 3 : 2;   // grid column of the first box
    // The rows above are left free for controls that addControl places there.
    int row = decl.topRows;
    if (!decl.columnHeadings.isEmpty()) {
        for (int c = 0; c < decl.columnHeadings.size(); ++c) {
            auto* h = new ui::CaptionLabel(decl.columnHeadings.at(c), picChild);
            h->setObjectName(QStringLiteral("lblHeading%1").arg(c + 1));
            h->setAlignment(Qt::AlignCenter);
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
            if (decl.columnHeadingWidth > 0) {
                // The bold font is set before this point because heightForWidth measures with the
                // current font; measured earlier, a wrapped heading could be cut off.
                h->setWordWrap(true);
                h->setFixedWidth(decl.columnHeadingWidth);
                h->setMinimumHeight(h->heightForWidth(decl.columnHeadingWidth));
            }
            addControl(h, row, boxBase + c);
        }
        ++row;
    }
    int columns = 0;
    for (const EntryLineDecl& line : decl.lines) columns = std::max<int>(columns, int(line.boxes.size()));
    // Boxes by [column][line], for the tab sequence.
    std::vector<std::vector<QWidget*>> grid(static_cast<size_t>(columns));
    for (size_t i = 0; i < decl.lines.size(); ++i, ++row) {
        const EntryLineDecl& line = decl.lines[i];
        // A line without a number is a heading: its caption is bold and wraps at headingWidth
        // instead of captionWidth.
        const bool heading = line.lineNo.isEmpty();
        auto* cap = new ui::CaptionLabel(line.caption, picChild);
        cap->setObjectName(QStringLiteral("lblCaption%1").arg(i + 1));
        const QString capTip = !line.captionToolTip.isEmpty() ? line.captionToolTip : line.toolTip;
        if (!capTip.isEmpty()) cap->setToolTip(capTip);
        if (heading) {
            QFont f = cap->font();
            f.setBold(true);
            cap->setFont(f);
        }
        if (heading && decl.headingWidth > 0) {
            cap->setWordWrap(true);
            cap->setFixedWidth(decl.headingWidth);
            cap->setMinimumHeight(cap->heightForWidth(decl.headingWidth));
        }
        if (heading && decl.lineNoAfterCaption) {
            // A heading runs across the whole line.
            m_grid->addWidget(cap, row, 0, 1, -1);
            m_controls << cap;
        } else {
            auto* no = new ui::CaptionLabel(line.lineNo, picChild);
            no->setObjectName(QStringLiteral("lblLine%1").arg(i + 1));
            if (decl.lineNoAfterCaption) {
                QFont f = no->font();
                f.setBold(true);
                no->setFont(f);
                no->setAlignment(Qt::AlignCenter);
                no->setMinimumWidth(40);
            }
            addControl(no, row, noColumn);
            if (decl.captionWidth > 0 && !heading) {
                cap->setWordWrap(true);
                cap->setFixedWidth(decl.captionWidth);
            }
            addControl(cap, row, captionColumn);
            if (!line.unit.isEmpty()) {
                auto* unit = new ui::CaptionLabel(line.unit, picChild);
                unit->setObjectName(QStringLiteral("lblUnit%1").arg(i + 1));
                QFont f = unit->font();
                f.setBold(true);
                unit->setFont(f);
                unit->setAlignment(Qt::AlignCenter);
                addControl(unit, row, 2);
            }
        }
        for (size_t c = 0; c < line.boxes.size(); ++c) {
            const EntryBoxDecl& d = line.boxes[c];
            // An empty column name leaves its grid cell blank. The index still counts, so with
            // columns "A", "" and "C" the box of "C" stays under the third heading.
            if (d.column.isEmpty()) continue;
            QWidget* w = makeBox(d, picChild);
            // Kept for unreadBoxes, which names a box to the user by its line. Trimming drops the
            // blank that a line without a number would start with.
            m_lineOfColumn.insert(d.column.toUpper(), (line.lineNo + QLatin1Char(' ') + line.caption).trimmed());
            if (c < size_t(decl.columnHeadings.size()))
                m_headingOfColumn.insert(d.column.toUpper(), decl.columnHeadings.at(int(c)));
            // The box's own tip comes first, then the line's, then the caption.
            if (w->toolTip().isEmpty()) {
                if (!line.toolTip.isEmpty()) w->setToolTip(line.toolTip);
                else if (!line.caption.isEmpty()) w->setToolTip(line.caption);
            }
            m_grid->addWidget(w, row, boxBase + static_cast<int>(c));
            m_controls << w;
            grid[c].push_back(w);
        }
    }
    // Registration order becomes the tab order. Two lines of two boxes run A1, A2, B1, B2 down the
    // columns when columnMajor is set, and A1, B1, A2, B2 along the lines otherwise.
    QList<QWidget*> order;
    if (decl.columnMajor) {
        for (const auto& col : grid)
            for (QWidget* w : col) order << w;
    } else {
        // Along each line: the layout's own order of rows and columns.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            for (int c = boxBase; c < m_grid->columnCount(); ++c)
                if (QLayoutItem* it = m_grid->itemAtPosition(r, c))
                    if (QWidget* w = it->widget(); w && isDataControlName(w->objectName())) order << w;
    }
    for (QWidget* w : order) {
        m_boxes << w;
        m_byColumn.insert(w->objectName().mid(3).toUpper(), w);
        watchBox(w);
    }
    updateTabOrder();
}

// A negative row keeps the control out of the grid: it gets the scrolled child as parent only if
// it has none, and the caller positions it. A control with a data name also becomes a box of the
// page, entered once even if it is added again.
QWidget* EntryPage::addControl(QWidget* w, int row, int column, int columnSpan) {
    if (!w) return w;
    if (row >= 0) m_grid->addWidget(w, row, column, 1, columnSpan);
    else if (!w->parent()) w->setParent(picChild);
    m_controls << w;
    if (isDataControlName(w->objectName()) && !m_boxes.contains(w)) {
        m_boxes << w;
        m_byColumn.insert(w->objectName().mid(3).toUpper(), w);
        watchBox(w);
        updateTabOrder();
    }
    return w;
}

// Gathers the refusals of all pages into one message, then leads the user to the first box
// concerned. Returns true when something was refused, so that the caller can stop; false means no
// message was shown.
bool EntryPage::refuseUnreadBoxes(const QList<EntryPage*>& pages, const std::function<void(int)>& showPage) {
    QStringList refusals;
    int firstPage = -1;
    ui::NumericBox* firstBox = nullptr;
    for (int i = 0; i < pages.size(); ++i)
        for (const UnreadBox& unread : pages.at(i)->unreadBoxes()) {
            refusals << unread.message;
            if (!firstBox) {
                firstBox = unread.box;
                firstPage = i;
            }
        }
    if (!firstBox) return false;
    ui::msgBox(ui::NumericBox::refusalOfAll(refusals), ui::mb::Exclamation | ui::mb::OKOnly);
    // The page comes to the front before its box takes the focus, so that the user sees where to
    // type.
    if (showPage) showPage(firstPage);
    firstBox->setFocus();
    return true;
}

// Only numeric boxes can hold unread text. A box on line "A-3" with caption "Grades" under the
// heading "Total" is named "A-3 Grades, Total"; one without a known line goes by its column name.
QList<EntryPage::UnreadBox> EntryPage::unreadBoxes() const {
    QList<UnreadBox> out;
    for (QWidget* w : m_boxes) {
        auto* box = qobject_cast<ui::NumericBox*>(w);
        if (!box || box->unreadText().isEmpty()) continue;
        const QString column = w->objectName().mid(3).toUpper();
        QString name = m_lineOfColumn.value(column);
        if (name.isEmpty()) name = w->objectName().mid(3);
        if (const QString heading = m_headingOfColumn.value(column); !heading.isEmpty()) name += QStringLiteral(", ") + heading;
        out.push_back({box, box->refusal(name)});
    }
    return out;
}

// Connects whichever signal tells of a change in this kind of widget. The numeric box is tested
// before the line edit so that it reports through its own Change signal, and a list is watched
// both for a choice and for typed text.
void EntryPage::watchBox(QWidget* w) {
    w->installEventFilter(this);
    if (auto* box = qobject_cast<ui::NumericBox*>(w)) {
        connect(box, &ui::NumericBox::Change, this, &EntryPage::boxChanged);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        connect(c, &QCheckBox::toggled, this, &EntryPage::boxChanged);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        connect(c, &QComboBox::currentIndexChanged, this, &EntryPage::boxChanged);
        connect(c, &QComboBox::editTextChanged, this, &EntryPage::boxChanged);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textChanged, this, &EntryPage::boxChanged);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        connect(t, &QPlainTextEdit::textChanged, this, &EntryPage::boxChanged);
    }
}

// Reached for every change, the user's or the program's. PropChanged goes out only when neither
// the single-write flag nor a setQuietly call marks the change as the program's.
void EntryPage::boxChanged() {
    guarded(m_moduleName, QStringLiteral("PropChanged"), [&] {
        if (!m_bSettingValue && m_quietDepth == 0) emit PropChanged();
    });
    // The flag covers one signal only. A write that sets off several needs setQuietly, whose depth
    // count is not touched here.
    m_bSettingValue = false;
}

void EntryPage::setLeadingTabStops(const QList<QWidget*>& stops) {
    m_leadingStops = stops;
    updateTabOrder();
}

// Chains leading trap, leading stops, boxes in registration order and end trap. It has to run
// again whenever a stop or box is added, or the newcomer would sit outside the two traps.
void EntryPage::updateTabOrder() {
    QWidget* prev = txtDUMMYOnReachEndFocus;
    for (QWidget* w : m_leadingStops) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
    for (QWidget* w : m_boxes) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
    QWidget::setTabOrder(prev, txtDUMMYOnReachEnd);
}

// Visibility is judged relative to the page, so a box also counts while the page itself is hidden,
// for instance before its tab is shown. Null means that no box can take the focus.
QWidget* EntryPage::firstOpenBox() const {
    for (QWidget* w : m_leadingStops)
        if (w->isEnabled() && w->isVisibleTo(const_cast<EntryPage*>(this))) return w;
    for (QWidget* w : m_boxes)
        if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(const_cast<EntryPage*>(this)))
            return w;
    return nullptr;
}

// Tells whether the tag names a grade from low to high, both ends included. "K;O;T;3" sets bits 0
// to 3: a range of 2 to 5 meets bit 2 and opens, a range of 4 to 6 meets none. hasCodes, when
// given, tells whether the tag names any grade at all.
bool EntryPage::gradeTagOpens(const QString& tag, int low, int high, bool* hasCodes) {
    // The grades a tag names, as bits 0..12; the few tags of the pages are
    // read once each.
    static QHash<QString, quint32> gradesOfTag;
    auto it = gradesOfTag.constFind(tag);
    if (it == gradesOfTag.constEnd()) {
        quint32 grades = 0;
        for (const QString& part : tag.split(u';')) {
            const int g = gradeOfCode(part.trimmed());
            if (g >= 0) grades |= 1u << g;
        }
        if (gradesOfTag.size() >= 1024) gradesOfTag.clear();
        it = gradesOfTag.insert(tag, grades);
    }
    const quint32 grades = *it;
    if (hasCodes) *hasCodes = grades != 0;
    // Clamped to 0..12 so that the shift stays within the bits in use; a range with low above high
    // runs no step and gives false.
    for (int g = std::max(low, 0); g <= std::min(high, 12); ++g)
        if (grades & (1u << g)) return true;
    return false;
}

void EntryPage::SetLEAType(clsGlobalParam& ctx) {
    guarded(m_moduleName, QStringLiteral("SetLEAType"), [&] {
        for (QWidget* w : m_boxes) {
            const auto closeRule = m_closeRules.value(w);
            bool open = false;
            // An opening rule decides alone, and the box's tag is then not read.
            if (auto rule = m_rules.value(w)) {
                open = rule(ctx);
            } else {
                const QString tag = controlTag(w);
                if (tag.isEmpty() || isCopyTag(tag)) {
                    // Not the grades' business; only a closing rule may close it.
                    if (closeRule && closeRule(ctx)) DisableControl(w);
                    continue;
                }
                open = gradeTagOpens(tag, ctx.GradeEditLow, ctx.GradeEditHigh);
            }
            // The closing rule has the last word, even over an opening rule that said yes.
            if (open && closeRule && closeRule(ctx)) open = false;
            if (open) EnableControl(w);
            else DisableControl(w);
        }
    });
}

QStringList EntryPage::columns() const {
    QStringList out;
    for (QWidget* w : m_boxes) out << w->objectName().mid(3);
    return out;
}

// The residence ids come from the program-wide values, not from boxes on the page; an id of 0
// reads "0".
QString EntryPage::RES_COUNTY_ID() const { return QString::number(gResCountyId); }

QString EntryPage::RES_SCHOOL_DISTRICT_ID() const { return QString::number(gResDistrictId); }

// A column without a box gives 0, so the result alone does not tell a missing box from a zero.
// Boxes other than numeric ones are read as text and converted.
double EntryPage::value(const QString& column) const {
    QWidget* w = box(column);
    if (auto* b = qobject_cast<ui::NumericBox*>(w)) return b->value();
    return w ? vb::val(controlText(w)) : 0.0;
}

// Writes numeric and line-edit boxes only; for an unknown column or another kind of widget nothing
// changes.
void EntryPage::setValue(const QString& column, double v) {
    QWidget* w = box(column);
    if (!w) return;
    m_bSettingValue = true;
    if (auto* b = qobject_cast<ui::NumericBox*>(w)) b->setValue(v);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(vb::str(Variant(v)));
    // Cleared here as well, because writing the value a box already holds may raise no signal, and
    // a flag left standing would swallow the user's next edit.
    m_bSettingValue = false;
}

void EntryPage::setQuietly(const std::function<void()>& write) {
    // Every change inside the write, also those of handlers it sets off, is
    // the program's; the flag is down again when the write returns.
    ++m_quietDepth;
    try {
        write();
    } catch (...) {
        // An exception must restore the count too, or the page would never announce an edit again.
        --m_quietDepth;
        m_bSettingValue = false;
        throw;
    }
    --m_quietDepth;
    m_bSettingValue = false;
}

void EntryPage::scrollIntoView(QWidget* w) {
    // Boxes that stand outside the scrolled child have no place to scroll to.
    if (!picChild->isAncestorOf(w)) return;
    // The whole box, not only its text cursor, comes into view.
    constexpr int margin = 6;
    const QRect r(w->mapTo(picChild, QPoint(0, 0)), w->size());
    const QSize view = picParent->viewport()->size();
    auto bring = [margin](QScrollBar* bar, int start, int end, int extent) {
        // With a view 300 high and the bar at 0, a box from 400 to 424 moves the bar to 424 + 6 -
        // 300 = 130. With the bar at 500, one starting at 390 moves it back to 384. A box already
        // in view moves nothing.
        if (start - margin < bar->value()) bar->setValue(start - margin);
        else if (end + margin > bar->value() + extent) bar->setValue(end + margin - extent);
    };
    // A box of the page's first screen shows the page from its top, with the
    // headings above the first boxes.
    QScrollBar* vertical = picParent->verticalScrollBar();
    if (r.top() + r.height() + margin <= view.height()) vertical->setValue(0);
    else bring(vertical, r.top(), r.top() + r.height(), view.height());
    bring(picParent->horizontalScrollBar(), r.left(), r.left() + r.width(), view.width());
}

// Sees the events of the boxes and both traps before they do. Focus events are passed on after
// being noted; only a translated Enter is swallowed.
bool EntryPage::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (watched == txtDUMMYOnReachEndFocus || watched == txtDUMMYOnReachEnd) {
            // Answered after the focus change has settled: the window's answer
            // shows another page or moves the focus on.
            const bool leading = watched == txtDUMMYOnReachEndFocus;
            QPointer<QWidget> trap = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [this, trap, leading] {
                    // By the time the queued call runs, the trap may be gone or the focus already
                    // elsewhere; answering then would turn the page for nothing.
                    if (!trap || !trap->hasFocus()) return;
                    guarded(m_moduleName,
                            leading ? QStringLiteral("txtDUMMYOnReachEndFocus_GotFocus")
                                    : QStringLiteral("txtDUMMYOnReachEnd_GotFocus"),
                            [&] {
                                if (leading) emit OnEnter();
                                else emit OnReachEnd();
                            });
                },
                Qt::QueuedConnection);
        } else if (auto* w = qobject_cast<QWidget*>(watched)) {
            scrollIntoView(w);
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* w = qobject_cast<QWidget*>(watched);
        // Numeric boxes receive Enter themselves, and Ctrl or Alt with Enter passes through.
        // Shift+Enter still moves forward, since the Tab is sent without modifiers.
        if (w && !qobject_cast<ui::NumericBox*>(w) &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Enter acts as Tab in every box.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab comes through this filter again but matches no case, so it reaches the
            // widget. Returning true keeps the Enter itself from being handled as well.
            QApplication::sendEvent(w, &tab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace pd
