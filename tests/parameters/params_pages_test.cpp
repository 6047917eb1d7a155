// The two "original beside new" pages as declared: line labels, captions and
// display formats, the box-to-column rule, the change mark of typed edits and
// program writes, and the preload heading.
#include "TestSupport.h"

#include "foundation/clsGlobalParam.h"
#include "parameters/ValuePairPage.h"
#include "parameters/ctlLeaSelpaParams_1.h"
#include "parameters/ctlParam_1.h"
#include "parameters/ctlPreload_1.h"
#include "platform/db/Recordset.h"
#include "platform/ui/NumericBox.h"

#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pd;

namespace {

// The cast gives null for a box of another class, so a wrong column name or box type shows up as a
// null pointer.
ui::NumericBox* numBox(EntryPage& p, const QString& column) { return qobject_cast<ui::NumericBox*>(p.box(column)); }

}  // namespace

TEST(ParamPage, LinesCarryUniqueLabelsAndTheirCaptionsAsShown) {
    const auto& lines = ctlParam_1::lines();
    ASSERT_EQ(lines.size(), 91u);
    QSet<QString> labels, columns;
    for (const auto& l : lines) {
        EXPECT_FALSE(labels.contains(l.lineNo)) << l.lineNo.toStdString();
        // Columns are compared in upper case because filling and copying match them without regard
        // to case; two that differ only in case would claim the same field.
        EXPECT_FALSE(columns.contains(l.column.toUpper())) << l.column.toStdString();
        // The suffix "Actual" tells an original box from a new one, so a column that held the word
        // itself would blur the two names.
        EXPECT_FALSE(l.column.toUpper().contains("ACTUAL"));
        labels << l.lineNo;
        columns << l.column.toUpper();
    }
    struct Case { int line; const char* caption; const char* column; };
    const Case cases[] = {
        {9, "Infaltion Increase", "InflIncrease"},
        {11, "Maximum Adult Revenue Limit", "MaxAdltRevLtFActor"},
        {37, "Apperentice Program Factor", "AppPgmFactor"},
        {66, "Small District Detertmination - Intensive Algebra", "SuppInsFactor4a"},
        {82, "First Time Offenders Supplemental Academic Hourly Rate - High-Risk Youth", "HRiskAcaPerHrFT"},
        {86, "Transitioning Youth  Non-Academic Supervised Hourly Rate - High-Risk Youth", "HRiskNonAcaPerHrTY"},
        {88, "Other SELPA", "OtherSELPAs"},
        {91, "Threshload SELPA", "ThreSELPa"},
    };
    for (const Case& c : cases) {
        const auto& l = lines.at(static_cast<size_t>(c.line - 1));
        EXPECT_EQ(l.lineNo, QStringLiteral("A-%1").arg(c.line));
        EXPECT_EQ(l.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(l.column, QString::fromUtf8(c.column));
    }
}

TEST(ParamPage, BoxesShowTheirLinesFormats) {
    ctlParam_1 page;
    struct Case { const char* column; double value; const char* shown; };
    // AddFudnRate shows a negative in parentheses after a leading space, while TaxPerADA shows a
    // minus sign. ElemCap pads 0.5 to five decimals, and HRiskEnrCapFT shows 4600 without a group
    // separator.
    const Case cases[] = {
        {"AddFudnRate", 1234.5, "1,234.50"},
        {"AddFudnRate", -2, " (2.00)"},
        {"ElemCap", 0.5, "0.50000"},
        {"TaxPerADA", -3, "-3"},
        {"CumCOLA", 1.0535, "1.0535"},
        {"ProOneTimeFactor", 0.99870231, "0.99870231"},
        {"StatewideAverageRevenueLimitGrowth", 3120.5, "3,120.5"},
        {"HRiskEnrCapFT", 4600, "4600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The new box and its original share one format, so each case runs twice, for example on
        // ElemCap and then on ElemCapActual.
        for (const QString& name : {QString::fromLatin1(c.column), QString::fromLatin1(c.column) + "Actual"}) {
            ui::NumericBox* b = numBox(page, name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            page.setValue(name, c.value);
            EXPECT_EQ(b->formattedText(), QString::fromLatin1(c.shown));
            // Formatting must not touch the number held: the box that shows " (2.00)" still reads
            // back as -2.
            EXPECT_DOUBLE_EQ(page.value(name), c.value);
        }
    }
}

TEST(ParamPage, TheBoxRuleBindsEveryLineToItsColumnInBothTables) {
    ctlParam_1 page;
    const auto bound = params::boundBoxes(page);
    // Two boxes to a line, the new value and the original: 182 for the 91 lines.
    ASSERT_EQ(bound.size(), 2 * ctlParam_1::lines().size());
    int originals = 0;
    for (const auto& b : bound) {
        // Column COLA must be bound to txtCOLA for the new value and to txtCOLAActual for the
        // original.
        EXPECT_EQ(b.box->objectName(), "txt" + b.column + (b.original ? "Actual" : ""));
        if (b.original) {
            ++originals;
            // The originals are closed as soon as the page is built; SetLEAType has not been
            // called here.
            EXPECT_FALSE(b.box->isEnabled()) << b.column.toStdString();
        }
    }
    EXPECT_EQ(originals, 91);
    // The tab sequence runs down the new values to the end, the four lines
    // after the high-risk youth lines included.
    QStringList newValues;
    // Dropping the closed boxes leaves the new values in the page's own order, so index 81 is line
    // A-82.
    for (QWidget* w : page.boxes())
        if (w->isEnabled()) newValues << w->objectName();
    ASSERT_EQ(newValues.size(), 91);
    EXPECT_EQ(newValues.first(), "txtMealsFactor");
    EXPECT_EQ(newValues.at(81), "txtHRiskAcaPerHrFT");
    EXPECT_EQ(newValues.last(), "txtThreSELPa");
}

TEST(ParamPage, FillAndCopyMatchColumnsWithoutRegardToCaseAndNameWhatIsMissing) {
    ctlParam_1 page;
    auto field = [](const char* name, int type) {
        db::FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        return f;
    };
    // The row covers three situations at once: a field that is no line of the page, a column
    // spelled in another case, and a column present but null.
    auto rs = db::Recordset::fabricate({field("FISCAL_YEAR", 3), field("mealsfactor", 5), field("COLA", 5)});
    rs->appendRow({Variant(2002), Variant(1.25), Variant()});
    // The spy is attached before the fill so that it would catch a change signal sent during it.
    QSignalSpy changed(&page, &EntryPage::PropChanged);
    const QStringList missing = params::fillColumn(page, rs.get(), false);
    EXPECT_EQ(changed.count(), 0);   // the program's write
    EXPECT_DOUBLE_EQ(page.value("MealsFactor"), 1.25);
    EXPECT_DOUBLE_EQ(page.value("COLA"), 0.0);   // null shows 0
    // Of the 91 columns only MealsFactor and COLA have a field here, which leaves 89 to be named.
    EXPECT_EQ(missing.size(), 89);
    EXPECT_TRUE(missing.contains("FoundFactor"));
    // Missing means that the recordset has no such field. COLA has one, and its null value does
    // not put it on the list.
    EXPECT_FALSE(missing.contains("COLA"));
    // The original column is left alone by a fill of the new one.
    EXPECT_DOUBLE_EQ(page.value("MealsFactorActual"), 0.0);

    page.setValue("COLA", 1.0202);
    // The 9 in the original box is there to be ignored: had the copy taken the wrong column, COLA
    // in the row would read 9 instead of 1.0202.
    page.setValue("COLAActual", 9);
    const QStringList notCopied = params::copyNewValues(page, *rs);
    EXPECT_EQ(notCopied.size(), 89);
    EXPECT_DOUBLE_EQ(rs->value("COLA").toDouble(), 1.0202);
    // The 1.25 makes the round trip from the field "mealsfactor" to the box and back, matched both
    // ways despite the different case.
    EXPECT_DOUBLE_EQ(rs->value("MealsFactor").toDouble(), 1.25);
}

TEST(ParamPage, APropertyWriteLeavesTheNextTypedEditMarked) {
    ctlParam_1 page;
    page.show();
    QSignalSpy changed(&page, &EntryPage::PropChanged);
    ui::NumericBox* b = numBox(page, "COLA");
    // The same value twice: the second write changes nothing on screen.
    page.setValue("COLA", 2);
    // If the page silenced its own writes with a mark that only a change of text clears, this
    // second write would leave the mark standing and the user's next key would go unreported. The
    // typed 3 below proves that it does not.
    page.setValue("COLA", 2);
    EXPECT_EQ(changed.count(), 0);
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, "3");
    // At least one signal, not exactly one, since replacing the selected text may be reported in
    // more than one step.
    EXPECT_GE(changed.count(), 1);
    EXPECT_DOUBLE_EQ(b->value(), 3.0);
}

// The parameter boxes read a number typed or pasted as the boxes show it,
// whole: group separators between groups of three, a "$" and parentheses for
// a negative. A text that does not read whole keeps the value last read and
// stays in the box as typed, to be refused by name at the save; nothing typed
// is dropped.
TEST(ParamPage, ANumberTypedAsShownReadsWholeInEveryParameterWindow) {
    ctlParam_1 param;
    ctlPreload_1 preload;
    ctlLeaSelpaParams_1 selpa;
    struct Case {
        EntryPage* page;
        const char* column;
        const char* typed;
        double value;
        const char* unread;   // the text left unread, "" when it reads
    };
    // Keys arrive one at a time, so the value expected for an unread text is the last stage that
    // read whole. "1,02" reads as 1 after its first key and as nothing valid afterwards, so 1
    // stays. "12-3" stops at 12 in the same way. "(500" never reads at any stage and keeps the
    // starting 0.
    const Case cases[] = {
        {&param, "COLA", "1,250,000", 1250000, ""},
        {&param, "COLA", "-1,500.25", -1500.25, ""},
        {&param, "COLA", "(500)", -500, ""},
        {&param, "COLA", "$1,250.50", 1250.5, ""},
        {&param, "COLA", "12a", 12, "12a"},                   // the letter stays, to be refused
        {&param, "COLA", "1,02", 1, "1,02"},                  // not 102
        {&param, "COLA", "1.02345", 1.02345, ""},             // finer than the line shows
        {&param, "COLA", "12-3", 12, "12-3"},
        {&preload, "PyAmtMeal", "1,250,000.5", 1250000.5, ""},
        {&preload, "PyAmtMeal", "(1,250.75)", -1250.75, ""},
        {&preload, "PyAmtMeal", "(500", 0, "(500"},
        {&selpa, "InAllocRs", "2,000", 2000, ""},
        {&selpa, "InAllocRs", "( 3.5 )", -3.5, ""},
        {&selpa, "InAllocRs", "5)", 5, "5)"},
    };
    for (const Case& c : cases) {
        c.page->show();
        ui::NumericBox* b = numBox(*c.page, c.column);
        ASSERT_NE(b, nullptr) << c.column;
        // Cases share boxes, COLA being used eight times. Starting from 0 keeps the number left by
        // the case before from passing as this one's result.
        b->setValue(0);
        b->setFocus();
        // With everything selected, the first key replaces the shown zero instead of adding to it.
        b->selectAll();
        QTest::keyClicks(b, QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(b->value(), c.value) << c.column << " " << c.typed;
        EXPECT_EQ(b->unreadText(), QString::fromLatin1(c.unread)) << c.column << " " << c.typed;
        // Leaving the box shows the number read, or keeps the text that did not read.
        b->clearFocus();
        // The text is compared only when it did not read. A number that did read may be shown
        // again in the line's format, so its text can differ from what was typed.
        if (*c.unread) { EXPECT_EQ(b->text(), QString::fromLatin1(c.unread)) << c.typed; }
    }
    // A pasted text is read whole too; one with a letter stays unread.
    ui::NumericBox* b = numBox(param, "COLA");
    b->setValue(0);
    b->setFocus();
    b->selectAll();
    // Inserting through the editor changes the text in one step, as a paste does, so there are no
    // half-typed stages to read.
    b->editor()->insert(QStringLiteral("(1,250,000.00)"));
    EXPECT_DOUBLE_EQ(b->value(), -1250000.0);
    b->editor()->selectAll();
    b->editor()->insert(QStringLiteral("1,2x"));
    // Typed key by key, "1,2x" would have read as 1 at its first key. Inserted whole, it never
    // reads, and the number from the paste before it stays.
    EXPECT_DOUBLE_EQ(b->value(), -1250000.0);
    EXPECT_EQ(b->unreadText(), "1,2x");
}

TEST(PreloadPage, LinesFormatsAndTooltips) {
    const auto& lines = ctlPreload_1::lines();
    int values = 0;
    QStringList headings;
    for (const auto& l : lines) {
        // A line without a column is a heading and has no boxes, so the list of 62 lines splits
        // into 46 values and 16 headings.
        if (l.column.isEmpty()) headings << l.caption;
        else ++values;
    }
    EXPECT_EQ(values, 46);
    EXPECT_EQ(headings.size(), 16);
    EXPECT_EQ(headings.first(), "School District Meals for Needy Pupil Report");
    EXPECT_EQ(headings.last(), "High Risk Youth - Funding CAP");

    ctlPreload_1 page;
    struct Case { const char* column; double value; const char* shown; const char* tip; };
    // The same box is tried with and without decimals where the format is flexible: ADANResCHD
    // shows 1234.4 as "1,234.4" but 1234 as "1,234". PYAmt1 pads 8400 to two decimals.
    const Case cases[] = {
        // A box shows the decimals it holds beyond its line's format.
        {"PyAmtMeal", 0.6125, "0.6125", "Prior Year Amount Per Pupil Meal:"},
        {"ADANResCHD", 1234.4, "1,234.4", "Base year P-2 ADA for District Non-Residents:"},
        {"ADANResCHD", 1234, "1,234", "Base year P-2 ADA for District Non-Residents:"},
        {"SpEdRatio", 0.112345, "0.112345", "Special Education Ratio"},
        {"PYCBEDSK121", 1373, "1,373.00", "PY October CBEDS K-12 Enrollment (County Core Vivoveduvo)"},
        {"PYAmt1", 8400, "8,400.00", "Prior Year Amount:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ui::NumericBox* b = numBox(page, c.column);
        ASSERT_NE(b, nullptr);
        page.setValue(c.column, c.value);
        EXPECT_EQ(b->formattedText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(c.tip));
        // The original box must carry the same tooltip as the new one beside it.
        EXPECT_EQ(numBox(page, QString::fromLatin1(c.column) + "Actual")->toolTip(), QString::fromLatin1(c.tip));
    }
    // SetLEAType closes every original-value box and leaves the new ones open.
    clsGlobalParam ctx;
    page.SetLEAType(ctx);
    for (const auto& b : params::boundBoxes(page)) EXPECT_EQ(b.box->isEnabled(), !b.original) << b.column.toStdString();
}

TEST(PreloadPage, HeadingIdsAndTheRowsOfEachKind) {
    ctlPreload_1 page;
    page.setCtyId(5);
    page.setDistId(1234);
    page.setSchoolId(12345);
    page.setRocppId(70);
    // The county is padded to two digits and the school to seven, so 12345 becomes "0012345". The
    // district is shown as it is.
    EXPECT_EQ(page.lblCtyId->text(), "05");
    EXPECT_EQ(page.lblDistId->text(), "1234");
    EXPECT_EQ(page.lblSchoolId->text(), "0012345");
    EXPECT_EQ(page.lblRocpId->text(), "70");
    EXPECT_EQ(page.lblCtyHeader->text(), "County of Residence");
    EXPECT_EQ(page.lblDistHeader->text(), "District of Residence");
    EXPECT_EQ(page.lblSchoolHeader->text(), "School");
    EXPECT_EQ(page.lblROCPHeader->text(), "ROC/P");

    struct Case { int kind; bool district, school, rocp; };
    // Kind 1 leaves only the county row, 2 adds the district and 3 the school. Both 0 and 5 show
    // every row. Kind 0 comes after 3 on the same page, so rows hidden earlier must also come
    // back.
    const Case cases[] = {{1, false, false, false}, {2, true, false, false}, {3, true, true, false},
                          {0, true, true, true},    {5, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        page.ControlHeader(c.kind);
        // The page is never shown, so isVisible would be false for every label. isHidden tells
        // whether the label itself was hidden, whatever its parent's state.
        EXPECT_FALSE(page.lblCtyHeader->isHidden());
        EXPECT_EQ(!page.lblDistHeader->isHidden(), c.district);
        EXPECT_EQ(!page.lblDistName->isHidden(), c.district);
        EXPECT_EQ(!page.lblSchoolId->isHidden(), c.school);
        EXPECT_EQ(!page.lblRocpName->isHidden(), c.rocp);
    }
}
