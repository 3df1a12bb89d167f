/*
 * Streams a raw data buffer through the codec's frame reader and passes each segment to a Filter,
 * which copies it, drops it or rebuilds it before handing bytes to the caller's sink. Unchanged
 * bytes are not sent at once: Copy grows a pending run that points into the input buffer. Flush
 * sends that run before any rebuilt frame and at Finish, so output order matches input order and
 * adjacent unchanged segments reach the sink in one call. The FilterReport gathered on the way is
 * what DescribeFilterReport turns into the program's message.
 */
#include "prefilter/raw_filter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "codec/byte_readers.h"
#include "codec/byte_writers.h"
#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/frame_reader.h"
#include "codec/message_kinds.h"

namespace zodadoz::cli {

namespace {

using codec::Bytes;

// The byte of a RAWEPHEM body that holds a subframe field starting on a byte
// boundary (the top bit of that byte for a one-bit field).
constexpr std::size_t RawEphemByte(std::size_t subframe, codec::SubframeField field) {
  // Example: a field whose first_bit is 16 lies at byte subframe + 2 of the body; the bit within
  // that byte is not resolved here.
  return subframe + static_cast<std::size_t>(field.first_bit) / 8;
}

constexpr std::size_t kFitFlagByte = RawEphemByte(codec::kRawEphemSubframe2, codec::kFitFlag);
// The assertion guarantees the fit flag starts its byte, so EphemerisWanted can test it with the
// mask 0x80.
static_assert(codec::kFitFlag.first_bit % 8 == 0, "the fit flag is the top bit of its byte");
// Subframe 1 carries the low 8 bits of the IODC, which equal its IODE.
constexpr std::size_t kIodeByte1 = RawEphemByte(codec::kRawEphemSubframe1, codec::kIodeSubframe1);
constexpr std::size_t kIodeByte2 = RawEphemByte(codec::kRawEphemSubframe2, codec::kIodeSubframe2);
constexpr std::size_t kIodeByte3 = RawEphemByte(codec::kRawEphemSubframe3, codec::kIodeSubframe3);
constexpr calendar::GpsMillis kHour = 3600 * 1000;

// Absolute GPS time of a frame: the week times the week's length in milliseconds, plus the
// milliseconds into the week, with the week widened to GpsMillis before multiplying.
calendar::GpsMillis FrameTime(const std::uint8_t* frame) {
  return static_cast<calendar::GpsMillis>(codec::FrameGpsWeek(frame)) *
             calendar::kMillisecondsPerWeek +
         codec::FrameGpsMilliseconds(frame);
}

// The frame's header followed by a new body, sealed with its CRC.
Bytes RebuildFrame(const std::uint8_t* frame, const Bytes& body) {
  Bytes out;
  out.reserve(codec::kHeaderLength + body.size() + codec::kCrcLength);
  out.insert(out.end(), frame, frame + codec::kHeaderLength);
  // The length field is written low byte first, so a 300-byte body stores 0x2C then 0x01; the CRC
  // space is appended as zero bytes and then filled by ResealFrame.
  out[codec::kOffsetMessageLength] = static_cast<std::uint8_t>(body.size());
  out[codec::kOffsetMessageLength + 1] = static_cast<std::uint8_t>(body.size() >> 8);
  out.insert(out.end(), body.begin(), body.end());
  out.resize(out.size() + codec::kCrcLength);
  codec::ResealFrame(&out);
  return out;
}

// Holds the state of one pass: the report counters and the pending run of unchanged bytes. Segment
// must be called for each segment in input order, and Finish once at the end. Options and sink are
// held by reference and must outlive the filter.
class Filter {
 public:
  Filter(const FilterOptions& options, const RawSink& sink) : options_(options), sink_(sink) {}

