// The property tax forms on the demo county with the build's server
// libraries: the property tax and miscellaneous funds windows driven as a user
// drives them, the property tax page's open boxes, and the P-1 to P-2 tax copy;
// the rows, keys, status rows and printed forms they leave.
#include "../county_office_forms_fixture.h"

#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/FormValueRules.h"
#include "forms/EntryBoxes.h"
#include "forms/taxes/TaxForms.h"
#include "foundation/HelpAccess.h"
#include "platform/ui/NumericBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace pd;
using pd::test::pump;

namespace {

const QString kMaple = QStringLiteral("Maple Run Elementary School District");
const QString kRidge = QStringLiteral("Ridgecrest Union High School District");

class TaxFormsTest : public test::CountyOfficeFormsTest {
protected:
    void SetUp() override {
        test::CountyOfficeFormsTest::SetUp();
        useForm(30, 1);
        // The tests make their own rows.
        conn().executeScript("DELETE FROM Tax; DELETE FROM TaxMisc;");
    }

    // The county auditor's forms of the county office.
    void useForm(int formNo, int period) {
        test::CountyOfficeFormsTest::useForm(formNo, formNo == 29 ? "TAX" : "TAXMISC",
                                             formNo == 29 ? "Property Taxes" : "Miscellaneous Funds", period);
        gParam().UserGroup = gParam().LogonUserGroup = 7;
    }

    // A status row checked (and last changed) at the given time, no errors.
    void setStatus(int formNo, int period, int records, const char* when) {
        conn().execute("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND COUNTY_ID = 99 AND SCHOOL_DISTRICT_ID = "
                       "10991 AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2002 AND PERIOD_ID = ?",
                       {Variant(formNo), Variant(period)});
        conn().execute("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, "
                       "PERIOD_ID, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE) "
                       "VALUES (?, 99, 10991, 0, 2002, ?, ?, 0, 0, ?, ?)",
                       {Variant(formNo), Variant(period), Variant(records), Variant(QString::fromLatin1(when)),
                        Variant(QString::fromLatin1(when))});
    }

    void addNew(FormWindow& w, const QString& district, const QString& county = QStringLiteral("Demo County")) {
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            d.dcoRES_COUNTY_ID->setText(county);
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(district);
            d.cmdAddNew_Click();
        });
        w.cmdAddNew->click();
        frmNewRec::setHeadlessHook({});
    }
};

// On a 1024x768 screen the help of F1 goes beside the boxes that take
// entries (the record bar's "1 of 1" takes none), never over them, nor over
// the window's menu.
TEST_F(TaxFormsTest, HelpGoesBesideTheBoxesThatTakeEntries) {
    const QRect avail(0, 0, 1024, 738);   // a 1024x768 screen less a panel
    for (int form : {29, 30}) {
        SCOPED_TRACE(form);
        useForm(form, 1);
        FormWindow* w = form == 29 ? static_cast<FormWindow*>(&open<frmTax>()) : &open<frmTaxMisc>();
        if (form == 29) static_cast<frmTax*>(w)->chooseTaxType(0);
        addNew(*w, form == 29 ? QStringLiteral("Demo County Office of Education") : kMaple);
        ASSERT_TRUE(w->Save());
        pump();
        // Where the program opens it: in the middle of the screen.
        w->move(w->pos() + avail.center() - w->frameGeometry().center());
        pump();
        const QMargins margins(w->geometry().left() - w->frameGeometry().left(),
                               w->geometry().top() - w->frameGeometry().top(),
                               w->frameGeometry().right() - w->geometry().right(),
                               w->frameGeometry().bottom() - w->geometry().bottom());
        const QSize help = QSize(520, 440).grownBy(margins);
        const QRect place = helpFramePlaceBeside(*w, avail, help);
        EXPECT_TRUE(avail.contains(place));
        int boxes = 0;
        for (QWidget* b : w->findChildren<QWidget*>()) {
            const bool entry = (qobject_cast<ui::NumericBox*>(b) && !qobject_cast<ui::NumericBox*>(b)->isReadOnly()) ||
                               qobject_cast<QComboBox*>(b);
            if (!entry || !b->isVisible() || !b->isEnabled()) continue;
            ++boxes;
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            EXPECT_FALSE(place.intersects(r)) << "over " << b->objectName().toStdString();
        }
        EXPECT_GE(boxes, 2);
        const QRect menu(w->menuBar->mapToGlobal(QPoint(0, 0)), w->menuBar->size());
        EXPECT_FALSE(place.intersects(menu)) << "over the window's menu";
    }
}

