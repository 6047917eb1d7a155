/*
 * Lets an LEA certify its GATE participation with one check box, stores the answer in table Gate
 * and prints it. The page is built from its declaration, the window adds it and then loads the
 * row, and a save passes saveAllowed before the certKey function computes the certificate number.
 * For a county office that number also covers the charter rows of the county, through
 * countyGroupKey, which the charter schools dialog calls as well. The report registers itself by
 * name at program start and takes its value from the same column as the check box.
 */
#include "forms/gate/Gate.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/KeyClauses.h"
#include "forms/county_office_attendance/rptAttCoe.h"
#include "forms/gate/frmGateCharter.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportTotals.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

namespace pd {

namespace {

// Serves as both the caption and the tooltip of line A-1. The report prints its own wording, which
// begins at "The submitting LEA", so a change to the certified text has to be made in both places.
const char* const kStatement =
    "By checking the box at A-1, the submitting LEA hereby certifies that its GATE plan has been approved by the "
    "State Board of Education and it is participating in the GATE program consistent with the approved plan";

}  // namespace

// ---- Page ---------------------------------------------------------------------------

EntryPageDecl ctlGate_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlGate_11");
    d.moduleName = QStringLiteral("ctlGate_1");
    d.lineNoAfterCaption = true;
    d.captionWidth = 365;
    EntryLineDecl l;
    l.lineNo = QStringLiteral("A-1");
    l.caption = QString::fromLatin1(kStatement);
    l.captionToolTip = l.caption;
    // The caption must already be set here, because the box's own text is made from it with a
    // colon added.
    EntryBoxDecl participation(QStringLiteral("GateParticipation"), QStringLiteral("chk"), l.caption + QLatin1Char(':'));
    // Unchecked, checked, or the third state a stored 2 shows.
    participation.answers = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    l.boxes.push_back(participation);
    d.lines.push_back(l);
    return d;
}

// build has to run before the lookup, since it creates the boxes. The cast gives null if the box
// is not a check box, and both accessors below test for that.
ctlGate_1::ctlGate_1(QWidget* parent) : EntryPage(parent) {
    build(declaration());
    txtGateParticipation = qobject_cast<QCheckBox*>(box(QStringLiteral("GateParticipation")));
    leaTypeAtLayout = false;
}

// Returns an empty string when there is no check box, which differs from the "0" of an unchecked
// one. saveAllowed refuses both, and "2" as well.
QString ctlGate_1::GateParticipation() const {
    if (!txtGateParticipation) return QString();
    switch (txtGateParticipation->checkState()) {
    case Qt::Checked: return QStringLiteral("1");
    case Qt::PartiallyChecked: return QStringLiteral("2");
    default: return QStringLiteral("0");
    }
}

// The text is read as a number and rounded before the range test, so "1.0" and "1.4" both check
// the box, while "2.5" rounds to 3 and is ignored. Empty or non-numeric text fails the conversion
// and changes nothing.
void ctlGate_1::setGateParticipation(const QString& value) {
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok || !txtGateParticipation) return;
    const long n = std::lround(v);
    if (n < 0 || n > 2) return;
    setQuietly([&] {
        if (n == 2) txtGateParticipation->setTristate(true);
        txtGateParticipation->setCheckState(n == 1 ? Qt::Checked : n == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    });
}

// ---- Group key of the county office --------------------------------------------------

bool gate::countyOfficeCase() {
    // Without a session context the answer is no, so callers fall back to the handling of a single
    // LEA.
    if (!hasGlobalParam()) return false;
    return gParam().LogonUserGroup == 2 && gParam().UserGroup == 2;
}

