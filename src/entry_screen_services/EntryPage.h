#pragma once
// One tab of an entry screen: a scrolled content area holding the page's
// numbered lines with their captions and one box per column, built from a
// declaration, between two focus traps.
//
// Every box is named "txt" plus its column and carries its Tag; the form
// services copy rows into the boxes and back through Controls(). The page
// raises OnEnter when the focus enters it from the leading trap, OnReachEnd
// when the focus runs past its last box, and PropChanged whenever a box's
// content changes other than through setValue() (typing, or a row copied into
// the page).
//
// SetLEAType opens and closes the boxes for the LEA of a context: a box with a
// rule of its own follows it, and a box's closing rule, when it holds, keeps
// it closed after that; a box whose Tag lists grade codes ("K" 0, "O" 1,
// "T" 2, "3".."9", "A" 10, "B" 11, "C" 12, separated by ";") is open when one
// of them lies in GradeEditLow..GradeEditHigh; a Tag of other words only
// ("disabled", "elem", "high") keeps it closed; an empty Tag and the copying
// tags ("chk", "cbo", "Z", "I", "D") leave it alone. Closed boxes are disabled
// (grey), so Tab and Enter pass over them and nothing can be typed into them.

#include "foundation/clsGlobalParam.h"
#include "platform/ui/NumericBox.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace pd {

struct EntryBoxDecl {
    EntryBoxDecl() = default;
    EntryBoxDecl(QString column_, QString tag_ = QString(), QString toolTip_ = QString())
        : column(std::move(column_)), tag(std::move(tag_)), toolTip(std::move(toolTip_)) {}

    QString column;   // the box is "txt" + column; empty: no box in this cell
    QString tag;      // grade codes, "disabled", "chk", "cbo", "Z", "I", ...
    QString format = QString::fromLatin1(ui::NumericBox::kDefaultFormat);
    QString toolTip;
    int maxDigits = 10;
    // Decimals a typed number may carry; -1: as the format shows, 2 at least
    // (NumericBox::setFormat).
    int decimals = -1;
    // The decimals the box takes, as its NumericBox is set up.
    int decimalsTaken() const { return decimals >= 0 ? std::max(0, decimals) : ui::NumericBox::decimalsTaken(format); }
    bool allowNegative = false;
    QStringList items;   // items of a "cbo" box
    // The answers a check box or option list stores, as the column holds
    // them ("0", "1"); empty: any value its digits allow.
    QStringList answers;
    // Open rule for SetLEAType; unset: the grade tag decides.
    std::function<bool(const clsGlobalParam&)> enabledRule;
    // Closing rule applied after the open rule or the grade tag: when it
    // holds, the box stays closed whatever the grades say. Unset: none.
    std::function<bool(const clsGlobalParam&)> closedWhen;
};

// The answers of a page's declared box: a check box's "0" and "1" (with "2"
// where its declaration names the third state it shows), a list's items; the
// declaration's own answers for any other box (an option group's values);
// empty for a box of digits.
QStringList declaredAnswers(const EntryBoxDecl& box);

struct EntryLineDecl {
    QString lineNo;    // "A-1"; empty for a heading line
    QString caption;
    std::vector<EntryBoxDecl> boxes;   // one per column, left to right
    // Tooltip of the line's boxes that give none of their own (empty: the
    // caption), and of the caption label (empty: the boxes' tooltip when one
    // is set here, else none).
    QString toolTip;
    QString captionToolTip;
    // The unit shown bold between the line number and the boxes ("$"); when
    // any line of a page has one, the page gives units a column of their own.
    QString unit;
};

struct EntryPageDecl {
    QString name;         // object name of the placed page, e.g. "ctlATT_SD_11"
    QString moduleName;   // source of its error reports, e.g. "ctlATT_SD_1"
    QStringList columnHeadings;   // "Elementary", "High School"
    std::vector<EntryLineDecl> lines;
    // Tab sequence: down each column in turn (true) or along each line.
    bool columnMajor = true;
    // Look of the lines. Printed-form style: the caption first, then the
    // line number (bold, centred) next to the boxes; captions wrapped at
    // captionWidth pixels (0: one line at their natural width); headings
    // span the whole line.
    bool lineNoAfterCaption = false;
    int captionWidth = 0;
    // Headings wrapped at this many pixels (0: one line at their natural width).
    int headingWidth = 0;
    // Column headings wrapped at this many pixels (0: one line at their
    // natural width).
    int columnHeadingWidth = 0;
    // Rows of the content grid left free above the headings, for controls a
    // page places there itself (addControl).
    int topRows = 0;
};

class EntryPage : public QWidget {
    Q_OBJECT
public:
    explicit EntryPage(QWidget* parent = nullptr);
    explicit EntryPage(const EntryPageDecl& decl, QWidget* parent = nullptr);

    // Builds the declared lines into the content area (once).
    void build(const EntryPageDecl& decl);

    // Every control of the page, whatever its container: the frame, the two
    // traps, the labels and the boxes.
    QList<QWidget*> Controls() const { return m_controls; }

