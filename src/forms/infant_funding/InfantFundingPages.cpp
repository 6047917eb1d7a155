/*
 * Builds the four entry pages of the infant funding window: static declarations list lines, boxes
 * and headings, and the constructors hand them to the base class before adding header labels or a
 * text box of their own. The column name given to a box is its link to the database row and the
 * key it is found by. Setting a district or AU id on pages 2 and 3 runs a directory query for the
 * name, so the matching school id has to be set first. Page 3 also rewords its captions each time
 * the transfer direction is set.
 */
#include "forms/infant_funding/InfantFundingPages.h"

#include "foundation/clsGlobalParam.h"
#include "entry_screen_services/PageCopy.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace pd {

namespace {

// An empty tip is allowed here, since line() fills it from the caption afterwards. A closed box
// keeps the "high" class and adds "disabled", and both kinds share the two-decimal format.
EntryBoxDecl unitBox(const char* column, bool open, const QString& tip) {
    EntryBoxDecl b(QLatin1String(column), open ? QStringLiteral("high") : QStringLiteral("high;disabled"), tip);
    b.format = QLatin1String(kInfantFormat);
    return b;
}

// Puts the boxes under one caption and gives each one without a tip the caption plus a colon. A
// box that brings its own tip keeps it, as InNSeSDC2 on line A-2 does with "Special Day Classes
// 2:".
EntryLineDecl line(const char* no, const char* caption, std::vector<EntryBoxDecl> boxes) {
    EntryLineDecl l;
    l.lineNo = QLatin1String(no);
    l.caption = QLatin1String(caption);
    l.boxes = std::move(boxes);
    l.captionToolTip = l.caption + QLatin1Char(':');
    for (EntryBoxDecl& b : l.boxes)
        if (b.toolTip.isEmpty() && !b.column.isEmpty()) b.toolTip = l.caption + QLatin1Char(':');
    return l;
}

// A line with a caption but no number and no boxes, used to head the staff lines below it.
EntryLineDecl heading(const char* caption) {
    EntryLineDecl l;
    l.caption = QLatin1String(caption);
    return l;
}

}  // namespace

// Runs one parameterised query against OVM_LEAS. The placeholders are positional, so the five
// fixed parameters and then the LEA types must be pushed in the order in which the SQL text names
// them.
QString infantLeaName(const clsGlobalParam& ctx, const QString& districtId, std::int32_t schoolId,
                      const std::vector<int>& leaTypes, bool anyCounty) {
    bool ok = false;
    // The id must be a whole number after trimming: " 01234 " is looked up as 1234, while "12a" or
    // an empty text gives no name and no query.
    const qlonglong id = districtId.trimmed().toLongLong(&ok);
    // Without LEA types the list would read "IN ()", which is not valid SQL, so this case ends
    // before the query.
    if (!ok || leaTypes.empty()) return QString();
    QString types;
    // The second value switches the county test off: with anyCounty the condition becomes
    // "county_id = 0 OR 1 = 1", true for each row; otherwise it is "county_id = CountyID OR 0 =
    // 1", which leaves the county to decide.
    db::Params params{Variant(anyCounty ? 0 : ctx.CountyID), Variant(anyCounty ? 1 : 0), Variant(ctx.ReportYear),
                      Variant(static_cast<std::int64_t>(id)), Variant(schoolId)};
    // One placeholder per type: {3, 2, 5} gives "?, ?, ?" and adds the sixth to eighth parameters.
    for (int t : leaTypes) {
        types += types.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        params.push_back(Variant(t));
    }
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT school_district_name FROM OVM_LEAS WHERE (county_id = ? OR ? = 1) AND fiscal_year = ? "
                           "AND school_district_id = ? AND school_id = ? AND stat_type = 'OPEN' AND lea_type IN (") +
                types + QStringLiteral(") ORDER BY school_district_name"),
            gAdoUtil().Conn(), params);
    // When several rows match, the first by name is taken; a Null name comes back as empty text.
    if (rs.EOF()) return QString();
    return vb::strOrEmpty(rs.value(QStringLiteral("school_district_name")));
}

// ---- page 1 -------------------------------------------------------------------------------