// Collects the rows, sorts them, joins their CERT_KEY texts and returns the CRC of the result. The
// CRC depends on the order of the text, so the sort is what makes the same set of rows give the
// same number however they were read. An own row and three charter rows set rowCount to 4.
std::int32_t gate::countyGroupKey(const clsGlobalParam& ctx, db::Recordset& ownRows, std::int16_t& rowCount) {
    struct Keyed {
        std::vector<double> keys;
        Variant cert;
    };
    // The order of these columns is the sort order: the vectors compare element by element, so
    // district decides before school. School 0 of district 100 comes before school 5 of district
    // 100, and both before school 1 of district 200.
    static const char* const kKeys[] = {"COUNTY_ID", "SCHOOL_DISTRICT_ID", "FISCAL_YEAR", "PERIOD_ID", "SCHOOL_ID"};
    std::vector<Keyed> rows;
    auto take = [&](db::Recordset& rs) {
        Keyed k;
        for (const char* c : kKeys) k.keys.push_back(rs.value(QString::fromLatin1(c)).toDouble());
        k.cert = rs.value(QStringLiteral("CERT_KEY"));
        rows.push_back(std::move(k));
    };
    if (ownRows.recordCount() > 0) {
        // The loop moves through a clone, so it does not step the caller's recordset. Rows with a
        // school other than 0 are skipped, because the query below brings in the charter rows and
        // they would otherwise count twice.
        auto all = ownRows.clone();
        for (all->moveFirst(); !all->EOF(); all->moveNext())
            if (all->value(QStringLiteral("SCHOOL_ID")).toDouble() == 0) take(*all);
    }
    db::Recordset charters;
    charters.open(QStringLiteral("SELECT * FROM Gate WHERE COUNTY_ID = ? AND SCHOOL_ID <> 0 AND FISCAL_YEAR = ? AND "
                                 "PERIOD_ID = ?"),
                  gAdoUtil().Conn(), {Variant(ctx.CountyID), Variant(ctx.ReportYear), Variant(ctx.ReportPeriod)});
    for (; !charters.EOF(); charters.moveNext()) take(charters);
    std::sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) { return a.keys < b.keys; });
    rowCount = static_cast<std::int16_t>(rows.size());
    // With no rows the key is 0 and no CRC is taken; rowCount has already been set to 0.
    if (rows.empty()) return 0;
    QString text;
    for (const Keyed& k : rows) {
        // A row without a certificate key stops the whole computation with error 94, rather than
        // giving a number that leaves the row out.
        if (k.cert.isNull() || k.cert.isEmpty())
            throw VbError(94, QStringLiteral("Invalid use of Null"));
        text += certkey::valueText(k.cert);
    }
    return certkey::crc(text);
}

// ---- Window ---------------------------------------------------------------------------

FormWindowDecl frmGate::declaration() {
    // Runs as the argument of the base class constructor, before any page or button of the window
    // exists, so it may use the session context but no member.
    FormWindowDecl d;
    d.table = QStringLiteral("Gate");
    d.moduleName = QStringLiteral("frmGate");
    d.sizePx = QSize(740, 520);
    const std::int32_t group = hasGlobalParam() ? gParam().UserGroup : 0;
    if (group == 2) d.helpTopics = {181};
    else d.helpTopics = {182};
    d.calculated = false;
    d.validated = false;
    // Also sets NumRecord, which belongs with the returned key. In the county office case
    // countyGroupKey fills it through its reference parameter; otherwise it is the row count, with
    // a negative count taken as 0.
    d.certKey = [](clsGlobalParam& ctx, db::Recordset& rows) {
        if (gate::countyOfficeCase()) return gate::countyGroupKey(ctx, rows, ctx.NumRecord);
        ctx.NumRecord = static_cast<std::int16_t>(std::max(0L, rows.recordCount()));
        return certkey::groupKey(rows, GetSortOrder(ctx, QStringLiteral("Gate")));
    };
    return d;
}

frmGate::frmGate(QWidget* parent) : FormWindow(declaration(), parent) {
    ctlGate_11 = new ctlGate_1(this);
    addPage(ctlGate_11, QStringLiteral("Gate Participation"));

    // The charter schools button stands first in the button row, wider than
    // the others, and stays greyed.
    cmdCharter = new QPushButton(QStringLiteral("C&harter School"), picControl);
    cmdCharter->setObjectName(QStringLiteral("cmdCharter"));
    cmdCharter->setFont(cmdRecalculate->font());
    cmdCharter->setFixedSize(117, 21);   // 1755 x 312 twips
    cmdCharter->setAutoDefault(false);
    cmdCharter->setEnabled(false);
    if (auto* row = qobject_cast<QHBoxLayout*>(picControl->layout())) row->insertWidget(0, cmdCharter);
    connect(cmdCharter, &QPushButton::clicked, this, &frmGate::cmdCharter_Click);
    // Comes last, so that the page and the button exist when the form loads.
    Form_Load();
}

