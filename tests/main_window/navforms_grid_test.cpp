// The forms grid: the listing, the status rows it creates, the certificate
// column and the guard against a refresh inside a refresh.

#include "navforms_test_fixture.h"

#include <QLabel>
#include <climits>

using namespace pd;
using namespace pd::test;

namespace {

using FormsGrid = FormsGridTest;

TEST_F(FormsGrid, StatusRowsOnlyForTheListedForms) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    w->Refresh_Forms_By_Category();
    // District attendance forms in use this year; not the revenue-limit form,
    // the county office's forms or the retired form.
    const QStringList expected = {"ATT_SD", "BRL_SD_CSP_NEW", "GATE", "HIGHRISKYOUTH", "ROCPDISTRICT", "ROCPSCHOOL"};
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(statusForms(), QList<int>({21, 24, 27, 28, 94, 95}));
    EXPECT_EQ(w->lblLeaList->text(), QStringLiteral("District(s)"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE PY_FORMS_CORRECTED = 'No'"
                                           " AND PY_REASON_CODE = 0 AND CERTIFICATE_NUMBER IS NULL")).toLong(),
              6);

    // A second refresh creates nothing more.
    w->Refresh_Forms_By_Category();
    EXPECT_EQ(statusForms(), QList<int>({21, 24, 27, 28, 94, 95}));

    // Prior-year corrections of P-2 leave forms 27 and 28 out, and create no rows for them.
    gParam().ReportPeriod = 2;
    gParam().PeriodText = QStringLiteral("P-2");
    w->menuItem(QStringLiteral("mnu_PY_P2"))->setChecked(true);
    w->Refresh_Forms_By_Category();
    EXPECT_EQ(listed(), QStringList({"ATT_SD", "BRL_SD_CSP_NEW", "ROCPDISTRICT", "ROCPSCHOOL"}));
    EXPECT_EQ(statusForms(), QList<int>({21, 24, 94, 95}));
    // The correction columns show in corrections mode.
    EXPECT_GT(w->formsModel()->width(QStringLiteral("CORRECTED")), 0);
}

TEST_F(FormsGrid, UnknownReasonCodeIsStillListed) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    conn().execute(QStringLiteral("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
                                  " FISCAL_YEAR, PERIOD_ID, PY_FORMS_CORRECTED, PY_REASON_CODE, NUM_RECORD)"
                                  " VALUES (21, 1, 61119, 0, 2002, 1, 'Yes', 7, 4)"));
    w->Refresh_Forms_By_Category();
    EXPECT_TRUE(listed().contains(QStringLiteral("ATT_SD")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 21")).toLong(), 1);
    const int row = static_cast<int>(listed().indexOf(QStringLiteral("ATT_SD")));
    EXPECT_EQ(w->formsModel()->text(row, QStringLiteral("CORRECTED")), QStringLiteral("Yes"));
    EXPECT_EQ(w->formsModel()->text(row, QStringLiteral("REASON_CODE")), QString());
    EXPECT_EQ(w->formsModel()->text(row, QStringLiteral("NUM_RECORD")), QStringLiteral("4"));
}

// The error and warning counts read as a form's status reads everywhere:
// those of a check since the form's last change, else none (a withdrawn or
// outdated check is no "0 errors").
TEST_F(FormsGrid, CountsShowOnlyForAFormCheckedSinceItsLastChange) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    const struct {
        const char* what;
        Variant errors;
        const char* checked;
        const char* shown;   // errors|warnings
    } cases[] = {
        {"checked since its change", Variant(2), "2002-12-02 10:00:00", "2|1"},
        {"changed after its check", Variant(2), "2002-12-01 08:00:00", "|"},
        {"its check withdrawn", Variant(0), nullptr, "|"},
        {"never checked", Variant::null(), nullptr, "|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute(QStringLiteral("INSERT OR REPLACE INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID,"
                                      " SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, PY_FORMS_CORRECTED, PY_REASON_CODE, NUM_RECORD,"
                                      " NUM_ERROR, NUM_WARNING, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE)"
                                      " VALUES (21, 1, 61119, 0, 2002, 1, 'No', 0, 4, ?, 1, ?, '2002-12-02 09:00:00')"),
                       {c.errors, c.checked ? Variant(QString::fromLatin1(c.checked)) : Variant::null()});
        w->Refresh_Forms_By_Category();
        const int row = static_cast<int>(listed().indexOf(QStringLiteral("ATT_SD")));
        ASSERT_GE(row, 0);
        EXPECT_EQ(w->formsModel()->text(row, QStringLiteral("NUM_ERROR")) + "|" +
                      w->formsModel()->text(row, QStringLiteral("NUM_WARNING")),
                  QString::fromLatin1(c.shown));
    }
}

