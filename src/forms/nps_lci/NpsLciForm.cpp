/*
 * Builds the window that shows one stored row at a time, its single page, and the dialog that
 * copies rows from the prior period. The page's eight texts are labels, not boxes; the window
 * fills them from the add-record dialog's choice for a new record and from the recordset for a
 * stored one. That choice stays in the window from chooseNewRow until the save, when
 * writeRowExtras puts it into the row and saveStatements hands it to nps::storeTyped. The type
 * picked in the combo steers the captions, the open boxes and the kind a new name is stored under.
 */
#include "forms/nps_lci/NpsLciForm.h"

#include "forms/nps_lci/frmNewRecNpsNpaLci.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace pd {

namespace {

// One text line of the page. The column serves twice: as the database column and, behind the
// prefix "lbl", as the object name of the label showing it, so a renamed column changes both
// lookups. The placeholder is the label's text until a row is shown.
struct TextLine {
    const char* no;
    const char* caption;
    const char* column;
    const char* placeholder;
};

// The order matters: declaration() makes the lines and the constructor fills grid rows 0 to 7 in
// this same sequence, which keeps a label beside its own caption. Name and code must stay first,
// because SetCaptions rewrites the captions found as lblCaption1 and lblCaption2.
const TextLine kTexts[] = {
    {"A-1", "NPS/NPA Name", "Name", "NPSName"},
    {"A-2", "NPS/NPA Certification Code", "Code", "NPSCode"},
    {"A-3", "LCI Name", "LCIName", "LCIName"},
    {"A-4", "LCI Address", "LCIAddress", "LCIAddress"},
    {"A-5", "LCI City", "LCICity", "LCICity"},
    {"A-6", "LCI State", "LCIState", "LCI State"},
    {"A-7", "LCI Zip Code", "LCIZip", "LCI Zip Code"},
    {"A-8", "LCI State License Number", "LCILicenseNumber", "LCI License"},
};

QString textOf(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }

}  // namespace

// The text lines come first and carry no box, as the constructor adds their labels after build().
// The number lines follow with one box apiece.
EntryPageDecl ctlSeNpsLci_1::declaration(const ctlSeNpsLci_1* page) {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlSeNpsLci_11");
    d.moduleName = QStringLiteral("ctlSeNpsLci_1");
    d.lineNoAfterCaption = true;
    d.captionWidth = 300;
    for (const TextLine& t : kTexts) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(t.no);
        line.caption = QString::fromLatin1(t.caption);
        line.captionToolTip = line.caption + QLatin1Char(':');
        d.lines.push_back(line);
    }
    struct Number {
        const char* no;
        const char* caption;
        const char* column;
        const char* format;
        bool nps;   // open for a school only
        const char* unit;
    };
    const Number numbers[] = {
        {"A-9", "ADA", "ADA", "#,##0.00; (#,##0.00)", true, nullptr},
        {"A-10", "Tuition Costs", "TuitionCosts", "#,##0.00; (#,##0.00)", true, "$"},
        {"A-11", "Pupil Count", "PupilCount", "#,##0", false, nullptr},
        {"A-12", "Related Costs", "RelatedCosts", "#,##0", false, "$"},
    };
    for (const Number& n : numbers) {
        EntryLineDecl line;
        line.lineNo = QString::fromLatin1(n.no);
        line.caption = QString::fromLatin1(n.caption);
        line.toolTip = line.caption + QLatin1Char(':');
        line.captionToolTip = line.toolTip;
        if (n.unit) line.unit = QString::fromLatin1(n.unit);
        EntryBoxDecl box(QString::fromLatin1(n.column), n.nps ? QStringLiteral("C") : QString());
        box.format = QString::fromLatin1(n.format);
        box.maxDigits = 10;
        // The rule reads m_type when it is asked, not when it is declared, so a later SetCaptions
        // changes the answer without a new declaration. The captured page must therefore outlive
        // the rule. Pupil count and related costs get no rule and do not depend on the type.
        if (n.nps) box.enabledRule = [page](const clsGlobalParam&) { return page && page->m_type == 0; };
        line.boxes.push_back(box);
        d.lines.push_back(line);
    }
    return d;
}

