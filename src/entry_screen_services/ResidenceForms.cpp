/*
 * Keeps the county and district of residence of a form's rows in step between the row, the header
 * on screen and the global context. For a new row, chooseNewRow runs the dialog and stores the
 * chosen pair, and setNewRowKeys writes it into the record. When a row is shown, rowShown takes
 * the pair from that choice or from the record, hands it to the header and to GParam, and sets the
 * editable grade span. The header in turn copies the pair to gResCountyId and gResDistrictId for
 * pages that only read it. Closing the window clears the choice.
 */
#include "entry_screen_services/ResidenceForms.h"

#include "entry_screen_services/AddRecordGlobals.h"
#include "entry_screen_services/frmNewRec.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Variant.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

namespace pd {

namespace {

// A whole number held by a text (blanks around it allowed), or nothing.
std::optional<std::int32_t> wholeNumber(const QString& text) {
    // Parsed as 64 bits so that the range test can see numbers that do not fit: " 12 " gives 12,
    // while "12.5", an empty text and "3000000000" give nothing.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

QString textOf(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v); }

}  // namespace

std::optional<ResidenceNames> residenceDirectoryNames(std::int32_t fiscalYear, std::int32_t countyId,
                                                      std::int32_t districtId) {
    db::Recordset rs;
    // Rows of LEA_TYPE 3 sort before those of type 2, and within a type the lowest SCHOOL_ID comes
    // first, so the first row alone decides the names.
    rs.open(QStringLiteral("SELECT COUNTY_NAME, SCHOOL_DISTRICT_NAME FROM OVM_LEAS WHERE FISCAL_YEAR = ? AND "
                           "STAT_TYPE = 'OPEN' AND LEA_TYPE IN (3, 2) AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                           "ORDER BY LEA_TYPE DESC, SCHOOL_ID"),
            gAdoUtil().Conn(), {Variant(fiscalYear), Variant(countyId), Variant(districtId)});
    // nullopt means the directory has no such district; a district found with a Null name gives an
    // empty text instead.
    if (rs.EOF()) return std::nullopt;
    return ResidenceNames{textOf(rs.value(QStringLiteral("COUNTY_NAME"))),
                          textOf(rs.value(QStringLiteral("SCHOOL_DISTRICT_NAME")))};
}

// ---- Header ---------------------------------------------------------------------

ResidenceHeader::ResidenceHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ResidenceHeader"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 2, 0, 6);
    grid->setHorizontalSpacing(12);
    QFont bold = font();
    bold.setBold(true);
    // The labels are children of this widget, so Qt deletes them with it. The pointer is returned
    // so that the value labels can be kept and filled later.
    auto label = [&](const QString& name, const QString& text, int row, int column) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(bold);
        grid->addWidget(l, row, column);
        return l;
    };
    label(QStringLiteral("lblFields1001"), QStringLiteral("County of Residence"), 0, 0)
        ->setToolTip(QStringLiteral("County of Residence:"));
    label(QStringLiteral("lblFields1002"), QStringLiteral("District of Residence"), 1, 0)
        ->setToolTip(QStringLiteral("District of Residence:"));
    LBLRESCOUNTYID = label(QStringLiteral("LBLRESCOUNTYID"), QString(), 0, 1);
    LBLRESCOUNTYNAME = label(QStringLiteral("LBLRESCOUNTYNAME"), QString(), 0, 2);
    LBLRESSCHOOLDISTID = label(QStringLiteral("LBLRESSCHOOLDISTID"), QString(), 1, 1);
    LBLRESSCHOOLDISTNAME = label(QStringLiteral("LBLRESSCHOOLDISTNAME"), QString(), 1, 2);
    grid->setColumnMinimumWidth(0, 300);
    grid->setColumnMinimumWidth(1, 50);
    grid->setColumnStretch(2, 1);
}

// Zero stands for "no residence" inside the class and is shown outside as an empty text.
QString ResidenceHeader::RES_COUNTY_ID() const { return m_county ? QString::number(m_county) : QString(); }

QString ResidenceHeader::RES_SCHOOL_DISTRICT_ID() const {
    return m_district ? QString::number(m_district) : QString();
}

