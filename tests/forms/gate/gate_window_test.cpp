// The GATE window and its charter schools dialog on the demo county: a save
// refused without the box, the LEA's own row alone (never a charter row of its
// district), the county office's certificate number over the county's charter
// rows and its Delete taking them in one transaction, the printout, and the
// dialog's lists, keys and save.
#include "forms/rocp/program_forms_fixture.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/TwoListChooser.h"
#include "forms/gate/Gate.h"
#include "forms/gate/frmGateCharter.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

using namespace pd;

namespace {

class GateWindowTest : public test::ProgramFormsTest {
protected:
    static long gateRows(const QString& where = "1 = 1") {
        return count("SELECT COUNT(*) FROM Gate WHERE PERIOD_ID = 1 AND " + where);
    }
    // The demo county office keeps its own GATE row; these cases start before it is saved.
    static void withoutOfficeRow() {
        conn().execute("DELETE FROM Gate WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0");
    }
    static QStringList listed(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
};

TEST_F(GateWindowTest, DistrictSaveNeedsTheBoxAndWorksOnItsOwnRow) {
    lea(99203, 3, 27, "GATE", "Gifted and Talented Education", "Willowbend Unified School District");
    // A charter row of the district comes first in key order: the window never shows or saves it.
    conn().execute("INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                   "GateParticipation, CERT_KEY) VALUES (99, 99203, 2002, 1, 9900015, 1, 5)");
    frmGate w;
    w.show();
    test::pump();
    EXPECT_FALSE(w.ctlGate_11->txtGateParticipation->isChecked());
    EXPECT_FALSE(w.cmdCharter->isEnabled());
    EXPECT_FALSE(w.cmdEditCheck->isEnabled());
    EXPECT_EQ(w.ctlGate_11->txtGateParticipation->property("Tag").toString(), "chk");

    ui::MsgBoxScript::clear();
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(boxTexts(), QStringList{"Gate Selection is required to save"});
    EXPECT_EQ(gateRows("SCHOOL_DISTRICT_ID = 99203"), 1);
    EXPECT_EQ(status(27, 99203), "none");

    w.ctlGate_11->txtGateParticipation->click();
    EXPECT_TRUE(w.bDirty());
    EXPECT_EQ(w.ctlGate_11->GateParticipation(), "1");
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(count("SELECT GateParticipation FROM Gate WHERE SCHOOL_DISTRICT_ID = 99203 AND SCHOOL_ID = 0"), 1);
    EXPECT_EQ(count("SELECT CERT_KEY FROM Gate WHERE SCHOOL_ID = 9900015"), 5);
    EXPECT_EQ(status(27, 99203), QString::number(w.GParam.CertKey) + "|1|0|0|checked|modified");
    EXPECT_TRUE(checkedAtModification(27, 99203));

    int pages = 0;
    const QStringList drawn = printed([&] { w.action("mnuFile_Print")->trigger(); }, &pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(drawn.contains("YES"));
    EXPECT_TRUE(drawn.contains("A-1"));

    // Outside the county office case Delete takes the LEA's row alone.
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(gateRows("SCHOOL_DISTRICT_ID = 99203"), 1);
    EXPECT_EQ(gateRows("SCHOOL_ID = 9900022"), 1);
    EXPECT_EQ(status(27, 99203), "|||||");
}

TEST_F(GateWindowTest, CountyOfficeKeyCoversTheCountysCharterRowsAndDeleteTakesThem) {
    lea(10991, 2, 27, "GATE", "Gifted and Talented Education", "Demo County Office of Education");
    withoutOfficeRow();
    conn().execute("INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                   "GateParticipation, CERT_KEY) VALUES (99, 99203, 2002, 1, 9900015, 0, 7), "
                   "(99, 99201, 2002, 1, 9900013, 0, 11)");
    frmGate w;
    w.show();
    test::pump();
    w.ctlGate_11->txtGateParticipation->click();
    ASSERT_TRUE(w.Save());
    // The office's row and the three charter rows, in key order (county, district, ..., school).
    const QString own = conn().scalar("SELECT CERT_KEY FROM Gate WHERE SCHOOL_DISTRICT_ID = 10991 AND SCHOOL_ID = 0")
                            .toString();
    const QString demo = conn().scalar("SELECT CERT_KEY FROM Gate WHERE SCHOOL_ID = 9900022").toString();
    {
        // The demo charter row carries the record key its values give.
        db::Recordset rs;
        rs.open("SELECT * FROM Gate WHERE SCHOOL_ID = 9900022", conn());
        rs.disconnect();
        certkey::setKeys("Gate", rs, true);
        EXPECT_EQ(vb::strOrEmpty(rs.value("CERT_KEY")), demo);
    }
    const std::int32_t expected = certkey::crc(own + demo + "11" + "7");
    EXPECT_EQ(w.GParam.CertKey, expected);
    EXPECT_EQ(status(27, 10991), QString::number(expected) + "|4|0|0|checked|modified");
    EXPECT_EQ(frmGate::declaration().helpTopics, std::vector<std::int32_t>{181});

    // The printout lists the county's charter schools.
    const QStringList drawn = printed([&] { w.action("mnuFile_Print")->trigger(); });
    EXPECT_TRUE(drawn.join('\n').contains("Charter Schools Funded Through Revenue Limits")) << drawn.join('\n').toStdString();

    // A delete that fails keeps every row; one that runs takes the charter rows with it.
    conn().execute("CREATE TRIGGER refuse_gate BEFORE DELETE ON Gate WHEN OLD.SCHOOL_ID = 9900013 BEGIN "
                   "SELECT RAISE(ABORT, 'locked'); END");
    ui::MsgBoxScript::pushMany({ui::Answer::Yes, ui::Answer::Ignore});
    EXPECT_FALSE(w.Delete());
    EXPECT_EQ(gateRows(), 4);
    conn().execute("DROP TRIGGER refuse_gate");
    ui::MsgBoxScript::push(ui::Answer::Yes);
    ASSERT_TRUE(w.Delete());
    EXPECT_EQ(gateRows(), 0);
    EXPECT_EQ(status(27, 10991), "|||||");
}

TEST_F(GateWindowTest, CharterDialogListsSchoolsByKeyAndReplacesTheCountysRows) {
    lea(10991, 2, 27, "GATE", "Gifted and Talented Education", "Demo County Office of Education");
    withoutOfficeRow();
    frmGateCharter d;
    EXPECT_EQ(d.windowTitle(), "GATE - Schools List");
    // Offered: open charter schools funded through revenue limits without a row; chosen: those with one.
    EXPECT_EQ(listed(d.lists->lstSchools), QStringList{"99203    9900015    Northstar Independent Charter"});
    EXPECT_EQ(listed(d.lists->lstSelected), QStringList{"10991    9900022    Riverbend Court Charter"});
    EXPECT_FALSE(d.bListsChanged());

    d.lists->moveAllRight();
    EXPECT_TRUE(d.bListsChanged());
    ui::MsgBoxScript::clear();
    ASSERT_TRUE(d.SaveSchools());
    EXPECT_EQ(boxTexts(), QStringList{"Record(s) saved"});
    EXPECT_FALSE(d.bListsChanged());
    // The keys came from the items, not from the text.
    EXPECT_EQ(gateRows("SCHOOL_ID = 9900015 AND SCHOOL_DISTRICT_ID = 99203 AND GateParticipation = 0"), 1);
    EXPECT_EQ(gateRows("SCHOOL_ID <> 0 AND CERT_KEY IS NOT NULL"), 2);
    EXPECT_EQ(status(27, 10991).section('|', 1, 4), "2|0|0|checked");

    // Everything back to the left: the county's charter rows go.
    d.lists->moveAllLeft();
    ASSERT_TRUE(d.SaveSchools());
    EXPECT_EQ(gateRows("SCHOOL_ID <> 0"), 0);

    // Without any GATE row of the county nothing is written and the choice goes back.
    frmGateCharter again;
    again.lists->moveAllRight();
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(again.SaveSchools());
    EXPECT_EQ(boxTexts(),
              QStringList{"Records not saved for Gifted and Talented Education.\nCannot perform this operation now"});
    EXPECT_EQ(again.lists->chosenCount(), 0);
    EXPECT_EQ(gateRows(), 0);

    // A failing insert stores nothing: the old rows stay.
    conn().execute("INSERT INTO Gate (COUNTY_ID, SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, SCHOOL_ID, "
                   "GateParticipation, CERT_KEY) VALUES (99, 10991, 2002, 1, 9900022, 0, 616735029)");
    conn().execute("CREATE TRIGGER refuse_gate BEFORE INSERT ON Gate WHEN NEW.SCHOOL_ID = 9900015 BEGIN "
                   "SELECT RAISE(ABORT, 'locked'); END");
    frmGateCharter failing;
    failing.lists->moveAllRight();
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(failing.SaveSchools());
    EXPECT_EQ(gateRows("SCHOOL_ID = 9900022"), 1);
    EXPECT_EQ(gateRows("SCHOOL_ID = 9900015"), 0);
}

TEST_F(GateWindowTest, CharterDialogOpensFromTheWindowsButtonOnly) {
    lea(10991, 2, 27, "GATE", "Gifted and Talented Education", "Demo County Office of Education");
    withoutOfficeRow();
    frmGate w;
    w.show();
    test::pump();
    EXPECT_FALSE(w.cmdCharter->isEnabled());
    int opened = 0;
    frmGateCharter::headlessHook() = [&](frmGateCharter& d) {
        ++opened;
        d.cmdCancel_Click();
    };
    w.cmdCharter_Click();
    frmGateCharter::headlessHook() = {};
    EXPECT_EQ(opened, 1);
}

}  // namespace
