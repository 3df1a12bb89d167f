/*
 * Converts a raw file straight to observation and report text with as little work as possible, as
 * the lower bound the full conversion is timed against. ConvertFrames reads the file in chunks,
 * finds frames by their sync bytes and header length, checks each CRC, and passes frames with the
 * RANGECMP message id to LowerBoundConverter. For each such frame the converter unpacks the GPS L1
 * and L2 records into per-PRN slots, marks cycle slips against the lock state kept from the
 * previous epoch, then writes one epoch of observations and one block of report lines. The slip
 * state carries across frames, so frames must be handled in file order.
 */
#include "lower_bound.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "codec/frame_layout.h"
#include "codec/gps_signal.h"
#include "codec/rangecmp_layout.h"
#include "lower_bound_crc.h"
#include "lower_bound_format.h"

namespace zodadoz::bench {

namespace {

using codec::ReadField;

constexpr std::size_t kHeaderSize = codec::kHeaderLength;
// Bytes asked of each fread: 1 MiB.
constexpr std::size_t kReadSize = 1 << 20;
constexpr int kMaxPrn = codec::kMaxGpsPrn;

// The byte order of the file is the machine's (x86-64).
std::uint16_t U16(const std::uint8_t* p) {
  // memcpy reads a field at any alignment, since fields sit at arbitrary byte offsets in the
  // buffer.
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
std::uint32_t U32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
std::uint64_t U64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One band of one satellite in the current epoch; phase_cycles, resolved and cn0 are set only when
// phase is.
struct Signal {
  bool code;
  bool phase;
  bool resolved;
  bool slip;
  double pseudorange;
  double phase_cycles;
  float cn0;
  float lock_time;
};

struct Satellite {
  Signal band[2];  // L1, L2
};

// Lock state per PRN from the last epoch in which that PRN was present.
struct PreviousLock {
  float lock_time[2];
  bool resolved[2];
};

// Maps C/N0 to a digit 0 to 9: 0 without phase or with C/N0 0, 1 up to 30, then linear, e.g. 40
// gives floor(10 x 0.45 + 1) = 5 and 49.9 gives floor(9.955) = 9, and 9 from 50 up.
int SignalStrength(const Signal& s) {
  if (!s.phase) return 0;
  const double x = s.cn0;
  if (x == 0.0) return 0;
  if (x <= 30.0) return 1;
  if (x < 50.0) return static_cast<int>(std::floor((x - 30.0) * 0.45 + 1.0));
  return 9;
}

class LowerBoundConverter {
 public:
  LowerBoundConverter(TextSink* obs, TextSink* report) : obs_(obs), report_(report) {}

  // The steps run in this order because MarkSlips reads the signals just unpacked and stores the
  // lock state the next frame compares with, and both writers read the slip flags. present_ is
  // cleared first so only satellites with a record in this frame are written.
  void RangeCmp(const std::uint8_t* frame) {
    const std::uint8_t* body = frame + kHeaderSize;
    std::uint32_t count = U32(body + codec::kRangeCmpCountOffset);
    if (count > codec::kMaxObservations) count = codec::kMaxObservations;
    present_ = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      Unpack(body + codec::kRangeCmpRecordsOffset + i * codec::kRangeCmpRecordSize);
    }
    MarkSlips();
    const CalendarDate date = GpsCalendar(U16(frame + codec::kOffsetGpsWeek),
                                          U32(frame + codec::kOffsetGpsMilliseconds) * 0.001);
    WriteObservations(date);
    WriteReport(date);
  }

 private:
  void Unpack(const std::uint8_t* record) {
    const std::uint32_t status = U32(record + codec::kRangeCmpStatusOffset);
    const auto system = ReadField(status, codec::kSatelliteSystem);
    const auto frequency = ReadField(status, codec::kFrequency);
    const int prn = record[codec::kRangeCmpPrnOffset];
    // Only system 0, frequency 0 or 1 and PRN 1 to kMaxPrn are kept; any other record is ignored.
    if (system != 0 || frequency > 1 || prn == 0 || prn > kMaxPrn) return;
    bool code = ReadField(status, codec::kCodeLocked) != 0;
    const auto psr_std_code =
        ReadField(record[codec::kRangeCmpStdCodesOffset], codec::kRangeCmpPsrStdCode);
    // On frequency 1 the code is dropped unless the table's pseudorange deviation for this record
    // is below 5.
    if (frequency == 1 && !(codec::kRangeCmpPsrStd[psr_std_code] < 5.0f)) code = false;
    if (!code) return;  // a phase is kept only beside its code
    const bool phase = ReadField(status, codec::kPhaseLock) != 0;
    const double pseudorange =
        static_cast<double>(ReadField(U64(record + codec::kRangeCmpDopplerRangeOffset),
                                      codec::kRangeCmpPseudorange)) *
        codec::kRangeCmpPseudorangeStep;
    // The first kept record of a PRN in this epoch clears its slot, so values from an earlier
    // epoch never carry into this one.
    if ((present_ >> prn & 1) == 0) {
      present_ |= std::uint64_t{1} << prn;
      satellites_[prn] = Satellite{};
    }
    Signal& s = satellites_[prn].band[frequency];
    s.code = true;
    s.pseudorange = pseudorange;
    const std::uint32_t packed = U32(record + codec::kRangeCmpLockAndCn0Offset);
    // Lock time is stored even for a code-only signal, before the phase check returns.
    s.lock_time = static_cast<float>(ReadField(packed, codec::kRangeCmpLockTime)) *
                  static_cast<float>(codec::kRangeCmpLockTimeStep);
    if (!phase) return;
    const double adr = static_cast<std::int32_t>(U32(record + codec::kRangeCmpAdrOffset)) *
                       codec::kRangeCmpAdrStep;
    const double cycles_per_metre =
        frequency == 0 ? codec::kL1CyclesPerMetre : codec::kL2CyclesPerMetre;
    constexpr double kRollover = codec::kRangeCmpAdrRollover;
    // Picks the whole number of rollovers nearest to (pseudorange in cycles + ADR) / rollover, so
    // the resulting phase, ADR negated plus that many rollovers, lies within half a rollover of
    // the pseudorange in cycles.
    const double rollovers =
        std::floor((pseudorange * cycles_per_metre + adr) * (1.0 / kRollover) + 0.5);
    s.phase = true;
    s.phase_cycles = -(adr - rollovers * kRollover);
    s.resolved = ReadField(status, codec::kParityKnown) != 0;
    s.cn0 = static_cast<float>(ReadField(packed, codec::kRangeCmpCn0) + codec::kRangeCmpCn0Offset);
  }

  // Loss of lock: an unresolved phase, a lock time that has not grown, a
  // phase resolved only now, or a satellite new to the tracking set.
  void MarkSlips() {
    // Visits the set bits from the lowest PRN up; bits &= bits - 1 clears the bit just handled.
    for (std::uint64_t bits = present_; bits != 0; bits &= bits - 1) {
      const int prn = __builtin_ctzll(bits);
      const bool seen_before = (previous_present_ >> prn & 1) != 0;
      PreviousLock& before = previous_[prn];
      for (int b = 0; b < 2; ++b) {
        Signal& s = satellites_[prn].band[b];
        // Any phase not yet resolved is a slip. After the first epoch a resolved phase is also a
        // slip when its PRN was absent last epoch, its lock time did not grow (10.0 s then 10.0 s
        // is a slip, 10.0 s then 11.0 s is not) or it was not resolved before.
        s.slip = s.phase && !s.resolved;
        if (!first_epoch_ && s.resolved) {
          if (!seen_before) {
            s.slip = true;
          } else if (s.lock_time <= before.lock_time[b] || !before.resolved[b]) {
            s.slip = true;
          }
        }
        // Both bands are stored for each present PRN; a PRN that drops out keeps its old entry,
        // but its cleared bit in previous_present_ makes its return a slip.
        before.lock_time[b] = s.lock_time;
        before.resolved[b] = s.phase && s.resolved;
      }
    }
    previous_present_ = present_;
    first_epoch_ = false;
  }

  int SatelliteCount() const { return __builtin_popcountll(present_); }

  void WriteObservations(const CalendarDate& date) {
    const int count = SatelliteCount();
    // Room for the epoch line, its continuation lines of satellite names and one line of 64
    // characters plus newline per satellite.
    char* p = obs_->Reserve(128 + 36 * static_cast<std::size_t>(count) + 70 * count);
    *p++ = ' ';
    p = PutInt(p, date.year % 100, 2, true);
    *p++ = ' ';
    p = PutInt(p, date.month, 2, false);
    *p++ = ' ';
    p = PutInt(p, date.day, 2, false);
    *p++ = ' ';
    p = PutInt(p, date.hour, 2, false);
    *p++ = ' ';
    p = PutInt(p, date.minute, 2, false);
    *p++ = ' ';
    p = PutFixed<7>(p, date.second, 10, false);
    p = PutText(p, "  0", 3);
    p = PutInt(p, count, 3, false);
    int k = 0;
    for (std::uint64_t bits = present_; bits != 0; bits &= bits - 1, ++k) {
      // After every 12 satellite names the list continues on a new line indented by 32 blanks.
      if (k > 0 && k % 12 == 0) {
        *p++ = '\n';
        p = PutBlanks(p, 32);
      }
      *p++ = 'G';
      p = PutInt(p, __builtin_ctzll(bits), 2, false);
    }
    *p++ = '\n';
    // A line per satellite, L1 then L2, each as phase then code in 16 characters: a 14-wide value
    // and two digits. The phase is written only when resolved, with the slip flag and strength;
    // code carries 0 and the strength; a missing value is 16 blanks.
    for (std::uint64_t bits = present_; bits != 0; bits &= bits - 1) {
      const Satellite& sat = satellites_[__builtin_ctzll(bits)];
      for (const Signal& s : sat.band) {
        const int strength = SignalStrength(s);
        if (s.phase && s.resolved) {
          p = PutFixed<3>(p, s.phase_cycles, 14, false);
          *p++ = static_cast<char>('0' + (s.slip ? 1 : 0));
          *p++ = static_cast<char>('0' + strength);
        } else {
          p = PutBlanks(p, 16);
        }
        if (s.code) {
          p = PutFixed<3>(p, s.pseudorange, 14, false);
          *p++ = '0';
          *p++ = static_cast<char>('0' + strength);
        } else {
          p = PutBlanks(p, 16);
        }
      }
      *p++ = '\n';
    }
    obs_->Commit(p);
  }

  void WriteReport(const CalendarDate& date) {
    const int count = SatelliteCount();
    // Room for the date line and up to 80 characters per satellite line.
    char* p = report_->Reserve(64 + 80 * static_cast<std::size_t>(count));
    p = PutInt(p, date.year, 4, true);
    *p++ = '/';
    p = PutInt(p, date.month, 2, true);
    *p++ = '/';
    p = PutInt(p, date.day, 2, true);
    *p++ = ',';
    p = PutInt(p, date.hour, 2, true);
    *p++ = ':';
    p = PutInt(p, date.minute, 2, true);
    *p++ = ':';
    p = PutFixed<7>(p, date.second, 10, true);
    *p++ = ',';
    p = PutInt(p, count, 0, false);
    *p++ = '\n';
    for (std::uint64_t bits = present_; bits != 0; bits &= bits - 1) {
      const int prn = __builtin_ctzll(bits);
      const Signal& l1 = satellites_[prn].band[0];
      const Signal& l2 = satellites_[prn].band[1];
      const bool has_l1 = l1.phase && l1.resolved;
      const bool has_l2 = l2.phase && l2.resolved;
      *p++ = ' ';
      p = PutInt(p, prn, 0, false);
      p = PutText(p, ",,,1,", 5);  // health: the lower bound selects no ephemeris
      // Fields of a band without a resolved phase are left empty between their commas, so every
      // line keeps the same number of fields.
      if (has_l1) p = PutFixed<3>(p, l1.phase_cycles, 0, false);
      *p++ = ',';
      if (has_l2) p = PutFixed<3>(p, l2.phase_cycles, 0, false);
      *p++ = ',';
      if (has_l1) p = PutFixed<1>(p, l1.cn0, 0, false);
      *p++ = ',';
      if (has_l2) p = PutFixed<1>(p, l2.cn0, 0, false);
      *p++ = ',';
      if (has_l1) *p++ = l1.slip ? '1' : '0';
      *p++ = ',';
      if (has_l2) *p++ = l2.slip ? '1' : '0';
      *p++ = '\n';
    }
    report_->Commit(p);
  }

  TextSink* obs_;
  TextSink* report_;
  Satellite satellites_[kMaxPrn + 1] = {};
  PreviousLock previous_[kMaxPrn + 1] = {};
  std::uint64_t present_ = 0;
  std::uint64_t previous_present_ = 0;
  bool first_epoch_ = true;
};

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Frames follow one another after the leading block; a byte that starts no
// frame is skipped. Returns false on a CRC mismatch.
bool ConvertFrames(std::FILE* raw, LowerBoundConverter* converter) {
  static const LowerBoundCrc32 crc32;
  // Room for a full read after the bytes of an unfinished frame left from the previous one.
  const std::size_t capacity = kReadSize + codec::kFrameBufferSize;
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[capacity]);
  std::size_t have = 0;
  // The leading block is skipped before any frame is sought; skip is reduced by what each pass
  // consumes, so a block longer than one read spans several reads.
  std::size_t skip = codec::kLeadingBlockSize;
  for (;;) {
    const std::size_t read = std::fread(buffer.get() + have, 1, kReadSize, raw);
    have += read;
    std::size_t pos = skip < have ? skip : have;
    skip -= pos;
    // A header and CRC must be in the buffer before the header can be examined; fewer bytes wait
    // for the next read.
    while (have - pos >= kHeaderSize + codec::kCrcLength) {
      const std::uint8_t* frame = buffer.get() + pos;
      if (frame[0] != codec::kSync1 || frame[1] != codec::kSync2 || frame[2] != codec::kSync3 ||
          frame[3] != kHeaderSize) {
        ++pos;
        continue;
      }
      const std::size_t body = U16(frame + codec::kOffsetMessageLength);
      if (body > codec::kMaxMessageLength) {
        ++pos;
        continue;
      }
      const std::size_t signed_size = kHeaderSize + body;
      // A frame not yet fully read ends this pass; it is moved to the front and completed by the
      // next read.
      if (have - pos < signed_size + codec::kCrcLength) break;
      // The CRC covers header and body and is the 4 bytes right after them; one mismatch fails the
      // whole conversion.
      if (crc32(frame, signed_size) != U32(frame + signed_size)) return false;
      if (U16(frame + codec::kOffsetMessageId) == codec::kRangeCmp) converter->RangeCmp(frame);
      pos += signed_size + codec::kCrcLength;
    }
    // Unused bytes move to the front of the buffer, so the next fread appends after them.
    std::memmove(buffer.get(), buffer.get() + pos, have - pos);
    have -= pos;
    // fread returns 0 at end of file or on error; bytes left then, such as a frame cut off at the
    // end, are dropped and true is returned.
    if (read == 0) return true;
  }
}

}  // namespace

int RunLowerBound(const PhaseInput& input) {
  File raw(std::fopen(input.raw_file.c_str(), "rb"));
  File obs(std::fopen((input.output_dir + "lower.obs").c_str(), "w"));
  File report(std::fopen((input.output_dir + "lower.rep").c_str(), "w"));
  if (!raw || !obs || !report) return -1;
  // The sinks are declared after the files, so they are destroyed before the files are closed.
  // Failing to open a file, a CRC mismatch or a failed flush returns -1.
  TextSink obs_text(obs.get());
  TextSink report_text(report.get());
  LowerBoundConverter converter(&obs_text, &report_text);
  if (!ConvertFrames(raw.get(), &converter)) return -1;
  const bool written = obs_text.Flush() && report_text.Flush();
  return written ? 0 : -1;
}

}  // namespace zodadoz::bench
