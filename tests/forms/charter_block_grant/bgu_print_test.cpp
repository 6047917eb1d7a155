// The printed charter block grant attendance form as File > Print of the
// window gives it: each kind of row (resident, non-resident, hours and days)
// prints on its own pages, and every value box of a row shows that row's
// stored value in the program's display of it.

#include "bgu_fixture.h"

#include "platform/runtime/HeldDisplay.h"

#include <QAction>
#include <QFile>
#include <map>

using namespace pd;
using namespace pd::test;

namespace {

constexpr const char* kAda = "#,##0.00;(#,##0.00)";
constexpr const char* kWhole = "#,##0;(#,##0)";

struct PrintedColumn {
    QString column;
    QString mask;   // empty: the stored text as it stands
};

// What a resident or non-resident row prints: section A (four blocks of ten
// lines, the totals and the enrollment) and section B.
std::vector<PrintedColumn> adaColumns() {
    std::vector<PrintedColumn> out;
    for (int n = 1; n <= 4; ++n)
        for (const char* stem : {"Kinder", "G1to3", "G4to6", "G7to8", "G9to12"}) {
            const QString c = QString::fromLatin1(stem) + QString::number(n);
            out.push_back({c, kAda});
            out.push_back({QStringLiteral("Class") + c, kAda});
        }
    for (const char* c : {"RES_ELEM_ADA_TOT", "RES_HIGH_ADA_TOT", "ClassTotElem", "ClassTotHigh"}) out.push_back({c, kAda});
    for (const char* c : {"RES_ELEM_GRADE1TO12_ENROLL", "RES_HIGH_GRADE1TO12_ENROLL"}) out.push_back({c, kWhole});
    for (const char* c : {"RES_ELEM_SP_ED_KINDER", "ClassB2Elem", "RES_ELEM_SP_ED_56836_1TO3", "ClassB4Elem",
                          "RES_ELEM_SP_ED_56836_4TO6", "ClassB6Elem", "RES_ELEM_SP_ED_56836_7TO8", "ClassB8Elem",
                          "RES_HIGH_SP_ED_56836_9TO12", "ClassB10High"})
        out.push_back({c, kAda});
    return out;
}

// What an hours-and-days row prints besides the ceased-operation answer: the
// date, section C, the days of operation and the ADA by track.
std::vector<PrintedColumn> hoursColumns() {
    std::vector<PrintedColumn> out{{"Dater", ""}};
    for (const char* c : {"ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE", "ELEM_SUMMERSCHL_GRADE7TO12",
                          "HIGH_SUMMERSCHL_GRADE7TO12", "ELEM_SUMMERSCHL_RET_7TO9", "HIGH_SUMMERSCHL_RET_7TO9",
                          "ELEM_SUMMERSCHL_RET_2TO6", "G261Elem", "ELEM_SUMMERSCHL_STAR_2TO6", "G26Star1Elem",
                          "ELEM_SUMMERSCHL_7TO8_INT_PGM", "ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT",
                          "NumberOfSchDayST", "CHECKSBEAppWa"})
        out.push_back({c, kWhole});
    for (const char* t : {"A", "B", "C", "D", "E"}) out.push_back({QString::fromLatin1(t) + "NumberOfSchDayMT", kWhole});
    for (const char* stem : {"KADA", "KClassADA", "G1to3ADA", "G1to3ClassADA", "G4to6ADA", "G4to6ClassADA", "G7to8ADA",
                             "G7to8ClassADA", "G9to12ADA", "G9to12ClassADA"})
        for (const char* t : {"A", "B", "C", "D", "E"}) out.push_back({QString::fromLatin1(t) + stem, kAda});
    return out;
}

const QString kResidentTitle = QStringLiteral("Elementary and High School / NPS/LCI ADA - Resident");
const QString kNonResidentTitle = QStringLiteral("Elementary and High School / NPS/LCI ADA - Non Resident");
const QString kHoursTitle = QStringLiteral("Supplemental and Days of Operation");

// The printed text of a stored value: the program's one display of a number
// under the line's mask, with the decimals a box takes.
QString shown(const Variant& v, const QString& mask) {
    if (v.isNull() || v.isEmpty()) return QString();
    if (mask.isEmpty()) return vb::strOrEmpty(v);
    return vb::formatHeld(v, mask, {.maxDecimals = vb::kBoxDecimals});
}

class BgUPrintTest : public BgUWindowTest {
protected:
    // The school's stored row of a kind (P-2).
    db::RecordsetPtr storedRow(int type) {
        auto rs = std::make_unique<db::Recordset>();
        rs->open("SELECT * FROM ATT_CS_BG_U WHERE SCHOOL_ID = ? AND PERIOD_ID = 2 AND TYPE = ?", conn(),
                 {Variant(school.school), Variant(type)});
        return rs;
    }

