/*
 * Shows one table's rows on four pages, with the record type of the shown row deciding what
 * appears and what a save demands. rowShown is the centre: it settles m_recordType first, then
 * sets the pages, header, answers and days page from it, and saveRefusal and writeRowExtras later
 * read the same member. The type of an added row travels from chooseNewRow through m_newRecordType
 * to setNewRowKeys and rowShown. The globals gNewRecType, gOptionDayYes and gTrackSwitchRefused
 * are shared state, so the order in which they are set and read matters.
 */
#include "forms/charter_block_grant/frmATT_CS_BG_U.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "forms/charter_block_grant/BgUPages.h"
#include "forms/charter_block_grant/ctlAttCsBgU4.h"
#include "forms/charter_common/AnnualPrerequisite.h"
#include "forms/charter_common/CharterGlobals.h"
#include "forms/charter_common/DaysOfOperation.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace pd {

namespace {

// A Null or Empty TYPE becomes 0, which rowShown takes as no record type, so callers need no Null
// test of their own.
std::int16_t typeOf(const db::Recordset& rs) {
    const Variant v = rs.value(QStringLiteral("TYPE"));
    return v.isNull() || v.isEmpty() ? std::int16_t(0) : static_cast<std::int16_t>(v.toLong());
}

}  // namespace

FormWindowDecl frmATT_CS_BG_U::declaration() {
    FormWindowDecl d;
    d.table = QStringLiteral("ATT_CS_BG_U");
    d.moduleName = QStringLiteral("frmATT_CS_BG_U");
    d.sizePx = QSize(740, 520);
    d.helpTopics = {51, 52, 62, 42};
    d.severalRows = true;
    d.movesWhileChanged = true;
    d.rowOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO");
    return d;
}

// The pages are made before the days controller because it is handed two of them. Form_Load runs
// while m_opened is still false, so a rowShown during it passes true to showRow, and later ones
// pass false.
frmATT_CS_BG_U::frmATT_CS_BG_U(QWidget* parent) : ResidenceFormWindow(declaration(), parent) {
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    Label1->setContentsMargins(8, 4, 8, 2);
    if (auto* v = qobject_cast<QVBoxLayout*>(layout())) v->insertWidget(0, Label1);

    ctlATT_CS_BG_U_11 = new ctlATT_CS_BG_U_1(this);
    ctlAttCsBgU4_ = new ctlAttCsBgU4(this);
    ctlATT_CS_BG_U_22 = new ctlATT_CS_BG_U_2(this);
    ctlATT_CS_BG_U_33 = new ctlATT_CS_BG_U_3(this);
    residence = new ResidenceHeader;
    ctlATT_CS_BG_U_11->addControl(residence, 0, 0, -1);
    addPage(ctlATT_CS_BG_U_11, QStringLiteral("Elementary and High School"));
    addPage(ctlAttCsBgU4_, QStringLiteral("NPS/LCI ADA"));
    addPage(ctlATT_CS_BG_U_22, QStringLiteral("Supplemental Instructional Hours"));
    addPage(ctlATT_CS_BG_U_33, QStringLiteral("Days of Operation"));
    m_days = new CharterDaysController(this, ctlATT_CS_BG_U_33, ctlATT_CS_BG_U_22->questions());
    Form_Load();
    m_opened = true;
    if (!GParam.SchoolName.isEmpty()) setWindowTitle(windowTitle() + QStringLiteral(" \\ ") + GParam.SchoolName);
}

std::int16_t frmATT_CS_BG_U::formNoFor(const QString& districtType) {
    return districtType == QLatin1String("UNIFIED") ? std::int16_t(45) : std::int16_t(43);
}

// The prefix comes from the district and the body from the type. Type 11 in a "HIGH" district
// gives "Block Grant Elementary/High    -    Elementary and High School and NPS/LCI ADA - Non
// Resident". An unknown district drops the prefix, and for a resident row the body too.
QString frmATT_CS_BG_U::headerText(std::int16_t recordType, const QString& districtType) {
    const bool unified = districtType == QLatin1String("UNIFIED");
    const bool elemHigh = districtType == QLatin1String("ELEMENTARY") || districtType == QLatin1String("HIGH");
    QString body;
    switch (recordType) {
    case bgu::kResident:
        if (unified) body = QStringLiteral("Elementary and High School and NPS/LCI ADA - Resident");
        else if (elemHigh) body = QStringLiteral("Elementary and High School and NPS/LCI ADA");
        break;
    case bgu::kNonResident: body = QStringLiteral("Elementary and High School and NPS/LCI ADA - Non Resident"); break;
    case bgu::kHoursAndDays: body = QStringLiteral("Supplemental Instructional Hours and Days of Operation"); break;
    default: break;
    }
    QString prefix;
    if (unified) prefix = QStringLiteral("Block Grant Unified    -    ");
    else if (elemHigh) prefix = QStringLiteral("Block Grant Elementary/High    -    ");
    return prefix + body;
}

