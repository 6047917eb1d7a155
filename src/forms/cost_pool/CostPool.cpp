/*
 * Provides the entry window for cost claims about students placed in nonpublic schools. The page
 * is built from declared lines: six labels that show the school and boxes for the student's dates,
 * number and amounts. The window keeps the school picked for a new row in m_choice, and that
 * choice feeds the display, the saved columns and the final store step. For an existing row the
 * school is read from the row itself. Both dates must be valid before a save is allowed.
 */
#include "forms/cost_pool/CostPool.h"

#include "forms/nps_lci/frmNewRecNpsNpaLci.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MaskedDateBox.h"
#include "platform/ui/MsgBox.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <string_view>

namespace pd {

namespace {

// One line that shows the school: its number, its caption and the object name of the label that
// holds the value.
struct IdentityLine {
    const char* no;
    const char* caption;
    const char* label;
};

// The position in this table is the row on the page. The declaration and the constructor both walk
// it from the start, so these lines must stay ahead of the entry boxes.
const IdentityLine kIdentity[] = {
    {"A-1", "NPS Name", "lblNPSName"},       {"A-2", "NPS Address", "lblNPSAddress"},
    {"A-3", "NPS City", "lblNPSCity"},       {"A-4", "NPS State", "lblNPSState"},
    {"A-5", "NPS Zip Code", "lblNPSZipCode"}, {"A-6", "NPS Certification Code", "lblNPSCode"},
};

// Turns a null or empty column into an empty string, so the labels go blank for a value the row
// does not hold.
QString text(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

}  // namespace

EntryPageDecl ctlSeCostPool_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlSeCostPool_11");
    d.moduleName = QStringLiteral("ctlSeCostPool_1");
    d.lineNoAfterCaption = true;
    d.captionWidth = 330;
    // These lines get no box; the constructor puts a label in their place.
    for (const IdentityLine& l : kIdentity) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(l.no);
        line.caption = QString::fromLatin1(l.caption);
        line.captionToolTip = line.caption + QLatin1Char(':');
        d.lines.push_back(line);
    }
    // Adds one line with a single box. The name given to the box is also the key by which the
    // page's methods look it up again.
    auto entry = [&](const char* no, const char* caption, EntryBoxDecl box, const char* unit = nullptr) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(no);
        line.caption = QString::fromLatin1(caption);
        line.toolTip = line.caption + QLatin1Char(':');
        line.captionToolTip = line.toolTip;
        if (unit) line.unit = QString::fromLatin1(unit);
        line.boxes.push_back(std::move(box));
        d.lines.push_back(line);
    };
    // Read back through StudentBirthDate and StudentPlacementDate, which expect a masked date box
    // under these names.
    entry("A-7", "Student Birth Date", EntryBoxDecl(QStringLiteral("StudentBirthDate"), QStringLiteral("Z")));
    entry("A-8", "Student Placement Date", EntryBoxDecl(QStringLiteral("StudentPlacementDate"), QStringLiteral("Z")));
    EntryBoxDecl casemis(QStringLiteral("CASEMISStudentID"));
    casemis.format = QStringLiteral("#,##0");
    casemis.maxDigits = 7;
    casemis.decimals = 0;   // an identifier: a decimal is refused by name
    entry("A-9", "CASEMIS Student ID", casemis);
    for (const auto& [no, caption, column] :
         {std::tuple{"A-10", "Total Nonpublic School Costs for this Student", "TotalNonPubSinglePlace"},
          std::tuple{"A-11", "Threshold for Necessary Small SELPAs [E.C.56836.21 (b)(1)]", "ThreSmallSELPA"}}) {
        EntryBoxDecl amount(QString::fromLatin1(column));
        // Negative amounts print in parentheses: -1234.5 shows as (1,234.50).
        amount.format = QStringLiteral("#,##0.00;(#,##0.00)");
        amount.maxDigits = 7;
        // The string_view compares the characters; comparing the two char pointers would compare
        // addresses. The dollar sign goes with A-10, and A-11 gets no unit.
        entry(no, caption, amount, std::string_view(no) == "A-10" ? "$" : nullptr);
    }
    return d;
}