    virtual void SetLEAType(clsGlobalParam& ctx);
    // Whether the window's layout runs SetLEAType on this page (a page that
    // keeps its designed state under its window is left out).
    bool leaTypeAtLayout = true;
    void Enable() { setEnabled(true); }
    void Disable() { setEnabled(false); }

    // The value of a numeric box by column (0 for an unknown column), and a
    // program write that raises no PropChanged.
    double value(const QString& column) const;
    void setValue(const QString& column, double v);
    // Runs a program write of the page's controls with the setting flag up,
    // so the changes it causes raise no PropChanged; the flag is lowered
    // before it returns, so the user's next edit raises PropChanged.
    void setQuietly(const std::function<void()>& write);

    QWidget* box(const QString& column) const { return m_byColumn.value(column.toUpper()); }
    // The line of a box's column as the page shows it: number and caption
    // ("A-2 COLA"); empty for an unknown column.
    QString lineOf(const QString& column) const { return m_lineOfColumn.value(column.toUpper()); }
    // The columns of the boxes, in their tab sequence.
    QStringList columns() const;

    // A box whose typed text does not read as the number it takes, and the
    // message that refuses it: its line and column heading, the text, and
    // what the box takes ("C-2 Grades 7 - 12 Remedial Instruction,
    // Elementary: "820.5.5" is not a number. The box takes ... Nothing was
    // saved.").
    struct UnreadBox {
        ui::NumericBox* box = nullptr;
        QString message;
    };
    // Every box whose text does not read, in tab order.
    QList<UnreadBox> unreadBoxes() const;
    // What every Save asks before it stores anything: every box of the pages
    // whose text does not read is refused by its line, all of them in one
    // message; the page of the first is shown (showPage, given its index in
    // pages) and the focus put in it, the texts staying in their boxes to be
    // put right. True when a box was refused; false, saying nothing, when
    // every box reads.
    static bool refuseUnreadBoxes(const QList<EntryPage*>& pages, const std::function<void(int)>& showPage = {});

    // The county and district of residence last chosen anywhere in the
    // program, as decimal text ("0" while none was chosen). A page without a
    // residence of its own only reads them.
    QString RES_COUNTY_ID() const;
    QString RES_SCHOOL_DISTRICT_ID() const;
    // The boxes in their tab sequence.
    QList<QWidget*> boxes() const { return m_boxes; }
    bool hasOpenBox() const { return firstOpenBox() != nullptr; }
    QWidget* firstOpenBox() const;
    QString moduleName() const { return m_moduleName; }

    // Adds a control made by a page of its own to the page's content (at the
    // given grid cell when row >= 0, over columnSpan columns, -1: to the last)
    // and to Controls(); a "txt" control also joins the boxes and the tab
    // sequence. Returns the control.
    QWidget* addControl(QWidget* w, int row = -1, int column = 0, int columnSpan = 1);
    // Makes a box for a declaration (not yet placed), a child of parent when
    // one is given (made in place, it is not moved between parents later).
    QWidget* makeBox(const EntryBoxDecl& decl, QWidget* parent = nullptr);
    // Chains the tab sequence: leading trap, the leading stops, boxes,
    // trailing trap.
    void updateTabOrder();
    // Controls that are no boxes (option buttons of a page's questions) but
    // take their turn in the tab sequence before the boxes.
    void setLeadingTabStops(const QList<QWidget*>& stops);

    // Whether the window copies the page's boxes to and from the row by name
    // (true by default); a page whose boxes stand for computed places of the
    // row (a chosen track's columns) is moved by its window instead.
    bool copiedByName() const { return m_copiedByName; }
    void setCopiedByName(bool copied) { m_copiedByName = copied; }

    // Whether a Tag's grade codes name a grade of low..high; *hasCodes tells
    // whether the tag lists any grade code at all.
    static bool gradeTagOpens(const QString& tag, int low, int high, bool* hasCodes = nullptr);

    // Frame.
    QScrollArea* picParent = nullptr;
    QWidget* picChild = nullptr;
    // The focus traps before the first box and after the last.
    QWidget* txtDUMMYOnReachEndFocus = nullptr;
    QWidget* txtDUMMYOnReachEnd = nullptr;

signals:
    void Change();
    void OnReachEnd();
    void OnEnter();
    void PropChanged();

protected:
    // Brings a box that received the focus fully into view.
    virtual void scrollIntoView(QWidget* w);
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void makeFrame();
    void watchBox(QWidget* w);
    void boxChanged();

    QGridLayout* m_grid = nullptr;
    QList<QWidget*> m_controls;
    QList<QWidget*> m_boxes;
    QList<QWidget*> m_leadingStops;
    QHash<QString, QWidget*> m_byColumn;
    QHash<QString, QString> m_lineOfColumn;
    QHash<QString, QString> m_headingOfColumn;
    QHash<QWidget*, std::function<bool(const clsGlobalParam&)>> m_rules;
    QHash<QWidget*, std::function<bool(const clsGlobalParam&)>> m_closeRules;
    QString m_moduleName;
    bool m_bSettingValue = false;
    bool m_built = false;
    bool m_copiedByName = true;
    int m_quietDepth = 0;
};

}  // namespace pd