// Changes one half and keeps the other. Text that holds no whole number clears the county, and the
// names are looked up again either way.
void ResidenceHeader::setRES_COUNTY_ID(const QString& text) { setResidence(wholeNumber(text).value_or(0), m_district); }

void ResidenceHeader::setRES_SCHOOL_DISTRICT_ID(const QString& text) {
    setResidence(m_county, wholeNumber(text).value_or(0));
}

void ResidenceHeader::setResidence(std::int32_t countyId, std::int32_t districtId) {
    // Zero and negative ids both become 0, so the rest of the class has a single value to test for
    // "none".
    m_county = countyId > 0 ? countyId : 0;
    m_district = districtId > 0 ? districtId : 0;
    // The pages that only read the residence see the one shown here.
    gResCountyId = m_county;
    gResDistrictId = m_district;
    // The label pads the county to two digits, so county 7 shows as "07", while RES_COUNTY_ID()
    // gives "7".
    LBLRESCOUNTYID->setText(m_county ? vb::format(Variant(m_county), QStringLiteral("00")) : QString());
    LBLRESSCHOOLDISTID->setText(m_district ? QString::number(m_district) : QString());
    showNames();
}

void ResidenceHeader::showNames() {
    // Both names start empty and are put on the labels after the guarded block, so a failed read
    // blanks what it could not find and does not leave the names of the residence shown before.
    QString county, district;
    guarded(QStringLiteral("ResidenceHeader"), QStringLiteral("RES_COUNTY_ID"), [&] {
        if (m_county) {
            // Needs only the county, so a name can appear before a district is set. The sort order
            // makes the pick repeatable when several LEAs share the county.
            const Variant name = gAdoUtil().Conn().scalar(
                QStringLiteral("SELECT COUNTY_NAME FROM OVM_LEAS WHERE STAT_TYPE = 'OPEN' AND COUNTY_ID = ? AND "
                               "FISCAL_YEAR = ? ORDER BY LEA_TYPE, SCHOOL_DISTRICT_ID, SCHOOL_ID"),
                {Variant(m_county), Variant(m_year)});
            county = textOf(name);
        }
        if (m_county && m_district) {
            if (auto names = residenceDirectoryNames(m_year, m_county, m_district)) district = names->district;
        }
    });
    LBLRESCOUNTYNAME->setText(county);
    LBLRESSCHOOLDISTNAME->setText(district);
}

// ---- Window ---------------------------------------------------------------------

ResidenceFormWindow::ResidenceFormWindow(FormWindowDecl decl, QWidget* parent)
    : FormWindow([&] {
          // The declaration is changed inside the initializer because the base class needs it
          // complete when it is constructed. A row order given by the form is kept; only an empty
          // one gets the residence order.
          decl.severalRows = true;
          if (decl.rowOrder.isEmpty()) decl.rowOrder = QStringLiteral("RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID");
          return std::move(decl);
      }(),
                 parent) {}

void ResidenceFormWindow::setNewRowKeys(db::Recordset& rs) const {
    // The base class sets its keys first; the values below are written after it and so have the
    // last word.
    FormWindow::setNewRowKeys(rs);
    rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(0));
    rs.setValue(QStringLiteral("RES_COUNTY_ID"), Variant(m_newCounty));
    rs.setValue(QStringLiteral("RES_SCHOOL_DISTRICT_ID"), Variant(m_newDistrict));
    // The names as the directory gives them now; they are not updated later.
    if (auto names = residenceDirectoryNames(GParam.ReportYear, m_newCounty, m_newDistrict)) {
        // When the directory does not know the district, both name columns are left as they are.
        rs.setValue(countyNameColumn, Variant(names->county));
        rs.setValue(districtNameColumn, Variant(names->district));
    }
}

bool ResidenceFormWindow::chooseNewRow() {
    AskNewRecord(declaration().table, GParam, this);
    // The dialog's answer is read from two global variables, and both must be above zero to count
    // as a choice; otherwise the pair stored earlier stays unchanged.
    if (gNewResCountyId <= 0 || gNewResDistrictId <= 0) return false;
    // Copied into members because setNewRowKeys and rowShown need the pair later, when the globals
    // may already have changed.
    m_newCounty = gNewResCountyId;
    m_newDistrict = gNewResDistrictId;
    return true;
}

