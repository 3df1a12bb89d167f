#include "api/raw_feed.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "api/message_handler.h"
#include "decoding/frame_sync.h"

namespace zodadoz {

namespace {

// The file is read in large blocks and handed on byte by byte: the decode
// sees one byte at a time, but a byte costs a load, not a library call, and
// the bytes inside a frame's header and body are stored in runs.
constexpr std::size_t kReadBlockSize = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool FeedRawFile(CallContext* context, KTR_OBS* obs_store, KTR_EPH* eph_store) {
  const std::unique_ptr<std::FILE, FileCloser> raw(std::fopen(context->dat_file_name, "rb"));
  if (raw == nullptr) {
    LogDiagnostic(context->log, "Warning: fopen for raw data (%s): %s\n", context->dat_file_name,
                  ErrorText().c_str());
    return false;
  }
  // On the stack of this call: concurrent decodes share no buffer.
  std::uint8_t block[kReadBlockSize];
  bool first_byte = true;
  for (;;) {
    const std::size_t count = std::fread(block, 1, kReadBlockSize, raw.get());
    // Bytes read before an error or the end are still decoded, as a byte
    // reader would have seen them first.
    for (std::size_t i = 0; i < count; ++i) {
      // Header and body bytes that complete nothing are stored in runs.
      if (!first_byte) i += TakeFrameBytes(&context->decoder, block + i, count - i);
      if (i == count) break;
      // Most bytes complete nothing: only the others reach message handling.
      const FeedResult fed = FeedByte(&context->decoder, block[i], first_byte, context->log);
      if (fed != FeedResult::kConsumed &&
          HandleFeedResult(context, fed, obs_store, eph_store) == HandleResult::kFailed) {
        return false;
      }
      first_byte = false;
    }
    if (count == kReadBlockSize) continue;
    if (std::ferror(raw.get())) {
      LogDiagnostic(context->log, "Warning: ferror of raw data: %s\n", ErrorText().c_str());
      return false;
    }
    return true;
  }
}

}  // namespace zodadoz
