#pragma once
// The four pages of the district revenue-limit form (table DistrictLimitK12,
// one row per district): A ADA adjustments, B revenue-limit adjustments, C
// expenditures and D the community day school waiver. Two lines open by rule:
// B-5 (Tag "A") only for a district whose directory row carries the special
// revenue-limit adjustment exception, D-2 (Tag "A") only in the Annual period.
// Every other box is open for every district and period.

#include "entry_screen_services/EntryPage.h"
#include "forms/district_county_revenue_limit/RevenueLimitPages.h"

namespace pd {

// Line texts the district form's pages share with other pages of the form's
// lines.
namespace revlimit::text {
inline constexpr const char* kLongerDay =
    "Revenue Limit Adjustment pursuant to [E.C. 46200 (b) and 46202] (Longer day/year penalty)";
inline constexpr const char* kExcessRocp = "Revenue Limit Adjustment pursuant to [E.C. 52321] (Excess ROC/P Reserves)";
inline constexpr const char* kRedevelopment = "Community Redevelopment Funds [E.C. 42238 (h)(7)]";
inline constexpr const char* kOtherAdjustments = "Other Revenue Limit Adjustments";
inline constexpr const char* kMeals = "Pupil Participation for Meals for Needy";
inline constexpr const char* kExcludedFederal =
    "Positions supported totally by federal funds subject to supplanting restrictions";
inline constexpr const char* kUnemployment = "Unemployment Insurance Expenditures";
}  // namespace revlimit::text

class ctlDistrictLimitK12_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistrictLimitK12_1(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
};

class ctlDistrictLimitK12_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistrictLimitK12_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    // Whether B-5 stays closed for the context's district: it has no special
    // revenue-limit adjustment exception.
    bool bIsBlocked(const clsGlobalParam& ctx) { return !m_exception.isSet(ctx); }
    int directoryQueries() const { return m_exception.queries(); }

private:
    revlimit::LeaFlagLookup m_exception;
};

class ctlDistrictLimitK12_3 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistrictLimitK12_3(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
    // Line C-10, the PERS rate for school safety personnel (0 for an empty box).
    double PERSssp() const { return value(QStringLiteral("PERSssp")); }
};

class ctlDistrictLimitK12_4 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistrictLimitK12_4(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

}  // namespace pd