ctlSeNpsLci_1::ctlSeNpsLci_1(QWidget* parent) : EntryPage(parent) {
    // Has to run before the lookups at the end, which search for caption labels by name. m_type is
    // still -1 here, so the rule for ADA and tuition costs answers false until a type is set.
    build(declaration(this));
    int row = 0;
    for (const TextLine& t : kTexts) {
        auto* label = new QLabel(QString::fromLatin1(t.placeholder));
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(t.column));
        label->setToolTip(QString::fromLatin1(t.caption) + QLatin1Char(':'));
        label->setMinimumWidth(330);
        label->setWordWrap(true);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addControl(label, row++, 3);
    }
    m_nameCaption = findChild<QLabel*>(QStringLiteral("lblCaption1"));
    m_codeCaption = findChild<QLabel*>(QStringLiteral("lblCaption2"));
}

// An unknown column gives an empty string, which a caller cannot tell from a label without text;
// setText ignores such a column.
QString ctlSeNpsLci_1::text(const QString& column) const {
    const QLabel* l = findChild<QLabel*>(QStringLiteral("lbl") + column);
    return l ? l->text() : QString();
}

void ctlSeNpsLci_1::setText(const QString& column, const QString& value) {
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lbl") + column)) l->setText(value);
}

void ctlSeNpsLci_1::ClearPageFields() {
    for (const TextLine& t : kTexts) setText(QString::fromLatin1(t.column), QString());
}

// Stores the type that the boxes' rule reads but touches no box itself. The callers follow up for
// that reason: kindChosen with layoutPages(), rowShown with the base class's rowShown(). Type 1
// gives "NPA Name", -1 gives "NPS/NPA Name".
void ctlSeNpsLci_1::SetCaptions(int type) {
    m_type = type;
    const QString kind = type == 1 ? QStringLiteral("NPA") : type == 0 ? QStringLiteral("NPS") : QStringLiteral("NPS/NPA");
    if (m_nameCaption) m_nameCaption->setText(kind + QStringLiteral(" Name"));
    if (m_codeCaption) m_codeCaption->setText(kind + QStringLiteral(" Certification Code"));
}

// ---- The window ---------------------------------------------------------------------

FormWindowDecl frmSeNpsLci::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("SeNpsLci");
    d.moduleName = QStringLiteral("frmSeNpsLci");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {621};
    d.calculated = false;
    d.validated = false;
    d.severalRows = true;
    d.kindColumn = QStringLiteral("NpsNpaTypeID");
    d.kindCaption = QStringLiteral("Select Type");
    d.kindComboName = QStringLiteral("cboType");
    // These numbers are the values kept in NpsNpaTypeID and the ones currentKind() is compared
    // with, so they cannot change without the stored rows and those comparisons.
    d.kinds = {{QStringLiteral("NPS"), 0}, {QStringLiteral("NPA"), 1}};
    return d;
}

frmSeNpsLci::frmSeNpsLci(QWidget* parent) : FormWindow(declaration(), parent) {
    setFixedSize(declaration().sizePx);
    ctlSeNpsLci_11 = new ctlSeNpsLci_1(this);
    addPage(ctlSeNpsLci_11, QStringLiteral("NPS/LCI"));
    // File > Print: the report and the summary.
    if (QAction* print = action(QStringLiteral("mnuFile_Print"))) {
        // Drops connections from this action to the window, so that choosing Print opens the
        // submenu without also running an earlier handler. The shortcut is cleared below so that
        // the two entries keep their own keys.
        print->disconnect(this);
        auto* menu = new QMenu(this);
        mnu_Report = menu->addAction(QStringLiteral("Report"), QKeySequence(QStringLiteral("Ctrl+R")), this,
                                     &frmSeNpsLci::mnu_Report_Click);
        mnu_Report->setObjectName(QStringLiteral("mnu_Report"));
        mnu_Summary = menu->addAction(QStringLiteral("Summary"), QKeySequence(QStringLiteral("Ctrl+M")), this,
                                      &frmSeNpsLci::mnu_Summary_Click);
        mnu_Summary->setObjectName(QStringLiteral("mnu_Summary"));
        print->setShortcut(QKeySequence());
        print->setMenu(menu);
    }
    mnu_Copy = addCopyMenu(menuBar, QStringLiteral("Copy Data"));
    mnu_Copy->setObjectName(QStringLiteral("mnu_Copy"));
    mnu_Copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    connect(mnu_Copy, &QAction::triggered, this, &frmSeNpsLci::mnu_Copy_Click);
    Form_Load();
    // Period 1 has no earlier period to copy from: copyPlan would ask for period 0. mnu_Copy_Click
    // repeats the test because it is public and can be called without the menu.
    mnu_Copy->setEnabled(GParam.ReportPeriod != 1);
}

