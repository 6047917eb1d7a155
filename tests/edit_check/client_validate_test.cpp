// Validate: the findings of the validation server previewed, logged and counted.
#include "client_fixture.h"

#include "foundation/ErrHandler.h"

namespace pd::test {
namespace {

// Runs Validate against a scripted server: a test fills fake.errors with the findings the server
// hands back, then reads the outcome from the Error_LOG table and from the counts in window and
// gParam().
class ValidateTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        useFakes();
        rows = formRows({1, 2});
        // 77 is a marker: no test here yields that many findings, so a test that still reads 77
        // after Validate knows the shared counts were not written.
        gParam().NumError = 77;
        gParam().NumWarning = 77;
    }

    // Sets just the type, the where text and the field; the other members keep ErrRow's defaults.
    // A test that depends on another one, such as the table or the school, must assign it
    // afterwards.
    static ErrRow err(const QString& type, const QString& where, const QString& field = QStringLiteral("FIELD_A")) {
        ErrRow r;
        r.type = type;
        r.where = where;
        r.field = field;
        return r;
    }

    std::unique_ptr<db::Recordset> rows;
};

// The findings go in as w3, w1, w2 and must come out as w1, w2, w3. w1 also gets the line text
// B-002, which sorts after the A-001 of the others, so the expected order would fail if the line
// text led the sort.
TEST_F(ValidateTest, FindingsArePreviewedSortedThenLoggedAndCounted) {
    fake.errors = {err("W", "w3"), err("E", "w1"), err("E", "w2")};
    fake.errors[1].line2 = QStringLiteral("B-002");

    // False means that errors were found, not that the check broke down: the findings are still
    // shown, logged and counted. The fourth argument is the silent switch; false lets the report
    // appear.
    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, false, nullptr));

    EXPECT_EQ(fake.tableName, QStringLiteral("ATT_SD"));
    EXPECT_EQ(fake.connectionString, gAdoUtil().ConnectionString);
    EXPECT_FALSE(fake.hadParams);
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(previewWhere, (QStringList{"w1/B-002", "w2/A-001", "w3/A-001"}));
    EXPECT_EQ(lastPreviewPages, 1);
    EXPECT_TRUE(previewTexts.contains(QStringLiteral("Page 1 of 1")));
    EXPECT_EQ(previewCursor, Qt::ArrowCursor);   // the report shows with the normal pointer
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());

    EXPECT_EQ(logRows(), (QStringList{"ATT_SD|FIELD_A|E|w1", "ATT_SD|FIELD_A|E|w2", "ATT_SD|FIELD_A|W|w3"}));
    EXPECT_EQ(window.NumError, 2);
    EXPECT_EQ(window.NumWarning, 1);
    EXPECT_EQ(gParam().NumError, 2);
    EXPECT_EQ(gParam().NumWarning, 1);
    EXPECT_EQ(gParam().FormNo, 21);
    EXPECT_EQ(window.EditCheckDate, window.LastModifiedDate);
    EXPECT_EQ(gParam().EditCheckDate, window.EditCheckDate);
    // A date serial counts days, so 1.0 / 24 is one hour: wide enough for a slow run, narrow
    // enough to refuse an old date.
    EXPECT_LT(std::abs(vb::now().serial - window.EditCheckDate.serial), 1.0 / 24);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The three findings share field and where text, so a log that kept one row per key would hold 1
// instead of 3. Counting goes by type: W, E, W gives one error and two warnings.
TEST_F(ValidateTest, EveryFindingOfOneFieldIsKeptAndCountedByItsOwnType) {
    // Same eight key values, different types and messages.
    fake.errors = {err("W", "w1"), err("E", "w1"), err("W", "w1")};
    fake.errors[1].message = QStringLiteral("second");

    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, true, nullptr));

    EXPECT_EQ(logCount(), 3);
    EXPECT_EQ(window.NumError, 1);
    EXPECT_EQ(window.NumWarning, 2);
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT COUNT(*) FROM Error_LOG WHERE Error_Msg = 'second'").toLong(), 1);
}

