// The body of the frame in the synchroniser's buffer, as a decoder reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodadoz {

// Copies the body of `frame` (which starts at the header length and is as
// long as the header's message length) into `body`, `size` bytes. Decoders
// read fields at fixed offsets whatever their body's length; every byte past
// the end of the body reads as zero, never as the CRC or anything beyond the
// frame.
void CopyMessageBody(const std::uint8_t* frame, std::uint8_t* body, std::size_t size);

}  // namespace zodadoz
