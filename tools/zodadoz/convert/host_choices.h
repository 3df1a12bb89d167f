// The host's part of KTR_SITE_INFO: set between the decode and the writers
// from the convert options (output name, RUN BY, Doppler, clock offset, and
// the header facts the surveyor corrects).
#pragma once

#include "convert/convert_options.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::cli {

void ApplyHostChoices(const ConvertOptions& options, KTR_SITE_INFO* site);

// The base name the writers will use, as the library chooses it.
std::string OutputBaseName(const KTR_SITE_INFO& site);

}  // namespace zodadoz::cli