TEST_F(ValidateTest, OnlyWarningsPassAndNoFindingsSayTheDataPassed) {
    fake.errors = {err("W", "w1")};
    EXPECT_TRUE(Validate(QStringLiteral("ATT_SD"), *rows, window, false, nullptr));
    EXPECT_EQ(window.NumError, 0);
    EXPECT_EQ(window.NumWarning, 1);

    // An empty list is still an answer from the server and means that the data passed. The boxes
    // and the preview counter are reset so that what follows belongs to the second check alone.
    fake.errors.clear();
    ui::MsgBoxScript::clear();
    previews = 0;
    EXPECT_TRUE(Validate(QStringLiteral("ATT_SD"), *rows, window, false, nullptr));
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, passedEditCheckText());
    EXPECT_EQ(ui::MsgBoxScript::shown().front().style, ui::mb::Information | ui::mb::OKOnly);
    EXPECT_EQ(logCount(), 0);   // the warning of the first check is replaced
    EXPECT_EQ(window.NumError, 0);
    EXPECT_EQ(window.NumWarning, 0);
    EXPECT_EQ(gParam().NumWarning, 0);

    // Silent: neither box nor report.
    ui::MsgBoxScript::clear();
    fake.errors = {err("E", "w1")};
    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, true, nullptr));
    EXPECT_TRUE(ui::MsgBoxScript::shown().empty());
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(logCount(), 1);
}

// The stored count can differ from the number of logged rows. With 4 errors, form 62 stores 1 and
// form 64 stores 4, while the log holds 4 rows in both cases.
TEST_F(ValidateTest, StoredErrorCountsByTableAndForm) {
    struct Case {
        QString table;
        int formNo;
        int errors;
        int stored;
    };
    const Case cases[] = {
        {"BRL_SD_NSES_ADA", 62, 4, 1},
        {"BRL_SD_NSHS_ADA", 62, 4, 1},
        {"BRL_SD_NSCHS_ADA", 64, 4, 4},
        {"InfantFunding", 102, 1, 1},   // the real count, not half of it
        {"InfantFunding", 102, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " " + std::to_string(c.errors));
        window.FormNo = c.formNo;
        fake.errors.clear();
        for (int i = 0; i < c.errors; ++i) {
            ErrRow r = err("E", QStringLiteral("w%1").arg(i));
            r.table = c.table;
            fake.errors.push_back(r);
        }
        EXPECT_FALSE(Validate(c.table, *rows, window, true, nullptr));
        EXPECT_EQ(window.NumError, c.stored);
        EXPECT_EQ(gParam().NumError, c.stored);
        EXPECT_EQ(gParam().FormNo, c.formNo);
        // Filtering by table matters since rows of earlier cases stay in the log. The second
        // InfantFunding case finds 3 rows and not 4 because its check replaced the single row of
        // the first.
        EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT COUNT(*) FROM Error_LOG WHERE Table_Name = ?", {Variant(c.table)})
                      .toLong(),
                  c.errors);
    }
}

TEST_F(ValidateTest, WithoutAServerNothingIsTouched) {
    // The arguments of seedLog are table, district, school, period and field; the row is an E with
    // an empty where text.
    seedLog(QStringLiteral("ATT_SD"), 99201, 0, 2, QStringLiteral("OLD"));
    window.NumError = 5;
    const DateValue before = window.EditCheckDate;
    fake.noValidateServer = true;

    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, false, nullptr));

    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().text, cannotCreateValidationText());
    EXPECT_EQ(ui::MsgBoxScript::shown().front().style, ui::mb::Exclamation | ui::mb::OKOnly);
    EXPECT_EQ(logRows(), QStringList{"ATT_SD|OLD|E|"});
    EXPECT_EQ(window.NumError, 5);
    EXPECT_EQ(window.EditCheckDate, before);
    EXPECT_EQ(gParam().NumError, 77);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);   // the pointer is back

    // An empty identifier (no component configured) is the same.
    setServerFactories({}, {});
    // With the fake factories removed, the identifier decides whether a server can be made;
    // cleared, it leads to the same message box.
    gValidationProgID.clear();
    ui::MsgBoxScript::clear();
    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, false, nullptr));
    EXPECT_EQ(boxesWith(cannotCreateValidationText()), 1);
}

TEST_F(ValidateTest, OnlyTheRowsOfTheCheckedTableLeaYearAndPeriodAreReplaced) {
    // The seeded rows vary table, district or period one at a time against the checked 99201 and
    // period 2. OLD_CASE shows that the table name is matched without regard to case.
    seedLog(QStringLiteral("ATT_SD"), 99201, 0, 2, QStringLiteral("OLD_SAME"));       // replaced
    seedLog(QStringLiteral("att_sd"), 99201, 0, 2, QStringLiteral("OLD_CASE"));       // replaced
    seedLog(QStringLiteral("ATT_SD"), 99202, 0, 2, QStringLiteral("OTHER_LEA"));      // kept
    seedLog(QStringLiteral("ATT_SD"), 99201, 0, 1, QStringLiteral("OTHER_PERIOD"));   // kept
    seedLog(QStringLiteral("ATTCOE"), 99201, 0, 2, QStringLiteral("OTHER_TABLE"));    // kept
    fake.errors = {err("E", "w1", "NEW")};

    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, true, nullptr));

    EXPECT_EQ(logRows(), (QStringList{"ATT_SD|OTHER_LEA|E|", "ATT_SD|OTHER_PERIOD|E|", "ATTCOE|OTHER_TABLE|E|",
                                      "ATT_SD|NEW|E|w1"}));
}

