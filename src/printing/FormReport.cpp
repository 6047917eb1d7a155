/*
 * Gives a form's report its number format, its answer to a missing printer and, for reports that
 * print finished texts, a text copy of the rows. printedRowSet makes the empty columns,
 * bindPrinted fills them, and m_printedRows keeps the set alive because the layout gets only a raw
 * pointer.
 */
#include "printing/FormReport.h"

#include "foundation/frmStatus.h"
#include "platform/ui/MsgBox.h"

namespace pd {

FormReport::FormReport() {
    m_layout.onPrintError = [this](bool& showError) { DataReport_Error(showError); };
    m_layout.heldDecimals = kHeldDecimals;
}

QString FormReport::printedNumber(const Variant& value, const QString& mask, vb::HeldDecimals held) {
    return vb::formatHeld(value, mask, {.maxDecimals = kHeldDecimals, .decimals = held});
}

QString FormReport::printerProblemText() { return noPrinterMessageText(); }

void FormReport::DataReport_Error(bool& showError) {
    // With a printer installed showError keeps the value the caller passed in.
    if (report::printerInstalled()) return;
    ui::msgBox(printerProblemText(), ui::mb::Information | ui::mb::OKOnly);
    showError = false;
}

db::RecordsetPtr FormReport::printedRowSet(const QStringList& columns) {
    std::vector<db::FieldInfo> fields;
    db::FieldInfo rowNo;
    rowNo.name = QStringLiteral("ROW_NO");
    rowNo.type = 3;   // long
    fields.push_back(rowNo);
    for (const QString& c : columns) {
        db::FieldInfo f;
        f.name = c;
        f.type = 202;   // text
        fields.push_back(f);
    }
    return db::Recordset::fabricate(std::move(fields));
}

void FormReport::bindPrinted(db::Recordset& rows, const QStringList& columns,
                             const std::function<QString(const QString&, const Variant&)>& printed) {
    m_printedRows = printedRowSet(columns);
    if (rows.recordCount() > 0) {
        auto all = rows.clone();
        long row = 0;
        for (all->moveFirst(); !all->EOF(); all->moveNext()) {
            std::vector<Variant> values{Variant(static_cast<std::int32_t>(++row))};
            // The values must follow the column order of printedRowSet, ROW_NO first. A column the
            // rows lack becomes an empty text without a call to printed, so the later columns keep
            // their places.
            for (const QString& c : columns)
                values.push_back(Variant(all->hasField(c) ? printed(c, all->value(c)) : QString()));
            m_printedRows->appendRow(values);
        }
        m_printedRows->moveFirst();
    }
    m_layout.setDataSource(m_printedRows.get());
}

}  // namespace pd
