#pragma once
// Five entry pages that no window places: four pages of an earlier layout of
// the district revenue-limit form (A ADA adjustments, B revenue-limit
// adjustments, C community day school waiver, D expenditures), whose boxes
// bear the columns of DistrictLimitK12 (but for the three named-district
// amounts of page B), and a special education infant funding units page of
// twelve cells (program kinds SDC1, SDC2, RSP and DIS by allocated, operated,
// severe and non-severe units), whose boxes bear no column of any table.
// A window could place any of them as a tab and move a row in and out by
// name, as it does its own pages.
//
// Opening and closing the infant funding boxes is worked out afresh at every
// SetLEAType from the box's Tag and the district type: a Tag with "disabled"
// closes the box; for the district type "Elem" a Tag with "high" closes it,
// for "high" a Tag with "elem" (both compared exactly); the Allocated boxes
// and the SDC1 and SDC2 Operated boxes are closed by design. Every other box
// is open again, so a later call for another district type gives back what
// an earlier one closed.

#include "entry_screen_services/EntryPage.h"

namespace pd {

// The four district revenue-limit pages, 1 (A) to 4 (D).
class ctlDistrictRevenueLimitK12_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistrictRevenueLimitK12_1(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
};

class ctlDistrictRevenueLimitK12_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistrictRevenueLimitK12_2(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
};

class ctlDistrictRevenueLimitK12_3 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistrictRevenueLimitK12_3(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
};

class ctlDistrictRevenueLimitK12_4 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlDistrictRevenueLimitK12_4(QWidget* parent = nullptr) : EntryPage(declaration(), parent) {}
    static EntryPageDecl declaration();
};

class ctlSeInfantFunding_1 : public EntryPage {
    Q_OBJECT
public:
    // Six boxes are closed from the start: the Allocated column and the SDC1
    // and SDC2 Operated boxes.
    explicit ctlSeInfantFunding_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    // Whether a box with the Tag is open for the district type (boxes closed
    // by design aside).
    static bool tagOpens(const QString& tag, const QString& districtType);
};

}  // namespace pd
