#include "entry_screen_services/frmFormNote.h"

#include "entry_screen_services/DialogParts.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmFormNote");

using dlg::commandButton;
using dlg::px;
using dlg::trimBlanks;

// Breaking a line at word boundaries searches each unbroken run of characters
// again and again, so its time grows with the square of the run: a note of one
// 1 M-character word froze the window for minutes. Runs longer than this are
// broken anywhere, which keeps the layout linear; ordinary text keeps its
// words whole.
constexpr int kLongestWordWrapped = 1000;

bool hasLongUnbrokenRun(const QString& text) {
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWordWrapped) return true;
    }
    return false;
}

// The note box: a paste with a very long unbroken run switches to breaking
// anywhere before the text goes in (the box lays out a change at once).
class NoteBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (source && source->hasText() && hasLongUnbrokenRun(source->text()))
            setWordWrapMode(QTextOption::WrapAnywhere);
        QPlainTextEdit::insertFromMimeData(source);
    }
};

QPointer<frmFormNote>& theInstance() {
    static QPointer<frmFormNote> p;
    return p;
}

std::function<void(frmFormNote&)>& headlessHook() {
    static std::function<void(frmFormNote&)> hook;
    return hook;
}

}  // namespace

frmFormNote& frmFormNote::instance() {
    if (!theInstance()) theInstance() = new frmFormNote();
    return *theInstance();
}

bool frmFormNote::hasInstance() { return !theInstance().isNull(); }

frmFormNote::frmFormNote(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFormNote"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(px(8655), px(3960));

    cmdSave = commandButton(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"), 3060, 3420);
    cmdCancel = commandButton(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), 4380, 3420);
    cmdDelete = commandButton(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), 5700, 3420);
    cmdClose = commandButton(this, QStringLiteral("Clos&e"), QStringLiteral("cmdClose"), 7020, 3420);
    txtformnote = new NoteBox(this);
    txtformnote->setObjectName(QStringLiteral("txtformnote"));
    txtformnote->setGeometry(px(240), px(480), px(8052), px(2715));
    txtformnote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtformnote->setTabChangesFocus(true);
    // Typing that makes a run very long switches the box to breaking
    // anywhere; deleting leaves the mode as it is until the next load.
    connect(txtformnote->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (added > 0) fitWrapToInsertion(position, added);
    });
    setTabOrder(cmdSave, cmdCancel);
    setTabOrder(cmdCancel, cmdDelete);
    setTabOrder(cmdDelete, cmdClose);
    setTabOrder(cmdClose, txtformnote);
    for (QPushButton* b : {cmdSave, cmdCancel, cmdDelete, cmdClose}) b->setAutoDefault(false);

    connect(cmdSave, &QPushButton::clicked, this, &frmFormNote::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFormNote::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFormNote::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmFormNote::cmdClose_Click);
}

QString frmFormNote::boxText() const { return txtformnote->toPlainText(); }
void frmFormNote::setBoxText(const QString& text) {
    // The box lays its text out again when either changes: breaking anywhere
    // is switched on before a long run goes in, and word wrapping back on only
    // after it has gone.
    if (hasLongUnbrokenRun(text)) {
        fitWrapToText(text);
        txtformnote->setPlainText(text);
    } else {
        txtformnote->setPlainText(text);
        fitWrapToText(text);
    }
}

void frmFormNote::fitWrapToText(const QString& text) {
    const QTextOption::WrapMode mode =
        hasLongUnbrokenRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (txtformnote->wordWrapMode() != mode) txtformnote->setWordWrapMode(mode);
}

