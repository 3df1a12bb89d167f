/*
 * Gives the fuzz targets per-process scratch files under TMPDIR or /tmp, plus helpers that write
 * and empty them. A handler registered on the first ScratchPath call removes every recorded path
 * at normal exit. SealFrames copies the input and, unless the first byte's low bit is set,
 * rewrites the CRC of each well-formed frame so that mutated frames get past the checksum.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "codec/byte_readers.h"
#include "codec/crc32.h"
#include "codec/frame_layout.h"

namespace zodadoz::fuzz {

namespace {

// Little-endian: 0x11223344 is stored as 44 33 22 11.
void StoreU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::string>& ScratchPaths() {
  static std::vector<std::string> paths;
  return paths;
}

// The error_code overload keeps the exit handler from throwing when a path is already gone.
void RemoveScratchPaths() {
  std::error_code ignored;
  for (const std::string& path : ScratchPaths()) std::filesystem::remove_all(path, ignored);
}

}  // namespace

host::SessionFiles FuzzSessionFiles(const std::string& raw, const std::string& output_directory) {
  return host::SessionFiles{raw, output_directory, ZODADOZ_DATA_DIR "/antenna.lst",
                            ZODADOZ_DATA_DIR "/receiver.lst", std::string("/dev/null")};
}

std::string ScratchPath(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  path += "/zodadoz-fuzz-" + std::to_string(static_cast<long>(getpid())) + "-" + name;
  // Registered only on the first path, so one removal at exit covers every recorded path.
  if (ScratchPaths().empty()) std::atexit(RemoveScratchPaths);
  ScratchPaths().push_back(path);
  return path;
}

void EmptyDirectory(const std::string& path) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

bool WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // A zero size skips fwrite, so an empty input just truncates the file.
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  // The fclose result counts too, because buffered bytes may fail to reach the file only at close.
  return std::fclose(file) == 0 && written;
}

std::vector<std::uint8_t> SealFrames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size == 0 || (bytes[0] & 1) != 0) return bytes;
  std::size_t at = codec::kLeadingBlockSize;
  // On anything that is not a complete frame inside the original size, the scan moves one byte, so
  // a frame behind garbage is still found.
  while (at + codec::kHeaderLength <= size) {
    const std::uint8_t* frame = bytes.data() + at;
    const bool framed = frame[0] == codec::kSync1 && frame[1] == codec::kSync2 &&
                        frame[2] == codec::kSync3 && frame[3] == codec::kHeaderLength;
    if (!framed) {
      ++at;
      continue;
    }
    const std::size_t body = codec::ReadU16(frame + codec::kOffsetMessageLength);
    const std::size_t covered = codec::kHeaderLength + body;
    if (body > codec::kMaxMessageLength || at + covered + codec::kCrcLength > size) {
      ++at;
      continue;
    }
    // The CRC covers header plus body and goes in the bytes just after them; the scan then resumes
    // past that CRC.
    StoreU32(bytes.data() + at + covered, codec::BlockCrc32(covered, frame));
    at += covered + codec::kCrcLength;
  }
  return bytes;
}

}  // namespace zodadoz::fuzz
