#include "interface/raw_feed.h"

#include <cstdint>
#include <cstdio>

#include "decoding/frame_sync.h"
#include "decoding/message_handler.h"
#include "interface/diagnostics.h"
#include "interface/library_context.h"

namespace zodadoz {

namespace {

// The file is read in large blocks and handed on byte by byte: the decode
// sees one byte at a time, but a byte costs a load, not a library call, and
// the bytes inside a frame's header and body are stored in runs.
constexpr std::size_t kReadBlockSize = 64 * 1024;
std::uint8_t g_read_block[kReadBlockSize];

}  // namespace

int FeedRawFile(KTR_OBS* obs_store, KTR_EPH* eph_store) {
  LibraryContext& c = g_context;
  c.raw_file = std::fopen(c.dat_file_name, "rb");
  if (c.raw_file == nullptr) {
    LogDiagnostic(kLogPrefix, "Warning: fopen for raw data (%s): %s\n", c.dat_file_name,
                  ErrorText());
    return -1;
  }
  bool first_byte = true;
  for (;;) {
    const std::size_t count = std::fread(g_read_block, 1, kReadBlockSize, c.raw_file);
    // Bytes read before an error or the end are still decoded, as a byte
    // reader would have seen them first.
    for (std::size_t i = 0; i < count; ++i) {
      // Header and body bytes that complete nothing are stored in runs.
      if (!first_byte) i += TakeFrameBytes(g_read_block + i, count - i);
      if (i == count) break;
      if (HandleByte(g_read_block[i], first_byte, obs_store, eph_store) < 0) return -1;
      first_byte = false;
    }
    if (count == kReadBlockSize) continue;
    if (std::ferror(c.raw_file)) {
      LogDiagnostic(kLogPrefix, "Warning: ferror of raw data: %s\n", ErrorText());
      return -1;
    }
    return 0;
  }
}

}  // namespace zodadoz
