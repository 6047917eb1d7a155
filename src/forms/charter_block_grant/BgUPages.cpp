/*
 * Static line tables drive two of the pages: declaration() turns each table row into a caption and
 * entry boxes for the EntryPage base, and the constructor walks the same table again to put
 * placeholders into the cells left without a box. Both walks depend on table order, because grid
 * rows are counted from it. The third page leaves its layout to DaysOfOperationPage. After
 * construction m_recordType is in control: it starts at 0, so setRecordType has to run before
 * SetLEAType, which reads the type and opens or closes the controls.
 */
#include "forms/charter_block_grant/BgUPages.h"

#include "entry_screen_services/PageCopy.h"
#include "forms/charter_common/PlaceholderBox.h"
#include "foundation/ErrHandler.h"
#include "foundation/Utilities.h"

#include "platform/ui/MaskedDateBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QScrollArea>
#include <QLabel>
#include <QScrollBar>

namespace pd {

namespace bgu {

// The predicate is asked once per call, so the boxes of one call end up all open or all grey. With
// isAdaType, type 11 enables them and type 2 disables them, as does a type the predicate does not
// know.
void openForRecordType(const QList<QWidget*>& boxes, std::int16_t type, bool (*open)(std::int16_t)) {
    if (type == 0) return;
    const bool on = open(type);
    for (QWidget* w : boxes) {
        if (on) EnableControl(w);
        else DisableControl(w);
    }
}

}  // namespace bgu

namespace {

// The part after the semicolon is the pattern for negative amounts: 1234.5 reads 1,234.50 and
// -1234.5 reads (1,234.50).
constexpr const char* kAdaFormat = "#,##0.00;(#,##0.00)";
constexpr const char* kCountFormat = "#,##0;(#,##0)";
constexpr const char* kEntryTag = "1";
constexpr const char* kGreyTag = "W";
constexpr int kBoxColumn = 2;   // grid column of the Elementary boxes

bool isHoursType(std::int16_t type) { return type == bgu::kHoursAndDays; }

// The boxes of a page whose Tag is one of tags.
QList<QWidget*> tagged(const EntryPage& page, const QStringList& tags) {
    QList<QWidget*> out;
    // The whole tag string must match: "1" does not pick up "W;disabled", so the total boxes stay
    // out of the result.
    for (QWidget* w : page.boxes())
        if (tags.contains(controlTag(w))) out << w;
    return out;
}

// ---- Section A ------------------------------------------------------------------

struct AdaLine {
    // The number is also parsed: the constructor takes the digits after "A-" for the placeholder's
    // name, so the two-character prefix must stay.
    QString no;
    QString caption;
    QString column;   // empty for a heading
    bool high = false;
    bool total = false;
    bool count = false;
};

const QStringList& sectionHeadings() {
    static const QStringList h = {
        QStringLiteral("Regular Elementary and High School"),
        QStringLiteral("Extended Year Special Education Special Day Class (Divisor 175 Days)"),
        QStringLiteral("Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]  "
                       "(Divisor 175 Days)"),
        QStringLiteral("Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]  "
                       "(Divisor 175 Days)"),
    };
    return h;
}

// The captions of the classroom-based lines that do not read as the rest.
QString classCaption(int line) {
    if (line == 2) return QStringLiteral("Classroom-based ADA Included in line A-1");
    if (line == 22 || line == 28)
        return QStringLiteral("Classroom-based  ADA included in line A-%1").arg(line - 1);
    return QStringLiteral("Classroom-based ADA included in line A-%1").arg(line - 1);
}

const std::vector<AdaLine>& adaLines() {
    static const std::vector<AdaLine> lines = [] {
        std::vector<AdaLine> l;
        const char* spans[] = {"Kinder", "G1to3", "G4to6", "G7to8", "G9to12"};
        const char* captions[] = {"Total Kindergarten ", "Total Grades 1 - 3 ", "Total Grades 4 - 6 ",
                                  "Total Grades 7 - 8 ", "Total Grades 9 - 12 "};
        for (int s = 1; s <= 4; ++s) {
            l.push_back({QString(), sectionHeadings().at(s - 1), QString()});
            for (int g = 0; g < 5; ++g) {
                // Ten line numbers per section, two per grade span. Section 3 with the last span
                // (g = 4) gives 20 + 8 + 1 = 29: A-29 is bound to G9to123 and A-30 to
                // ClassG9to123.
                const int n = (s - 1) * 10 + g * 2 + 1;
                const bool high = g == 4;
                const QString field = QString::fromLatin1(spans[g]) + QString::number(s);
                l.push_back({QStringLiteral("A-%1").arg(n), QString::fromLatin1(captions[g]), field, high});
                l.push_back({QStringLiteral("A-%1").arg(n + 1), classCaption(n + 1), QStringLiteral("Class") + field,
                             high});
            }
        }
        l.push_back({QStringLiteral("A-41"), QStringLiteral("ADA Totals"), QStringLiteral("RES_ELEM_ADA_TOT"), false,
                     true});
        l.push_back({QStringLiteral("A-42"), QStringLiteral("Classroom-based ADA totals"),
                     QStringLiteral("ClassTotElem"), false, true});
        l.push_back({QStringLiteral("A-43"),
                     QStringLiteral("Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A"),
                     QStringLiteral("RES_ELEM_GRADE1TO12_ENROLL"), false, false, true});
        return l;
    }();
    return lines;
}

// The High School column of the three closing lines.
QString highColumnOf(const QString& elem) {
    if (elem == QLatin1String("RES_ELEM_ADA_TOT")) return QStringLiteral("RES_HIGH_ADA_TOT");
    if (elem == QLatin1String("ClassTotElem")) return QStringLiteral("ClassTotHigh");
    return QStringLiteral("RES_HIGH_GRADE1TO12_ENROLL");
}

EntryBoxDecl adaBox(const QString& column, const QString& tag, const char* format, const QString& tip) {
    EntryBoxDecl b(column, tag, tip);
    b.format = QString::fromLatin1(format);
    b.maxDigits = 10;
    b.allowNegative = true;
    return b;
}

// ---- Section C ------------------------------------------------------------------

struct HoursLine {
    const char* no;
    const char* caption;
    const char* elem;
    // Exactly one of high and unused is set in each row of the table. With high null, the
    // declaration adds just the Elementary box and the constructor fills the empty cell from
    // unused; setting both would put two controls into one cell.
    const char* high;        // column, or nullptr with unused set
    const char* unused;      // the placeholder of the High School cell
    bool total;
};

const std::vector<HoursLine>& hoursLines() {
    static const std::vector<HoursLine> l = {
        {"C-1", "Grades K - 12 Core Instruction", "ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE",
         nullptr, false},
        {"C-2", "Grades 7 - 12 Remedial Instruction", "ELEM_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_GRADE7TO12",
         nullptr, false},
        {"C-3", "Grades 2 - 9 for Pupils Retained/Recommended for Retention", "ELEM_SUMMERSCHL_RET_7TO9",
         "HIGH_SUMMERSCHL_RET_7TO9", nullptr, false},
        {"C-4", "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_RET_2TO6", nullptr, "unused1", false},
        {"C-5",
         "Grades 2 - 6 Pupils At Risk of Retention (Report only hours served from January 1, 2003 through June 30, "
         "2003)",
         "G261Elem", nullptr, "unused2", false},
        {"C-6", "Grades 2 - 6 Low STAR Score  (Report only hours served prior to January 1, 2003)",
         "ELEM_SUMMERSCHL_STAR_2TO6", nullptr, "unused3", false},
        {"C-7", "Grades 2 - 6 Low STAR Score  (Report only hours served from January 1, 2003 through June 30, 2003)",
         "G26Star1Elem", nullptr, "unused4", false},
        {"C-8", "Grades 7 - 8 Intensive Algebra Instruction Academies Program", "ELEM_SUMMERSCHL_7TO8_INT_PGM",
         nullptr, "unused5", false},
        {"C-9", "Total Supplemental Instructional Hours", "ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT", nullptr,
         true},
    };
    return l;
}

// Rows of the hours page's grid: the first-year answer, the date, the
// column headings, the section heading, then C-1.
constexpr int kFirstYearRow = 0;
// These rows mirror the four lines that declaration() pushes ahead of the table, at rows 0 to 3. A
// line added there must move them too, or labels and placeholders land beside the wrong captions.
constexpr int kHoursHeadingsRow = 2;
constexpr int kFirstHoursRow = 4;

QLabel* boldLabel(const QString& text, const QString& name) {
    auto* h = new QLabel(text);
    h->setObjectName(name);
    h->setAlignment(Qt::AlignCenter);
    QFont f = h->font();
    f.setBold(true);
    h->setFont(f);
    return h;
}

}  // namespace

// ---- ctlATT_CS_BG_U_1 -----------------------------------------------------------------

EntryPageDecl ctlATT_CS_BG_U_1::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlATT_CS_BG_U_11");
    d.moduleName = QStringLiteral("ctlATT_CS_BG_U_1");
    d.columnHeadings = {QStringLiteral("Elementary"), QStringLiteral("High School")};
    d.columnMajor = true;
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    d.headingWidth = 520;
    d.topRows = 1;   // the residence of the row
    for (const AdaLine& a : adaLines()) {
        EntryLineDecl line;
        line.lineNo = a.no;
        line.caption = a.caption;
        if (!a.column.isEmpty()) {
            // The trim drops the trailing blank that the grade captions carry, so "Total
            // Kindergarten " becomes the tip "Total Kindergarten:".
            const QString tip = a.caption.trimmed() + u':';
            const char* format = a.count ? kCountFormat : kAdaFormat;
            const QString tag = QString::fromLatin1(a.total ? kGreyTag : kEntryTag);
            // Closing lines have a box in both columns. On the totals the tag also carries
            // ";disabled", while A-43 keeps tag 1 and so opens and closes with the entry boxes.
            if (a.total || a.count) {
                line.boxes.push_back(adaBox(a.column, a.total ? tag + QStringLiteral(";disabled") : tag, format, tip));
                line.boxes.push_back(
                    adaBox(highColumnOf(a.column), a.total ? tag + QStringLiteral(";disabled") : tag, format, tip));
            } else if (a.high) {
                // The empty declaration holds the Elementary position, so that the real box comes
                // second, under High School. Without it A-9 would sit under Elementary.
                line.boxes.push_back(EntryBoxDecl());
                line.boxes.push_back(adaBox(a.column, tag, format, tip));
            } else {
                line.boxes.push_back(adaBox(a.column, tag, format, tip));
            }
        }
        d.lines.push_back(std::move(line));
    }
    return d;
}

