#include "decoding/message_body.h"

#include <algorithm>
#include <cstring>

#include "codec/byte_readers.h"
#include "codec/frame_layout.h"

namespace zodadoz {

void CopyMessageBody(const std::uint8_t* frame, std::uint8_t* body, std::size_t size) {
  const std::size_t offset = frame[codec::kOffsetHeaderLength];
  const std::size_t length = codec::ReadU16(frame + codec::kOffsetMessageLength);
  // The buffer holds at most header, 2016 body bytes and the CRC.
  const std::size_t room = codec::kFrameBufferSize - codec::kCrcLength - offset;
  const std::size_t copied = std::min({size, length, room});
  std::memcpy(body, frame + offset, copied);
  std::memset(body + copied, 0, size - copied);
}

}  // namespace zodadoz