ctlSeCostPool_1::ctlSeCostPool_1(QWidget* parent) : EntryPage(declaration(), parent) {
    // The page has no LEA rule of its own: the window opens the threshold box.
    leaTypeAtLayout = false;
    int row = 0;
    for (const IdentityLine& l : kIdentity) {
        auto* label = new QLabel;
        // The name must be set here because the findChild calls below search by it.
        label->setObjectName(QString::fromLatin1(l.label));
        // The first three rows have a sunken panel and no tooltip, the last three a tooltip and no
        // frame.
        label->setToolTip(row >= 3 ? QString::fromLatin1(l.caption) + QLatin1Char(':') : QString());
        label->setMinimumWidth(300);
        label->setWordWrap(true);
        label->setFrameShape(row < 3 ? QFrame::Panel : QFrame::NoFrame);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        addControl(label, row, 3);
        ++row;
    }
    // The labels are created without a parent, so they can be found only once addControl has put
    // them into the page. The pointers are then used by the accessors without a null test.
    lblNPSName = findChild<QLabel*>(QStringLiteral("lblNPSName"));
    lblNPSAddress = findChild<QLabel*>(QStringLiteral("lblNPSAddress"));
    lblNPSCity = findChild<QLabel*>(QStringLiteral("lblNPSCity"));
    lblNPSState = findChild<QLabel*>(QStringLiteral("lblNPSState"));
    lblNPSZipCode = findChild<QLabel*>(QStringLiteral("lblNPSZipCode"));
    lblNPSCode = findChild<QLabel*>(QStringLiteral("lblNPSCode"));
    lblNPSState->setText(QStringLiteral("NPS State"));
    lblNPSZipCode->setText(QStringLiteral("NPS Zip Code"));
    lblNPSCode->setText(QStringLiteral("NPS Code"));
}

// The labels are the only place where the page keeps the school, so a getter returns what is on
// the screen.
QString ctlSeCostPool_1::NpsName() const { return lblNPSName->text(); }
void ctlSeCostPool_1::setNpsName(const QString& v) { lblNPSName->setText(v); }
QString ctlSeCostPool_1::NpsCode() const { return lblNPSCode->text(); }
void ctlSeCostPool_1::setNpsCode(const QString& v) { lblNPSCode->setText(v); }
QString ctlSeCostPool_1::NPSAddress() const { return lblNPSAddress->text(); }
void ctlSeCostPool_1::setNPSAddress(const QString& v) { lblNPSAddress->setText(v); }
QString ctlSeCostPool_1::NPSCity() const { return lblNPSCity->text(); }
void ctlSeCostPool_1::setNPSCity(const QString& v) { lblNPSCity->setText(v); }
QString ctlSeCostPool_1::NPSState() const { return lblNPSState->text(); }
void ctlSeCostPool_1::setNPSState(const QString& v) { lblNPSState->setText(v); }
QString ctlSeCostPool_1::NPSZipCode() const { return lblNPSZipCode->text(); }
void ctlSeCostPool_1::setNPSZipCode(const QString& v) { lblNPSZipCode->setText(v); }

// Returns the text as shown, prompt characters included, so that IsValidDate can see a half-typed
// date. A missing box or one of another kind gives an empty string, which IsValidDate refuses.
QString ctlSeCostPool_1::StudentBirthDate() const {
    auto* b = qobject_cast<ui::MaskedDateBox*>(box(QStringLiteral("StudentBirthDate")));
    return b ? b->shownText() : QString();
}

QString ctlSeCostPool_1::StudentPlacementDate() const {
    auto* b = qobject_cast<ui::MaskedDateBox*>(box(QStringLiteral("StudentPlacementDate")));
    return b ? b->shownText() : QString();
}

// Called by the window each time a row is shown, since the page has no rule of its own for this
// box.
void ctlSeCostPool_1::txtThreSmallSELPA_Enable(bool enabled) {
    QWidget* b = box(QStringLiteral("ThreSmallSELPA"));
    if (!b) return;
    if (enabled) EnableControl(b);
    else DisableControl(b);
}

// Accepts month, day and year as ten characters with slashes at the third and sixth place.
// 02/29/2024 passes; 02/30/2024 has the right form but is refused as no day of the calendar.
bool IsValidDate(const QString& shown) {
    QString t = shown;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    // An untouched mask counts as invalid, so a date cannot be left out. The length is tested
    // before the two slashes because a shorter text has no such places to read.
    if (t.trimmed() == QLatin1String("/  /") || t.size() != 10 || t[2] != u'/' || t[5] != u'/') return false;
    bool okM = false, okD = false, okY = false;
    // Trimming lets a part such as "1 " convert to a number, which is why the blanks are tested
    // separately below: 1_/05/2024 is refused.
    const int month = t.mid(0, 2).trimmed().toInt(&okM);
    const int day = t.mid(3, 2).trimmed().toInt(&okD);
    const int year = t.mid(6, 4).trimmed().toInt(&okY);
    // Every place typed: a half-typed part is no date.
    if (!okM || !okD || !okY || t.mid(0, 2).contains(u' ') || t.mid(3, 2).contains(u' ') || t.mid(6, 4).contains(u' '))
        return false;
    return QDate(year, month, day).isValid();
}

// ---- The window ---------------------------------------------------------------------

FormWindowDecl frmSeCostPool::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("SeCostPool");
    d.moduleName = QStringLiteral("frmSeCostPool");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {620};
    d.tableDriven = true;
    d.severalRows = true;
    return d;
}

