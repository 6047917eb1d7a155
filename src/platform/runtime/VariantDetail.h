#pragma once
// Helpers shared by the runtime's source files; not for use outside this folder.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace pd {
class Variant;
}

namespace pd::vb::detail {

// Reads a whole text as a number the way the conversions do (blanks around it,
// optional sign, digits with "," between groups of three before the point,
// "." decimals, exponent, &H / &O). False when the text is no number ("12,5"
// and "1,2,3" among them). A number too large for a Double gives +-inf.
bool parseNumber(const QString& text, double* out);

// Whether the digits of text[b, e) before a decimal point are grouped the one
// way a number is written (ShownNumber.cpp).
bool groupedWhole(const QString& text, int b, int e);

// Rounds x to a whole number. Ties go to even (halfEven) or away from zero;
// with tolerant set, a value within a few units of the last place of a tie
// (noise from scaling by a power of ten) counts as the tie.
double roundWhole(double x, bool halfEven, bool tolerant);

// Day number (days since 30 Dec 1899) and milliseconds after midnight of a serial.
void splitSerial(double serial, std::int64_t* days, int* msecs);
// The same, rounded to the whole second (the text forms show seconds).
void splitSerialSeconds(double serial, std::int64_t* days, int* secs);

// Text forms.
QString dateText(double serial);
QString timeText12(int secs);           // h:mm:ss AM
QString doubleText(double v, int significantDigits);
// The same text in buf (Latin-1); its length.
int doubleChars(double v, int significantDigits, char (&buf)[64]);

// The earliest and latest serial a Date may hold (1 Jan 100 .. 31 Dec 9999).
constexpr double kMinDateSerial = -657434.0;
constexpr double kMaxDateSerial = 2958465.99999999;
void checkDateSerial(double serial);    // raises 6 outside the range

// Format's number masks, for the held display (HeldDisplay.cpp).
// The sections of a mask, split at ";" outside quotes.
QStringList maskSections(const QString& mask);
// Whether a mask is a number mask; *expanded is the mask a named one
// ("Standard", "Currency", ...) stands for, else the mask itself.
bool numberMask(const QString& mask, QString* expanded);
// The value as a number for a number mask; false for text that is no number.
// Infinity and NaN raise Overflow.
bool maskNumber(const Variant& v, double* out);
// A number in a number mask (an expanded one), as Format shows it.
QString numberInMask(double v, const QString& mask);
// The digits of a >= 0 rounded half away from zero at decimals places, as one
// whole number (the point decimals digits from the right), rounded on the
// value's 15-digit decimal form as Format rounds.
QString roundedDigits(double a, int decimals);

}  // namespace pd::vb::detail
