// The whole decode of a raw data file: leading block, synchroniser, every
// message decoder, the stores and the end-of-file pass with its list-file
// lookups.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string raw = zodadoz::fuzz::ScratchPath("decode.dat");
  const auto bytes = zodadoz::fuzz::SealFrames(data, size);
  if (!zodadoz::fuzz::WriteScratchFile(raw, bytes.data(), bytes.size())) return 0;
  zodadoz::host::HostSession host(zodadoz::fuzz::FuzzSessionFiles(raw, ""));
  host.Decode();
  return 0;
}