TEST_F(ValidateTest, ASchoolsCheckReplacesOnlyThatSchoolsRows) {
    // The window's school narrows the replacement: MINE under 1234 goes, OTHER_SCHOOL under 5678
    // stays, although table, district and period are the same.
    window.SchoolId = 1234;
    seedLog(QStringLiteral("ATT_CS_RL"), 99201, 1234, 2, QStringLiteral("MINE"));
    seedLog(QStringLiteral("ATT_CS_RL"), 99201, 5678, 2, QStringLiteral("OTHER_SCHOOL"));
    ErrRow r = err("E", "w1", "NEW");
    r.table = QStringLiteral("ATT_CS_RL");
    r.school = Variant(1234);
    fake.errors = {r};
    // This table is refused without SingleTrack, so the parameter is needed for the check to reach
    // the server at all.
    const srv::ParamCollection params = {{QStringLiteral("SingleTrack"), Variant(true)}};

    EXPECT_FALSE(Validate(QStringLiteral("ATT_CS_RL"), *rows, window, true, &params));

    EXPECT_EQ(logRows(), (QStringList{"ATT_CS_RL|OTHER_SCHOOL|E|", "ATT_CS_RL|NEW|E|w1"}));
    EXPECT_TRUE(fake.hadParams);
    EXPECT_TRUE(fake.params.value(QStringLiteral("SingleTrack")).toBool());
}

TEST_F(ValidateTest, ATableThatNeedsSingleTrackIsNotCheckedWithoutIt) {
    seedLog(QStringLiteral("ATT_CS_RL"), 99201, 0, 2, QStringLiteral("OLD"));
    // The answer is queued before the call because the exception box asks for one while Validate
    // is still running.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(Validate(QStringLiteral("ATT_CS_RL"), *rows, window, false, nullptr));
    EXPECT_EQ(fake.validateCalls, 0);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().title, QStringLiteral("Exception"));
    EXPECT_TRUE(ui::MsgBoxScript::shown().front().text.contains(QStringLiteral("SingleTrack")));
    EXPECT_EQ(logRows(), QStringList{"ATT_CS_RL|OLD|E|"});
    EXPECT_EQ(gParam().NumError, 77);
    EXPECT_TRUE(validationNeedsSingleTrack(QStringLiteral("AttCsBgCoe")));
    EXPECT_FALSE(validationNeedsSingleTrack(QStringLiteral("ATT_CS_BG_U")));
}

TEST_F(ValidateTest, AServerThatReturnsNoFindingsAtAllIsReported) {
    // No set of findings differs from an empty set: the empty one means that the data passed, this
    // one is an exception and leaves the counts alone.
    fake.returnNoErrorSet = true;
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, false, nullptr));
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().title, QStringLiteral("Exception"));
    EXPECT_TRUE(ui::MsgBoxScript::shown().front().text.contains(QStringLiteral("modValidationCalculation")));
    EXPECT_EQ(gParam().NumError, 77);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ValidateTest, AFindingWithoutKeysIsLoggedUnderTheCheckedLea) {
    ErrRow r = err("E", "w1");
    // Null keys are filled from the check itself: year 2002, period 2, county 99, district 99201
    // and school 0. The cleared table name becomes the one given to Validate.
    r.year = r.period = r.county = r.district = r.school = Variant::null();
    r.formNo = r.resCounty = r.resDistrict = Variant::null();
    r.table.clear();
    ErrRow p1 = err("W", "w2");
    p1.period = Variant(1);   // a row's own period is kept
    fake.errors = {r, p1};

    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, true, nullptr));

    db::Recordset log;
    log.open(QStringLiteral("SELECT * FROM Error_LOG ORDER BY Error_Type"), gAdoUtil().Conn());
    ASSERT_EQ(log.recordCount(), 2);
    log.moveFirst();
    EXPECT_EQ(log.value("Fiscal_Year").toLong(), 2002);
    EXPECT_EQ(log.value("PERIOD_ID").toLong(), 2);
    EXPECT_EQ(log.value("COUNTY_ID").toLong(), 99);
    EXPECT_EQ(log.value("SCHOOL_DISTRICT_ID").toLong(), 99201);
    EXPECT_EQ(log.value("SCHOOL_ID").toLong(), 0);
    EXPECT_EQ(log.value("Table_Name").toString(), QStringLiteral("ATT_SD"));
    // FORM_NO and RES_COUNTY_ID are not filled in; their Null reaches the log as Null.
    EXPECT_TRUE(log.value("FORM_NO").isNull());
    EXPECT_TRUE(log.value("RES_COUNTY_ID").isNull());
    EXPECT_EQ(log.value("TYPE").toLong(), 0);
    EXPECT_EQ(log.value("ENTITY_ID").toLong(), 0);
    log.moveNext();
    EXPECT_EQ(log.value("PERIOD_ID").toLong(), 1);
    EXPECT_EQ(log.value("Where_Clause_Desc").toString(), QStringLiteral("desc w2"));
    EXPECT_EQ(window.NumError, 1);
    EXPECT_EQ(window.NumWarning, 1);
}