TEST_F(TaxFormsTest, MiscellaneousFundsTotalsEveryRowAndRecordsTheSaveAsChecked) {
    auto& w = open<frmTaxMisc>();
    EXPECT_EQ(w.ctlTabCombo1->pageCount(), 1);
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());
    addNew(w, kMaple);
    auto box = [&](const char* c) { return qobject_cast<ui::NumericBox*>(w.ctlTaxMisc_11->box(c)); };
    EXPECT_FALSE(box("Total")->isEnabled());
    box("RoyaltiesBonuses")->setValue(1200);
    box("FederalStateCountyLieuofTaxe")->setValue(345);
    snapshot(w, "frmTaxMisc.png");
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(box("Total")->value(), 1545);
    addNew(w, kRidge);
    box("RoyaltiesBonuses")->setValue(10);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(status(30, 1), "2|0|0|same");
    expectKeysFresh("TaxMisc", 1);
    db::Recordset rs;
    rs.open("SELECT * FROM TaxMisc WHERE RES_SCHOOL_DISTRICT_ID = 99201", conn());
    EXPECT_EQ(rs.value("ResSchoolDistName").toString(), kMaple);
    EXPECT_EQ(rs.value("ResCountyName").toString(), "Demo County");
    EXPECT_EQ(rs.value("ResDistrictType").toString(), "ELEMENTARY");
    EXPECT_EQ(rs.value("SCHOOL_ID").toLong(), 0);

    QStringList drawn;
    setFormReportPreviewHook([&](FormReport& r) {
        EXPECT_GT(r.layout().renderToPdf(dir.file("misc.pdf")), 0);
        drawn = r.layout().drawnTexts(1);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join('\n').toStdString();
    for (const QString& text : {kMaple, kRidge, QStringLiteral("1,545"), QStringLiteral("Royalties and Bonuses")})
        EXPECT_TRUE(drawn.contains(text)) << text.toStdString();
}

TEST_F(TaxFormsTest, TaxPageOpensBoxesByTypeCountyAndBasicAid) {
    ctlTax_1 page;
    page.residence->setFiscalYear(2002);
    const clsGlobalParam& ctx = gParam();
    // Willowbend (99203) is made basic aid; taxSlpExp decides A-8 for its District rows.
    struct Case {
        const char* what;
        int type, county, district, basicAid, slp;
        const char* open;
    };
    const Case cases[] = {
        {"County rows, own county", 0, 99, 99201, 0, 0, "11111"},
        {"County rows, another county", 0, 98, 99201, 0, 0, "00100"},
        {"District rows, another county", 1, 98, 99201, 0, 0, "00000"},
        {"District rows, own county", 1, 99, 99201, 0, 0, "11000"},
        {"District rows, basic aid with taxSlpExp", 1, 99, 99203, -1, -1, "11000"},
        {"District rows, basic aid without taxSlpExp", 1, 99, 99203, -1, 0, "01000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute("UPDATE OVM_LEAS SET IS_BASIC_AID = ?, taxSlpExp = ? WHERE SCHOOL_DISTRICT_ID = 99203",
                       {Variant(c.basicAid), Variant(c.slp)});
        page.residence->setResidence(c.county, c.district);
        page.SetLEAType(ctx, static_cast<std::int16_t>(c.type));
        QString open;
        for (const char* col : {"SupplementalTax", "EducationalRevenueAugmentationFund", "PriorYearRestrictedMonie",
                                "CollegeERAF", "EstExcessERAF"})
            open += page.box(col)->isEnabled() ? '1' : '0';
        EXPECT_EQ(open, c.open);
        EXPECT_FALSE(page.box("Total")->isEnabled());
        EXPECT_TRUE(page.box("Secured")->isEnabled());
    }
}

TEST_F(TaxFormsTest, CopyReplacesEveryMatchOfTheChosenResidencesOnly) {
    conn().executeScript(
        "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Total, CERT_KEY) VALUES "
        "  (99, 10991, 2002, 1, 0, 99, 99201, 0, 100, 100, 0), (99, 10991, 2002, 1, 0, 99, 99201, 1, 200, 200, 0),"
        "  (99, 10991, 2002, 1, 0, 99, 99202, 0, 300, 300, 0),"
        "  (99, 10991, 2002, 2, 0, 99, 99201, 0, 5, 5, 0), (99, 10991, 2002, 2, 0, 99, 99203, 1, 7, 7, 0);"
        // Another LEA's P-1 row names a residence this LEA has none for.
        "INSERT INTO Tax (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "  RES_SCHOOL_DISTRICT_ID, TaxType, Secured) VALUES (99, 99201, 2002, 1, 0, 99, 99203, 0, 9);");
    // P-2 was checked before; so was the allocation of the county's special
    // education taxes, which the tax total enters.
    setStatus(29, 2, 2, "2003-04-16 09:00:00");
    setStatus(89, 2, 1, "2003-04-16 09:00:00");
    useForm(29, 2);
    frmTaxCopy d;
    QStringList offered;
    for (int i = 0; i < d.chooser->lstSchools->count(); ++i) offered << d.chooser->lstSchools->item(i)->text();
    // Maple Run's P-1 County row would replace its P-2 County row: marked.
    EXPECT_EQ(offered, (QStringList{"99201     " + kMaple + "   [P-2 rows exist]", "99202     " + kRidge}));
    d.chooser->lstSchools->item(0)->setSelected(true);
    d.chooser->moveRight();
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    d.cmdAddNew_Click();
    EXPECT_EQ(test::shownBoxTexts(),
              (QStringList{"The copy would replace the P-2 rows of:\r\n\r\n99201     " + kMaple +
                               "\r\n\r\nReplace them? Yes replaces them, No copies only to the LEAs without P-2 "
                               "rows, Cancel copies nothing.",
                           "Copy operation completed"}));
    EXPECT_TRUE(d.copied());
    EXPECT_EQ(d.chooser->offeredCount(), 2);
    EXPECT_EQ(d.chooser->chosenCount(), 0);
    db::Recordset rs;
    rs.open("SELECT RES_SCHOOL_DISTRICT_ID || '/' || TaxType || '/' || Secured FROM Tax WHERE SCHOOL_DISTRICT_ID = "
            "10991 AND PERIOD_ID = 2 ORDER BY RES_SCHOOL_DISTRICT_ID, TaxType",
            conn());
    QStringList p2;
    for (; !rs.EOF(); rs.moveNext()) p2 << vb::strOrEmpty(rs.cell(0));
    EXPECT_EQ(p2, (QStringList{"99201/0/100.0", "99201/1/200.0", "99203/1/7.0"}));
    // No check ran: the form reads as changed since its last check, and the
    // allocation must be checked again.
    EXPECT_EQ(status(29, 2), "3|0|0|older");
    EXPECT_EQ(status(89, 2), "1|||");
    expectKeysFresh("Tax", 2);
}

// "A-8 A-9 A-10 A-12 A-13" open as "1"/"0".
QString openTagged(ctlTax_1& page) {
    QString open;
    for (const char* col : {"SupplementalTax", "EducationalRevenueAugmentationFund", "PriorYearRestrictedMonie",
                            "CollegeERAF", "EstExcessERAF"})
        open += page.box(col)->isEnabled() ? '1' : '0';
    return open;
}

TEST_F(TaxFormsTest, PropertyTaxesKeepCountyAndDistrictRowsUnderOneStatus) {
    useForm(29, 1);
    auto& w = open<frmTax>();
    ASSERT_NE(w.cboKind, nullptr);
    EXPECT_EQ(w.cboKind->objectName(), "cboTaxType");
    EXPECT_EQ(w.cboKind->currentIndex(), -1);
    EXPECT_FALSE(w.mnuCopy->isEnabled());   // P-1
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());
    ui::MsgBoxScript::clear();
    w.chooseTaxType(0);
    EXPECT_EQ(test::shownBoxTexts(), QStringList{"Click Add New to add a new record"});

    // A County row of the county office itself: every tagged line open.
    addNew(w, "Demo County Office of Education");
    ASSERT_TRUE(w.bNewRecord());
    ctlTax_1& p = *w.ctlTax_11;
    EXPECT_EQ(openTagged(p), "11111");
    auto box = [&](const char* c) { return qobject_cast<ui::NumericBox*>(p.box(c)); };
    box("Secured")->setValue(1000);
    box("HOX")->setValue(50);
    box("CollegeERAF")->setValue(7);   // not part of the total
    box("EducationalRevenueAugmentationFund")->setValue(20);
    snapshot(w, "frmTax.png");
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(box("Total")->value(), 1070);

    // District rows: Maple Run of the own county opens only.
    w.chooseTaxType(1);
    addNew(w, kMaple);
    EXPECT_EQ(openTagged(p), "11000");
    box("Secured")->setValue(500);
    // Property taxes are whole dollars: cents typed into a line, or a text the
    // box cannot read exactly, stay in the box and the save names the line;
    // nothing is stored.
    ui::NumericBox* unsecured = box("Unsecured");
    const QString takes = " The box takes a number of up to 10 digits with no decimals, a negative "
                          "one with a minus sign or in parentheses. Nothing was saved.";
    const QString whole = " is not a whole number.";
    for (const auto& [typed, why] : {std::pair{"12,612,800.5", whole}, {"41000.75", whole},
                                     {"41,00075", QStringLiteral(" is not a number.")}}) {
        SCOPED_TRACE(typed);
        unsecured->setFocus();
        unsecured->selectAll();
        QTest::keyClicks(unsecured, typed);
        ui::MsgBoxScript::clear();
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(test::shownBoxTexts(),
                  QStringList{QStringLiteral("A-2 Unsecured: \"%1\"").arg(QString::fromLatin1(typed)) + why + takes});
        EXPECT_EQ(unsecured->text(), QString::fromLatin1(typed));
        EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM Tax WHERE PERIOD_ID = 1 AND TaxType = 1").toLong(), 0);
    }
    unsecured->selectAll();
    QTest::keyClicks(unsecured, "41,001");
    ASSERT_TRUE(w.Save());
    EXPECT_DOUBLE_EQ(conn().scalar("SELECT Unsecured FROM Tax WHERE PERIOD_ID = 1 AND TaxType = 1").toDouble(), 41001);
    EXPECT_DOUBLE_EQ(box("Total")->value(), 41501);
    EXPECT_EQ(w.Text2->text(), "1 of 1");
    EXPECT_EQ(status(29, 1), "2|0|0|same");   // both kinds under one status
    expectKeysFresh("Tax", 1);
    db::Recordset rs;
    rs.open("SELECT * FROM Tax WHERE PERIOD_ID = 1 AND TaxType = 1", conn());
    EXPECT_EQ(rs.value("ResSchoolDistName").toString(), kMaple);
    EXPECT_EQ(rs.value("ResDistrictType").toString(), "ELEMENTARY");

    // Back to the County row: its boxes open as its own residence says.
    w.chooseTaxType(0);
    EXPECT_EQ(openTagged(p), "11111");

    QStringList drawn;
    setFormReportPreviewHook([&](FormReport& r) {
        EXPECT_GT(r.layout().renderToPdf(dir.file("tax.pdf")), 0);
        drawn = r.layout().drawnTexts(0);
    });
    ui::MsgBoxScript::clear();
    w.Print();
    EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join('\n').toStdString();
    for (const QString& text : {QStringLiteral("County"), QStringLiteral("School District"), kMaple,
                                QStringLiteral("1,070"), QStringLiteral("Report for the Educational Revenue "
                                                                        "Augumentation Fund (ERAF)")})
        EXPECT_TRUE(drawn.contains(text)) << text.toStdString();
    EXPECT_LT(drawn.indexOf("County"), drawn.indexOf("School District"));
    EXPECT_TRUE(drawn.contains("41,001")) << drawn.join(" / ").toStdString();

    // In P-2 the copy carries the P-1 rows of the chosen residences and the
    // window shows the copied rows at once.
    window.reset();
    useForm(29, 2);
    auto& w2 = open<frmTax>();
    w2.chooseTaxType(1);
    ASSERT_TRUE(w2.mnuCopy->isEnabled());
    PeriodCopyDialog::setHeadlessHook([](PeriodCopyDialog& d) {
        EXPECT_EQ(d.windowTitle(), "District List");
        d.chooser->moveAllRight();
        d.cmdAddNew_Click();
        d.cmdCancel_Click();
    });
    ui::MsgBoxScript::clear();
    w2.mnuCopy->trigger();
    EXPECT_EQ(w2.Text2->text(), "1 of 1");
    EXPECT_DOUBLE_EQ(qobject_cast<ui::NumericBox*>(w2.ctlTax_11->box("Secured"))->value(), 500);
    EXPECT_EQ(status(29, 2), "2|0|0|");   // copied, not saved: no check recorded

    // Typing not yet saved is offered for saving before a copy writes over
    // it, as Close offers it: Cancel keeps it, and nothing is copied.
    auto* secured = qobject_cast<ui::NumericBox*>(w2.ctlTax_11->box("Secured"));
    secured->setValue(5000000);
    ASSERT_TRUE(w2.bDirty());
    QStringList asked;
    PeriodCopyDialog::setHeadlessHook([&](PeriodCopyDialog& d) {
        d.chooser->moveAllRight();
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::Cancel});   // replace the rows; keep the typing
        d.cmdAddNew_Click();
        asked = test::shownBoxTexts();
    });
    w2.mnuCopy->trigger();
    PeriodCopyDialog::setHeadlessHook({});
    ASSERT_EQ(asked.size(), 2) << asked.join('\n').toStdString();
    EXPECT_EQ(asked[1], "Do you want to save the data?");
    EXPECT_TRUE(w2.bDirty());
    EXPECT_DOUBLE_EQ(secured->value(), 5000000);
    EXPECT_EQ(status(29, 2), "2|0|0|");
}

