/*
 * Checks the parameter record the program shares: its values at creation, the paths it derives
 * from BasePath, copying between records, and how the one global instance is created, replaced and
 * destroyed. The first four tests use local records, and fillAll gives them contents that can be
 * built again from the same seed, so a copy can be judged against a record that never went through
 * CopyTo. The last test works on the global instance, which outlives it, and so begins by saving
 * what it finds and ends by putting that back.
 */
#include "foundation/clsGlobalParam.h"

#include <gtest/gtest.h>
#include <optional>

using pd::clsGlobalParam;
using pd::DateValue;

namespace {

// Gives every one of the 72 fields a value derived from seed, distinct from the
// value at creation.
void fillAll(clsGlobalParam& p, int seed) {
    // The field's own name is part of its text, so a copy that mixed up two text fields would
    // show: seed 1 gives Username-1 and CountyName-1.
    const auto t = [seed](const char* name) { return QStringLiteral("%1-%2").arg(name).arg(seed); };
    // Seeds lie 100 apart and k runs from 1 to 4, so dates of different seeds never meet: k 1
    // gives 37101.25 for seed 1 and 37201.25 for seed 2.
    const auto d = [seed](int k) { DateValue v; v.serial = 37000.25 + seed * 100 + k; return v; };
    // Both number helpers advance this one counter, so values follow the order of assignment: seed
    // 1 gives logonUserid 1001, UserGroup 1002 and ReportYear 1004. Reordering needs care because
    // ReportYear is created as 2002: seed 2 gives it 2004, but as the second number taken it would
    // get 2002 and no longer differ.
    int n = seed * 1000;
    // The remainder keeps the value within 16 bits; seeds 1 to 3 stay far below 30000 and pass
    // through unchanged.
    const auto i16 = [&n] { return static_cast<std::int16_t>(++n % 30000); };
    const auto i32 = [&n] { return static_cast<std::int32_t>(++n); };

    p.logonUserid = i32();
    p.UserGroup = i32();
    p.LogonUserGroup = i32();
    p.Username = t("Username");
    p.CountyName = t("CountyName");
    p.UserCountyName = t("UserCountyName");
    p.DistrictName = t("DistrictName");
    p.DistrictType = t("DistrictType");
    p.ResDistrictType = t("ResDistrictType");
    p.formname = t("formname");
    p.FormDisplayName = t("FormDisplayName");
    p.FormGroupName = t("FormGroupName");
    p.ReportYear = i32();
    p.ReportPeriod = i32();
    p.PeriodText = t("PeriodText");
    p.CountyID = i32();
    p.DistrictID = i32();
    p.FiscalYearText = t("FiscalYearText");
    p.LogonCountyID = i32();
    p.LogonDistrictID = i32();
    p.LogonCountyName = t("LogonCountyName");
    p.LogonDistrictName = t("LogonDistrictName");
    p.LogonSchoolName = t("LogonSchoolName");
    p.SchoolId = i32();
    p.RescountyId = i32();
    p.ResCountyName = t("ResCountyName");
    p.ReschdistId = i32();
    p.ResDistName = t("ResDistName");
    p.UserDistrictName = t("UserDistrictName");
    p.FormNo = i32();
    p.NumRecord = i16();
    p.NumError = i16();
    p.NumWarning = i16();
    p.EditCheckDate = d(1);
    p.LastModifiedDate = d(2);
    p.CertKey = i32();
    p.UserPhone = t("UserPhone");
    p.UserFax = t("UserFax");
    p.UserEMail = t("UserEMail");
    p.FormTitle = t("FormTitle");
    p.FormDisplayTitle = t("FormDisplayTitle");
    p.LocCountyID = i32();
    p.EditCounty = i32();
    p.EditDistrict = i32();
    p.EditSchool = i32();
    p.EditSchoolName = t("EditSchoolName");
    p.EditDistrictName = t("EditDistrictName");
    p.SchoolName = t("SchoolName");
    p.EditContact = t("EditContact");
    p.GradeEditLow = i16();
    p.GradeEditHigh = i16();
    p.BasePath = t("BasePath");
    p.SplRLAdj = i16();
    p.SmallDistrict = i16();
    p.LastExportDate = d(3);
    p.LastImportDate = d(4);
    p.PyReasonCode = t("PyReasonCode");
    p.PyCorrectionNote = t("PyCorrectionNote");
    p.PyFormsCorrected = t("PyFormsCorrected");
    p.AllCharterDistrict = i16();
    p.RocpId = i32();
    p.RocpType = i32();
    p.SmallRocp = i16();
    p.AttSdBlockRocp = i16();
    p.AttCoeBlockRocp = i16();
    p.CSPSequence = i32();
    p.AURegion = t("AURegion");
    p.ReconciliationMode = i16();
    p.ForecastingMode = i16();
    p.bSelpaAu = i16();
    p.bDifferentSelpaLocation = i16();
    p.AuCountyId = i32();
}

}  // namespace

