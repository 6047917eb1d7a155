/*
 * Builds a page of paired original and new values from one fixed table, closes the boxes of its
 * total line, and puts a three-row heading above the lines. The constructor passes the finished
 * declaration to the base page first and creates the heading labels afterwards, so the setters
 * have labels to write to once construction is done. The heading setters format a value and
 * replace a label's text; they neither read nor store anything else. The total takes another path,
 * through the base page's value by column name.
 */
#include "parameters/ctlLeaSelpaParams_1.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pd {

namespace {

// Two-part patterns, the second part with parentheses for negative amounts. lines() copies both
// strings into its table on its first call, so that call must come after this unit's globals are
// built.
const QString kTwo = QStringLiteral("#,##0.00; (#,##0.00)");
const QString kFour = QStringLiteral("#,##0.0000; (#,##0.0000)");

// Works on its own copy of the declaration, so the shared table from lines() stays unchanged. It
// runs while the base page is still being constructed and must not touch any member of the page.
EntryPageDecl selpaPageDecl() {
    EntryPageDecl d = params::pairPageDecl(QStringLiteral("ctlLeaSelpaParams_11"),
                                           QStringLiteral("ctlLeaSelpaParams_1"), ctlLeaSelpaParams_1::lines());
    // The total is computed at save: both of its boxes are closed.
    for (EntryLineDecl& line : d.lines)
        if (line.lineNo == QLatin1String("A-6"))
            for (EntryBoxDecl& b : line.boxes) b.tag = QStringLiteral("disabled");
    return d;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The numbering goes from A-4 to A-6, and selpaPageDecl finds the total by the text
// "A-6": renumber both together.
const std::vector<params::PairLine>& ctlLeaSelpaParams_1::lines() {
    static const std::vector<params::PairLine> table = {
        params::heading(QStringLiteral("Infant Program Allocation")),
        {QStringLiteral("A-1"), QStringLiteral("Special Day Class (1 Aide)"), QStringLiteral("InAllocSDC1"), kTwo, {}},
        {QStringLiteral("A-2"), QStringLiteral("Special Day Class (2 Aides)"), QStringLiteral("InAllocSDC2"), kTwo, {}},
        {QStringLiteral("A-3"), QStringLiteral("Resource Specialist Programs (1 Aide)"), QStringLiteral("InAllocRs"), kTwo, {}},
        {QStringLiteral("A-4"), QStringLiteral("Designated Instruction & Services"), QStringLiteral("InAllocDIS"), kTwo, {}},
        {QStringLiteral("A-6"), QStringLiteral("Total"), QStringLiteral("InAllocTotal"), kTwo, {}},
        params::heading(QStringLiteral("Support Services Ratios")),
        {QStringLiteral("A-7"), QStringLiteral("Support Services Ratio (SSR)"), QStringLiteral("SSR"), kFour, {}},
        {QStringLiteral("A-8"), QStringLiteral("Non-Severe Support Services Ratio (NSSSR)"), QStringLiteral("NSSSR"), kFour, {}},
        {QStringLiteral("A-9"), QStringLiteral("Severe Support Services Ratio (SSSR)"), QStringLiteral("SSSR"), kFour, {}},
        params::heading(QStringLiteral("Prior-Year Base Rates")),
        {QStringLiteral("A-10"), QStringLiteral("Prior Year SDC Base Rate"), QStringLiteral("SDCrate"), kTwo, {}},
        {QStringLiteral("A-11"), QStringLiteral("Prior Year RSP Base Rate"), QStringLiteral("RSPrate"), kTwo, {}},
        {QStringLiteral("A-12"), QStringLiteral("Prior Year DIS Base Rate"), QStringLiteral("DISrate"), kTwo, {}},
        {QStringLiteral("A-13"), QStringLiteral("Prior Year Aide Base Rate"), QStringLiteral("Aiderate"), kTwo, {}},
    };
    return table;
}

ctlLeaSelpaParams_1::ctlLeaSelpaParams_1(QWidget* parent) : EntryPage(selpaPageDecl(), parent) {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("picHeader"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(12, 4, 12, 4);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(2);
    auto label = [&](const QString& name, const QString& text, int row, int column, bool bold) {
        auto* l = new QLabel(text, header);
        l->setObjectName(name);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        grid->addWidget(l, row, column);
        // The three row captions pass an empty name and are not registered as controls; the five
        // value labels are.
        if (!name.isEmpty()) addControl(l);
        return l;
    };
    label(QString(), QStringLiteral("SELPA County"), 0, 0, true);
    // These texts are placeholders that stand until the matching setter is called.
    lblCtyId = label(QStringLiteral("lblCtyId"), QStringLiteral("SELPA County Id"), 0, 1, false);
    lblCtyName = label(QStringLiteral("lblCtyName"), QStringLiteral("SELPA County Name"), 0, 2, false);
    label(QString(), QStringLiteral("SELPA AU / District"), 1, 0, true);
    lblDistId = label(QStringLiteral("lblDistId"), QStringLiteral("SELPA District Id"), 1, 1, false);
    lblDistName = label(QStringLiteral("lblDistName"), QStringLiteral("SELPA District Name"), 1, 2, false);
    label(QString(), QStringLiteral("SELPA Region"), 2, 0, true);
    lblSelpaCode = label(QStringLiteral("lblSelpaCode"), QStringLiteral("SELPA Region code"), 2, 1, false);
    grid->setColumnStretch(2, 1);
    if (auto* v = qobject_cast<QVBoxLayout*>(layout())) v->insertWidget(0, header);
}

void ctlLeaSelpaParams_1::setAuCty(std::int32_t v) {
    // Pads with zeros to two places: 7 gives "07", 19 stays "19", and 123 is not cut.
    lblCtyId->setText(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')));
}
void ctlLeaSelpaParams_1::setdistid(std::int32_t v) { lblDistId->setText(QString::number(v)); }
void ctlLeaSelpaParams_1::setSELPAcodeId(const QString& v) { lblSelpaCode->setText(v); }
void ctlLeaSelpaParams_1::setDistName(const QString& v) { lblDistName->setText(v); }
void ctlLeaSelpaParams_1::setAuCtyName(const QString& v) { lblCtyName->setText(v); }
// The name must stay equal to the column name in the A-6 entry of lines().
void ctlLeaSelpaParams_1::setInAllocTotal(double v) { setValue(QStringLiteral("InAllocTotal"), v); }

}  // namespace pd
