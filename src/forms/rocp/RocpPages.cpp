/*
 * Builds the ROC/P entry pages from declarations of their lines, and the key header that two of
 * them carry on top. A page's constructor passes its declaration to the entry page frame and then,
 * if it has a header, places it in the row the declaration kept free. Setting a key on the header
 * shows the id and at once queries OVM_LEAS for the matching name, so the id and name labels
 * change together. An id that is not a number, has no match or cannot be looked up leaves the name
 * blank.
 */
#include "forms/rocp/RocpPages.h"

#include "forms/rocp/TagWordLeaType.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Variant.h"

#include <QGridLayout>
#include <QLabel>

namespace pd {

namespace {

constexpr const char* kAda = "#,##0.00";

// The id a text holds, or nothing.
std::optional<qlonglong> idOf(const QString& text) {
    // The whole trimmed text must be a number in range: " 05 " gives 5, while an empty text, "1.5"
    // or "12A" gives nothing.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// The first directory name for the id; "" when none (or the look-up failed).
QString lookUp(const char* sql, const QString& idText) {
    // A text without an id returns here, before the database is touched.
    const auto id = idOf(idText);
    if (!id) return QString();
    QString name;
    try {
        // Binds a single value, so the SQL passed in must have exactly one placeholder. The id
        // travels as a double, which is exact for whole numbers up to 2^53.
        const Variant v = gAdoUtil().Conn().scalar(QString::fromLatin1(sql), {Variant(static_cast<double>(*id))});
        if (!v.isNull() && !v.isEmpty()) name = vb::strOrEmpty(v);
    } catch (...) {
        // A look-up that cannot run leaves no name.
    }
    return name;
}

// "00": at least two digits for a number; any other text as it stands.
QString twoDigits(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    const auto id = idOf(t);
    // "5" becomes "05" and "123" stays "123". A text that is no number comes back untrimmed.
    return id ? vb::format(Variant(static_cast<double>(*id)), QStringLiteral("00")) : text;
}

// Declares a line with one entry box. The column name also identifies the box, so the value() and
// setValue() calls in the page classes must use the same spelling. Without tips of their own, box
// and caption both show the caption followed by a colon; a tip passed in is used exactly as
// written.
EntryLineDecl line(const char* no, const char* caption, const char* column, const char* format,
                   const char* boxTip = nullptr, const char* captionTip = nullptr) {
    EntryLineDecl l;
    l.lineNo = QString::fromLatin1(no);
    l.caption = QString::fromLatin1(caption);
    const QString tip = QString::fromLatin1(caption) + QLatin1Char(':');
    EntryBoxDecl b(QString::fromLatin1(column));
    b.format = QString::fromLatin1(format);
    b.toolTip = boxTip ? QString::fromLatin1(boxTip) : tip;
    l.boxes.push_back(b);
    l.captionToolTip = captionTip ? QString::fromLatin1(captionTip) : tip;
    return l;
}

EntryPageDecl pageDecl(const char* name, const char* module) {
    EntryPageDecl d;
    d.name = QString::fromLatin1(name);
    d.moduleName = QString::fromLatin1(module);
    d.lineNoAfterCaption = true;
    // Equal to the minimum width of the key header's first column, so that the captions of the
    // header and the lines match in width.
    d.captionWidth = 330;
    // Keeps one row above the lines for the key header. A page without a header sets this back to
    // 0.
    d.topRows = 1;
    return d;
}

}  // namespace

namespace rocpnames {

// A ROC/P can have a row for several fiscal years. Sorting by year downwards puts the latest name
// first, and SCHOOL_ID settles the order within a year.
QString rocpName(const QString& idText) {
    return lookUp("SELECT school_district_name FROM OVM_LEAS WHERE lea_type = 6 AND stat_type = 'OPEN' AND "
                  "school_district_id = ? ORDER BY FISCAL_YEAR DESC, SCHOOL_ID",
                  idText);
}

// The parentheses around the two types matter: AND binds tighter than OR, so without them rows of
// type 3 would match whatever their id or status.
QString districtName(const QString& idText) {
    return lookUp("SELECT school_district_name FROM OVM_LEAS WHERE (lea_type = 3 OR lea_type = 2) AND "
                  "stat_type = 'OPEN' AND school_district_id = ? ORDER BY FISCAL_YEAR DESC, SCHOOL_ID",
                  idText);
}

// Matches on school_id, unlike the other two look-ups, which match on school_district_id.
QString schoolName(const QString& idText) {
    return lookUp("SELECT school_name FROM OVM_LEAS WHERE charter_id = 'N' AND lea_type = 4 AND "
                  "stat_type = 'OPEN' AND school_id = ? ORDER BY FISCAL_YEAR DESC",
                  idText);
}

}  // namespace rocpnames

// ---- Key rows ---------------------------------------------------------------------

RocpKeyHeader::RocpKeyHeader(bool withSchool, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RocpKeyHeader"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 8, 0, 10);
    m_grid->setHorizontalSpacing(12);
    QFont bold = font();
    bold.setBold(true);
    // Adds a bold label to the grid and returns it. The fixed captions ignore the result; the id
    // and name labels are kept in members for the setters.
    auto label = [&](const QString& name, const QString& text, int row, int column) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(bold);
        m_grid->addWidget(l, row, column);
        return l;
    };
    label(QStringLiteral("lblFieldsHE0"), QStringLiteral("ROC/P"), 0, 0);
    lblROP = label(QStringLiteral("lblROP"), QString(), 0, 1);
    lblROPName = label(QStringLiteral("lblROPName"), QString(), 0, 2);
    label(QStringLiteral("lblFieldsHH0"), QStringLiteral("School District"), 1, 0);
    lblSD = label(QStringLiteral("lblSD"), QString(), 1, 1);
    lblSDName = label(QStringLiteral("lblSDName"), QString(), 1, 2);
    // Without the school row, lblSchool and lblSchoolName stay null. The code that uses them has
    // to test for that, as the loop below and the school methods do.
    if (withSchool) {
        label(QStringLiteral("lblFieldsHH1"), QStringLiteral("Small High School"), 2, 0);
        lblSchool = label(QStringLiteral("lblSchool"), QString(), 2, 1);
        lblSchoolName = label(QStringLiteral("lblSchoolName"), QString(), 2, 2);
    }
    m_grid->setColumnMinimumWidth(0, 330);
    m_grid->setColumnMinimumWidth(1, 60);
    m_grid->setColumnStretch(2, 1);
    // Long names wrap within the page's width.
    for (QLabel* name : {lblROPName, lblSDName, lblSchoolName})
        if (name) {
            name->setWordWrap(true);
            name->setMaximumWidth(320);
        }
}

void RocpKeyHeader::setROP(const QString& text) {
    // The padded text goes into the label first, and the look-up then reads it from there. "05"
    // parses to 5 again, so the padding does not affect the query.
    lblROP->setText(twoDigits(text));
    lblROPName->setText(rocpnames::rocpName(lblROP->text()));
}

void RocpKeyHeader::setROP_DISTRICT(const QString& text) {
    // No padding here, so ROP_DISTRICT() gives back the text as it was set. Spaces around the id
    // do not disturb the look-up, which trims them.
    lblSD->setText(text);
    lblSDName->setText(rocpnames::districtName(text));
}

void RocpKeyHeader::setROPSchool(const QString& text) {
    // On a header without the school row the call does nothing, and ROPSchool() goes on returning
    // an empty text.
    if (!lblSchool) return;
    lblSchool->setText(twoDigits(text));
    lblSchoolName->setText(rocpnames::schoolName(lblSchool->text()));
}

QString RocpKeyHeader::ROP() const { return lblROP->text(); }
QString RocpKeyHeader::ROP_DISTRICT() const { return lblSD->text(); }
QString RocpKeyHeader::ROPSchool() const { return lblSchool ? lblSchool->text() : QString(); }
QString RocpKeyHeader::RopName() const { return lblROPName->text(); }
QString RocpKeyHeader::SDName() const { return lblSDName->text(); }
QString RocpKeyHeader::SchoolName() const { return lblSchoolName ? lblSchoolName->text() : QString(); }

// ---- Pages -------------------------------------------------------------------------

void RocpPage::SetLEAType(clsGlobalParam& ctx) {
    // Runs under the error guard, with the page's module name and this method's name to identify
    // the place of a failure.
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] { tagword::SetLEAType(Controls(), ctx); });
}