  void Segment(const std::uint8_t* data, const codec::RawSegment& segment) {
    const std::uint8_t* start = data + segment.offset;
    switch (segment.kind) {
      // The leading block is always copied; skip_corrupt never drops it.
      case codec::SegmentKind::kLeadingBlock:
        Copy(start, segment.length);
        break;
      case codec::SegmentKind::kFrame:
        Frame(start, segment.length);
        break;
      // A bad frame is counted whether or not it is dropped; without skip_corrupt it passes on
      // unchanged.
      case codec::SegmentKind::kBadFrame:
        ++report_.corrupt_frames;
        if (options_.skip_corrupt) {
          ++report_.corrupt_frames_dropped;
        } else {
          Copy(start, segment.length);
        }
        break;
      case codec::SegmentKind::kStrayBytes:
      case codec::SegmentKind::kTruncatedFrame:
        if (options_.skip_corrupt) {
          report_.stray_bytes_dropped += segment.length;
        } else {
          Copy(start, segment.length);
        }
        break;
    }
  }

  FilterReport Finish() {
    Flush();
    return report_;
  }

 private:
  // A frame the library would refuse is counted as corrupt; when it is kept, it still goes through
  // the filtering below like any other frame.
  void Frame(const std::uint8_t* frame, std::size_t length) {
    const std::uint8_t* body = frame + codec::kHeaderLength;
    const std::size_t body_length = codec::FrameBodyLength(frame);
    if (LibraryRefuses(frame, body, body_length)) {
      ++report_.corrupt_frames;
      if (options_.skip_corrupt) {
        ++report_.corrupt_frames_dropped;
        return;
      }
    }
    switch (codec::FrameMessageId(frame)) {
      // Only compressed range frames add to epochs_read and epochs_kept; plain range frames are
      // filtered by the same rule without being counted. The last argument is the byte width of
      // the record's PRN: one here, two for RANGE.
      case codec::kRangeCmp:
        ++report_.epochs_read;
        if (!EpochWanted(frame)) return;
        ++report_.epochs_kept;
        return Observations(frame, length, body, body_length, codec::kRangeCmpRecordSize,
                            codec::kRangeCmpPrnOffset, 1);
      case codec::kRange:
        if (!EpochWanted(frame)) return;
        return Observations(frame, length, body, body_length, codec::kRangeRecordSize,
                            codec::kRangePrnOffset, 2);
      case codec::kRawEphem:
        if (!EphemerisWanted(body, body_length)) {
          ++report_.ephemerides_dropped;
          return;
        }
        return Copy(frame, length);
      case codec::kGroupDef:
        return GroupDefinition(frame, length, body_length);
      default:
        return Copy(frame, length);
    }
  }

  // Frames whose CRC is good but whose contents stop the library's decode:
  // more observations than a message can hold, or an ephemeris whose three
  // subframes are of different issues of data (a receiver can log one while
  // the satellite changes its data set).
  static bool LibraryRefuses(const std::uint8_t* frame, const std::uint8_t* body,
                             std::size_t body_length) {
    // Both range kinds read the count at the compressed message's offset, which Observations
    // asserts is shared. A body too short to hold the count is not refused here, and neither is an
    // ephemeris shorter than a full body.
    switch (codec::FrameMessageId(frame)) {
      case codec::kRangeCmp:
      case codec::kRange:
        return body_length >= codec::kRangeCmpRecordsOffset &&
               codec::ReadU32(body + codec::kRangeCmpCountOffset) > codec::kMaxObservations;
      case codec::kRawEphem:
        return body_length >= codec::kRawEphemBodySize &&
               (body[kIodeByte1] != body[kIodeByte2] || body[kIodeByte1] != body[kIodeByte3]);
      default:
        return false;
    }
  }

  bool EpochWanted(const std::uint8_t* frame) const {
    const calendar::GpsMillis time = FrameTime(frame);
    // Both bounds are inclusive. Decimation tests the milliseconds into the week, not the absolute
    // time: with a 30000 ms grid, an epoch at 60000 ms is kept and one at 45000 ms is dropped.
    if (options_.from && time < *options_.from) return false;
    if (options_.to && time > *options_.to) return false;
    return !options_.decimate || codec::FrameGpsMilliseconds(frame) % *options_.decimate == 0;
  }

