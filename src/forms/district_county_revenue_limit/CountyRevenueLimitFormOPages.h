#pragma once
// The three pages of the county office revenue-limit form (Form O, table
// CountyRevenueLimitFormO, one row per county office): A additional funding,
// B revenues and C expenditures. Two lines open by rule: B-1 (Tag "S") only
// for a county office whose open directory row carries the ERAF exception,
// B-5 (Tag "A") only in the Annual period.

#include "entry_screen_services/EntryPage.h"
#include "forms/district_county_revenue_limit/RevenueLimitPages.h"

namespace pd {

class ctlCountyRevenueLimitFormO_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlCountyRevenueLimitFormO_1(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
};

class ctlCountyRevenueLimitFormO_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlCountyRevenueLimitFormO_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    // Whether B-1 stays closed for the context's county office: no open
    // county office row with the ERAF exception.
    bool isBlocked(const clsGlobalParam& ctx) { return !m_eraf.isSet(ctx); }

private:
    revlimit::LeaFlagLookup m_eraf;
};

class ctlCountyRevenueLimitFormO_3 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlCountyRevenueLimitFormO_3(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
};

}  // namespace pd