void frmGate::cmdCharter_Click() {
    frmGateCharter dialog(this);
    dialog.showModal();
}

bool frmGate::saveAllowed(bool /*checkSave*/) {
    if (ctlGate_11->GateParticipation() == QLatin1String("1")) return true;
    ui::msgBox(QStringLiteral("Gate Selection is required to save"), ui::mb::Information | ui::mb::OKOnly);
    return false;
}

// Any other user group leaves without a statement. The condition SCHOOL_ID <> 0 keeps this
// statement off the LEAs' own rows, including those of other districts in the county.
void frmGate::deleteStatements(db::Connection& conn) {
    if (!gate::countyOfficeCase()) return;
    // The county's charter rows go with the office's row.
    conn.execute(QStringLiteral("DELETE FROM Gate WHERE FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_ID <> 0 AND "
                                "PERIOD_ID = ?"),
                 {Variant(GParam.ReportYear), Variant(GParam.CountyID), Variant(GParam.ReportPeriod)});
}

// ---- Report -------------------------------------------------------------------------

namespace {

// The initializer runs at program start for its side effect: it enters a factory that makes a new
// report on each call. The variable itself is not read.
[[maybe_unused]] const bool kRegistered = [] {
    registerReportLayout(QStringLiteral("rptGATE"), [] { return std::make_unique<rptGATE>(); });
    return true;
}();

// Layout positions are written in twips, 20 to the point, so pt(180) is 9 points.
constexpr double pt(double twips) { return twips / 20.0; }

}  // namespace

void rptGATE::computeFigures(db::Recordset&) { fillGateCharterList(*this); }

rptGATE::rptGATE() {
    Name = QStringLiteral("rptGATE");
    report::Report& r = m_layout;
    attcoe::buildReportPage(r, QStringLiteral("Gifted and Talented Education Program"));
    report::Section& d = r.detail();
    d.name = QStringLiteral("Section3");
    d.height = pt(2400);
    d.newPageBefore = true;
    report::Control& statement = d.addLabel(
        QStringLiteral("lblStatement"), {pt(180), pt(240), pt(6000), pt(900)},
        QStringLiteral("The submitting LEA hereby certifies that its GATE plan has been approved by the State Board of "
                       "Education and it is participating in the GATE program consistent with the approved plan"));
    statement.canGrow = true;
    statement.fontSize = 9;
    report::Control& no =
        d.addLabel(QStringLiteral("lblA1"), {pt(6400), pt(240), pt(600), pt(240)}, QStringLiteral("A-1"),
                   report::Align::Center);
    no.fontSize = 9;
    // The control's name differs from its column: the value comes from GateParticipation, the
    // third argument. The rule below follows the field's box, from 7200 to 7200 + 1500 = 8700
    // across and at 240 + 240 = 480 down, so the two must be moved together.
    report::Control& value = d.addField(QStringLiteral("txtNO_CHARTER_PUPILS_ONE_SEMESTER"),
                                        {pt(7200), pt(240), pt(1500), pt(240)}, QStringLiteral("GateParticipation"),
                                        report::Align::Right);
    value.fontSize = 9;
    d.addLine(QStringLiteral("Line1"), pt(7200), pt(480), pt(8700), pt(480));
    // Created without text; computeFigures passes the report to fillGateCharterList for it. The
    // label can grow, since the number of schools varies.
    report::Control& list =
        d.addLabel(QStringLiteral("SchoolsList"), {pt(180), pt(1300), pt(9900), pt(600)}, QString());
    list.canGrow = true;
    list.fontSize = 9;
}

}  // namespace pd
