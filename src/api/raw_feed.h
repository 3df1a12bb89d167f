// The decode's byte feed: every byte of the raw data file, in order, through
// message handling.
#pragma once

#include "api/call_context.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Opens the context's raw data file and feeds it to the end. False when the
// file cannot be opened or read, or message handling failed (each logged).
bool FeedRawFile(CallContext* context, KTR_OBS* obs_store, KTR_EPH* eph_store);

}  // namespace zodadoz
