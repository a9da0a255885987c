#pragma once

#include <string>

// The model's rounding, in one place. Every conversion of a double to a
// whole number or to fewer decimals rounds to the nearest value with halves to
// even, independent of the floating-point rounding mode and of the locale.

namespace rv {

// x rounded to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4,
// -0.5 -> -0.0). NaN and infinities are returned unchanged. The result is a
// double so the caller clamps before converting to an integer type.
double roundHalfEven(double x);

// x rounded to `decimals` places through its decimal text: the fixed text of
// |x| with that many digits (6 when decimals is negative), correctly rounded
// from the double's exact value with ties to even, read back as the nearest
// double. 2.675 at 2 gives 2.67 (the double lies below 2.675); 0.125 at 2 gives
// 0.12. NaN, infinities and zeros are returned unchanged; a result of zero
// keeps the sign of x (-0.0004 at 3 gives -0.0).
double roundTo(double x, int decimals);

// A MIDI velocity from a computed level: nearest integer (halves to even),
// clamped to 1..127; NaN gives 1.
int velocityFromDouble(double x);

// A hit's timing offset: clamped to -0.45..0.45, then 4 decimals; NaN gives 0.45.
double quantiseOffset(double x);

// A hit's chance: clamped to 0.05..1, then 2 decimals; NaN gives 1.0.
double quantiseChance(double x);

// The text printf's "%f" gives (six decimals, "0.450000"; "nan", "inf"),
// without depending on the C locale.
std::string formatDouble(double x);

} // namespace rv