  // An ephemeris stays when it is of a kept satellite and could be the one in
  // force for some epoch of the window: its fit interval around its reference
  // time overlaps the window.
  bool EphemerisWanted(const std::uint8_t* body, std::size_t body_length) const {
    // A body too short to read is kept, leaving the library to judge it; PRNs at or above the
    // bitset's size are never excluded.
    if (body_length < codec::kRawEphemBodySize) return true;
    const std::uint32_t prn = codec::ReadU32(body + codec::kRawEphemPrnOffset);
    if (prn < options_.excluded.size() && options_.excluded.test(prn)) return false;
    const calendar::GpsMillis reference =
        static_cast<calendar::GpsMillis>(
            codec::ReadU32(body + codec::kRawEphemReferenceWeekOffset)) *
            calendar::kMillisecondsPerWeek +
        static_cast<calendar::GpsMillis>(
            codec::ReadU32(body + codec::kRawEphemReferenceSecondsOffset)) *
            1000;
    // Four hours for fit flag 0; the longest fit interval (146 hours) else.
    const calendar::GpsMillis half_fit = (body[kFitFlagByte] & 0x80) == 0 ? 2 * kHour : 73 * kHour;
    // Example: with fit flag 0 and the window starting three hours after the reference time,
    // reference + 2 h lies before from, so the ephemeris is dropped. With the flag set it stays,
    // since reference + 73 h reaches past from.
    if (options_.from && reference + half_fit < *options_.from) return false;
    if (options_.to && reference - half_fit > *options_.to) return false;
    return true;
  }

  void Observations(const std::uint8_t* frame, std::size_t length, const std::uint8_t* body,
                    std::size_t body_length, std::size_t record_size, std::size_t prn_offset,
                    std::size_t prn_width) {
    static_assert(codec::kRangeCountOffset == codec::kRangeCmpCountOffset &&
                  codec::kRangeRecordsOffset == codec::kRangeCmpRecordsOffset);
    constexpr std::size_t kRecords = codec::kRangeCmpRecordsOffset;
    // With no exclusions, or with a body too short to hold the count, the frame is copied
    // untouched.
    if (options_.excluded.none() || body_length < kRecords) return Copy(frame, length);
    const std::uint32_t count = codec::ReadU32(body + codec::kRangeCmpCountOffset);
    // The product is taken in 64 bits, so a huge count cannot wrap round and pass the length
    // check.
    if (kRecords + static_cast<std::uint64_t>(count) * record_size > body_length) {
      return Copy(frame, length);  // a damaged count: the library will say so
    }
    Bytes kept;
    // Four zero bytes hold the place of the record count until the kept records are known.
    codec::PutU32(&kept, 0);
    std::uint32_t kept_count = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* record = body + kRecords + i * record_size;
      const std::uint32_t prn =
          prn_width == 1 ? record[prn_offset] : codec::ReadU16(record + prn_offset);
      if (prn < options_.excluded.size() && options_.excluded.test(prn)) {
        ++report_.channels_removed;
        continue;
      }
      kept.insert(kept.end(), record, record + record_size);
      ++kept_count;
    }
    // When no record was removed, the original bytes are copied, so the frame is not rebuilt and
    // frames_rewritten does not grow.
    if (kept_count == count) return Copy(frame, length);
    // Whatever follows the records in the body stays with them.
    kept.insert(kept.end(), body + kRecords + count * record_size, body + body_length);
    // The new count is written low byte first over the placeholder. Example: 12 records with 2
    // excluded give count 10 and a body two records shorter; removing every record still writes a
    // frame with count 0.
    for (int i = 0; i < 4; ++i) kept[i] = static_cast<std::uint8_t>(kept_count >> (8 * i));
    Replace(RebuildFrame(frame, kept));
  }

