#pragma once
// Helpers shared by the runtime's source files; not for use outside this folder.

#include <QString>
#include <cstdint>

namespace pd::vb::detail {

// Reads a whole text as a number the way the conversions do (blanks around it,
// optional sign, digits with "," between groups of three before the point,
// "." decimals, exponent, &H / &O). False when the text is no number ("12,5"
// and "1,2,3" among them). A number too large for a Double gives +-inf.
bool parseNumber(const QString& text, double* out);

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

}  // namespace pd::vb::detail