void frmSeNpsLci::mnu_Copy_Click() {
    if (GParam.ReportPeriod == 1) return;
    // Once copied, the window shows the stored rows of the type chosen.
    openPeriodCopy(*this, frmSeNPSLCICopy::copyPlan(GParam), [this] { return std::make_unique<frmSeNPSLCICopy>(this); });
}

// Columns and values pair up by position. With ReportPeriod 2 the rows go from period 1 to period
// 2, within the same fiscal year and school.
PeriodCopyPlan frmSeNPSLCICopy::copyPlan(const clsGlobalParam& ctx) {
    PeriodCopyPlan s;
    s.table = QStringLiteral("SeNpsLci");
    s.leaColumns = {QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"), QStringLiteral("FISCAL_YEAR"),
                    QStringLiteral("SCHOOL_ID")};
    s.leaValues = {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear), Variant(ctx.SchoolId)};
    // The same columns serve for picking a row and for matching it. items() has to deliver its key
    // values in this order: type, code, license number.
    s.pickColumns = {QStringLiteral("NpsNpaTypeID"), QStringLiteral("Code"), QStringLiteral("LCILicenseNumber")};
    s.matchColumns = s.pickColumns;
    s.fromPeriod = ctx.ReportPeriod - 1;
    s.toPeriod = ctx.ReportPeriod;
    return s;
}

// Lists the prior period's rows of both types, ordered by type; within one type the order is left
// to the database. The condition must select the same LEA, school and period as copyPlan, or the
// keys offered would name rows outside the plan.
QList<ChooserItem> frmSeNPSLCICopy::items(const clsGlobalParam& ctx) {
    QList<ChooserItem> out;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT NpsNpaTypeID, Name, Code, LCIName, LCILicenseNumber FROM SeNpsLci WHERE "
                           "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_ID = ? AND "
                           "PERIOD_ID = ? ORDER BY NpsNpaTypeID"),
            gAdoUtil().Conn(),
            {Variant(ctx.CountyID), Variant(ctx.DistrictID), Variant(ctx.ReportYear), Variant(ctx.SchoolId),
             Variant(ctx.ReportPeriod - 1)});
    for (; !rs.EOF(); rs.moveNext()) {
        const int type = rs.value(QStringLiteral("NpsNpaTypeID")).toLong() == 0 ? 0 : 1;
        const QString code = textOf(rs.value(QStringLiteral("Code")));
        const QString license = textOf(rs.value(QStringLiteral("LCILicenseNumber")));
        // Blank fields keep their place between the commas: an agency row with name Oak, code 12
        // and no institution reads "NPA,Oak,12,,".
        const QString text = QStringList{type == 0 ? QStringLiteral("NPS") : QStringLiteral("NPA"),
                                         textOf(rs.value(QStringLiteral("Name"))), code,
                                         textOf(rs.value(QStringLiteral("LCIName"))), license}
                                 .join(QLatin1Char(','));
        out.push_back({text, QVariantList{type, code, license}});
    }
    return out;
}

// The plan and item functions are static and take the context as an argument, so the base class
// can call them before this object is fully constructed.
frmSeNPSLCICopy::frmSeNPSLCICopy(QWidget* parent)
    : PeriodCopyDialog(PeriodCopyTexts{.caption = QStringLiteral("Copy NPS/LCI Data"),
                                       .leftCaption = QStringLiteral("NPS/LCI Data Captured from Prior Period"),
                                       .rightCaption = QStringLiteral("NPS/LCI Data to Copy to Current Period"),
                                       .copyCaption = QStringLiteral("&Copy NPS/LCI Data"),
                                       .closeQuestion = QStringLiteral("Do you want to save the data?"),
                                       .module = QStringLiteral("frmSeNPSLCICopy"),
                                       .whenNothingOffered = PeriodCopyTexts::WhenNothingOffered::OnlyClose},
                       &frmSeNPSLCICopy::copyPlan, &frmSeNPSLCICopy::items, parent) {}