void frmFormNote::fitWrapToInsertion(int position, int added) {
    // Breaking anywhere stays on until the next load; otherwise only the runs
    // that pass through the inserted text can have become too long, so the
    // work per key stays the same however long the note is.
    if (txtformnote->wordWrapMode() == QTextOption::WrapAnywhere) return;
    const QTextDocument* doc = txtformnote->document();
    const int end = std::min(position + added, doc->characterCount());
    // The part of the run that ends just before the insertion.
    int run = 0;
    for (int i = position - 1; i >= 0 && run <= kLongestWordWrapped && !doc->characterAt(i).isSpace(); --i) ++run;
    for (int i = position; i < end; ++i) {
        run = doc->characterAt(i).isSpace() ? 0 : run + 1;
        if (run > kLongestWordWrapped) break;
    }
    // The part that continues after it.
    for (int i = end; i < doc->characterCount() && run <= kLongestWordWrapped && !doc->characterAt(i).isSpace(); ++i)
        ++run;
    if (run > kLongestWordWrapped) txtformnote->setWordWrapMode(QTextOption::WrapAnywhere);
}

void frmFormNote::setHeadlessHook(std::function<void(frmFormNote&)> hook) {
    headlessHook() = std::move(hook);
}

void frmFormNote::RefreshData() {
    guarded(kModule, QStringLiteral("RefreshData"), [&] {
        if (!GParam) throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
        // The period is clamped for this window only; the opener's context keeps
        // its own value.
        m_period = GParam->ReportPeriod < 1 ? 1 : (GParam->ReportPeriod > 3 ? 3 : GParam->ReportPeriod);
        auto rs = gAdoUtil().getNewRecordSet();
        rs->open(QStringLiteral("SELECT * FROM TRUV_FORM_NOTES WHERE COUNTY_ID = ? AND "
                                "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND "
                                "PERIOD_ID = ? AND FORM_NAME = ?"),
                 gAdoUtil().Conn(),
                 {Variant(GParam->CountyID), Variant(GParam->DistrictID), Variant(GParam->SchoolId),
                  Variant(GParam->ReportYear), Variant(m_period), Variant(GParam->formname)});
        m_rs = std::move(rs);
        if (m_rs->recordCount() > 0) {
            m_rs->moveFirst();
            setBoxText(vb::strOrEmpty(m_rs->value(QStringLiteral("FORM_NOTE"))));
        }
    });
}

void frmFormNote::Form_Load() {
    guarded(kModule, QStringLiteral("Form_Load"), [&] {
        if (!GParam) throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
        const QString sep = QStringLiteral(" \\ ");
        setWindowTitle(QStringLiteral("Notes for ") + GParam->FormDisplayName + sep +
                       GParam->FiscalYearText + sep + GParam->PeriodText + sep +
                       GParam->CountyName + sep + GParam->DistrictName);
    });
    m_loaded = true;
}

void frmFormNote::Form_Activate() {
    guarded(kModule, QStringLiteral("Form_Activate"), [&] { strSavedNote = trimBlanks(boxText()); });
}

void frmFormNote::storeNote() {
    if (!GParam) throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    db::Connection& conn = gAdoUtil().Conn();
    if (!m_rs || !m_rs->isOpen() || m_rs->recordCount() == 0) {
        // No row yet for the key: read afresh and add one.
        auto rs = gAdoUtil().getNewRecordSet();
        rs->open(QStringLiteral("SELECT * FROM TRUV_FORM_NOTES WHERE COUNTY_ID = ? AND "
                                "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND "
                                "PERIOD_ID = ? AND FORM_NAME = ?"),
                 conn,
                 {Variant(GParam->CountyID), Variant(GParam->DistrictID), Variant(GParam->SchoolId),
                  Variant(GParam->ReportYear), Variant(m_period), Variant(GParam->formname)});
        m_rs = std::move(rs);
        if (m_rs->recordCount() == 0) m_rs->addNew();
    }
    try {
        db::Recordset& rs = *m_rs;
        rs.setValue(QStringLiteral("COUNTY_ID"), Variant(GParam->CountyID));
        rs.setValue(QStringLiteral("SCHOOL_DISTRICT_ID"), Variant(GParam->DistrictID));
        rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(GParam->SchoolId));
        rs.setValue(QStringLiteral("FISCAL_YEAR"), Variant(GParam->ReportYear));
        rs.setValue(QStringLiteral("PERIOD_ID"), Variant(m_period));
        rs.setValue(QStringLiteral("FORM_NAME"), Variant(GParam->formname));
        rs.setValue(QStringLiteral("FORM_NOTE"), Variant(trimBlanks(boxText())));
        rs.update();
        rs.updateBatch(&conn);
    } catch (...) {
        // Nothing was written; drop the half-made change so a retry starts clean.
        try {
            m_rs->cancelBatch();
        } catch (...) {
        }
        throw;
    }
}