void ResidenceFormWindow::setGradeSpan(clsGlobalParam& ctx, std::int32_t resCountyId, std::int32_t resDistrictId) {
    // A unified district takes the grade span of the district of residence; any other type takes
    // its own, and the residence arguments then have no effect.
    const bool unified =
        ctx.DistrictType == QLatin1String("UNIFIED") || ctx.DistrictType == QLatin1String("UNIF");
    const std::int32_t county = unified ? resCountyId : ctx.CountyID;
    const std::int32_t district = unified ? resDistrictId : ctx.DistrictID;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT LOWEST_GRADE, HIGHEST_GRADE FROM OVM_LEAS WHERE STAT_TYPE = 'OPEN' AND "
                           "LEA_TYPE = 3 AND FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                           "ORDER BY SCHOOL_ID"),
            gAdoUtil().Conn(), {Variant(ctx.ReportYear), Variant(county), Variant(district)});
    // A district missing from the directory, and a Null grade, give the
    // whole span (never the span of the row shown before).
    const Variant low = rs.EOF() ? Variant::null() : rs.value(QStringLiteral("LOWEST_GRADE"));
    const Variant high = rs.EOF() ? Variant::null() : rs.value(QStringLiteral("HIGHEST_GRADE"));
    // Each end falls back on its own: a lowest grade of 7 with a Null highest grade gives 7 to 12,
    // and no row at all gives 0 to 12.
    ctx.GradeEditLow = static_cast<std::int16_t>(low.isNull() || low.isEmpty() ? 0 : low.toLong());
    ctx.GradeEditHigh = static_cast<std::int16_t>(high.isNull() || high.isEmpty() ? 12 : high.toLong());
}

void ResidenceFormWindow::rowShown() {
    guarded(declaration().moduleName, QStringLiteral("rowShown"), [&] {
        // These stay zero and empty when there is neither a new nor a current row, which clears
        // the header and the residence in GParam.
        std::int32_t county = 0, district = 0;
        QString countyName, districtName;
        if (bNewRecord()) {
            county = m_newCounty;
            district = m_newDistrict;
        } else if (hasRow()) {
            db::Recordset& rs = *rows();
            county = static_cast<std::int32_t>(rs.value(QStringLiteral("RES_COUNTY_ID")).toLong());
            district = static_cast<std::int32_t>(rs.value(QStringLiteral("RES_SCHOOL_DISTRICT_ID")).toLong());
            // Names stored in the row come before those of the directory, as they were fixed when
            // the row was made. The test on the county column answers for both name columns.
            if (rs.hasField(countyNameColumn)) {
                countyName = textOf(rs.value(countyNameColumn));
                districtName = textOf(rs.value(districtNameColumn));
            } else if (auto names = residenceDirectoryNames(GParam.ReportYear, county, district)) {
                // A form that keeps no names of its residence: the directory's.
                countyName = names->county;
                districtName = names->district;
            }
        }
        if (residence) {
            // The year must be set before the residence, because setResidence looks up the names
            // at once and uses that year.
            residence->setFiscalYear(GParam.ReportYear);
            residence->setResidence(county, district);
        }
        GParam.RescountyId = county;
        GParam.ReschdistId = district;
        GParam.ResCountyName = countyName;
        GParam.ResDistName = districtName;
        // Without a residence the grade span in GParam is left as it was.
        if (county || district) setGradeSpan(GParam, county, district);
    });
    // Stands outside the guarded block so that the pages are laid out even after a reported
    // failure.
    layoutPages();
}

void ResidenceFormWindow::closeEvent(QCloseEvent* e) {
    // The base class decides whether the window may close. If it refuses, the window stays in use
    // and the globals must keep their values.
    FormWindow::closeEvent(e);
    if (!e->isAccepted()) return;
    // Reset so that a window opened later does not find this window's choice of residence or
    // table.
    gNewResCountyId = 0;
    gNewResDistrictId = 0;
    gCurrentTable.clear();
}

}  // namespace pd
