/*
 * Asks which county, district, school or SELPA a new record belongs to, refuses the choice if such
 * a record already exists, and hands the chosen ids back through program-wide gNew... variables.
 * AskNewRecord is the entry point: it zeroes part of those variables, sets gCurrentTable, gives
 * the dialog the caller's context and shows it. The form number of the global context decides
 * nearly everything: which controls show, which lists fill them, which checks run and which
 * columns form the key. The first list drives the second, and for form 95 the second drives the
 * school list, through the Change signal of DataComboBox. cmdAddNew_Click runs checkChoice,
 * recordExists and handBack in that order, so nothing is handed back before the first two have
 * passed.
 */
#include "entry_screen_services/frmNewRec.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/DialogParts.h"
#include "entry_screen_services/PickLists.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"
#include "foundation/clsDataAccess.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace pd {

namespace {

const QString kModule = QStringLiteral("frmNewRec");

using dlg::px;

// The arguments are in the layout units that px() converts, not in pixels. The default height
// suits the lists and option buttons; labels and push buttons pass their own.
void place(QWidget* w, int left, int top, int width, int height = 315) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void info(const QString& text) { ui::msgBox(text, ui::mb::Information); }

// A key of a list read as a whole number.
std::int32_t idOf(const QString& key) {
    return Variant(key.trimmed()).toLong();
}

// A key bound into the existence test: numbers as numbers, anything else as text.
Variant keyValue(const QString& key) {
    const QString t = key.trimmed();
    const Variant v(t);
    if (!t.isEmpty() && vb::isNumeric(v)) {
        // Numeric text that toLong cannot take is not an error here: it falls through and is bound
        // as the text it was. So "0123" is bound as the number 123, while "12A" stays text.
        try {
            return Variant(v.toLong());
        } catch (const VbError&) {
        }
    }
    return v;
}

// Splits one list key that holds both a district id and a school id. A key that does not split
// raises an error, which ends the click through guarded() in cmdAddNew_Click before any later step
// runs.
void splitKey(const QString& key, std::int32_t* district, std::int32_t* school) {
    if (!splitHashedValue(key, district, school))
        throw VbError(err::TypeMismatch, QStringLiteral("Type mismatch (the key \"%1\" is not a "
                                                        "district and school pair)")
                                             .arg(key));
}

// Held in a function so that it is built on first use and does not depend on the order in which
// static objects of other files are set up.
std::function<void(frmNewRec&)>& headlessHook() {
    static std::function<void(frmNewRec&)> hook;
    return hook;
}

}  // namespace

// ---------------------------------------------------------------------------
// DataComboBox

DataComboBox::DataComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Qt raises currentIndexChanged just when the index really changes, so setting the text that
    // is already selected causes no Change and no reload of the dependent list.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
}

// Replaces the list with the rows of a recordset: listField is what the user sees, boundColumn is
// the key kept as the entry's data. A null, closed or empty recordset leaves the list empty with
// nothing selected. A missing column raises an error after the old entries have gone.
void DataComboBox::setRowSource(db::RecordsetPtr rs, const QString& listField,
                                const QString& boundColumn) {
    // Signals stay blocked until the function returns. Without this, clearing and filling would
    // each raise Change and run the form's handlers on a half-built list. It also means that a
    // selection lost here is not announced, so callers that need the news clear the text first.
    const QSignalBlocker block(this);
    clear();
    m_rs = std::move(rs);
    m_listField = listField;
    m_boundColumn = boundColumn;
    if (!m_rs || !m_rs->isOpen()) return;
    if (m_rs->recordCount() == 0) return;
    const int shown = m_rs->fieldIndex(listField);
    const int kept = m_rs->fieldIndex(boundColumn);
    if (shown < 0 || kept < 0)
        throw VbError(err::ItemNotFound,
                      QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal. (%1)")
                          .arg(shown < 0 ? listField : boundColumn));
    m_rs->moveFirst();
    while (!m_rs->EOF()) {
        addItem(vb::strOrEmpty(m_rs->field(shown).value()),
                vb::strOrEmpty(m_rs->field(kept).value()));
        m_rs->moveNext();
    }
    // Leaves the recordset, which the box keeps, on its first row and not past the end.
    m_rs->moveFirst();
    // QComboBox selects the first entry by itself when one is added to an empty list. Going back
    // to -1 makes the user choose; otherwise the checks for an empty choice would pass on an entry
    // nobody picked.
    setCurrentIndex(-1);
}

