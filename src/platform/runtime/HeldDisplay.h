#pragma once
// The held display: how the program shows a number, in a box and on paper,
// under a Format mask. A box shows what it holds: a number with more
// decimals than its mask shows is shown with them (up to a maximum), so a
// stored 820.5 under "#,##0" shows "820.5", never "821", and a printed total
// adds up from its printed lines. Every numeric box, every printout and every
// text a printout makes itself goes through formatHeld; nothing else widens
// or rounds a shown number.
//
// The rounding is Format's: half away from zero on the number's decimal form
// of 15 significant digits, so binary noise never decides (a stored 820.555
// shows "820.56" wherever it shows two decimals).

#include "platform/runtime/Variant.h"

#include <QString>

namespace pd::vb {

// What a shown number does with the decimals it holds beyond its mask's.
enum class HeldDecimals {
    Shown,     // shown, up to maxDecimals: "820.5" under "#,##0"
    Cents,     // an amount of money: decimals it holds show as cents, both of
               // them and no more: 21,450.5 under "#,##0" is "21,450.50",
               // 2,975.600456934 "2,975.60" (a whole amount stays "21,450")
    Rounded,   // as the mask rounds: a line that says it is rounded ("Rounded
               // to Whole Number") prints 8,211.4 as "8,211"
};

struct HeldDisplay {
    // The decimals a number shows at most; 0 shows every number as its mask
    // rounds it.
    int maxDecimals = 2;
    HeldDecimals decimals = HeldDecimals::Shown;
};

// The decimals shown at most by the boxes and printouts of typed forms: those
// an entry box takes.
inline constexpr int kBoxDecimals = 2;
// The decimals shown at most by computed worksheets and the AB 602 worksheet,
// whose rates and proration factors are typed with up to ten decimals
// (1.0123456789).
inline constexpr int kWorksheetDecimals = 10;

// Format(value, mask), showing the decimals the number holds beyond those its
// mask shows as how says: under "#,##0;(#,##0)" 820.5 gives "820.5" and -2.25
// "(2.25)"; under "#,##0.00" 0.987654 gives "0.987654" (maxDecimals 6 or
// more). A value the mask shows in full, text, Null and masks that are no
// plain number mask (dates, percents, scaling commas) are as Format gives them.
QString formatHeld(const Variant& v, const QString& mask, const HeldDisplay& how = {});

// The number rounded to decimals places as a number mask with that many
// decimals shows it: half away from zero on its decimal form of 15
// significant digits (Format's rounding), so binary noise never decides a
// half (130,839.225, held as 130,839.22499..., gives 130,839.23). An amount
// the program rounds of its own accord is rounded by this, so what it holds
// and what its mask prints are the same figure. Infinity and NaN stay.
double roundAsShown(double v, int decimals);

// The double nearest to the number's decimal form of 15 significant digits,
// as a Double converts to a decimal number: 41 x 0.05 is 2.05 exactly.
double fifteenDigits(double v);

// The number rounded to decimals places, an exact decimal half going to the
// even neighbour (the rounding a calculation's own rule states): 2.5 gives 2,
// 21,610.125 gives 21,610.12, and 514.18 x 775, held as 398,489.49999..., is
// the decimal half 398,489.5 and gives 398,490. A scaled figure within two
// units of its last binary place of a half (a decimal half's binary noise:
// 8,406,482.30 x 9.15 stands two units above 76,919,313.045 and gives .04)
// counts as the half; one further from it rounds to its nearer neighbour, so
// that a small amount added before the rounding to carry a half
// (100,000,000.5 + 0.0000001, 1,234,567,890.5 + 0.000001) carries it.
// The carry has a limit: the amount added carries only while it lands more
// than two units above the half, which 0.0000001 does on a whole-number
// rounding below 2^28 (268,435,456) and 0.000001 below 2^31 (2,147,483,648).
// At and above these the sum is the half's noise and goes to the even
// neighbour (300,000,000.5 + 0.0000001 gives 300,000,000, 4,000,000,000.5 +
// 0.000001 gives 4,000,000,000).
// Infinity and NaN stay.
double roundEvenAsShown(double v, int decimals);

// The same number as plain digits for editing: no grouping, a leading "-"
// for a negative, the decimals it holds up to maxDecimals and no trailing
// zeros ("1234.5", "820.56" for a stored 820.555 with two).
QString plainHeld(double v, int maxDecimals);

}  // namespace pd::vb