ctlATT_CS_BG_U_1::ctlATT_CS_BG_U_1(QWidget* parent) : EntryPage(declaration(), parent) {
    // The other column of: grey, 0.00, no column of the row.
    int row = 2;   // residence header, column headings
    // row advances for headings and closing lines as well, which keeps it level with the declared
    // lines. The first heading is at row 2, A-1 at 3, A-10 at 12, the second heading at 13 and
    // A-11 at 14.
    for (const AdaLine& a : adaLines()) {
        if (!a.column.isEmpty() && !a.total && !a.count) {
            const int n = a.no.mid(2).toInt();
            addPlaceholderBox(*this, QStringLiteral("Unused%1").arg(n), QString::fromLatin1(kGreyTag),
                              QString::fromLatin1(kAdaFormat), QString(), row, kBoxColumn + (a.high ? 0 : 1));
        }
        ++row;
    }
}

QWidget* ctlATT_CS_BG_U_1::unused(int line) const {
    for (QWidget* w : Controls())
        if (w->objectName() == QStringLiteral("Unused%1").arg(line)) return w;
    return nullptr;
}

void ctlATT_CS_BG_U_1::SetLEAType(clsGlobalParam& /*ctx*/) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] {
        // Tag 1 covers the 40 section lines with one box each plus the two boxes of A-43. The
        // totals are tagged W and are left alone whatever the type.
        bgu::openForRecordType(tagged(*this, {QString::fromLatin1(kEntryTag)}), m_recordType, &bgu::isAdaType);
    });
}