QString DataComboBox::text() const {
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

// Selects by exact visible text. Empty or unknown text clears the selection, and when two entries
// share a name the first one is taken.
void DataComboBox::setText(const QString& text) {
    setCurrentIndex(text.isEmpty() ? -1 : findText(text, Qt::MatchExactly));
}

// The key of the selected entry, or an empty string when nothing is selected. Keys are compared
// and handed back through this, while text() serves the checks for a missing choice.
QString DataComboBox::boundText() const {
    return currentIndex() >= 0 ? itemData(currentIndex()).toString() : QString();
}

// ---------------------------------------------------------------------------
// frmNewRec

frmNewRec::frmNewRec(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNewRec"));
    setWindowTitle(QStringLiteral("Add New Record"));
    setModal(true);
    setFixedSize(px(6300), px(3300));

    Option1 = new QRadioButton(QStringLiteral("Elementary/High School"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    place(Option1, 1440, 120, 2895);
    Option2 = new QRadioButton(QStringLiteral("Unified"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    place(Option2, 4800, 120, 1215);
    Label4 = new QLabel(QStringLiteral("Type"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    place(Label4, 120, 480, 735);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    place(Combo1, 1080, 480, 4995);
    Label5 = new QLabel(QStringLiteral("Report amount of taxes being "), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    place(Label5, 945, 720, 2400, 255);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    place(Label6, 3360, 720, 2400, 255);
    Label2 = new QLabel(QStringLiteral("County of Residence "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label2, 120, 1020, 3120, 255);
    dcoRES_COUNTY_ID = new DataComboBox(this);
    dcoRES_COUNTY_ID->setObjectName(QStringLiteral("dcoRES_COUNTY_ID"));
    place(dcoRES_COUNTY_ID, 3360, 960, 2715);
    Label1 = new QLabel(QStringLiteral("District of Residence "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label1, 120, 1485, 3120, 255);
    dcoRES_SCHOOL_DISTRICT_ID = new DataComboBox(this);
    dcoRES_SCHOOL_DISTRICT_ID->setObjectName(QStringLiteral("dcoRES_SCHOOL_DISTRICT_ID"));
    place(dcoRES_SCHOOL_DISTRICT_ID, 3360, 1440, 2715);
    Label3 = new QLabel(QStringLiteral("Small High School"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label3, 120, 1920, 3120, 255);
    dcoSCHOOL = new DataComboBox(this);
    dcoSCHOOL->setObjectName(QStringLiteral("dcoSCHOOL"));
    place(dcoSCHOOL, 3360, 1920, 2715);
    cmdAddNew = new QPushButton(QStringLiteral("&Add Record"), this);
    cmdAddNew->setObjectName(QStringLiteral("cmdAddNew"));
    place(cmdAddNew, 1680, 2520, 1455, 375);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    place(cmdCancel, 3540, 2520, 1455, 375);

    // These belong to particular forms and start hidden; Form_Load shows the ones its form number
    // calls for.
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Label4, Combo1, Label5,
                                                      Label6, Label3, dcoSCHOOL})
        w->setVisible(false);

    // The handlers must be connected before Form_Load runs: when it preselects a county by name,
    // the resulting Change is what fills the district list.
    connect(dcoRES_COUNTY_ID, &DataComboBox::Change, this, &frmNewRec::dcoRES_COUNTY_ID_Change);
    connect(dcoRES_SCHOOL_DISTRICT_ID, &DataComboBox::Change, this,
            &frmNewRec::dcoRES_SCHOOL_DISTRICT_ID_Change);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmNewRec::cmdAddNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewRec::cmdCancel_Click);

    // Runs inside the constructor, so before AskNewRecord has assigned GParam. That is why
    // Form_Load reads the global gParam() and not the member.
    Form_Load();
}

// Reads gResCountyId, which outlives the window and is separate from gNewResCountyId, the variable
// handBack writes. If the read fails, guardedValue gives 0.
std::int32_t frmNewRec::RES_COUNTY_ID() const {
    return guardedValue<std::int32_t>(kModule, QStringLiteral("RES_COUNTY_ID[Get]"),
                                      [] { return gResCountyId; }, 0);
}
void frmNewRec::setRES_COUNTY_ID(std::int32_t value) { gResCountyId = value; }
std::int32_t frmNewRec::RES_SCHOOL_DISTRICT_ID() const {
    return guardedValue<std::int32_t>(kModule, QStringLiteral("RES_SCHOOL_DISTRICT_ID[Get]"),
                                      [] { return gResDistrictId; }, 0);
}
void frmNewRec::setRES_SCHOOL_DISTRICT_ID(std::int32_t value) { gResDistrictId = value; }

void frmNewRec::setHeadlessHook(std::function<void(frmNewRec&)> hook) {
    headlessHook() = std::move(hook);
}

// A window that has been unloaded is not shown again; a new question needs a new object.
void frmNewRec::showModal() {
    if (m_unloaded) return;
    dlg::runModal(*this, headlessHook());
}

// Calls done() directly and not reject(), because reject() is overridden to come back here and the
// two would call each other without end.
void frmNewRec::unload() {
    m_unloaded = true;
    done(QDialog::Rejected);
}

// Escape and the title-bar close box arrive here. Unlike cmdCancel_Click this does not zero the
// answer variables, so it relies on AskNewRecord having done so before the window opened.
void frmNewRec::reject() { unload(); }

// Sets captions, visibility and list contents for the form number, and for form 102 also for
// gInfantTranType. Form 45 is finished in its own block and returns early; the other forms fill
// the first list, the second or both, and then may get a preselected county.
void frmNewRec::Form_Load() {
    guarded(kModule, QStringLiteral("Form_Load"), [&] {
        const clsGlobalParam& g = gParam();
        const std::int32_t F = g.FormNo;
        auto* first = dcoRES_COUNTY_ID;
        auto* second = dcoRES_SCHOOL_DISTRICT_ID;

        if (F == 26) setWindowTitle(QStringLiteral("Add New record for each participating district"));

        if (F == 29 && gNewRecMode == 0) {
            Label5->setVisible(true);
            Label6->setVisible(true);
            QFont bold = Label6->font();
            bold.setBold(true);
            Label6->setFont(bold);
            // The wording follows the period: period 3 reads "received from :", the other periods
            // "disbursed to :".
            Label6->setText(g.ReportPeriod == 3 ? QStringLiteral("received from :")
                                                : QStringLiteral("disbursed to :"));
        } else {
            Label5->setVisible(false);
            Label6->setVisible(false);
        }

        if (F == 45) {
            Label1->setVisible(false);
            Label2->setVisible(false);
            Label4->setVisible(true);
            Combo1->setVisible(true);
            Option1->setVisible(true);
            Option2->setVisible(true);
            Combo1->clear();
            // The LEA's own type fixes the option: the matching button is checked and the other
            // disabled, so the user cannot switch. A type other than the three named here leaves
            // both enabled and unchecked.
            if (g.DistrictType == QLatin1String("UNIFIED")) {
                Option2->setChecked(true);
                Option1->setEnabled(false);
            } else if (g.DistrictType == QLatin1String("ELEMENTARY") ||
                       g.DistrictType == QLatin1String("HIGH")) {
                Option1->setChecked(true);
                Option2->setEnabled(false);
            }
            addChoices(Combo1, charterRecordTypes(g.DistrictType));
            bindAnswers(Combo1, QStringLiteral("TYPE"));
            Combo1->setCurrentIndex(-1);
            // Both lists are hidden for form 45 but still filled and set to the LEA's own county
            // and district, because checkChoice, recordExists and handBack read their keys from
            // them. Leaving them empty would make the button refuse every record.
            first->setEnabled(false);
            first->setRowSource(getRS_Counties(), QStringLiteral("COUNTY"), QStringLiteral("COUNTY_ID"));
            first->setText(g.CountyName);
            first->setVisible(false);
            second->setEnabled(false);
            // Needs the county selected just above: its key is the argument that picks the
            // districts.
            second->setRowSource(getRS_Districts(Variant(first->boundText())),
                                 QStringLiteral("DISTRICT"), QStringLiteral("DISTRICT_ID"));
            second->setText(g.DistrictName);
            second->setVisible(false);
            return;
        }

        const QString region = chosenLeaSelpaRegion();
        if (F == 29) {
            // Both modes use the same query function but read different column names, so the names
            // have to match what the query returns in each mode; setRowSource raises an error on a
            // name it cannot find.
            if (gNewRecMode == 0)
                first->setRowSource(getRS_CountiesForTax(), QStringLiteral("COUNTY"),
                                    QStringLiteral("COUNTYID"));
            else
                first->setRowSource(getRS_CountiesForTax(), QStringLiteral("COUNTY_NAME"),
                                    QStringLiteral("COUNTY_ID"));
        } else if (F == 30) {
            // Form 30 is tied to the LEA's own county. Disabling the box stops the user, not the
            // program: setText still raises Change, and that loads the districts of this county.
            first->setEnabled(false);
            first->setRowSource(getRS_CountiesForTax(), QStringLiteral("COUNTY_NAME"),
                                QStringLiteral("COUNTY_ID"));
            first->setText(g.CountyName);
        } else if (F == 7) {
            first->setEnabled(false);
            first->setRowSource(getRS_Counties(), QStringLiteral("COUNTY"), QStringLiteral("COUNTY_ID"));
            first->setText(g.CountyName);
        } else if (F == 94) {
            Label2->setText(QStringLiteral("ROC/P"));
            Label1->setText(QStringLiteral("School District"));
            first->setRowSource(getRS_ROCPCounties(false), QStringLiteral("school_district_name"),
                                QStringLiteral("school_district_id"));
        } else if (F == 95) {
            Label2->setText(QStringLiteral("ROC/P"));
            Label1->setText(QStringLiteral("School District"));
            Label3->setVisible(true);
            dcoSCHOOL->setVisible(true);
            first->setRowSource(getRS_ROCPCounties(true), QStringLiteral("school_district_name"),
                                QStringLiteral("school_district_id"));
            // For these user groups the first ROC/P is chosen and locked. Its Change fills the
            // district list; for group 3 that handler also picks and locks the first district,
            // whose Change in turn fills the school list. One setText here thus runs the whole
            // chain and leaves just the school to choose.
            if (g.UserGroup == 2 || g.UserGroup == 3) {
                first->setText(first->count() > 0 ? first->itemText(0) : QString());
                first->setEnabled(false);
            }
        } else if (F == 102 && gInfantTranType == 1) {
            // This form and mode ask for one thing, so the first list is hidden and stays empty.
            // The key in the second list is a district and school pair, which splitKey takes apart
            // later.
            Label2->setVisible(false);
            first->setVisible(false);
            Label3->setVisible(false);
            dcoSCHOOL->setVisible(false);
            Label1->setText(QStringLiteral("Select SELPA district"));
            second->setRowSource(getRS_SELPADistricts(region, true),
                                 QStringLiteral("SELPA_DISTRICT_NAME"), QStringLiteral("HashedValue"));
        } else if (F == 89 || F == 88) {
            Label2->setVisible(false);
            first->setVisible(false);
            Label3->setVisible(false);
            dcoSCHOOL->setVisible(false);
            Label1->setText(QStringLiteral("SELPA AU"));
            second->setRowSource(getRS_SELPAAus(QString()), QStringLiteral("SELPA_AU_NAME"),
                                 QStringLiteral("HashedValue"));
        } else if (F == 102 && gInfantTranType == 2) {
            Label3->setVisible(false);
            dcoSCHOOL->setVisible(false);
            Label2->setVisible(true);
            first->setVisible(true);
            // Only the captions depend on gInfantTrType; the lists are the same for both
            // directions. The direction itself enters the existence test as TrType.
            if (gInfantTrType == 1) {
                Label2->setText(QStringLiteral("Select sending SELPA AU"));
                Label1->setText(QStringLiteral("Select Transferring in SELPA district"));
            } else {
                Label2->setText(QStringLiteral("Select receiving SELPA AU"));
                Label1->setText(QStringLiteral("Select Transferring out SELPA district"));
            }
            // The two lists are filled independently here, which is why dcoRES_COUNTY_ID_Change
            // leaves form 102 alone.
            first->setRowSource(getRS_SELPAAus(region), QStringLiteral("SELPA_AU_NAME"),
                                QStringLiteral("HashedValue"));
            second->setRowSource(getRS_SELPADistricts(region, false),
                                 QStringLiteral("SELPA_DISTRICT_NAME"), QStringLiteral("HashedValue"));
        } else {
            first->setRowSource(getRS_Counties(), QStringLiteral("COUNTY"), QStringLiteral("COUNTY_ID"));
        }

        // Form 23 starts on the LEA's own county but lets the user change it; form 26 starts there
        // and locks it. Either way the Change that follows loads the districts.
        if (F == 23) first->setText(g.CountyName);
        if (F == 26) {
            first->setText(g.CountyName);
            first->setEnabled(false);
        }
    });
}

// Reloads the second list for the entry just chosen in the first. Form 102 is left out because its
// second list does not depend on the first.
void frmNewRec::dcoRES_COUNTY_ID_Change() {
    const clsGlobalParam* g = hasGlobalParam() ? &gParam() : nullptr;
    if (!g) return;
    const std::int32_t F = g->FormNo;
    if (F == 102) return;
    auto* second = dcoRES_SCHOOL_DISTRICT_ID;
    // Each step goes on past its own failure.
    auto step = [](auto fn) {
        try {
            fn();
        } catch (const VbError&) {
        } catch (const std::exception&) {
        }
    };
    // Comes before the reload for two reasons. If the query fails, no district of the previous
    // county stays selected. And since setRowSource is silent, this is the step that raises Change
    // for a lost district, which resets the school list on form 95.
    step([&] { second->setText(QString()); });
    const QString K = dcoRES_COUNTY_ID->boundText();
    step([&] {
        switch (F) {
        case 29:
            if (gNewRecMode == 0)
                second->setRowSource(getRS_DistrictsForCOETax(Variant(K)), QStringLiteral("DISTRICT"),
                                     QStringLiteral("DISTRICT_ID"));
            else if (gNewRecMode == 1)
                second->setRowSource(getRS_DistrictsForCOETax(Variant(K)),
                                     QStringLiteral("SCHOOL_DISTRICT_NAME"),
                                     QStringLiteral("SCHOOL_DISTRICT_ID"));
            break;
        case 30:
            second->setRowSource(getRS_DistrictsForCOETax(Variant(K)), QStringLiteral("DISTRICT"),
                                 QStringLiteral("DISTRICT_ID"));
            break;
        case 94:
        case 95:
            second->setRowSource(getRS_DistrictsForROCP(K, F), QStringLiteral("school_district_name"),
                                 QStringLiteral("school_DISTRICT_ID"));
            break;
        default:
            second->setRowSource(getRS_Districts(Variant(K)), QStringLiteral("DISTRICT"),
                                 QStringLiteral("DISTRICT_ID"));
            break;
        }
    });
    // Runs after the fill, since it takes the first entry of the new list. An empty list gives
    // empty text, and the box is locked all the same.
    if (F == 95 && g->UserGroup == 3) {
        step([&] { second->setText(second->count() > 0 ? second->itemText(0) : QString()); });
        step([&] { second->setEnabled(false); });
    }
}

// Checks that a county stands behind the chosen district and, for form 95, loads the schools of
// that pair. Forms 88, 89 and 102 return at once: for them the first list is hidden or
// independent.
void frmNewRec::dcoRES_SCHOOL_DISTRICT_ID_Change() {
    guarded(kModule, QStringLiteral("dcoRES_SCHOOL_DISTRICT_ID_Change"), [&] {
        const std::int32_t F = gParam().FormNo;
        if (F == 102 || F == 89 || F == 88) return;
        auto* second = dcoRES_SCHOOL_DISTRICT_ID;
        if (dcoRES_COUNTY_ID->text().trimmed().isEmpty()) {
            // Ends the nested call that the clearing below sets off: setText raises Change again,
            // this handler runs a second time, finds both boxes empty and returns without a second
            // message.
            if (second->text().trimmed().isEmpty()) return;
            info(QStringLiteral("County not selected"));
            second->setText(QString());
            second->update();
            return;
        }
        if (F == 95) {
            // The school is cleared before its list is replaced, because a school chosen under the
            // previous district must not be carried over.
            dcoSCHOOL->setText(QString());
            dcoSCHOOL->setRowSource(getRS_SchoolForROCP(second->boundText(), dcoRES_COUNTY_ID->boundText()),
                                    QStringLiteral("school_name"), QStringLiteral("school_ID"));
        }
    });
}

// Returns true when the choice is complete and allowed. Otherwise it shows one message, for the
// first rule that fails, and returns false; it changes no selection, so the user can correct it
// and press the button again.
bool frmNewRec::checkChoice(std::int32_t F) {
    const clsGlobalParam& g = gParam();
    const QString k1 = dcoRES_COUNTY_ID->boundText().trimmed();
    const QString k2 = dcoRES_SCHOOL_DISTRICT_ID->boundText().trimmed();
    if (F == 102 && gInfantTranType == 1 && k2.isEmpty()) {
        info(QStringLiteral("Please select a SELPA district"));
        return false;
    }
    if (F == 102 && gInfantTranType == 2) {
        if (k1.isEmpty()) {
            info(QStringLiteral("Please select a SELPA AU"));
            return false;
        }
        if (k2.isEmpty()) {
            info(QStringLiteral("Please select a SELPA district"));
            return false;
        }
    }
    if ((F == 88 || F == 89) && k2.isEmpty()) {
        info(QStringLiteral("Please select a SELPA AU"));
        return false;
    }
    // Forms in this list skip the own-district test below. Form 45, for example, has to be in it,
    // since Form_Load sets its district to the LEA's own and the test would refuse every record.
    static const QList<std::int32_t> noSameDistrictTest{88, 89, 45, 29, 30, 94, 95, 102};
    if (!noSameDistrictTest.contains(F) && !k2.isEmpty()) {
        // The district of residence may not be the LEA's own district: compared
        // by id, so districts that share a name are told apart.
        const Variant key = keyValue(k2);
        // With DistrictID 1234, a chosen key of "1234" becomes the number 1234 and is refused,
        // whatever name the entry shows. A key that is not numeric cannot equal the id and passes.
        if (key.isNumeric() && key.toLong() == g.DistrictID) {
            info(QStringLiteral("The residence school district can not be the same as the "
                                "attendance school district. Please select a different district "
                                "of residence"));
            return false;
        }
    }
    // The three forms left out here were checked by key further up and may have an empty first
    // list, which this block would refuse.
    if (F != 102 && F != 89 && F != 88) {
        const bool rocp = F == 94 || F == 95;
        if (dcoRES_COUNTY_ID->text().isEmpty()) {
            info(rocp ? QStringLiteral("Please select a ROC/P")
                      : QStringLiteral("Please select County of Residence"));
            return false;
        }
        if (dcoRES_SCHOOL_DISTRICT_ID->text().isEmpty()) {
            info(rocp ? QStringLiteral("Please select a school district")
                      : QStringLiteral("Please select District of Residence"));
            return false;
        }
        if (F == 95 && dcoSCHOOL->text().isEmpty()) {
            info(QStringLiteral("Please select a small high school"));
            return false;
        }
        if (F == 45 && Combo1->currentText().isEmpty()) {
            info(QStringLiteral("Please select a Type"));
            return false;
        }
    }
    return true;
}

// Looks for a row with the same key as the record to be added. The county, district, year and
// period of the caller's context are common to all forms; each branch adds its own columns. The
// result counts only if *failed is false. A key that does not split raises an error instead, and
// then *failed is not written.
bool frmNewRec::recordExists(std::int32_t F, bool* failed) {
    const QString k1 = dcoRES_COUNTY_ID->boundText();
    const QString k2 = dcoRES_SCHOOL_DISTRICT_ID->boundText();
    const QString k3 = dcoSCHOOL->boundText();
    QString table = gCurrentTable;
    QString further;
    db::Params extra;
    // In each branch the values in extra must stand in the order of the question marks in further,
    // because binding goes by position.
    if (F == 29) {
        further = QStringLiteral("SCHOOL_ID = 0 AND res_county_id = ? AND res_school_district_id = ? "
                                 "AND TaxType = ?");
        // The mode is part of the key, so the same county and district may have one record for
        // mode 0 and another for mode 1.
        extra = {keyValue(k1), keyValue(k2), Variant(gNewRecMode)};
    } else if (F == 94) {
        further = QStringLiteral("SCHOOL_ID = ? AND ROP = ? AND ROP_district = ?");
        extra = {Variant(GParam.SchoolId), keyValue(k1), keyValue(k2)};
    } else if (F == 95) {
        further = QStringLiteral("SCHOOL_ID = ? AND ROP = ? AND ROP_district = ?");
        extra = {keyValue(k3), keyValue(k1), keyValue(k2)};
    } else if (F == 102 && gInfantTranType == 1) {
        // Form 102 looks in a table of its own for each mode and ignores the caller's
        // gCurrentTable.
        table = QStringLiteral("InfantFundingAllocation");
        std::int32_t d = 0, s = 0;
        splitKey(k2, &d, &s);
        further = QStringLiteral("SCHOOL_ID = ? AND SelpaAUDist = ? AND SelpaAUDistSchoolId = ?");
        extra = {Variant(GParam.SchoolId), Variant(d), Variant(s)};
    } else if (F == 102 && gInfantTranType == 2) {
        table = QStringLiteral("InfantFundingTransfer");
        std::int32_t ad = 0, as = 0, d = 0, s = 0;
        splitKey(k1, &ad, &as);
        splitKey(k2, &d, &s);
        further = QStringLiteral("SCHOOL_ID = ? AND SelpaAU = ? AND SelpaAUSchoolId = ? AND "
                                 "SelpaDist = ? AND SelpaDistSchoolId = ? AND TrType = ?");
        extra = {Variant(GParam.SchoolId), Variant(ad), Variant(as), Variant(d), Variant(s),
                 Variant(gInfantTrType)};
    } else if (F == 89 || F == 88) {
        std::int32_t d = 0, s = 0;
        // The two halves of the key land in different columns: the school half in SCHOOL_ID, in
        // place of the context's school, and the district half in res_school_district_id.
        splitKey(k2, &d, &s);
        further = QStringLiteral("SCHOOL_ID = ? AND res_school_district_id = ?");
        extra = {Variant(s), Variant(d)};
    } else if (F == 45) {
        further = QStringLiteral("SCHOOL_ID = ? AND res_county_id = ? AND res_school_district_id = ? "
                                 "AND type = ? AND form_no = ?");
        // The stored form number is not always the screen's own: a UNIFIED district's rows are
        // looked up under 45, those of the other types under 43, although the screen is form 45 in
        // both cases.
        extra = {Variant(GParam.SchoolId), keyValue(k1), keyValue(k2), Variant(m_chosenRecType),
                 Variant(gParam().DistrictType == QLatin1String("UNIFIED") ? 45 : 43)};
    } else {
        further = QStringLiteral("SCHOOL_ID = ? AND res_county_id = ? AND res_school_district_id = ?");
        extra = {Variant(GParam.SchoolId), keyValue(k1), keyValue(k2)};
    }
    // A table name cannot be a bound parameter, so it is joined into the SQL text. The check has
    // to come before that; the values themselves are all bound.
    requireProgramIdentifier(table, QStringLiteral("table"));

    db::Params params{Variant(GParam.CountyID), Variant(GParam.DistrictID),
                      Variant(GParam.ReportYear), Variant(GParam.ReportPeriod)};
    // The four common values come first and the form's own after them, matching the WHERE clause,
    // where further is appended last.
    params.insert(params.end(), extra.begin(), extra.end());
    const QString sql = QStringLiteral("SELECT * FROM ") + table +
                        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                       "FISCAL_YEAR = ? AND PERIOD_ID = ? AND ") +
                        further;

    db::RecordsetPtr rs;
    {
        // Hourglass and a disabled dialog while the table is read.
        ScreenMouseEnabled(false);
        setEnabled(false);
        // The destructor gives the pointer and the dialog back at the end of the block, also when
        // the read raises an error. Plain calls after the read would be skipped then, leaving the
        // window disabled.
        struct Restore {
            frmNewRec* w;
            ~Restore() {
                ScreenMouseEnabled(true);
                w->setEnabled(true);
            }
        } restore{this};
        clsDataAccess da;
        rs = da.GetRecordset(sql, params, gAdoUtil().ConnectionString, &gAdoUtil().Conn());
    }
    // A read that failed (reported by the data access object) proves nothing:
    // no key is handed back on it.
    *failed = !rs || !rs->isOpen();
    if (*failed) return false;
    return !rs->EOF() && rs->recordCount() > 0;
}

// Stores the chosen ids where the opener reads them. Which variables are set depends on the form,
// so a reader of them must know the form too. On forms 94 and 95 gNewResCountyId carries the ROC/P
// id, because that is what the first list holds.
void frmNewRec::handBack(std::int32_t F) {
    const QString k1 = dcoRES_COUNTY_ID->boundText();
    const QString k2 = dcoRES_SCHOOL_DISTRICT_ID->boundText();
    if (F == 102 && gInfantTranType == 1) {
        splitKey(k2, &gNewSelpaDistId, &gNewSelpaDistSchoolId);
    } else if (F == 102 && gInfantTranType == 2) {
        // Both keys are split into locals first and copied only when both have succeeded; an error
        // on the second key leaves the four variables as they were. The branches for forms 88, 89
        // and 95 and the last one work the same way.
        std::int32_t ad = 0, as = 0, d = 0, s = 0;
        splitKey(k1, &ad, &as);
        splitKey(k2, &d, &s);
        gNewSelpaAuId = ad;
        gNewSelpaAuSchoolId = as;
        gNewSelpaDistId = d;
        gNewSelpaDistSchoolId = s;
    } else if (F == 89 || F == 88) {
        std::int32_t d = 0, s = 0;
        splitKey(k2, &d, &s);
        gNewResDistrictId = d;
        gNewSchoolId = s;
    } else if (F == 95) {
        const std::int32_t c = idOf(k1), d = idOf(k2), s = idOf(dcoSCHOOL->boundText());
        gNewResCountyId = c;
        gNewResDistrictId = d;
        gNewSchoolId = s;
    } else {
        const std::int32_t c = idOf(k1), d = idOf(k2);
        gNewResCountyId = c;
        gNewResDistrictId = d;
        if (F == 45) gNewRecType = m_chosenRecType;
    }
}

// The record types offered for a district type, each with its code as text. Only UNIFIED tells
// residents (1) from non-residents (11); code 2 is common to all three types. Any other district
// type gets no entries, so Combo1 stays empty and checkChoice refuses the record.
std::vector<BoxChoice> frmNewRec::charterRecordTypes(const QString& districtType) {
    const QString hours = QStringLiteral("Supplemental Instructional Hours and Days of Operation");
    if (districtType == QLatin1String("UNIFIED"))
        return {{QStringLiteral("Elementary and High School - NPS/LCI ADA - Resident"), QStringLiteral("1")},
                {QStringLiteral("Elementary and High School - NPS/LCI ADA - Non Resident"), QStringLiteral("11")},
                {hours, QStringLiteral("2")}};
    if (districtType == QLatin1String("ELEMENTARY") || districtType == QLatin1String("HIGH"))
        return {{QStringLiteral("Elementary and High School - NPS/LCI ADA"), QStringLiteral("1")}, {hours, QStringLiteral("2")}};
    return {};
}

void frmNewRec::cmdAddNew_Click() {
    guarded(kModule, QStringLiteral("cmdAddNew_Click"), [&] {
        const std::int32_t F = gParam().FormNo;
        // Must be set before recordExists and handBack, which both use it. With no type selected
        // the conversion gives 0, but that goes no further, as checkChoice refuses an empty
        // Combo1.
        if (F == 45) m_chosenRecType = static_cast<std::int16_t>(Combo1->currentData().toInt());
        if (!checkChoice(F)) return;
        bool failed = false;
        const bool exists = recordExists(F, &failed);
        // The window stays open after a failed read or a duplicate, so the user can try again or
        // choose something else.
        if (failed) return;
        if (exists) {
            info(QStringLiteral("Record already exists for this selection"));
            return;
        }
        handBack(F);
        unload();
    });
}

void frmNewRec::cmdCancel_Click() {
    guarded(kModule, QStringLiteral("cmdCancel_Click"), [&] {
        // Zero in these two tells the opener that no county or district was chosen.
        gNewResCountyId = 0;
        gNewResDistrictId = 0;
        unload();
    });
}

// Shows the dialog and leaves the answer in the gNew... variables. The ids are zeroed first, so a
// window closed by Escape, or an Add that never succeeded, does not leave the previous answer
// standing.
void AskNewRecord(const QString& table, const clsGlobalParam& ctx, QWidget* parent) {
    gNewResCountyId = 0;
    gNewResDistrictId = 0;
    gNewSchoolId = 0;
    // recordExists reads the table name from this variable, so it has to be set before the dialog
    // is shown and kept until it has closed.
    gCurrentTable = table;
    {
        frmNewRec dialog(parent);
        // Gives the dialog its own context for the existence test. Form_Load has already run by
        // now and worked from the global context.
        dialog.GParam = ctx;
        dialog.showModal();
    }
    gCurrentTable.clear();
}

}  // namespace pd