// TYPE is the value chooseNewRow last accepted, so the choice has to be made before the keys are
// set.
void frmATT_CS_BG_U::setNewRowKeys(db::Recordset& rs) const {
    FormWindow::setNewRowKeys(rs);
    rs.setValue(QStringLiteral("RES_COUNTY_ID"), Variant(newResCountyId()));
    rs.setValue(QStringLiteral("RES_SCHOOL_DISTRICT_ID"), Variant(newResDistrictId()));
    rs.setValue(QStringLiteral("TYPE"), Variant(m_newRecordType));
    rs.setValue(QStringLiteral("FORM_NO"), Variant(formNoFor(GParam.DistrictType)));
}

bool frmATT_CS_BG_U::chooseNewRow() {
    // The dialog hands the type back only with a row it adds.
    const std::int16_t before = gNewRecType;
    // rowShown leaves the shown row's type in this global, so it is zeroed first; otherwise that
    // old type would pass for the dialog's answer. When nothing is chosen the old value is put
    // back and m_newRecordType stays as it was.
    gNewRecType = 0;
    const bool chosen = ResidenceFormWindow::chooseNewRow() && gNewRecType != 0;
    if (chosen) m_newRecordType = gNewRecType;
    else gNewRecType = before;
    return chosen;
}

void frmATT_CS_BG_U::showAnswers() {
    ctlATT_CS_BG_U_2& p2 = *ctlATT_CS_BG_U_22;
    const bool annual = GParam.ReportPeriod == 3;
    const bool stored = hasRow() && !bNewRecord();
    p2.setQuietly([&] {
        if (!stored) {
            // A new or no record: no first year, and the ceased-operation
            // answer Yes for an hours-and-days record in the Annual period.
            p2.setOptionYes(false);
            p2.setOptionNo(true);
            p2.setDater(kNoDate);
            m_days->showCeaseAnswer(annual && m_recordType == bgu::kHoursAndDays);
            return;
        }
        // No stored yes/no is read for the first-year question: a date in Dater means Yes and its
        // absence means No.
        if (DaterHoldsDate(p2.Dater())) {
            p2.setOptionYes(true);
        } else {
            p2.setOptionNo(true);
        }
        const bool ceasedStored = charterdays::numberOf(*rows(), QStringLiteral("OptionDay")) == 1;
        // In the Annual period an hours-and-days row shows Yes even with OptionDay 0; in period 2
        // the same row shows No. An ADA row gets false in every period.
        m_days->showCeaseAnswer(m_recordType == bgu::kHoursAndDays && (ceasedStored || annual));
    });
}

void frmATT_CS_BG_U::rowShown() {
    ResidenceFormWindow::rowShown();
    guarded(declaration().moduleName, QStringLiteral("rowShown"), [&] {
        // m_recordType must be settled before the steps below, which all read it. An added row
        // takes the dialog's type; with no row at all the type is 0, and gNewRecType then keeps
        // its former value.
        if (bNewRecord()) m_recordType = m_newRecordType;
        else m_recordType = hasRow() ? typeOf(*rows()) : std::int16_t(0);
        // The program-wide type follows the row the window shows.
        if (m_recordType != 0) gNewRecType = m_recordType;
        // The list type is spelled out because the four pointers have different classes, and a
        // bare braced list could not deduce their common base.
        for (BgURecordTypePage* p : std::initializer_list<BgURecordTypePage*>{
                 ctlATT_CS_BG_U_11, ctlAttCsBgU4_, ctlATT_CS_BG_U_22, ctlATT_CS_BG_U_33})
            p->setRecordType(m_recordType);
        Label1->setText(headerText(m_recordType, GParam.DistrictType));
        showAnswers();
        gTrackSwitchRefused = false;
        ctlATT_CS_BG_U_33->setQuietly([&] {
            if (m_recordType == bgu::kHoursAndDays && hasRow() && !bNewRecord()) m_days->showRow(!m_opened);
            else m_days->clearPage();
        });
    });
    layoutPages();
}

