#pragma once
// What the pages of the two revenue-limit forms share: one box per line, the
// line number and a unit ("$" or none) between the caption and the box, bold
// headings over groups of lines, and a compact way to declare a line. Also
// the LEA directory's exception flags that open single lines of these forms.

#include "entry_screen_services/EntryPage.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>

namespace pd::revlimit {

// Display formats.
inline constexpr const char* kAdaFormat = "#,##0.00; (#,##0.00)";
inline constexpr const char* kWholeFormat = "#,##0";
inline constexpr const char* kSignedWholeFormat = "#,##0;(#,##0)";

// How a tooltip reads: the caption followed by ":", the caption alone, or a
// text of the line's own.
enum class Tip { Colon, Caption, Own };

struct RlLine {
    const char* no = "";        // "A-1"; empty for a heading
    const char* caption = "";
    const char* column = nullptr;
    const char* unit = "";       // "$" or empty
    const char* format = kWholeFormat;
    int maxDigits = 10;
    // Decimals a typed number may carry; -1: as the format shows, 2 at least
    // (whole dollars and counts are declared 0, so a decimal is refused).
    int decimals = -1;
    bool negative = false;
    Tip boxTip = Tip::Colon;
    Tip captionTip = Tip::Colon;
    const char* tag = "";
    const char* ownTip = nullptr;   // for Tip::Own (box and caption)
};

RlLine heading(const char* text);
// A numbered line with its box (the caption and the box's tooltip: tip).
RlLine line(const char* no, const char* caption, const char* column, const char* format = kWholeFormat,
            const char* unit = "", bool negative = false, Tip tip = Tip::Colon);

// The declaration of one page: the placed name, the module name and its lines.
EntryPageDecl pageDecl(const QString& name, const QString& module, std::initializer_list<RlLine> lines);

// A directory flag of the LEA of a context: whether OVM_LEAS holds a row for
// the context's county, district, school and fiscal year with the flag -1
// (for a county office flag: an open county office row). The flag column comes
// from the two below. The directory is asked once per LEA and year; a failed
// look-up is reported and counts as "no exception", which keeps the line
// closed.
enum class LeaFlag { SpecialRevenueLimitAdjustment, CountyOfficeEraf };

class LeaFlagLookup {
public:
    LeaFlagLookup(LeaFlag flag, QString module) : m_flag(flag), m_module(std::move(module)) {}
    bool isSet(const clsGlobalParam& ctx);
    int queries() const { return m_queries; }

private:
    LeaFlag m_flag;
    QString m_module;
    std::optional<std::tuple<int, int, int, int>> m_key;
    bool m_set = false;
    int m_queries = 0;
};

// Gives every box whose Tag contains tag (case-sensitive) the open rule.
void openWhenTagged(EntryPageDecl& decl, const QString& tag, const std::function<bool(const clsGlobalParam&)>& rule);

// The Annual period (3): the lines tagged "A" open only then.
bool annualPeriod(const clsGlobalParam& ctx);

}  // namespace pd::revlimit
