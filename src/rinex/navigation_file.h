#pragma once

#include <cstdint>

#include "zodadoz/zodadoz.h"

namespace zodadoz {

int WriteNavigationHeader();
int WriteNavigationRecords(const KTR_EPH* eph_store);

// User range accuracy in metres of a URA index.
double UraMetres(std::uint8_t ura_index);

}  // namespace zodadoz
