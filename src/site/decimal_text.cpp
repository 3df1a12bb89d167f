#include "site/decimal_text.h"

#include <cstdlib>

#if defined(__GLIBC__) || defined(__APPLE__)
#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif
#define ZODADOZ_HAVE_STRTOD_L 1
#endif

namespace zodadoz {

double DecimalTextToDouble(const char* text) {
#if defined(ZODADOZ_HAVE_STRTOD_L)
  // Created once and never freed: the locale object lives as long as the
  // library.
  static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  if (c_locale != static_cast<locale_t>(0)) return strtod_l(text, nullptr, c_locale);
#endif
  return std::strtod(text, nullptr);
}

}  // namespace zodadoz