EntryPageDecl ctlInfantFunding_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlInfantFunding_11");
    d.moduleName = QStringLiteral("ctlInfantFunding_1");
    d.columnHeadings = {QStringLiteral("Available/Allocated"), QStringLiteral("Operated"), QStringLiteral("Severe"),
                        QStringLiteral("Non Severe")};
    d.columnMajor = false;
    d.captionWidth = 260;
    // The staff heading wraps within the captions, so the four columns fit
    // the window.
    d.headingWidth = 260;
    // On A-1 and A-2 the severe and non-severe boxes are open and the operated box is closed; on
    // A-3 and A-4, which have no such split, the operated box itself is open. The allocated boxes
    // and both totals of A-5 are closed, and this page does not calculate them.
    d.lines = {
        line("A-1", "Special Day Class (1 Aide)",
             {unitBox("InAllocSDC1", false, {}), unitBox("InOpSDC1", false, {}), unitBox("InSeSDC1", true, {}),
              unitBox("InNSeSDC1", true, {})}),
        line("A-2", "Special Day Class (2 Aides)",
             {unitBox("InAllocSDC2", false, {}), unitBox("InOpSDC2", false, {}), unitBox("InSeSDC2", true, {}),
              unitBox("InNSeSDC2", true, QStringLiteral("Special Day Classes 2:"))}),
        line("A-3", "Resource Specialist Programs (1 Aide)",
             {unitBox("InAllocRs", false, {}), unitBox("InOpRs", true, {})}),
        line("A-4", "Designated Instruction & Services",
             {unitBox("InAllocDIS", false, {}), unitBox("InOpDIS", true, {})}),
        line("A-5", "Total", {unitBox("InAllocTotal", false, {}), unitBox("InOpTotal", false, {})}),
        heading("Designated Instruction & Services Full-Time Equivalent Employees"),
        line("A-6", "Certificated", {unitBox("InDTSCert", true, {})}),
        line("A-7", "Classified", {unitBox("InDTSClass", true, {})}),
    };
    // Built without unitBox because it is a choice and takes no number format. InPmtType() returns
    // these item texts as they stand, so changing one changes the value the callers see.
    EntryBoxDecl pay(QStringLiteral("InPmtType"), QStringLiteral("cbo"));
    pay.items = {QStringLiteral("SelpaAU"), QStringLiteral("Districts")};
    EntryLineDecl a8 = line("A-8", "Select Payment Recipient", {pay});
    // line() has just given the box the caption as its tip, because pay came without one; it is
    // emptied again here, which has to happen after that call.
    a8.boxes.front().toolTip.clear();
    d.lines.push_back(a8);
    return d;
}

// Each pair is the text shown and the key kept for it; key "1" is the value TranType() words as
// In. The list is built once and handed out by reference, so callers may hold on to it.
const std::vector<BoxChoice>& ctlInfantFunding_3::transferTypes() {
    static const std::vector<BoxChoice> types{{QStringLiteral("In"), QStringLiteral("1")},
                                              {QStringLiteral("Out"), QStringLiteral("2")}};
    return types;
}

ctlInfantFunding_1::ctlInfantFunding_1(QWidget* parent) : EntryPage(declaration(), parent) {
    setObjectName(QStringLiteral("ctlInfantFunding_11"));
    // The window keeps the page's designed state.
    leaTypeAtLayout = false;
}

// Reads the combo box through its column name. A box of another kind, or a combo with nothing
// chosen (index -1), gives an empty text.
QString ctlInfantFunding_1::InPmtType() const {
    auto* c = qobject_cast<QComboBox*>(box(QStringLiteral("InPmtType")));
    return c && c->currentIndex() >= 0 ? c->currentText().trimmed() : QString();
}

// ---- the headers ----------------------------------------------------------------------------