// The first failing check decides the message, so the order is part of the behaviour. Outside the
// Annual period a track is demanded only after a ceased-operation Yes, while the date check runs
// for every record type.
QString frmATT_CS_BG_U::saveRefusal() {
    ctlATT_CS_BG_U_2& p2 = *ctlATT_CS_BG_U_22;
    ctlATT_CS_BG_U_3& p3 = *ctlATT_CS_BG_U_33;
    const bool annual = GParam.ReportPeriod == 3;
    const bool hours = m_recordType == bgu::kHoursAndDays;
    const bool calendar = p3.SingleTrack() || p3.MultiTrack();
    if (annual && hours && !calendar) return chartersave::selectTrack();
    if (hours && gOptionDayYes) {
        if (!calendar) return chartersave::selectTrack();
        if (p3.NumberOfSchDayST() == 0 && p3.value(QStringLiteral("NumberOfSchDayMT")) == 0)
            return chartersave::daysMustBeReported();
    }
    const QString date = chartersave::firstYearDateRefusal(*p2.questions(), p2, GParam.ReportYear);
    if (!date.isEmpty()) return date;
    if (hours && !p2.OptionYes() && !p2.OptionNo()) return chartersave::answerFirstYear();
    // The query stands last and behind two tests, so the database is asked only for an Annual
    // multi-track save that has passed all the other checks.
    if (annual && p3.MultiTrack() && annualprereq::secondPeriodDataMissing(gAdoUtil().Conn(), GParam, kFormNo))
        return annualprereq::saveRefusalText();
    return QString();
}

bool frmATT_CS_BG_U::saveAllowed(bool /*checkSave*/) {
    const QString refusal = saveRefusal();
    if (refusal.isEmpty()) return true;
    ui::msgBox(refusal, ui::mb::Information | ui::mb::OKOnly);
    return false;
}

void frmATT_CS_BG_U::writeRowExtras(db::Recordset& row) {
    m_days->storeIntoRow(row);
    // The type is tested as well because gOptionDayYes is global: a non-resident ADA row saved
    // while it is true still stores 0.
    const bool ceased = m_recordType == bgu::kHoursAndDays && gOptionDayYes;
    row.setValue(QStringLiteral("OptionDay"), Variant(std::int16_t(ceased ? 1 : 0)));
}

// Scans all the rows, since the hours-and-days row need not be the one shown. The scan moves the
// cursor the window itself uses, so the position is noted first and restored after; with no
// current row there is nothing to restore and the cursor ends at EOF.
bool frmATT_CS_BG_U::rowIsSingleTrack() const {
    // The hours-and-days row of the rows as they go to the rules.
    db::Recordset* rs = rows();
    if (!rs || rs->recordCount() <= 0) return false;
    const long at = rs->EOF() || rs->BOF() ? -1 : rs->absolutePosition();
    bool single = false;
    for (rs->moveFirst(); !rs->EOF(); rs->moveNext())
        if (typeOf(*rs) == bgu::kHoursAndDays && charterdays::numberOf(*rs, QStringLiteral("NumberOfSchDayST")) > 0)
            single = true;
    if (at > 0) rs->setAbsolutePosition(at);
    return single;
}

// The collection is a member because the caller gets a pointer to it; a local would be gone on
// return. The next call refills the same object.
const srv::ParamCollection* frmATT_CS_BG_U::validationParams() {
    m_params.clear();
    m_params.insert(QStringLiteral("SingleTrack"), Variant(rowIsSingleTrack()));
    return &m_params;
}

// Multi-track is read from the page here, whereas validationParams reads the rows.
QString frmATT_CS_BG_U::checkRefusal(db::Connection& conn) {
    return annualprereq::annualCheckRefusal(conn, GParam, kFormNo, ctlATT_CS_BG_U_33->MultiTrack());
}

// For a row that is not an ADA type, the two ADA pages skip the base class's handling; the other
// two pages always reach it. pageEndReached applies the same test.
void frmATT_CS_BG_U::pageEntered(EntryPage* page) {
    const bool adaPage = page == ctlATT_CS_BG_U_11 || page == ctlAttCsBgU4_;
    if (adaPage && !bgu::isAdaType(m_recordType)) return;
    FormWindow::pageEntered(page);
}

void frmATT_CS_BG_U::pageEndReached(EntryPage* page) {
    const bool adaPage = page == ctlATT_CS_BG_U_11 || page == ctlAttCsBgU4_;
    if (adaPage && !bgu::isAdaType(m_recordType)) return;
    FormWindow::pageEndReached(page);
}

// The base class decides first whether the window may close. If it refuses, the window stays open
// and the flag keeps its value.
void frmATT_CS_BG_U::closeEvent(QCloseEvent* e) {
    ResidenceFormWindow::closeEvent(e);
    if (e->isAccepted()) gTrackSwitchRefused = false;
}

}  // namespace pd
