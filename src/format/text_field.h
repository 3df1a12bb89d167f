// Fixed-width text fields and the D exponent form of RINEX numbers.
#pragma once

namespace zodadoz {

// Makes the text exactly `width` characters: blanks appended or the text cut.
// The buffer must hold width + 1 characters.
void PadOrCutText(char* buffer, int width);

// Rewrites every e+0dd / e-0dd exponent of the text into D+dd / D-dd, in place.
void ToRinexExponent(char* buffer);

}  // namespace zodadoz
