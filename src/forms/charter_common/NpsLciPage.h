#pragma once
// The NPS/LCI page of the charter block grant windows: lines B-1 to B-10, the
// special education ADA of pupils in nonpublic, nonsectarian schools and
// licensed children's institutions already counted in section A, by grade
// span (kindergarten, 1 - 3, 4 - 6, 7 - 8, 9 - 12), each grade line followed
// by the classroom-based part of it, in an Elementary and a High School
// column under one bold heading.
//
// A page is declared once as data (NpsLciLayout): per line its number,
// caption and two cells. A cell is an entry box bound by name to a column of
// the form's row ("txt" + column: the window's by-name copy fills and saves
// it), optionally disabled from the start, or a placeholder: a grey, disabled
// box showing "0.00" under a name of its own that no copy touches and nothing
// ever changes. The tab sequence runs down the Elementary column, then down
// the High School column; disabled boxes take no focus.
//
// The page raises PropChanged on a user's edit and on a row copied into it,
// never on a value written through setValue(); OnEnter and OnReachEnd come
// from the page's focus traps (EntryPage). Which entry boxes open for a record
// is the page's own matter: a page whose boxes keep their design state leaves
// SetLEAType out of the window's layout (keepDesignState).

#include "entry_screen_services/EntryPage.h"

#include <QString>
#include <vector>

namespace pd {

struct NpsLciCell {
    const char* column = nullptr;        // entry box "txt" + column; nullptr: a placeholder
    const char* tag = "";                // the box's Tag
    bool disabled = false;               // an entry box created disabled (grey)
    const char* toolTip = nullptr;       // nullptr: the line's caption followed by ":"
    const char* placeholder = nullptr;   // name of a placeholder box
};

struct NpsLciLine {
    const char* no;        // "B-1"
    const char* caption;
    NpsLciCell elem;
    NpsLciCell high;
};

struct NpsLciLayout {
    QString name;         // object name of the placed page
    QString moduleName;   // source of its error reports
    QString heading;      // the section heading above the lines
    std::vector<NpsLciLine> lines;
    // The window never runs SetLEAType on the page: every box keeps the state
    // it was created with.
    bool keepDesignState = false;
};

class NpsLciPage : public EntryPage {
    Q_OBJECT
public:
    explicit NpsLciPage(const NpsLciLayout& layout, QWidget* parent = nullptr);

    static EntryPageDecl declaration(const NpsLciLayout& layout);

    // A placeholder box by its name, or null.
    QWidget* placeholder(const QString& name) const;
    // The entry boxes whose Tag is tag, in their tab sequence.
    QList<QWidget*> boxesTagged(const QString& tag) const;

    // The display format of every box: two decimals, negatives in brackets.
    static constexpr const char* kFormat = "#,##0.00;(#,##0.00)";

private:
    QList<QWidget*> m_placeholders;
};

}  // namespace pd