frmSeCostPool::frmSeCostPool(QWidget* parent) : FormWindow(declaration(), parent) {
    setFixedSize(declaration().sizePx);
    ctlSeCostPool_11 = new ctlSeCostPool_1(this);
    addPage(ctlSeCostPool_11, QStringLiteral("Extraordinary Cost Pool Claim"));
    // A necessary small SELPA enters its threshold.
    try {
        // Counts directory rows for the current LEA and year that carry the small SELPA flag,
        // stored as -1 for true. One match is enough.
        m_bSmallSelpa = gAdoUtil()
                            .Conn()
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM OVM_LEAS WHERE COUNTY_ID = ? AND "
                                                   "SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_ID = ? AND "
                                                   "LEA_TYPE = 5 AND NSSelpa = -1"),
                                    {Variant(GParam.CountyID), Variant(GParam.DistrictID), Variant(GParam.ReportYear),
                                     Variant(GParam.SchoolId)})
                            .toLong() > 0;
    } catch (...) {
        // If the lookup fails the window still opens, with the threshold box closed.
        m_bSmallSelpa = false;
    }
    // Comes after the page and the flag are set, because rowShown uses both.
    Form_Load();
}

// Six strings in a row: a swapped pair compiles without warning, so callers must keep this order,
// with the code last.
void frmSeCostPool::showSchool(const QString& name, const QString& address, const QString& city, const QString& state,
                               const QString& zip, const QString& code) {
    ctlSeCostPool_1* p = ctlSeCostPool_11;
    p->setNpsName(name);
    p->setNPSAddress(address);
    p->setNPSCity(city);
    p->setNPSState(state);
    p->setNPSZipCode(zip);
    p->setNpsCode(code);
}

// A new row does not hold the school yet, so it comes from the choice. An existing row supplies
// its own columns, and with no row the labels are cleared so that the previous school does not
// linger.
void frmSeCostPool::rowShown() {
    FormWindow::rowShown();
    if (bNewRecord()) {
        const nps::Entry& e = m_choice.npsNpa;
        showSchool(e.name, e.address, e.city, e.state, e.zip, e.code);
    } else if (hasRow()) {
        db::Recordset& r = *rows();
        showSchool(text(r.value(QStringLiteral("Name"))), text(r.value(QStringLiteral("Address"))),
                   text(r.value(QStringLiteral("City"))), text(r.value(QStringLiteral("State"))),
                   text(r.value(QStringLiteral("Zip"))), text(r.value(QStringLiteral("LicenseNumber"))));
    } else {
        showSchool(QString(), QString(), QString(), QString(), QString(), QString());
    }
    // The threshold opens when the LEA qualifies and there is a row to write to.
    ctlSeCostPool_11->txtThreSmallSELPA_Enable(m_bSmallSelpa && (hasRow() || bNewRecord()));
}

// Returning false when nothing was chosen leaves the earlier choice untouched. The result is kept
// in m_choice because the dialog ends with this method while the later steps still need the
// school.
bool frmSeCostPool::chooseNewRow() {
    frmNewRecNpsNpaLci dialog(GParam, 0, this);
    dialog.showModal();
    if (!dialog.choice().chosen) return false;
    m_choice = dialog.choice();
    return true;
}

// The parameter is ignored, so both dates are checked on every call, and one message covers either
// of them.
bool frmSeCostPool::saveAllowed(bool /*checkSave*/) {
    if (!IsValidDate(ctlSeCostPool_11->StudentBirthDate()) || !IsValidDate(ctlSeCostPool_11->StudentPlacementDate())) {
        ui::msgBox(QStringLiteral("Invalid date provided"), ui::mb::Information | ui::mb::OKOnly);
        return false;
    }
    return true;
}

// The school is written once, when the row is new; a later save leaves the stored name, address
// and licence number as they were.
void frmSeCostPool::writeRowExtras(db::Recordset& row) {
    if (!bNewRecord()) return;
    const nps::Entry& e = m_choice.npsNpa;
    row.setValue(QStringLiteral("Name"), Variant(e.name));
    row.setValue(QStringLiteral("Address"), Variant(e.address));
    row.setValue(QStringLiteral("City"), Variant(e.city));
    row.setValue(QStringLiteral("State"), Variant(e.state));
    row.setValue(QStringLiteral("Zip"), Variant(e.zip));
    row.setValue(QStringLiteral("LicenseNumber"), Variant(e.code));
    row.setValue(QStringLiteral("UserAdded"), Variant(static_cast<std::int16_t>(e.userAdded ? -1 : 0)));
    const Variant location = nps::selpaLocation(gAdoUtil().Conn(), GParam);
    // Stops with an error rather than writing a row without a location.
    if (location.isNull() || location.isEmpty())
        throw VbError(err::InvalidUseOfNull, QStringLiteral("The LEA has no SELPA location in the directory."));
    row.setValue(QStringLiteral("SelpaLocation"), location);
}

// Works on the connection passed in. Saving an existing row stores nothing here, since no school
// was chosen for it.
void frmSeCostPool::saveStatements(db::Connection& conn) {
    if (bNewRecord()) nps::storeTyped(conn, nps::Kind::Nps, m_choice.npsNpa);
}

}  // namespace pd