void ctlATT_CS_BG_U_1::scrollIntoView(QWidget* w) {
    // G9to121 is the span G9to12 of section 1, the box of A-9. The reset has to come before the
    // base call; after it, it would undo the scrolling done there.
    if (w == box(QStringLiteral("G9to121"))) picParent->verticalScrollBar()->setValue(0);
    EntryPage::scrollIntoView(w);
}

// ---- ctlATT_CS_BG_U_2 -----------------------------------------------------------------

EntryPageDecl ctlATT_CS_BG_U_2::declaration() {
    EntryPageDecl d;
    d.name = QStringLiteral("ctlATT_CS_BG_U_22");
    d.moduleName = QStringLiteral("ctlATT_CS_BG_U_2");
    d.columnMajor = true;
    d.lineNoAfterCaption = true;
    d.captionWidth = 390;
    d.headingWidth = 520;
    auto plain = [](const char* no, const char* caption) {
        EntryLineDecl l;
        l.lineNo = QString::fromLatin1(no);
        l.caption = QString::fromUtf8(caption);
        return l;
    };
    d.lines.push_back(plain(" ", "Is this Charter School in its First Year of Operation?"));
    EntryLineDecl date = plain("A", "Enter Date (month, day, year) that instruction commenced");
    // Tag Z keeps the date apart from the hours boxes tagged 2. SetLEAType asks for both tags and
    // then lets the first-year answer decide on the date.
    date.boxes.push_back(EntryBoxDecl(QStringLiteral("Dater"), QStringLiteral("Z")));
    d.lines.push_back(date);
    d.lines.push_back(plain(" ", ""));   // column headings
    EntryLineDecl heading;
    heading.caption =
        QStringLiteral("Supplemental Instruction Hours - Summer School/Before School/After School/Saturday/Intersession");
    d.lines.push_back(heading);
    for (const HoursLine& h : hoursLines()) {
        EntryLineDecl line = plain(h.no, h.caption);
        // The tip has to be set before the box lambda runs, as the lambda reads line.toolTip
        // through its reference capture.
        line.toolTip = line.caption + u':';
        const QString tag = QString::fromLatin1(h.total ? "W;disabled" : "2");
        auto box = [&](const char* column) {
            EntryBoxDecl b(QString::fromLatin1(column), tag, line.toolTip);
            b.format = QString::fromLatin1(kCountFormat);
            b.maxDigits = 7;
            return b;
        };
        line.boxes.push_back(box(h.elem));
        if (h.high) line.boxes.push_back(box(h.high));
        d.lines.push_back(std::move(line));
    }
    return d;
}