QLabel* InfantHeaderPage::boldLabel(const QString& name, const QString& text) {
    // The label has no parent yet; it gets one when its layout belongs to a widget, so each label
    // made here has to be added to a header. The font is copied first so that only its weight
    // changes.
    auto* l = new QLabel(text);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Keeps the look-up from disturbing the page: without a context or with a blank id no query is
// run, and a database error ends as an empty name.
QString InfantHeaderPage::lookUp(const QString& id, std::int32_t schoolId, const std::vector<int>& types,
                                 bool anyCounty) const {
    if (!m_ctx || id.trimmed().isEmpty()) return QString();
    try {
        return infantLeaName(*m_ctx, id, schoolId, types, anyCounty);
    } catch (...) {
        return QString();   // a failed look-up shows no name
    }
}

QString InfantHeaderPage::DISTRICT_ID() const { return lblDistrictId ? lblDistrictId->text() : QString(); }

// The name is looked up at once with the school id held at that moment; a later
// DISTRICT_SCHOOL_ID() does not refresh it. LEA types 3, 2 and 5 are accepted, within the
// context's county.
void InfantHeaderPage::DISTRICT_ID(const QString& id) {
    lblDistrictId->setText(id);
    lblDistrictName->setText(lookUp(id, m_districtSchoolId, {3, 2, 5}));
}

QString InfantHeaderPage::SelpaDistrictName() const { return lblDistrictName->text(); }

// Empties the texts only; the district school id stays as it was last set.
void InfantHeaderPage::ClearLabelCaptions() {
    lblDistrictId->clear();
    lblDistrictName->clear();
}

// ---- page 2 ---------------------------------------------------------------------------------

EntryPageDecl ctlInfantFunding_2::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlInfantFunding_22");
    d.moduleName = QStringLiteral("ctlInfantFunding_2");
    d.columnHeadings = {QStringLiteral("P1 Allocated Units"), QStringLiteral("P1 Operated Units"),
                        QStringLiteral("P2 Allocated Units"), QStringLiteral("P2 Operated Units")};
    d.columnMajor = false;
    d.captionWidth = 260;
    d.headingWidth = 260;
    // Keeps one row above the lines for the district header, which the constructor places in row
    // 0.
    d.topRows = 1;
    struct L {
        const char* no;
        const char* caption;
        const char* stem;
    };
    // The stems are parts of column names and must keep their exact spelling, including "NSe" on
    // B-3 but "Nse" on B-4. The printed report builds the same names from its own list of stems.
    const L lines[] = {
        {"B-1", "Special Day Class (1 Aide) Severe", "AllocSDC1Se"},
        {"B-2", "Special Day Class (2 Aides) Severe", "AllocSDC2Se"},
        {"B-3", "Special Day Class (1 Aide) Non-Severe", "AllocSDC1NSe"},
        {"B-4", "Special Day Class (2 Aides) Non-Severe", "AllocSDC2Nse"},
        {"B-5", "Resource Specialist Programs (1 Aide)", "AllocResSplt"},
        {"B-6", "Designated Instruction & Services", "AllocDIS"},
    };
    // The inner loops must give the boxes in the order of the column headings: B-1 becomes
    // P1AllocSDC1Se, P1AllocSDC1SeOp, P2AllocSDC1Se, P2AllocSDC1SeOp, that is allocated and
    // operated for P1, then the same for P2.
    for (const L& l : lines) {
        std::vector<EntryBoxDecl> boxes;
        for (const char* p : {"P1", "P2"})
            for (const char* op : {"", "Op"}) {
                const QByteArray col = QByteArray(p) + l.stem + op;
                boxes.push_back(unitBox(col.constData(), true, {}));
            }
        d.lines.push_back(line(l.no, l.caption, std::move(boxes)));
    }
    d.lines.push_back(heading("Designated Instruction & Services Full-Time Equivalent Employees"));
    d.lines.push_back(line("B-7", "Certificated", {unitBox("InDTSCert", true, {})}));
    d.lines.push_back(line("B-8", "Classified", {unitBox("InDTSClass", true, {})}));
    return d;
}