void frmSeNpsLci::kindChosen() {
    ctlSeNpsLci_11->SetCaptions(currentKind());
    layoutPages();
}

void frmSeNpsLci::rowShown() {
    // Goes before the base class's rowShown() so that the type is already right if the boxes'
    // rules are asked there. An empty combo selection gives -1, whatever currentKind() would
    // return.
    ctlSeNpsLci_11->SetCaptions(cboKind && cboKind->currentIndex() >= 0 ? currentKind() : -1);
    FormWindow::rowShown();
    // Tested before hasRow(), because the texts of a new record are not in its row until
    // writeRowExtras runs at the save; until then m_choice is their source.
    if (bNewRecord()) {
        const nps::Entry& n = m_choice.npsNpa;
        const nps::Entry& l = m_choice.lci;
        const std::pair<const char*, QString> shown[] = {
            {"Name", n.name},        {"Code", n.code},         {"LCIName", l.name}, {"LCIAddress", l.address},
            {"LCICity", l.city},     {"LCIState", l.state},    {"LCIZip", l.zip},   {"LCILicenseNumber", l.code}};
        for (const auto& [column, value] : shown) ctlSeNpsLci_11->setText(QString::fromLatin1(column), value);
    } else if (hasRow()) {
        for (const TextLine& t : kTexts)
            ctlSeNpsLci_11->setText(QString::fromLatin1(t.column), textOf(rows()->value(QString::fromLatin1(t.column))));
    } else {
        ctlSeNpsLci_11->ClearPageFields();
    }
}

// A cancelled dialog or a blank name leaves the earlier m_choice as it was. The choice is kept in
// the window because the dialog ends with this method, while the values are needed again for
// display and at the save.
bool frmSeNpsLci::chooseNewRow() {
    frmNewRecNpsNpaLci dialog(GParam, currentKind(), this);
    dialog.showModal();
    const nps::Choice& c = dialog.choice();
    if (!c.chosen || c.npsNpa.name.isEmpty() || c.lci.name.isEmpty()) return false;
    m_choice = c;
    return true;
}

// Names, addresses and location are written for a new record only; a stored row keeps what it was
// added with, as the page shows these texts without letting them be edited.
void frmSeNpsLci::writeRowExtras(db::Recordset& row) {
    if (!bNewRecord()) return;
    const nps::Entry& n = m_choice.npsNpa;
    const nps::Entry& l = m_choice.lci;
    // True is stored as -1, the same value the add-record dialog tests for in the UserAdded column
    // of its lists.
    auto flag = [](bool on) { return Variant(static_cast<std::int16_t>(on ? -1 : 0)); };
    row.setValue(QStringLiteral("UserAddedNpsNpa"), flag(n.userAdded));
    row.setValue(QStringLiteral("Name"), Variant(n.name));
    row.setValue(QStringLiteral("Code"), Variant(n.code));
    row.setValue(QStringLiteral("LCIName"), Variant(l.name));
    row.setValue(QStringLiteral("LCIAddress"), Variant(l.address));
    row.setValue(QStringLiteral("LCICity"), Variant(l.city));
    row.setValue(QStringLiteral("LCIState"), Variant(l.state));
    row.setValue(QStringLiteral("LCIZip"), Variant(l.zip));
    row.setValue(QStringLiteral("LCILicenseNumber"), Variant(l.code));
    row.setValue(QStringLiteral("UserAddedLci"), flag(l.userAdded));
    const Variant location = nps::selpaLocation(gAdoUtil().Conn(), GParam);
    // Raising here ends the method before SelpaLocation is set, so a new row is not completed
    // without its location.
    if (location.isNull() || location.isEmpty())
        throw VbError(err::InvalidUseOfNull, QStringLiteral("The LEA has no SELPA location in the directory."));
    row.setValue(QStringLiteral("SelpaLocation"), location);
}

// Both entries are handed over whether picked or typed; the typed flag that entryOf set travels
// inside them and tells the two apart.
void frmSeNpsLci::saveStatements(db::Connection& conn) {
    if (!bNewRecord()) return;
    nps::storeTyped(conn, currentKind() == 1 ? nps::Kind::Npa : nps::Kind::Nps, m_choice.npsNpa);
    nps::storeTyped(conn, nps::Kind::Lci, m_choice.lci);
}

}  // namespace pd