    // What one kind of row must print: the text of each box, by box name.
    std::map<QString, QString> expected(int type) {
        std::map<QString, QString> out;
        auto rs = storedRow(type);
        if (rs->EOF()) return out;
        for (const PrintedColumn& c : type == 2 ? hoursColumns() : adaColumns()) {
            const QString text = shown(rs->value(c.column), c.mask);
            if (!text.isEmpty()) out[QStringLiteral("txt") + c.column] = text;
        }
        if (type == 2) {
            const Variant day = rs->value("OptionDay");
            out[QStringLiteral("txt200")] = !day.isNull() && day.toLong() != 0 ? "Yes" : "No";
        }
        return out;
    }

    // File > Print of the window into a PDF; what each kind of row printed
    // (by the title its pages start under), box by box, and the PDF's text.
    struct Printout {
        std::map<QString, std::map<QString, QString>> byTitle;
        QStringList titles;   // in print order
        QString pdf;
    };
    Printout print(frmATT_CS_BG_U& w) {
        Printout out;
        const QString pdf = dir.file("bgu.pdf");
        QFile::remove(pdf);
        setFormReportPreviewHook([&](FormReport& r) {
            r.layout().renderToPdf(pdf);
            QString title;
            for (const report::DrawnText& t : r.layout().lastRender()) {
                if (t.control == QLatin1String("lblTitle") || t.control == QLatin1String("lblSupplemental")) {
                    title = t.text;
                    out.titles << title;
                } else if (t.control.startsWith(QLatin1String("txt"))) {
                    EXPECT_FALSE(title.isEmpty()) << "a box printed before any row's title: " << t.control.toStdString();
                    EXPECT_TRUE(out.byTitle[title].emplace(t.control, t.text).second)
                        << title.toStdString() << ": " << t.control.toStdString() << " printed twice";
                }
            }
        });
        ui::MsgBoxScript::clear();
        w.action("mnuFile_Print")->trigger();
        setFormReportPreviewHook({});
        EXPECT_EQ(boxTexts(), QStringList{});
        EXPECT_TRUE(readPdfText(pdf, &out.pdf));
        return out;
    }

    // Every stored value of each kind printed where its box stands, and
    // nothing else in the boxes.
    void expectPrintedAsStored(const Printout& p, const std::vector<std::pair<int, QString>>& kinds) {
        QStringList titles;
        for (const auto& [type, title] : kinds) {
            titles << title;
            SCOPED_TRACE(title.toStdString());
            const std::map<QString, QString> want = expected(type);
            EXPECT_FALSE(want.empty());
            const auto it = p.byTitle.find(title);
            ASSERT_NE(it, p.byTitle.end()) << "the row's pages are not printed";
            EXPECT_EQ(it->second, want);
            for (const auto& [box, text] : want)
                EXPECT_TRUE(p.pdf.contains(text)) << box.toStdString() << " \"" << text.toStdString() << "\"";
        }
        EXPECT_EQ(p.titles, titles);
    }
};

}  // namespace