ctlInfantFunding_2::ctlInfantFunding_2(QWidget* parent) : InfantHeaderPage(declaration(), parent) {
    setObjectName(QStringLiteral("ctlInfantFunding_22"));
    leaTypeAtLayout = false;
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("picDistrictHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 8);
    // The id and name labels start with placeholder wording, which stays in view until
    // DISTRICT_ID() or ClearLabelCaptions() replaces it.
    lblFieldsHH = boldLabel(QStringLiteral("lblFieldsHH"), QStringLiteral("SELPA District"));
    lblDistrictId = boldLabel(QStringLiteral("lblDistrictID"), QStringLiteral("District id"));
    lblDistrictName = boldLabel(QStringLiteral("lblDistrictName"), QStringLiteral("District Name"));
    row->addWidget(lblFieldsHH);
    row->addSpacing(40);
    row->addWidget(lblDistrictId);
    row->addSpacing(20);
    row->addWidget(lblDistrictName, 1);
    header->setMinimumWidth(640);
    addControl(header, 0, 0, -1);
}

// ---- page 3 ---------------------------------------------------------------------------------

EntryPageDecl ctlInfantFunding_3::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlInfantFunding_33");
    d.moduleName = QStringLiteral("ctlInfantFunding_3");
    // The constructor finds the heading label by this exact text, so the two must be changed
    // together.
    d.columnHeadings = {QStringLiteral("Transfer In Units")};
    d.columnMajor = false;
    d.captionWidth = 260;
    d.topRows = 2;   // the window's transfer type, then the AU and district
    d.lines = {
        line("C-1", "Special Day Class (1 Aide)", {unitBox("TrSDC1", true, {})}),
        line("C-2", "Special Day Class (2 Aides)", {unitBox("TrSDC2", true, {})}),
        line("C-3", "Resource Specialist Programs (1 Aide)", {unitBox("TrRs", true, {})}),
        line("C-4", "Designated Instruction & Services", {unitBox("TrDIS", true, {})}),
    };
    return d;
}

ctlInfantFunding_3::ctlInfantFunding_3(QWidget* parent) : InfantHeaderPage(declaration(), parent) {
    setObjectName(QStringLiteral("ctlInfantFunding_33"));
    leaTypeAtLayout = false;
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("picTransferHeader"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 4, 0, 8);
    lblAU = boldLabel(QStringLiteral("lblAU"), QStringLiteral("SELPA AU"));
    lblAUID = boldLabel(QStringLiteral("lblAUID"), QStringLiteral("AU id"));
    lblAUName = boldLabel(QStringLiteral("lblAUName"), QStringLiteral("AU Name"));
    lblDist = boldLabel(QStringLiteral("lblDist"), QStringLiteral("SELPA District"));
    lblDistrictId = boldLabel(QStringLiteral("lblDistrictId"), QStringLiteral("District id"));
    lblDistrictName = boldLabel(QStringLiteral("lblDistrictName"), QStringLiteral("District Name"));
    grid->addWidget(lblAU, 0, 0);
    grid->addWidget(lblAUID, 0, 1);
    grid->addWidget(lblAUName, 0, 2);
    grid->addWidget(lblDist, 1, 0);
    grid->addWidget(lblDistrictId, 1, 1);
    grid->addWidget(lblDistrictName, 1, 2);
    grid->setColumnMinimumWidth(0, 260);
    grid->setColumnMinimumWidth(1, 80);
    grid->setColumnStretch(2, 1);
    header->setMinimumWidth(640);
    // Row 1 of the two reserved rows; row 0 is left free for the window's transfer type.
    addControl(header, 1, 0, -1);
    // The units' column heading is the declared one; find it to reword it.
    for (QWidget* w : Controls())
        if (auto* l = qobject_cast<QLabel*>(w); l && l->text() == QLatin1String("Transfer In Units")) lblFieldsHE = l;
    // If the page's own list of controls does not hold the heading, all child labels are searched,
    // nested ones included. If this fails too the pointer stays null, and each later use tests for
    // that.
    if (!lblFieldsHE) {
        for (QLabel* l : findChildren<QLabel*>())
            if (l->text() == QLatin1String("Transfer In Units")) lblFieldsHE = l;
    }
    if (lblFieldsHE) lblFieldsHE->setObjectName(QStringLiteral("lblFieldsHE"));
    // The units keep the width of a unit column; what the header needs beyond
    // the lines goes to an empty column on their right.
    for (const QString& column : columns()) box(column)->setFixedWidth(130);
    if (lblFieldsHE) lblFieldsHE->setFixedWidth(130);
    // An expanding widget takes up the spare width, since the boxes and their heading are fixed at
    // 130.
    auto* filler = new QWidget;
    filler->setObjectName(QStringLiteral("picFiller"));
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addControl(filler, 2, 3);
}