EntryPageDecl ctlRocpSchool_1::declaration() {
    EntryPageDecl d = pageDecl("ctlRocpSchool_11", "ctlRocpSchool_1");
    // A-2 passes its caption as both tips, which drops the added colon. A-4 passes a box tip
    // alone, so its caption tip is still the caption with a colon.
    d.lines = {
        line("A-1",
             "Prior Year concurrently enrolled annual ROC/P ADA in the small high school (First Year Applicant Only)",
             "PriorYearConcurrentlyEnrolledAnnualROCP", kAda),
        line("A-2", "Total Grades 9 - 12  ADA in the small high school", "TotalGrades9to12ADASmallHighSchool", kAda,
             "Total Grades 9 - 12  ADA in the small high school", "Total Grades 9 - 12  ADA in the small high school"),
        line("A-3", "Concurrently enrolled ROC/P ADA in the small high school",
             "ConcurrentlyEnrolledAnnualROCPADASmallHighSchool", kAda),
        line("A-4", "Number of ROC/P Full-time equivalent certificated employees at the small high school",
             "NumberROCPCertifiedEmployeesSmallHighSchool", kAda,
             "Number of ROC/P Full time equivalent certificated employees at the small high school:"),
    };
    return d;
}

ctlRocpSchool_1::ctlRocpSchool_1(QWidget* parent) : RocpPage(parent) {
    build(declaration());
    header = new RocpKeyHeader(true);
    // Row 0 is the one reserved by topRows in the declaration; the lines come below it.
    addControl(header, 0, 0, -1);
    leaTypeAtLayout = false;
}

EntryPageDecl ctlRocpSchool_2::declaration() {
    EntryPageDecl d = pageDecl("ctlRocpSchool_22", "ctlRocpSchool_2");
    // This page has no key header, so no row is kept free.
    d.topRows = 0;
    d.lines = {line("B-1", "Estimated Annual ADA", "EstimatedAnnualADA", "#,##0")};
    return d;
}

ctlRocpSchool_2::ctlRocpSchool_2(QWidget* parent) : RocpPage(parent) {
    build(declaration());
    leaTypeAtLayout = false;
}

EntryPageDecl ctlRocpDistrict_1::declaration() {
    EntryPageDecl d = pageDecl("ctlRocpDistrict_11", "ctlRocpDistrict_1");
    // The blank before the parenthesis belongs to the negative format, so -3.5 shows as " (3.50)".
    d.lines = {line(" ", "Allocated ADA", "AllocatedADA", "#,##0.00; (#,##0.00)")};
    return d;
}

ctlRocpDistrict_1::ctlRocpDistrict_1(QWidget* parent) : RocpPage(parent) {
    build(declaration());
    // Two key rows, ROC/P and district; this page class offers no school accessors.
    header = new RocpKeyHeader(false);
    addControl(header, 0, 0, -1);
    leaTypeAtLayout = false;
}

}  // namespace pd