TEST_F(ValidateTest, LongLineAndFieldNamesAreLoggedWhole) {
    ErrRow r = err("E", "w1", QString(255, QLatin1Char('F')));
    r.line = QString(50, QLatin1Char('L'));
    fake.errors = {r};
    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, true, nullptr));
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT LINE_NAME FROM Error_LOG").toString(), r.line);
    EXPECT_EQ(gAdoUtil().Conn().scalar("SELECT Field_Name FROM Error_LOG").toString(), r.field);
}

TEST_F(ValidateTest, AFindingThatCannotBeSavedIsReportedAndNothingIsStored) {
    seedLog(QStringLiteral("ATT_SD"), 99201, 0, 2, QStringLiteral("OLD"));
    // The trigger refuses one of the two inserts. RAISE(ABORT) takes back just the statement that
    // failed, so finding OLD alone in the log shows that replacing the rows succeeds or fails as a
    // whole.
    gAdoUtil().Conn().executeScript(QStringLiteral(
        "CREATE TRIGGER refuse_bad BEFORE INSERT ON Error_LOG WHEN NEW.Field_Name = 'BAD' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    fake.errors = {err("E", "w1", "GOOD"), err("E", "w2", "BAD")};
    window.NumError = 9;

    // Silent mode holds back the report and the passed message, not this exception box, so an
    // answer must be queued.
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, true, nullptr));

    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().title, QStringLiteral("Exception"));
    EXPECT_TRUE(ui::MsgBoxScript::shown().front().text.contains(QStringLiteral("BAD")));
    EXPECT_EQ(logRows(), QStringList{"ATT_SD|OLD|E|"});   // the log as it was
    EXPECT_EQ(window.NumError, 9);
    EXPECT_EQ(gParam().NumError, 77);

    // Retry after the cause is gone writes the whole check.
    gAdoUtil().Conn().executeScript(QStringLiteral("DROP TRIGGER refuse_bad"));
    EXPECT_FALSE(Validate(QStringLiteral("ATT_SD"), *rows, window, true, nullptr));
    EXPECT_EQ(logRows(), (QStringList{"ATT_SD|BAD|E|w2", "ATT_SD|GOOD|E|w1"}));   // in key order
    EXPECT_EQ(window.NumError, 2);
}

// The build's validation library answers a table it has no rules for with no
// findings at all, which is no check: reported, nothing stored.
TEST_F(ValidateTest, TheBuiltServerIsReachedThroughTheLoader) {
    setServerFactories({}, {});
    // Must succeed first; otherwise the refusal below could come from a missing component instead
    // of from the library's answer.
    ASSERT_TRUE(ComponentStatus(2002, 2));
    seedLog(QStringLiteral("NoSuchForm"), 99201, 0, 2, QStringLiteral("OLD"));
    ui::MsgBoxScript::push(ui::Answer::Ignore);
    EXPECT_FALSE(Validate(QStringLiteral("NoSuchForm"), *rows, window, false, nullptr));
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(ui::MsgBoxScript::shown().front().text.contains(QStringLiteral("NoSuchForm")));
    EXPECT_EQ(logCount(), 1);
    EXPECT_EQ(gParam().NumError, 77);
}

}  // namespace
}  // namespace pd::test