QString ctlInfantFunding_3::AU_ID() const { return lblAUID->text(); }

// Needs SCHOOL_ID() first, as the look-up uses the school id held now. An AU must be of LEA type
// 5, whereas a district may also be of type 2 or 3.
void ctlInfantFunding_3::AU_ID(const QString& id) {
    lblAUID->setText(id);
    // The AU of another SELPA may lie in another county.
    lblAUName->setText(lookUp(id, m_auSchoolId, {5}, true));
}

void ctlInfantFunding_3::TranType(std::int16_t type) {
    m_tranType = type;
    setLabelCaptions();
}

// Until TranType() is first called the labels keep their neutral wording from the constructor,
// because nothing there calls this method. Called on its own before that, it words the page for
// Out, as the stored type is still 0.
void ctlInfantFunding_3::setLabelCaptions() {
    const bool in = m_tranType == 1;
    lblAU->setText(in ? QStringLiteral("Sending SELPA AU") : QStringLiteral("Receiving SELPA AU"));
    lblDist->setText(in ? QStringLiteral("Transferring in SELPA District")
                        : QStringLiteral("Transferring out SELPA District"));
    if (lblFieldsHE) lblFieldsHE->setText(in ? QStringLiteral("Transfer in Units") : QStringLiteral("Transfer out Units"));
}

// Replaces the base method without calling it, so it clears the district labels itself along with
// those of the AU. The direction and both school ids are kept.
void ctlInfantFunding_3::ClearLabelCaptions() {
    lblAUID->clear();
    lblDistrictId->clear();
    lblAUName->clear();
    lblDistrictName->clear();
}

QString ctlInfantFunding_3::SelpaAuName() const { return lblAUName->text(); }

// ---- page 4 ---------------------------------------------------------------------------------

EntryPageDecl ctlInfantFunding_4::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlInfantFunding_44");
    d.moduleName = QStringLiteral("ctlInfantFunding_4");
    // The page declares no lines; its two rows hold the caption and the text box the constructor
    // adds.
    d.topRows = 2;
    return d;
}

ctlInfantFunding_4::ctlInfantFunding_4(QWidget* parent) : EntryPage(declaration(), parent) {
    setObjectName(QStringLiteral("ctlInfantFunding_44"));
    leaTypeAtLayout = false;
    auto* caption = new QLabel(QStringLiteral("Justification for redistribution of Units"));
    caption->setObjectName(QStringLiteral("lblFields1001"));
    caption->setToolTip(QStringLiteral("Justification for redistribution of Units:"));
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    addControl(caption, 0, 0, -1);
    txtJustification = new QPlainTextEdit;
    txtJustification->setObjectName(QStringLiteral("txtJustification"));
    setControlTag(txtJustification, QStringLiteral("Z"));
    txtJustification->setMinimumSize(540, 180);
    // Tab moves on to the next control instead of entering a tab character into the text.
    txtJustification->setTabChangesFocus(true);
    // At most 255 characters: a longer text (typed or pasted) is cut there.
    connect(txtJustification, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = txtJustification->toPlainText();
        if (t.size() <= 255) return;
        // Without the block, setPlainText would emit textChanged again and run this handler inside
        // itself.
        QSignalBlocker block(txtJustification);
        txtJustification->setPlainText(t.left(255));
        // Replacing the text puts the cursor at the start; moving it to the end lets typing go on
        // where the text was cut. A pasted text of 300 characters keeps its first 255.
        QTextCursor c = txtJustification->textCursor();
        c.movePosition(QTextCursor::End);
        txtJustification->setTextCursor(c);
    });
    addControl(txtJustification, 1, 0, -1);
}

QString ctlInfantFunding_4::Justification() const { return txtJustification->toPlainText(); }

void ctlInfantFunding_4::setJustification(const QString& text) {
    setQuietly([&] { txtJustification->setPlainText(text); });
}

}  // namespace pd