// Property taxes are whole dollars. A District row whose A-1 holds cents (an
// amount stored before the box took whole dollars only) is saved by the
// window's Save, which is the form's check, but not recorded as checked: the
// refusal names the line and the row as the window shows them and asks for a
// value the box takes. Retyping the amount records the check.
TEST_F(TaxFormsTest, ASaveOverStoredCentsNamesTheLineAndRowAndRecordsNoCheck) {
    setEntryBoxSource(formEntryBox);   // as the program wires it at start-up
    struct Reset {
        ~Reset() { setEntryBoxSource({}); }
    } reset;
    useForm(29, 1);
    auto& w = open<frmTax>();
    w.chooseTaxType(1);
    addNew(w, kMaple);
    auto box = [&](frmTax& f, const char* c) { return qobject_cast<ui::NumericBox*>(f.ctlTax_11->box(c)); };
    box(w, "Secured")->setValue(500);
    ASSERT_TRUE(w.Save());
    ASSERT_EQ(status(29, 1), "1|0|0|same");
    conn().execute("UPDATE Tax SET Secured = 41000.75 WHERE PERIOD_ID = 1 AND TaxType = 1");

    window.reset();
    auto& again = open<frmTax>();
    again.chooseTaxType(1);
    ui::NumericBox* secured = box(again, "Secured");
    EXPECT_DOUBLE_EQ(secured->value(), 41000.75);
    box(again, "HOX")->setValue(25);
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(test::shownBoxTexts(),
              QStringList{"The data was saved, but it is not recorded as checked: row of the district of residence " +
                          kMaple +
                          ", TAX Type District: the value \"41000.75\" of line A-1 is not a whole number; its box "
                          "takes whole numbers only.\r\nType a value its box takes, then Save again."});
    EXPECT_DOUBLE_EQ(conn().scalar("SELECT HOX FROM Tax WHERE PERIOD_ID = 1 AND TaxType = 1").toDouble(), 25);
    EXPECT_DOUBLE_EQ(conn().scalar("SELECT Secured FROM Tax WHERE PERIOD_ID = 1 AND TaxType = 1").toDouble(), 41000.75);
    EXPECT_EQ(status(29, 1), "1|0|0|older");
    EXPECT_FALSE(formstatus::passedCheck(conn(), {29, 99, 10991, 0, 2002, 1}));

    secured->setFocus();
    secured->selectAll();
    QTest::keyClicks(secured, "41,001");
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(again.Save());
    EXPECT_TRUE(test::shownBoxTexts().isEmpty()) << test::shownBoxTexts().join('\n').toStdString();
    EXPECT_EQ(status(29, 1), "1|0|0|same");
}

TEST_F(TaxFormsTest, ASaveOfTheTaxesClearsTheCheckOfTheSpecialEducationTaxAllocation) {
    setStatus(89, 2, 1, "2003-04-16 09:00:00");
    setStatus(89, 1, 1, "2003-04-16 09:00:00");
    useForm(29, 2);
    auto& w = open<frmTax>();
    w.chooseTaxType(0);
    addNew(w, "Demo County Office of Education");
    qobject_cast<ui::NumericBox*>(w.ctlTax_11->box("Secured"))->setValue(2850000);
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(status(29, 2), "1|0|0|same");
    EXPECT_EQ(status(89, 2), "1|||");
    EXPECT_EQ(status(89, 1), "1|0|0|same") << "another period's allocation stays checked";
    setStatus(89, 2, 1, "2003-04-16 09:00:00");
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(status(89, 2), "1|||");
}

}  // namespace
