/*
 * Declares pages of paired boxes and moves numbers between those boxes and recordset rows. The
 * object names of the boxes are the link: the declaration forms them from column names, boundBoxes
 * takes them apart again, and both transfer functions work on its result. Nothing here writes to
 * the database; the caller updates the recordset.
 */
#include "parameters/ValuePairPage.h"

#include "platform/ui/NumericBox.h"

namespace pd::params {

EntryPageDecl pairPageDecl(const QString& pageName, const QString& moduleName, const std::vector<PairLine>& lines) {
    EntryPageDecl decl;
    decl.name = pageName;
    decl.moduleName = moduleName;
    decl.columnHeadings = {QStringLiteral("Original Value"), QStringLiteral("New Value")};
    decl.columnMajor = true;
    decl.lineNoAfterCaption = true;
    decl.captionWidth = 370;
    for (const PairLine& l : lines) {
        EntryLineDecl line;
        line.caption = l.caption;
        // A heading goes in with its caption alone, without boxes, so the transfer functions find
        // nothing to bind for it.
        if (l.column.isEmpty()) {
            decl.lines.push_back(line);
            continue;
        }
        line.lineNo = l.lineNo;
        line.toolTip = l.toolTip.isEmpty() ? l.caption + QLatin1Char(':') : l.toolTip;
        line.captionToolTip = line.toolTip;
        // The suffix "Actual" is what boundBoxes later recognises as an original value, so the two
        // must change together.
        EntryBoxDecl original(l.column + QStringLiteral("Actual"), QStringLiteral("disabled"), line.toolTip);
        EntryBoxDecl current(l.column, QString(), line.toolTip);
        for (EntryBoxDecl* b : {&original, &current}) {
            b->format = l.format;
            b->allowNegative = true;
            b->maxDigits = 12;
            // Rates and factors are finer than their lines show (0.99870231).
            b->decimals = 10;
        }
        line.boxes = {original, current};
        decl.lines.push_back(line);
    }
    return decl;
}

std::vector<BoundBox> boundBoxes(const EntryPage& page) {
    std::vector<BoundBox> out;
    for (QWidget* w : page.Controls()) {
        const QString name = w->objectName();
        if (!name.startsWith(QLatin1String("txt")) || name.startsWith(QLatin1String("txtDUMMY"))) continue;
        auto* box = qobject_cast<ui::NumericBox*>(w);
        if (!box) continue;
        const QString key = name.mid(3);
        BoundBox b;
        b.box = box;
        b.original = key.toUpper().contains(QLatin1String("ACTUAL"));
        // For a box "txtRateActual" the key is "RateActual", and dropping six characters leaves
        // "Rate"; "txtRate" gives the same column with original false.
        b.column = b.original ? key.left(key.size() - 6) : key;
        out.push_back(b);
    }
    return out;
}

QStringList fillColumn(EntryPage& page, const db::Recordset* rs, bool original) {
    QStringList missing;
    // Without a current row no column is looked up, so the boxes get 0 and the returned list stays
    // empty.
    const bool hasRow = rs && rs->isOpen() && !rs->EOF() && !rs->BOF() && rs->recordCount() > 0;
    for (const BoundBox& b : boundBoxes(page)) {
        if (b.original != original) continue;
        double v = 0.0;
        if (hasRow) {
            const int i = rs->fieldIndex(b.column);
            if (i < 0) {
                missing << b.column;
            } else {
                const Variant value = rs->cell(i);
                if (!value.isNull() && !value.isEmpty()) v = value.toDouble();
            }
        }
        // This runs for a missing column or a null cell too, so a box cannot keep the number of
        // the row shown before.
        page.setValue(b.box->objectName().mid(3), v);
    }
    return missing;
}

QStringList copyNewValues(const EntryPage& page, db::Recordset& rs) {
    QStringList missing;
    for (const BoundBox& b : boundBoxes(page)) {
        if (b.original) continue;
        const int i = rs.fieldIndex(b.column);
        if (i < 0) {
            missing << b.column;
            continue;
        }
        // rs needs a current row here. A missing column does not stop the loop, so the caller must
        // look at the returned list before storing the row.
        rs.setCell(i, Variant(b.box->value()));
    }
    return missing;
}

}  // namespace pd::params
