// Decimal numbers of the antenna list file.
#pragma once

namespace zodadoz {

// Reads `text` as the C runtime's atof does in the "C" locale: leading white
// space skipped, reading stops at the first character that cannot continue
// the number, no number gives 0. The host's locale does not change how the
// list file reads ("0.120" stays 0.120 under a decimal-comma locale).
double DecimalTextToDouble(const char* text);

}  // namespace zodadoz