void frmFormNote::cmdSave_Click() {
    guarded(kModule, QStringLiteral("cmdSave_Click"), [&] {
        storeNote();
        strSavedNote = trimBlanks(boxText());
        ui::msgBox(QStringLiteral("Notes saved"), ui::mb::Information);
    });
}

void frmFormNote::cmdDelete_Click() {
    if (boxText().isEmpty()) {
        ui::msgBox(QStringLiteral("Nothing to delete"), ui::mb::Information);
        return;
    }
    if (ui::msgBox(QStringLiteral("If you click yes you won't be able to undo this Delete "
                                  "Operation. Are you sure you want to delete these Notes ?"),
                   ui::mb::YesNo | ui::mb::Information | ui::mb::DefaultButton2 | ui::mb::AbandonNo) != ui::Answer::Yes)
        return;
    const bool deleted = guarded(kModule, QStringLiteral("cmdDelete_Click"), [&] {
        // A note typed but never stored has no row: there is nothing to remove.
        if (!m_rs || !m_rs->isOpen() || m_rs->recordCount() == 0) return;
        try {
            m_rs->deleteRecord();
            m_rs->updateBatch(&gAdoUtil().Conn());
        } catch (...) {
            try {
                m_rs->cancelBatch();
            } catch (...) {
            }
            throw;
        }
    });
    // A failed delete has been reported; the note stays in the box.
    if (!deleted) return;
    setBoxText(QString());
    strSavedNote.clear();
}

void frmFormNote::cmdCancel_Click() {
    guarded(kModule, QStringLiteral("cmdCancel_Click"), [&] { setBoxText(strSavedNote); });
}

void frmFormNote::Form_Unload() {
    guarded(kModule, QStringLiteral("Form_Unload"), [&] {
        if (trimBlanks(boxText()) == strSavedNote) return;
        if (ui::msgBox(QStringLiteral("Do you want to save the data?"),
                       ui::mb::YesNo | ui::mb::Question | ui::mb::DefaultButton2 | ui::mb::AbandonNo,
                       QStringLiteral("Save Data?")) == ui::Answer::Yes)
            storeNote();
    });
}

void frmFormNote::unloadWindow() {
    m_unloading = true;
    Form_Unload();
    m_loaded = false;
    m_rs.reset();
    setBoxText(QString());
    done(QDialog::Rejected);
    m_unloading = false;
}

void frmFormNote::cmdClose_Click() {
    guarded(kModule, QStringLiteral("cmdClose_Click"), [&] {
        if (trimBlanks(boxText()).isEmpty()) setBoxText(strSavedNote);
        unloadWindow();
        // Release the instance; the next opening makes a new one.
        if (theInstance() == this) theInstance() = nullptr;
        deleteLater();
    });
}

void frmFormNote::closeEvent(QCloseEvent* event) {
    if (m_loaded && !m_unloading) {
        unloadWindow();
    }
    event->accept();
}

void frmFormNote::reject() { close(); }

void frmFormNote::showModal() {
    if (!m_loaded) Form_Load();
    Form_Activate();
    dlg::runModal(*this, headlessHook());
}

void ShowFormNote(clsGlobalParam& GParam) {
    guarded(QStringLiteral("modMain"), QStringLiteral("ShowFormNote"), [&] {
        frmFormNote& w = frmFormNote::instance();
        w.GParam = &GParam;
        if (!w.isLoaded()) w.Form_Load();
        w.RefreshData();
        w.showModal();
    });
}

}  // namespace pd