TEST_F(FormsGrid, CertificateNumberAsEightHexDigits) {
    const struct {
        Variant in;
        const char* out;
    } cases[] = {
        {Variant(255), "000000FF"},         {Variant(-1), "FFFFFFFF"},
        {Variant(0), "00000000"},           {Variant(INT_MIN), "80000000"},
        {Variant(INT_MAX), "7FFFFFFF"},     {Variant(QStringLiteral("-255")), "FFFFFF01"},
        {Variant(QStringLiteral("4096")), "00001000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::strOrEmpty(frmMain::certificateNumberText(c.in)), QString::fromLatin1(c.out)) << c.out;
    EXPECT_TRUE(frmMain::certificateNumberText(Variant::null()).isNull());

    // In the grid: a negative key, a small one, and none.
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    conn().execute(QStringLiteral("INSERT INTO LEA_FORMS_STATUS (FORM_NO, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
                                  " FISCAL_YEAR, PERIOD_ID, CERTIFICATE_NUMBER, PY_FORMS_CORRECTED, PY_REASON_CODE)"
                                  " VALUES (21, 1, 61119, 0, 2002, 1, -2, 'No', 0), (27, 1, 61119, 0, 2002, 1, 10, 'No', 0)"));
    w->Refresh_Forms_By_Category();
    const QStringList names = listed();
    RecordsetModel* m = w->formsModel();
    EXPECT_EQ(m->text(static_cast<int>(names.indexOf("ATT_SD")), "CERTIFICATE_NUMBER"), QStringLiteral("FFFFFFFE"));
    EXPECT_EQ(m->text(static_cast<int>(names.indexOf("GATE")), "CERTIFICATE_NUMBER"), QStringLiteral("0000000A"));
    EXPECT_EQ(m->text(static_cast<int>(names.indexOf("ROCPSCHOOL")), "CERTIFICATE_NUMBER"), QString());
}

TEST_F(FormsGrid, NoLeaRowLeavesTheGridEmptyAndCreatesNothing) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    if (w->dgLEAModel) w->dgLEAModel->unbind();
    w->rsDist.reset();
    w->refreshForms(QString(), QStringLiteral("A"));
    EXPECT_FALSE(w->rsForm);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(statusForms().isEmpty());
    EXPECT_EQ(w->lblLeaList->text(), QStringLiteral("District(s)"));
}

TEST_F(FormsGrid, LeaKindColumnAndCaption) {
    // A charter school of a district: the charter forms.
    focusOn(4, 61119, 112345, "mnuLEA_Charter_Attendance");
    w->Refresh_Forms_By_Category();
    EXPECT_EQ(listed(), QStringList({"ATT_CS_RL", "EDS_CS"}));
    EXPECT_EQ(w->lblLeaList->text(), QStringLiteral("Charter School(s)"));
    // A county office logon viewing charter schools lists the county office's forms.
    focusOn(4, 61119, 112345, "mnuLEA_Charter_Attendance", 2);
    w->refreshForms();
    EXPECT_EQ(listed(), QStringList({"ATTCOE", "ROCPSCHOOL", "SELPAADAALLOC", "TAX"}));
    // The county auditor never sees form 30 or 89; the others of the category are listed.
    focusOn(7, 10017, 0, "mnuTAX_SD");
    w->Refresh_Forms_By_Category();
    EXPECT_EQ(listed(), QStringList({"SELPAADAALLOC", "TAX"}));
    EXPECT_EQ(w->lblLeaList->text(), QStringLiteral("County Auditor"));
}

TEST_F(FormsGrid, GridStandsOnTheFormOpenedLast) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    gParam().formname = QStringLiteral("GATE");
    w->Refresh_Forms_By_Category();
    EXPECT_EQ(vb::strOrEmpty(w->rsForm->value("FORM_NAME")), QStringLiteral("GATE"));
    EXPECT_EQ(w->formsModel()->currentRow(), 2);
    gParam().formname = QStringLiteral("gate");   // compared exactly
    w->Refresh_Forms_By_Category();
    EXPECT_TRUE(w->rsForm->EOF());
    gParam().formname = QStringLiteral("  ");
    w->Refresh_Forms_By_Category();
    EXPECT_EQ(w->rsForm->absolutePosition(), 1);
}