// A school with no rows adds its resident row in the window, types into the
// open boxes of its pages and saves it: the printout shows what was stored
// (the typed values and the totals the save computed), and nothing of the
// kinds it does not have.
TEST_F(BgUPrintTest, AResidentRowTypedInTheWindowPrintsItsStoredValues) {
    conn().execute("DELETE FROM ATT_CS_BG_U WHERE SCHOOL_ID = ?", {Variant(school.school)});
    frmATT_CS_BG_U& w = open();
    addNew("Elementary and High School - NPS/LCI ADA - Resident");
    ASSERT_TRUE(w.bNewRecord());
    int typed = 0;
    for (EntryPage* page : {static_cast<EntryPage*>(w.ctlATT_CS_BG_U_11), static_cast<EntryPage*>(w.ctlAttCsBgU4_)})
        for (QWidget* b : page->boxes()) {
            auto* n = qobject_cast<ui::NumericBox*>(b);
            if (!n || !n->isEnabled() || n->isReadOnly()) continue;
            // 11.25, 12.5, 13.75, ...: some with a decimal a whole-number line
            // does not show.
            type(n, QString::number(11 + typed * 1.25, 'f', 2));
            ++typed;
        }
    ASSERT_GT(typed, 20);
    ASSERT_TRUE(w.Save()) << boxTexts().join('\n').toStdString();
    ASSERT_EQ(storedRows(), QStringList{"99203/1/45"});

    const Printout p = print(w);
    expectPrintedAsStored(p, {{1, kResidentTitle}});
}

// A school with a row of each kind, every printed column holding a value of
// its own (negatives, decimals beyond a whole-number line's): each kind prints
// its own row's values in its own boxes, resident, non-resident, then hours
// and days.
TEST_F(BgUPrintTest, EachKindOfRowPrintsItsOwnStoredValues) {
    struct Kind {
        int type;
        QString title;
        double base;
    };
    const Kind kinds[] = {{1, kResidentTitle, 1000}, {11, kNonResidentTitle, 2000}, {2, kHoursTitle, 3000}};
    for (const Kind& k : kinds) {
        const std::vector<PrintedColumn> columns = k.type == 2 ? hoursColumns() : adaColumns();
        QStringList sets;
        db::Params values;
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString& c = columns[i].column;
            if (c == QLatin1String("Dater")) {
                sets << c + " = ?";
                values.push_back(Variant(QStringLiteral("9/3/2002")));
                continue;
            }
            if (c == QLatin1String("CHECKSBEAppWa")) {
                sets << c + " = 1";
                continue;
            }
            // Distinct in every column and kind; every fourth negative, every
            // third with a second decimal.
            double v = k.base + double(i) + (i % 3 == 0 ? 0.75 : 0.5);
            if (i % 4 == 1) v = -v;
            sets << c + " = ?";
            values.push_back(Variant(v));
        }
        if (k.type == 2) sets << "OptionDay = 1";
        values.push_back(Variant(school.school));
        values.push_back(Variant(k.type));
        conn().execute("UPDATE ATT_CS_BG_U SET " + sets.join(", ") +
                           " WHERE SCHOOL_ID = ? AND PERIOD_ID = 2 AND TYPE = ?",
                       values);
    }
    setStatus(45, 2, "3, 0, 0, NULL, '1/2/2003'");
    frmATT_CS_BG_U& w = open();
    const Printout p = print(w);
    expectPrintedAsStored(p, {{1, kResidentTitle}, {11, kNonResidentTitle}, {2, kHoursTitle}});
    // Shown as the program shows held values: a negative in brackets, a
    // decimal a whole-number line does not show kept.
    EXPECT_TRUE(p.pdf.contains("(1,001.50)"));
    EXPECT_TRUE(p.pdf.contains("3,017.5"));
}