  // A decimated file is logged, in effect, on a coarser grid: the receiver's
  // stated period of the observation log follows, or the library would take
  // the original period for the interval of the file.
  void GroupDefinition(const std::uint8_t* frame, std::size_t length, std::size_t body_length) {
    if (!options_.decimate || body_length < codec::kGroupDefSpecsOffset) return Copy(frame, length);
    const std::uint8_t* body = frame + codec::kHeaderLength;
    Bytes new_body(body, body + body_length);
    const std::uint32_t count = codec::ReadU32(body + codec::kGroupDefSpecCountOffset);
    bool changed = false;
    // At most count specs, and no more than the message's slots, are read, stopping at the first
    // one that would run past the body. Only periodic RANGECMP specs are touched; reads come from
    // the original body and writes go to the copy.
    for (std::uint32_t i = 0; i < count && i < codec::kGroupDefSpecSlots; ++i) {
      const std::size_t at = codec::kGroupDefSpecsOffset + i * codec::kGroupDefSpecSize;
      if (at + codec::kGroupDefSpecSize > body_length) break;
      if (codec::ReadU32(body + at + codec::kLogSpecMessageIdOffset) != codec::kRangeCmp ||
          codec::ReadU32(body + at + codec::kLogSpecTriggerOffset) != codec::kLogTriggerPeriodic) {
        continue;
      }
      const calendar::GpsMillis period =
          std::llround(codec::ReadFloat(body + at + codec::kLogSpecPeriodOffset) * 1000.0);
      // The new period is the least common multiple of the stated period and the grid, or the grid
      // alone when no positive period is stated. Example: 1 s with a 30000 ms grid becomes 30 s,
      // and 20 s becomes 60 s; 60 s is equal to its lcm and is left alone.
      const calendar::GpsMillis grid =
          period > 0 ? std::lcm(period, *options_.decimate) : *options_.decimate;
      if (grid == period) continue;
      Bytes value;
      // The field holds seconds as a float, so milliseconds are divided by 1000 before encoding.
      codec::PutFloat(&value, static_cast<float>(static_cast<double>(grid) / 1000.0));
      std::copy(value.begin(), value.end(),
                new_body.begin() + static_cast<long>(at + codec::kLogSpecPeriodOffset));
      changed = true;
    }
    if (!changed) return Copy(frame, length);
    Replace(RebuildFrame(frame, new_body));
  }

  // Unchanged bytes are passed on in runs as long as possible.
  void Copy(const std::uint8_t* start, std::size_t length) {
    // A segment that starts where the pending run ends only extends that run. Every run points
    // into the input buffer, which must stay valid until Finish.
    if (pending_ != nullptr && pending_ + pending_length_ == start) {
      pending_length_ += length;
      return;
    }
    Flush();
    pending_ = start;
    pending_length_ = length;
  }

  // The pending run is flushed first, so the sink sees bytes in input order.
  void Replace(const Bytes& frame) {
    Flush();
    ++report_.frames_rewritten;
    sink_(frame.data(), frame.size());
  }

  void Flush() {
    if (pending_ != nullptr && pending_length_ > 0) sink_(pending_, pending_length_);
    pending_ = nullptr;
    pending_length_ = 0;
  }

  // FilterRawData keeps the referenced options and sink alive for the filter's whole life.
  const FilterOptions& options_;
  const RawSink& sink_;
  FilterReport report_;
  // Start and length of unchanged bytes not yet sent to the sink; null when no run is pending.
  const std::uint8_t* pending_ = nullptr;
  std::size_t pending_length_ = 0;
};

// Example: Count(1, "epoch", "epochs") gives "1 epoch", and Count(0, ...) gives "0 epochs".
std::string Count(std::size_t n, const char* singular, const char* plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

}  // namespace

FilterReport FilterRawData(const std::uint8_t* data, std::size_t size, const FilterOptions& options,
                           const RawSink& sink) {
  Filter filter(options, sink);
  codec::FrameReader reader(data, size);
  codec::RawSegment segment;
  while (reader.Next(&segment)) filter.Segment(data, segment);
  // Finish sends the last pending run; without it, the unchanged bytes at the end of the buffer
  // would never reach the sink.
  return filter.Finish();
}

std::string DescribeFilterReport(const FilterReport& r, const FilterOptions& options) {
  std::string text;
  // Parts are joined with ", " and appear only for options in use or for counts above zero, so the
  // text can be empty.
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (options.from || options.to || options.decimate) {
    add("kept " + std::to_string(r.epochs_kept) + " of " + Count(r.epochs_read, "epoch", "epochs"));
  }
  if (options.excluded.any()) add("removed " + Count(r.channels_removed, "channel", "channels"));
  if (r.ephemerides_dropped > 0) {
    add("dropped " + Count(r.ephemerides_dropped, "ephemeris", "ephemerides"));
  }
  if (options.skip_corrupt) {
    add("dropped " + Count(r.corrupt_frames_dropped, "corrupt frame", "corrupt frames"));
    if (r.stray_bytes_dropped > 0) {
      add("skipped " + Count(r.stray_bytes_dropped, "byte", "bytes") + " outside frames");
    }
  }
  return text;
}

}  // namespace zodadoz::cli