TEST_F(FormsGrid, SingleFormListingTakesOnlyFormNumbers) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    w->refreshForms(QStringLiteral("27, 21"));
    EXPECT_EQ(listed(), QStringList({"ATT_SD", "GATE"}));
    EXPECT_EQ(w->rsForm->fieldCount(), 14);
    EXPECT_EQ(statusForms(), QList<int>({21, 27}));

    // Anything but whole numbers is refused and changes nothing.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    w->refreshForms(QStringLiteral("21) OR (1=1"));
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown()[0].title, QStringLiteral("Exception"));
    EXPECT_EQ(listed(), QStringList({"ATT_SD", "GATE"}));
    EXPECT_EQ(statusForms(), QList<int>({21, 27}));
}

TEST_F(FormsGrid, RefreshAskedForDuringARefreshRunsAfterIt) {
    focusOn(3, 61119, 0, "mnuLEA_SD_Attendance");
    int nested = 0;
    db::Recordset* setAfterNestedCall = nullptr;
    db::Recordset* setBeforeNestedCall = nullptr;
    w->Refresh_Forms_By_Category();   // the model exists from here on
    QObject::connect(w->formsModel(), &RecordsetModel::currentRowChanged, w, [&](int) {
        if (nested++ > 0) return;
        // Events handled in the middle of a refresh ask for another one.
        setBeforeNestedCall = w->rsForm.get();
        w->refreshForms(QString(), QStringLiteral("R"));
        setAfterNestedCall = w->rsForm.get();
    });
    w->refreshForms(QString(), QStringLiteral("A"));
    // The inner request did not rebuild the grid under the running refresh...
    EXPECT_EQ(setBeforeNestedCall, setAfterNestedCall);
    // ...but ran once that had finished, so the latest request is what shows.
    EXPECT_EQ(listed(), QStringList({"DISTRICTLIMITK12"}));
    EXPECT_TRUE(statusForms().contains(92));
}

}  // namespace

namespace {

// The shipped catalog has a row for every form that opens an entry screen, and
// the reason table the "no correction" code.
TEST(NavformsCatalog, ShippedCatalogCoversTheEntryScreens) {
    pd::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("OVMLEA.db"));
    pd::test::buildWorkingDb(path);
    pd::db::Connection c;
    c.open(pd::test::connectionStringFor(path));
    for (const pd::EntryScreenDispatch& d : pd::entryScreenDispatchTable()) {
        const long rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?"
                                                  " AND CATEGORY IN ('A', 'CA', 'R', 'S', 'T')"
                                                  " AND 'Y' IN (COE, SCHD, CHARTER, SELPA) AND FY_2002 = 'Y'"),
                                   {pd::Variant(d.formName)})
                               .toLong();
        EXPECT_EQ(rows, 1) << d.formName.toStdString();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PY_CORRECTION_REASON WHERE PY_REASON_CODE = 0")).toLong(), 1);
    // The numbers other parts of the program rely on.
    const struct { int no; const char* name; } known[] = {
        {21, "ATT_SD"}, {26, "ATTCOE"}, {29, "TAX"}, {30, "TAXMISC"}, {41, "ATT_CS_RL"}, {43, "ATT_CS_BG_EHS"},
        {45, "ATT_CS_BG_U"}, {49, "ATTCSBGCOE"}, {50, "CS_BA"}, {89, "SPEDTAXALLOC"}, {94, "ROCPDISTRICT"},
        {95, "ROCPSCHOOL"}, {100, "SECOSTPOOL"}, {101, "SENPSLCI"}, {102, "INFANTFUNDING"},
        {110, "BRL_SD_NSCHS_ADA"}, {111, "BRL_SD_NSES_ADA"}, {112, "BRL_SD_NSHS_ADA"}};
    for (const auto& k : known)
        EXPECT_EQ(pd::vb::strOrEmpty(c.scalar(QStringLiteral("SELECT FORM_NAME FROM QTV_TRUV_FORMS WHERE FORM_NO = ?"),
                                              {pd::Variant(k.no)})),
                  QString::fromLatin1(k.name));
}

}  // namespace
