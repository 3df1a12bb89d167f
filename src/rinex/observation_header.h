#pragma once

namespace zodadoz {

// Writes the RINEX 2.10 observation header from the context records.
// 0, or -1 when no GPS week is known.
int WriteObservationHeader();

}  // namespace zodadoz
