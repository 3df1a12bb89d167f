/*
 * Walks a raw data buffer once through the codec's frame reader and tallies what it finds, so the
 * program can explain a failed or partial conversion. ScanRawFile maps a file and hands its bytes
 * to ScanRawData, which fills a RawFileScan. The two Describe functions then turn a finished scan
 * into one message, or into an empty string when the scan explains nothing.
 */
#include "prefilter/raw_file_scan.h"

#include "codec/frame_layout.h"
#include "codec/frame_reader.h"
#include "codec/message_kinds.h"
#include "common/mapped_file.h"

namespace zodadoz::cli {

namespace {

// True when the buffer begins with every byte of magic in order; a buffer shorter than magic never
// matches, so reads stay inside size.
bool StartsWith(const std::uint8_t* data, std::size_t size,
                std::initializer_list<std::uint8_t> magic) {
  if (size < magic.size()) return false;
  std::size_t i = 0;
  for (const std::uint8_t byte : magic) {
    if (data[i++] != byte) return false;
  }
  return true;
}

}  // namespace

RawFileScan ScanRawData(const std::uint8_t* data, std::size_t size) {
  RawFileScan scan;
  scan.size = size;
  // Only the leading bytes are tested, and frame reading goes on regardless, so the counts below
  // still describe the bytes as they were read.
  if (StartsWith(data, size, {0x1f, 0x8b})) scan.compression = "gzip";
  if (StartsWith(data, size, {0x28, 0xb5, 0x2f, 0xfd})) scan.compression = "zstd";
  codec::FrameReader reader(data, size);
  codec::RawSegment segment;
  while (reader.Next(&segment)) {
    const std::uint8_t* frame = data + segment.offset;
    switch (segment.kind) {
      case codec::SegmentKind::kBadFrame:
        ++scan.corrupt_frames;
        // The optional's presence is tested, not its value, so a first fault at byte 0 is kept and
        // later faults leave it alone.
        if (!scan.first_corrupt_offset) scan.first_corrupt_offset = segment.offset;
        break;
      case codec::SegmentKind::kStrayBytes:
        scan.stray_bytes += segment.length;
        if (!scan.first_stray_offset) scan.first_stray_offset = segment.offset;
        break;
      case codec::SegmentKind::kTruncatedFrame:
        // A cut-off frame that reaches exactly the end of the buffer is the tail; one cut off
        // earlier is counted with the stray bytes.
        if (segment.offset + segment.length == size) {
          scan.truncated_tail = segment.length;
        } else {
          scan.stray_bytes += segment.length;
          if (!scan.first_stray_offset) scan.first_stray_offset = segment.offset;
        }
        break;
      case codec::SegmentKind::kFrame: {
        const std::uint16_t id = codec::FrameMessageId(frame);
        if (id != codec::kRangeCmp && id != codec::kRange) break;
        ++scan.observation_frames;
        const calendar::GpsMillis time =
            static_cast<calendar::GpsMillis>(codec::FrameGpsWeek(frame)) *
                calendar::kMillisecondsPerWeek +
            codec::FrameGpsMilliseconds(frame);
        // Minimum and maximum are taken rather than first and last seen, so frames out of time
        // order still give the true span.
        if (!scan.first_epoch || time < *scan.first_epoch) scan.first_epoch = time;
        if (!scan.last_epoch || time > *scan.last_epoch) scan.last_epoch = time;
        break;
      }
      default:
        break;
    }
  }
  return scan;
}

std::string DescribeDamage(const RawFileScan& scan) {
  // Corrupt frames are reported before stray bytes; stray bytes are reported only when the file
  // has observation frames, and a truncated tail is never reported here.
  const char* hint = "; --skip-corrupt drops damaged frames";
  if (scan.first_corrupt_offset) {
    std::string text = "corrupt frame at byte " + std::to_string(*scan.first_corrupt_offset);
    if (scan.corrupt_frames > 1) text += " (" + std::to_string(scan.corrupt_frames) + " in all)";
    return text + hint;
  }
  // Bytes between frames in a file that has observations: a frame whose
  // start was damaged.
  if (scan.first_stray_offset && scan.observation_frames > 0) {
    return "damaged data at byte " + std::to_string(*scan.first_stray_offset) + " (" +
           std::to_string(scan.stray_bytes) + " bytes outside frames)" + hint;
  }
  return "";
}

std::string DescribeMissingObservations(const RawFileScan& scan) {
  // The checks run in the order empty, compressed, no frames; a file with corrupt frames but no
  // observation frames gets an empty answer.
  if (scan.size == 0) return "no observations: the file is empty";
  if (scan.compression) {
    return "no observations: the file is " + *scan.compression + "-compressed; decompress it first";
  }
  if (scan.observation_frames == 0 && scan.corrupt_frames == 0) {
    return "no observations: the file holds no observation frames";
  }
  return "";
}

// scan is overwritten only after the file opens; on failure it is left as it was.
bool ScanRawFile(const std::string& path, RawFileScan* scan, std::string* error) {
  MappedFile file;
  if (!file.Open(path, error)) return false;
  *scan = ScanRawData(file.data(), file.size());
  return true;
}

}  // namespace zodadoz::cli
