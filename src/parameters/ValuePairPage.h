#pragma once
// A page of "original beside new" lines: each line shows one column of a
// working table twice, the value kept in its untouched copy table in a closed
// box "txt" + column + "Actual" (heading "Original Value") and the value in
// use in an open box "txt" + column (heading "New Value"). The lines are
// declared as a table; the boxes are the entry pages' numeric boxes, so typing,
// Enter as Tab, scrolling into view and the change mark need no code per line.
//
// The box-to-column rule binds the boxes to the two row sets: a control whose
// name begins "txt" but not "txtDUMMY" takes part; its key is the name less
// "txt"; a key whose upper case contains "ACTUAL" is an original-value box
// reading the copy table's column named by the key less its last six
// characters; every other key is a new-value box of the working table's column
// of that name. Column names match without regard to case.

#include "entry_screen_services/EntryPage.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pd::params {

// One line of the table. A line without a column is a group heading.
struct PairLine {
    QString lineNo;    // "A-1"
    QString caption;
    QString column;    // the working table's column
    QString format;    // display format of both boxes
    QString toolTip;   // empty: the caption followed by ":"
};

inline PairLine heading(const QString& caption) { return PairLine{QString(), caption, QString(), QString(), QString()}; }

// The page declaration of a table of lines: column headings "Original Value"
// and "New Value", the original-value boxes closed ("disabled"), the tab
// sequence down the new-value column.
EntryPageDecl pairPageDecl(const QString& pageName, const QString& moduleName, const std::vector<PairLine>& lines);

// One box bound by the rule.
struct BoundBox {
    ui::NumericBox* box = nullptr;
    QString column;        // column of the working table or of the copy
    bool original = false; // reads the copy table
};

// The boxes of a page that take part, in the order of its Controls().
std::vector<BoundBox> boundBoxes(const EntryPage& page);

// Fills one column of boxes (original or new) from the current row of rs, by
// the program's write (no change mark); a null value shows 0. rs null, or
// without a current row: the boxes show 0. Returns the columns the row set
// does not have (their boxes show 0).
QStringList fillColumn(EntryPage& page, const db::Recordset* rs, bool original);

// Copies every new-value box's number into the column of the same name of
// rs's current row. Returns the columns the row set does not have; the other
// columns are copied.
QStringList copyNewValues(const EntryPage& page, db::Recordset& rs);

}  // namespace pd::params