TEST(GlobalParam, CreationValues) {
    clsGlobalParam p;
    EXPECT_EQ(p.ReportYear, 2002);
    EXPECT_EQ(p.FiscalYearText, "FY 2002-03");
    EXPECT_EQ(p.ReconciliationMode, 0);
    EXPECT_EQ(p.ForecastingMode, 0);
    EXPECT_EQ(p.logonUserid, 0);
    EXPECT_EQ(p.CertKey, 0);
    EXPECT_EQ(p.NumRecord, 0);
    EXPECT_EQ(p.GradeEditHigh, 0);
    EXPECT_TRUE(p.Username.isEmpty());
    EXPECT_TRUE(p.BasePath.isEmpty());
    EXPECT_EQ(p.EditCheckDate.serial, 0.0);
    EXPECT_EQ(p.LastImportDate.serial, 0.0);

    // Every field differs from its creation value once filled.
    clsGlobalParam filled;
    fillAll(filled, 1);
    EXPECT_FALSE(filled == p);
}

TEST(GlobalParam, PathsAreBasePathAndTailJoinedAsTheyStand) {
    struct Case {
        QString base;
        QString reg, recon, exportPath;
    };
    const Case cases[] = {
        {"/opt/pd", "/opt/pd/Data/OVMLEA.db", "/opt/pd/Data/OVMLEA_Recon.db", "/opt/pd/Export/"},
        {"/opt/pd/", "/opt/pd//Data/OVMLEA.db", "/opt/pd//Data/OVMLEA_Recon.db", "/opt/pd//Export/"},
        {"", "/Data/OVMLEA.db", "/Data/OVMLEA_Recon.db", "/Export/"},
    };
    for (const Case& c : cases) {
        clsGlobalParam p;
        p.BasePath = c.base;
        EXPECT_EQ(p.RegMDBFile(), c.reg);
        EXPECT_EQ(p.ReconMDBFile(), c.recon);
        EXPECT_EQ(p.ExportPath(), c.exportPath);
    }
}

// Any nonzero ReconciliationMode selects the reconciliation file, -1 as well as 1. ForecastingMode
// is varied beside it to show that it has no say.
TEST(GlobalParam, MDBFileFollowsReconciliationModeOnly) {
    clsGlobalParam p;
    p.BasePath = "/pd";
    struct Case {
        std::int16_t recon, forecast;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, "/pd/Data/OVMLEA.db"},
        {0, -1, "/pd/Data/OVMLEA.db"},
        {-1, 0, "/pd/Data/OVMLEA_Recon.db"},
        {1, -1, "/pd/Data/OVMLEA_Recon.db"},
    };
    for (const Case& c : cases) {
        p.ReconciliationMode = c.recon;
        p.ForecastingMode = c.forecast;
        EXPECT_EQ(p.MDBFile(), c.expected) << c.recon << "," << c.forecast;
    }
}

TEST(GlobalParam, CopyToCopiesEveryFieldIntoAnIndependentRecord) {
    clsGlobalParam source;
    fillAll(source, 1);
    clsGlobalParam target;
    source.CopyTo(target);
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.Username, "Username-1");
    EXPECT_EQ(target.EditCheckDate, source.EditCheckDate);
    EXPECT_EQ(target.NumWarning, source.NumWarning);
    EXPECT_EQ(target.AuCountyId, source.AuCountyId);

    // Built from the same seed without CopyTo, this record shows what source must still hold after
    // the copy is changed.
    clsGlobalParam reference;
    fillAll(reference, 1);

    fillAll(target, 2);             // changing the copy leaves the source alone
    EXPECT_TRUE(source == reference);

    // The target holds seed 2 by now, so this also shows that copying replaces the contents of a
    // filled record.
    source.CopyTo(target);
    fillAll(source, 3);             // changing the source leaves the copy alone
    EXPECT_TRUE(target == reference);

    source.CopyTo(source);          // copying onto itself changes nothing
    clsGlobalParam third;
    fillAll(third, 3);
    EXPECT_TRUE(source == third);
}

TEST(GlobalParam, GlobalInstanceLifecycle) {
    // Holds a copy of the record, not a reference, because the instance is destroyed just below.
    // The check comes first since gParam() throws when there is no instance.
    std::optional<clsGlobalParam> saved;
    if (pd::hasGlobalParam()) saved = pd::gParam();

    pd::destroyGlobalParam();
    EXPECT_FALSE(pd::hasGlobalParam());
    try {
        // The call has to throw; the catch then looks at the error's number and text as well as
        // its type.
        pd::gParam();
        ADD_FAILURE() << "gParam() without a context must fail";
    } catch (const pd::VbError& e) {
        EXPECT_EQ(e.number(), 424);
        EXPECT_EQ(e.description(), "Object required");
    }

    pd::createGlobalParam();
    ASSERT_TRUE(pd::hasGlobalParam());
    pd::gParam().BasePath = "/somewhere";
    pd::createGlobalParam();   // a fresh context replaces the old one
    EXPECT_TRUE(pd::gParam().BasePath.isEmpty());
    EXPECT_EQ(pd::gParam().ReportYear, 2002);

    if (saved) {
        // The saved values go into the instance created above, so a context exists again with its
        // former contents. Without a saved one, the test leaves none behind.
        saved->CopyTo(pd::gParam());
    } else {
        pd::destroyGlobalParam();
    }
}
