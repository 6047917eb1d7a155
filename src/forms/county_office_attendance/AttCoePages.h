#pragma once
// The three pages of the county office attendance form (table AttCoe, one row
// per county office, fiscal year and period): A county-operated programs and
// community day school, B ROC/P, adults and CalWORKS, C supplemental hours
// and independent study. Each line has an Elementary and a High School box,
// the boxes named "txt" plus their AttCoe column.
//
// Pages A and C keep their designed state under the window: the boxes closed
// at design ("elem;disabled", and the two High School boxes noted below) stay
// closed, every other box stays open, whatever the LEA. Page B closes its
// ROC/P lines for a county office whose directory row carries the exception
// flag.

#include "entry_screen_services/EntryPage.h"

#include <vector>

namespace pd {

namespace attcoe {

inline constexpr const char* kAdaFormat = "#,##0.00;(#,##0.00)";
inline constexpr const char* kHoursFormat = "#,##0";
inline constexpr const char* kPlainAdaFormat = "#,##0.00";

// One line: number, caption, the two columns with their tags, the tooltip of
// the line (empty: the caption) and the display format.
struct CoeLine {
    const char* no = "";   // empty: a heading
    const char* caption = "";
    const char* elem = nullptr;
    const char* elemTag = "elem";
    const char* high = nullptr;
    const char* highTag = "high";
    const char* tip = nullptr;
    const char* format = kAdaFormat;
    const char* elemTip = nullptr;   // the Elementary box's own tooltip, where it differs
};

CoeLine heading(const char* text);

// The declaration of a page named name (module moduleName).
EntryPageDecl pageDecl(const char* name, const char* moduleName, std::initializer_list<CoeLine> lines);
EntryPageDecl pageDecl(const char* name, const char* moduleName, const std::vector<CoeLine>& lines);

// Closes the page's boxes by their Tags, never opening one: a Tag containing
// "disabled" always; then by the context's district type, compared exactly,
// "Elem" the boxes tagged "high" and "high" those tagged "elem"; any other
// type nothing more.
void disableByDistrictType(EntryPage& page, clsGlobalParam& ctx);

}  // namespace attcoe

// Page A: lines. Its own SetLEAType closes a column by the
// context's district type ("Elem" closes High School, "high" Elementary, any
// other value nothing); it never opens a box. The window does not run it.
class ctlAttCoe_1 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlAttCoe_1(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    void SetLEAType(clsGlobalParam& ctx) override;
};

// Page B: lines B-1 to B-6. Only B-1, B-2, B-3, B-5 and B-6 High School take
// input; B-4 High School (AdultsHigh) is written by the window from the adult
// education allocation. SetLEAType closes B-1 and B-5 while the context's
// AttCoeBlockRocp is set; it never opens a box.
class ctlAttCoe_2 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlAttCoe_2(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
    void SetLEAType(clsGlobalParam& ctx) override;

    double AdultsHigh() const { return value(QStringLiteral("AdultsHigh")); }
    void setAdultsHigh(double v) { setValue(QStringLiteral("AdultsHigh"), v); }
};

// Page C: lines C-1 to C-5; C-3 High School and C-4 Elementary stay closed.
class ctlAttCoe_3 : public EntryPage {
    Q_OBJECT
public:
    explicit ctlAttCoe_3(QWidget* parent = nullptr);
    static EntryPageDecl declaration();
};

}  // namespace pd