ctlATT_CS_BG_U_2::ctlATT_CS_BG_U_2(QWidget* parent) : EntryPage(declaration(), parent) {
    addControl(boldLabel(QStringLiteral("Elementary"), QStringLiteral("lblFieldsHE")), kHoursHeadingsRow, kBoxColumn);
    addControl(boldLabel(QStringLiteral("High School"), QStringLiteral("lblFieldsHH")), kHoursHeadingsRow,
               kBoxColumn + 1);
    int row = kFirstHoursRow;
    for (const HoursLine& h : hoursLines()) {
        if (h.unused)
            addPlaceholderBox(*this, QString::fromLatin1(h.unused), QString::fromLatin1(kGreyTag),
                              QString::fromLatin1(kCountFormat), QString(), row, kBoxColumn + 1);
        ++row;
    }
    m_questions = new CharterQuestions(this, kFirstYearRow, kBoxColumn + 1);
    setLeadingTabStops(m_questions->tabStops());
}

void ctlATT_CS_BG_U_2::SetLEAType(clsGlobalParam& ctx) {
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] {
        if (m_recordType == 0) return;
        const bool hours = isHoursType(m_recordType);
        // This pass goes by record type alone. It runs first so that the first-year answer below
        // has the last word on txtDater.
        bgu::openForRecordType(tagged(*this, {QStringLiteral("2"), QStringLiteral("Z")}), m_recordType, &isHoursType);
        CharterQuestions& q = *m_questions;
        if (!hours) {
            // No first year for an ADA record: No, and nothing to answer.
            setQuietly([&] {
                q.setOptionYes(false);
                q.setOptionNo(true);
            });
            q.Opt1->setEnabled(false);
            q.Opt2->setEnabled(false);
        } else {
            q.Opt1->setEnabled(true);
            q.Opt2->setEnabled(true);
            // With neither answer given, neither call runs on txtDater. The branch restores no
            // answer either: a No set for an earlier ADA record still closes the date unless
            // something else has changed it since.
            if (q.OptionYes()) EnableControl(q.txtDater);
            if (q.OptionNo()) DisableControl(q.txtDater);
        }
        // The ceased-operation pair needs both conditions: type 2 in period 2 opens it, type 2 in
        // period 3 closes it, and type 1 or 11 closes it in any period.
        const bool ceaseOpen = hours && ctx.ReportPeriod != 3;
        q.OpDayYes->setEnabled(ceaseOpen);
        q.OpDayNo->setEnabled(ceaseOpen);
    });
}

// ---- ctlATT_CS_BG_U_3 -----------------------------------------------------------------

ctlATT_CS_BG_U_3::ctlATT_CS_BG_U_3(QWidget* parent)
    : DaysOfOperationPage(QStringLiteral("ctlATT_CS_BG_U_33"), QStringLiteral("ctlATT_CS_BG_U_3"), parent, u'D') {}

void ctlATT_CS_BG_U_3::SetLEAType(clsGlobalParam& ctx) {
    // Type 0 goes to the base class together with type 2, unlike the other pages, which return
    // without a change. A type the constants do not list, such as 5, counts as not hours and
    // closes the page.
    if (m_recordType == 0 || isHoursType(m_recordType)) {
        DaysOfOperationPage::SetLEAType(ctx);
        return;
    }
    guarded(moduleName(), QStringLiteral("SetLEAType"), [&] {
        setQuietly([&] {
            setSingleTrack(false);
            setMultiTrack(false);
        });
        for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2),
                           static_cast<QWidget*>(CHECKSBEAppWa)})
            w->setEnabled(false);
        for (QWidget* w : boxes()) DisableControl(w);
        DisableControl(cboTrack);
    });
}

}  // namespace pd
