#include "printing/FormReport.h"

#include "foundation/frmStatus.h"
#include "platform/ui/MsgBox.h"

namespace pd {

FormReport::FormReport() {
    m_layout.onPrintError = [this](bool& showError) { DataReport_Error(showError); };
}

QString FormReport::printerProblemText() { return noPrinterMessageText(); }

void FormReport::DataReport_Error(bool& showError) {
    if (report::printerInstalled()) return;
    ui::msgBox(printerProblemText(), ui::mb::Information | ui::mb::OKOnly);
    showError = false;
}

}  // namespace pd
