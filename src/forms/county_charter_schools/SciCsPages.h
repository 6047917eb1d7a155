#pragma once
// The three pages of the county-operated charter schools attendance form
// (table SciCs, one row per school, fiscal year and period), each line with an
// Elementary and a High School box named "txt" plus its SciCs column:
//   A  the county office attendance lines, each ADA line followed by the
//      classroom-based ADA included in it (A-1 to A-34, with A-23 "All Other
//      Pupils ADA"); A-15 to A-18 Elementary closed;
//   B  ROC/P, adult education and CalWORKS (B-1 to B-12), each line followed
//      by its classroom-based part; the Elementary column closed;
//   C  supplemental instructional hours C-1 to C-9 with their total C-10
//      (closed, filled by the calculation) and apprentice hours C-11; the
//      High School column of C-4 to C-9 holds grey boxes ST1 to ST6 that stand
//      for no column and always show 0.
// Pages A and B share their column names with the county office attendance
// form and take them, with the captions the two forms share, from its pages.
//
// Each page keeps the state it is built with: its window runs no SetLEAType.
// A page's SetLEAType closes boxes by their Tags, as the county office
// attendance pages do; it never opens one.

#include "entry_screen_services/EntryPage.h"

namespace pd {

namespace scics {
inline constexpr const char* kAdaFormat = "#,##0.00; (#,##0.00)";
inline constexpr const char* kHoursFormat = "#,##0";
inline constexpr const char* kSummerFormat = "#,##0;(#,##0)";
}  // namespace scics

class ctlSciCs_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlSciCs_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    void SetLEAType(clsGlobalParam& ctx) override;

protected:
    // Line A-1 of either column shows the page from its top.
    void scrollIntoView(QWidget* w) override;
};

class ctlSciCs_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlSciCs_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    void SetLEAType(clsGlobalParam& ctx) override;
};

class ctlSciCs_3 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlSciCs_3(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    void SetLEAType(clsGlobalParam& ctx) override;

    // The grey placeholder of a line's High School column ("ST1" .. "ST6").
    QWidget* placeholder(const QString& name) const;
    // Line C-8 High School: the placeholder ST5, which no row fills.
    double GradesK4IntensiveReadingHigh() const;
    void setGradesK4IntensiveReadingHigh(double v);
};

}  // namespace pd
