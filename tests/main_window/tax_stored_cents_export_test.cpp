// The property taxes of the demo county office with a District row whose A-1
// holds cents (an amount stored before its box took whole dollars only): the
// window's Save, the form's check, refuses to record it as checked, and the
// certified export then says to type a value the box takes, not to save the
// form again nor that it was copied or imported; once the amount is retyped
// the form exports.

#include "navlea_fixture.h"
#include "export_line.h"

#include "edit_check/ServerClient.h"
#include "entry_screen_services/frmNewRec.h"
#include "exchange/CertifiedExport.h"
#include "forms/taxes/TaxForms.h"
#include "main_window/RegisterFormWindows.h"
#include "platform/components/ComponentLoader.h"
#include "platform/db/SealedFile.h"
#include "platform/ui/NumericBox.h"

#include <QPushButton>
#include <QTest>

using namespace pd;
using namespace pd::test;

namespace {

class TaxStoredCentsExportTest : public NavLeaTest {
protected:
    void SetUp() override {
        NavLeaTest::SetUp();
        registerFormWindows();
        // The Save's calculation: the build's server libraries.
        sys::ComponentLoader::setProgramDir(builtLibraryDir());
        ASSERT_TRUE(ComponentStatus(2002, 1));
        registerEntryScreen(QStringLiteral("TAX"), [this] { return std::make_unique<UserAtWindow<frmTax>>(user); });
    }
    void TearDown() override {
        registerFormWindows();   // the program's own windows again
        restoreLibraryDir();
        NavLeaTest::TearDown();
    }

    // The line the certified export of the county office's Property Taxes logs.
    QString exportLine() {
        return certifiedExportLine(dir.path(), "10991", "2",
                                   {QStringLiteral("Property Taxes"), QStringLiteral("29"), QStringLiteral("TAX"), QStringLiteral("No"), QStringLiteral("2")}, "coe@demo.example");
    }
    static ui::NumericBox* box(frmTax& f, const char* column) {
        return qobject_cast<ui::NumericBox*>(f.ctlTax_11->box(QString::fromLatin1(column)));
    }

    std::function<void(frmTax&)> user;
};

TEST_F(TaxStoredCentsExportTest, ARefusedStoredAmountIsToBeRetypedBeforeTheFormExports) {
    logOnAs(7, 99, 10991, 0);   // the county auditor
    LeaTestMain w;
    w.show();
    QApplication::processEvents();
    const QString maple = QStringLiteral("Maple Run Elementary School District");
    gAdoUtil().Conn().execute("DELETE FROM Tax WHERE SCHOOL_DISTRICT_ID = 10991 AND FISCAL_YEAR = 2002");

    // A District row saved, then an amount in cents stored over its A-1.
    user = [&](frmTax& f) {
        f.chooseTaxType(1);
        frmNewRec::setHeadlessHook([&](frmNewRec& d) {
            d.dcoRES_COUNTY_ID->setText(QStringLiteral("Demo County"));
            d.dcoRES_SCHOOL_DISTRICT_ID->setText(maple);
            d.cmdAddNew_Click();
        });
        f.cmdAddNew->click();
        frmNewRec::setHeadlessHook({});
        box(f, "Secured")->setValue(500);
        ui::MsgBoxScript::clear();
        const bool saved = f.Save();
        QStringList shown;
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) shown << b.text;
        ASSERT_TRUE(saved) << shown.join('\n').toStdString();
    };
    open(w, 10991, "TAX");
    ASSERT_TRUE(exportLine().contains(QStringLiteral("Number of Records Exported"))) << exportLine().toStdString();
    gAdoUtil().Conn().execute("UPDATE Tax SET Secured = 41000.75 WHERE SCHOOL_DISTRICT_ID = 10991 AND "
                              "FISCAL_YEAR = 2002 AND PERIOD_ID = 1 AND TaxType = 1");

    // Another line typed and saved: the Save refuses to record the check.
    QStringList said;
    user = [&](frmTax& f) {
        f.chooseTaxType(1);
        box(f, "HOX")->setValue(25);
        ui::MsgBoxScript::clear();
        ASSERT_TRUE(f.Save());
        for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) said << b.text;
    };
    open(w, 10991, "TAX");
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("The data was saved, but it is not recorded as checked: ")))
        << said[0].toStdString();
    const QString line = exportLine();
    EXPECT_TRUE(line.startsWith(QStringLiteral("LEA: 10991"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("-- Export Failed: "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("the value \"41000.75\" of line A-1"))) << line.toStdString();
    // The row as the window shows it, not by its key columns.
    EXPECT_TRUE(line.contains(QStringLiteral("row of the district of residence Maple Run Elementary School District")))
        << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1String("RES_SCHOOL_DISTRICT_ID"))) << line.toStdString();
    // The value, its line and its row in the very words of the window's refusal.
    const QString named = said[0]
                              .mid(QStringLiteral("The data was saved, but it is not recorded as checked: ").size())
                              .section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(named.contains(QLatin1String(", TAX Type District: "))) << named.toStdString();
    EXPECT_TRUE(line.contains(named)) << line.toStdString() << "\n" << named.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("Type a value its box takes, then Save again."))) << line.toStdString();
    for (const char* wrong : {"copied", "imported", "run Save again", "Save the form again"})
        EXPECT_FALSE(line.contains(QLatin1String(wrong))) << line.toStdString();

    // The amount retyped in whole dollars and saved: the form exports.
    user = [&](frmTax& f) {
        f.chooseTaxType(1);
        ui::NumericBox* secured = box(f, "Secured");
        secured->setFocus();
        secured->selectAll();
        QTest::keyClicks(secured, QStringLiteral("41,001"));
        ui::MsgBoxScript::clear();
        ASSERT_TRUE(f.Save());
        EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    };
    open(w, 10991, "TAX");
    EXPECT_TRUE(exportLine().contains(QStringLiteral("Number of Records Exported"))) << exportLine().toStdString();
}

}  // namespace
