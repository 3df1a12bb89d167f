/*
 * Exercises the exported entry points the way a host calls them: the version value, preparing and
 * releasing the stores, the refusals a worker makes before decoding, allocation failures while
 * copying names, decodes of empty or corrupt files, how the log is started and extended, and a
 * full decode followed by both writers. A Host owns every record and store and can fill the
 * records with a marker byte, so a failed call is seen to leave them alone. CallWorker hands those
 * blocks to any KTR_WORKER while capturing standard output and standard error. Raw files come from
 * the codec encoders, so expected messages such as CRC values are computed from the same bytes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/allocator.h"
#include "codec/byte_readers.h"
#include "codec/crc32.h"
#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "support/test_files.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {
namespace {

using codec::Bytes;
using testing::CapturedStream;
using testing::TempDir;

// Filled compares against this constant, not against the fill given to the constructor, so a Host
// built with another fill never reports its records as untouched.
constexpr unsigned char kUntouched = 0x5A;

// The host's blocks: records filled with a pattern that no worker writes,
// so a failed call can be seen to leave them alone.
struct Host {
  KTR_SITE_INFO site_info;
  KTR_BESTPOS bestpos;
  KTR_IONUTC ionutc;
  KTR_OBS_INFO obs_info;
  KTR_EPH_INFO eph_info;
  KTR_OBS obs;
  KTR_EPH eph;

  // The stores are not filled with the pattern but prepared by InitSVDataKTR, so the destructor
  // can release whatever a worker put into them.
  explicit Host(unsigned char fill = kUntouched) {
    std::memset(&site_info, fill, sizeof site_info);
    std::memset(&bestpos, fill, sizeof bestpos);
    std::memset(&ionutc, fill, sizeof ionutc);
    std::memset(&obs_info, fill, sizeof obs_info);
    std::memset(&eph_info, fill, sizeof eph_info);
    InitSVDataKTR(&obs, &eph);
  }
  ~Host() { DestroySVDataKTR(&obs, &eph); }

  // Only the five records are compared; the observation and ephemeris stores are left out.
  bool RecordsUntouched() const {
    return Filled(&site_info, sizeof site_info) && Filled(&bestpos, sizeof bestpos) &&
           Filled(&ionutc, sizeof ionutc) && Filled(&obs_info, sizeof obs_info) &&
           Filled(&eph_info, sizeof eph_info);
  }

  static bool Filled(const void* block, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
      if (bytes[i] != kUntouched) return false;
    }
    return true;
  }
};

// Aggregate-initialised by position in the tests below, so the member order is part of every case.
// The defaults leave logging off, give no file names and pass every record and store pointer.
struct Call {
  const char* dat = nullptr;
  const char* output_directory = nullptr;
  const char* antenna = nullptr;
  const char* receiver = nullptr;
  std::uint8_t log_enabled = 0;
  const char* log = nullptr;
  // When set, CallWorker passes null in place of the site record or the ephemeris store, to reach
  // the worker's pointer checks.
  bool null_site_info = false;
  bool null_eph_store = false;
};

struct Outcome {
  int result;
  std::string err;
  std::string out;
};

// Both captures run across the whole worker call and stop only afterwards, so the outcome holds
// exactly what the call printed on each stream.
Outcome CallWorker(KTR_WORKER worker, const Call& c, Host* host) {
  CapturedStream out(CapturedStream::kStdout);
  CapturedStream err(CapturedStream::kStderr);
  Outcome outcome;
  outcome.result =
      worker(c.dat, c.output_directory, c.antenna, c.receiver, c.log_enabled, c.log,
             c.null_site_info ? nullptr : &host->site_info, &host->bestpos, &host->ionutc,
             &host->obs_info, &host->eph_info, &host->obs, c.null_eph_store ? nullptr : &host->eph);
  outcome.err = err.Stop();
  outcome.out = out.Stop();
  return outcome;
}

// A raw file whose only frame has a damaged body.
Bytes CorruptFrameFile() {
  // The frame is appended right after the leading block and starts at byte 128, the offset that
  // CrcWarnings and the bit flip below rely on.
  Bytes raw = codec::EncodeLeadingBlock({});
  codec::FrameHeaderFields header;
  header.message_id = codec::kTime;
  codec::AppendFrame(&raw, header, Bytes(44, 0));
  // Flips one bit 30 bytes into the frame, so the CRC recomputed over the frame no longer matches
  // the one stored at its end.
  raw[128 + 30] ^= 0x01;
  return raw;
}

// The CRC covers everything from the start of the frame up to the trailing CRC: the file size
// minus the CRC length minus the 128 bytes before the frame. Both values are printed as eight hex
// digits, followed by the decoder's failure line.
std::string CrcWarnings(const Bytes& raw) {
  const std::size_t covered = raw.size() - codec::kCrcLength - 128;
  char line[128];
  std::snprintf(line, sizeof line,
                "zodadoz: Warning: CRC is not match, cal crc = %08x: rec crc = %08x\n",
                codec::BlockCrc32(covered, raw.data() + 128), codec::ReadU32(&raw[128 + covered]));
  return std::string(line) + "zodadoz: Warning: decording data format failed\n";
}

TEST(ExportsTest, VersionIsTheFloatNearestTo106) {
  const float version = ZODADOZgetVersion();
  std::uint32_t bits;
  // Copying the bytes compares the exact bit pattern rather than a float within some tolerance.
  std::memcpy(&bits, &version, sizeof bits);
  EXPECT_EQ(bits, 0x3F87AE14u);
}

TEST(ExportsTest, InitAndDestroyStores) {
  KTR_OBS obs;
  KTR_EPH eph;
  // Filling with 0xFF means InitSVDataKTR must itself write every field checked below.
  std::memset(&obs, 0xFF, sizeof obs);
  std::memset(&eph, 0xFF, sizeof eph);
  InitSVDataKTR(&obs, &eph);
  EXPECT_EQ(obs.epoch_count, 0u);
  EXPECT_TRUE(obs.epochs == nullptr);
  EXPECT_EQ(eph.record_total, 0u);
  EXPECT_EQ(eph.prn_count, 0u);
  EXPECT_TRUE(eph.prns == nullptr);
  DestroySVDataKTR(&obs, &eph);
  // A second release of already empty stores must leave the counts at zero and the pointers null.
  DestroySVDataKTR(&obs, &eph);
  EXPECT_TRUE(obs.epochs == nullptr);
  EXPECT_TRUE(eph.prns == nullptr);

  // Filled as the library fills them: arrays from the C allocator, an epoch
  // without records keeps a null array.
  obs.epoch_count = 2;
  // Epoch 1 keeps a zero count and a null records pointer from calloc, the case a release must
  // skip without freeing.
  obs.epochs = static_cast<KTR_OBS_EPOCH*>(std::calloc(2, sizeof(KTR_OBS_EPOCH)));
  obs.epochs[0].record_count = 1;
  obs.epochs[0].records =
      static_cast<KTR_OBS_EPOCH_REC*>(std::calloc(1, sizeof(KTR_OBS_EPOCH_REC)));
  eph.record_total = 3;
  eph.prn_count = 1;
  eph.prns = static_cast<KTR_EPH_PRN*>(std::calloc(1, sizeof(KTR_EPH_PRN)));
  eph.prns[0].record_count = 3;
  eph.prns[0].records = static_cast<KTR_EPH_PRN_REC*>(std::calloc(3, sizeof(KTR_EPH_PRN_REC)));
  // The first round frees the filled stores; the second checks that releasing them again changes
  // nothing.
  for (int round = 0; round < 2; ++round) {
    DestroySVDataKTR(&obs, &eph);
    EXPECT_EQ(obs.epoch_count, 0u);
    EXPECT_TRUE(obs.epochs == nullptr);
    EXPECT_EQ(eph.record_total, 0u);
    EXPECT_EQ(eph.prn_count, 0u);
    EXPECT_TRUE(eph.prns == nullptr);
  }
  // Both functions accept null store pointers; the test only requires that these calls return.
  InitSVDataKTR(nullptr, nullptr);
  DestroySVDataKTR(nullptr, nullptr);
}

// Every refusal before the worker's own work: -1, the cause on standard
// error (the log is not open yet, or cannot be), the host's records as they
// were.
TEST(ExportsTest, PreambleRefusals) {
  TempDir dir;
  const std::string raw = dir.File("raw.dat");
  testing::WriteFile(raw, CorruptFrameFile());
  const std::string missing_dir_log = dir.File("missing/run.log");
  // The name buffer holds 1023 characters: one more is refused outright,
  // exactly 1023 reaches the system (which finds the component too long).
  const std::string long_1023 = dir.path() + "/" + std::string(1022 - dir.path().size(), 'n');
  const std::string long_1024 = long_1023 + "n";
  ASSERT_EQ(long_1023.size(), 1023u);
  const std::string missing_raw = dir.File("absent.dat");

  struct Case {
    const char* what;
    KTR_WORKER worker;
    Call call;
    std::string err;
  };
  // Every case uses the corrupt raw file, so a call that got past the preamble would print CRC
  // warnings instead of the expected refusal.
  const Case cases[] = {
      {"log in missing directory",
       GetSVInfoKTR,
       {raw.c_str(), nullptr, nullptr, nullptr, 1, missing_dir_log.c_str()},
       "zodadoz: Warning: fopen for log file (" + missing_dir_log +
           "): No such file or directory\n"},
      {"log name of 1023",
       ConvertRinexKTR,
       {raw.c_str(), nullptr, nullptr, nullptr, 1, long_1023.c_str()},
       "zodadoz: Warning: fopen for log file (" + long_1023 + "): File name too long\n"},
      {"log name of 1024",
       MakeSVInfoKTR,
       {raw.c_str(), nullptr, nullptr, nullptr, 1, long_1024.c_str()},
       "zodadoz: Warning: log file name is too long (" + long_1024 + ")\n"},
      {"log enabled without name",
       GetSVInfoKTR,
       {raw.c_str(), nullptr, nullptr, nullptr, 1},
       "zodadoz: Warning: log file is enabled but no log file name is given\n"},
      {"no dat name", GetSVInfoKTR, {}, "zodadoz: Warning: no DAT file name is given\n"},
      {"dat missing",
       GetSVInfoKTR,
       {missing_raw.c_str()},
       "zodadoz: Warning: fopen for raw data (" + missing_raw + "): No such file or directory\n"},
      {"null record",
       GetSVInfoKTR,
       {raw.c_str(), nullptr, nullptr, nullptr, 0, nullptr, true},
       "zodadoz: Warning: KTR_SITE_INFO pointer is null\n"},
      {"null record",
       ConvertRinexKTR,
       {raw.c_str(), nullptr, nullptr, nullptr, 0, nullptr, true},
       "zodadoz: Warning: KTR_SITE_INFO pointer is null\n"},
      {"null eph store",
       ConvertRinexKTR,
       {raw.c_str(), nullptr, nullptr, nullptr, 0, nullptr, false, true},
       "zodadoz: Warning: KTR_EPH pointer is null\n"},
  };
  // A fresh Host for each case keeps one case's records from hiding a write made by another.
  for (const Case& c : cases) {
    Host host;
    const Outcome outcome = CallWorker(c.worker, c.call, &host);
    EXPECT_EQ(outcome.result, -1) << c.what;
    EXPECT_EQ(outcome.err, c.err) << c.what;
    EXPECT_EQ(outcome.out, "") << c.what;
    EXPECT_TRUE(host.RecordsUntouched()) << c.what;
  }
}

TEST(ExportsTest, NameCopyFailuresAreReportedPerName) {
  TempDir dir;
  const std::string log = dir.File("run.log");
  // None of these files has to exist: every call fails while copying the names, before any file is
  // opened.
  const Call call{"raw.dat", "out/", "ant.lst", "rec.lst", 1, log.c_str()};
  const std::string messages[] = {
      "zodadoz: Warning: malloc DAT file name failed (raw.dat): Cannot allocate memory\n",
      "zodadoz: Warning: malloc Output directory name failed (out/): Cannot allocate memory\n",
      "zodadoz: Warning: malloc Log file name failed (" + log + "): Cannot allocate memory\n",
      "zodadoz: Warning: malloc Antenna list file name failed (ant.lst): Cannot allocate memory\n",
      "zodadoz: Warning: malloc Receiver list file name failed (rec.lst): Cannot allocate "
      "memory\n",
  };
  // Each k makes a different allocation fail; messages[k - 1] fixes the order of the copies: DAT
  // name, output directory, log name, antenna list, receiver list.
  for (long k = 1; k <= 5; ++k) {
    Host host;
    SetAllocationFailure(k);
    const Outcome outcome = CallWorker(GetSVInfoKTR, call, &host);
    // Cleared straight after the call, so the failing allocation applies only to the worker and
    // not to the Host's release.
    SetAllocationFailure(0);
    EXPECT_EQ(outcome.result, -1) << k;
    EXPECT_EQ(outcome.err, messages[k - 1]) << k;
    EXPECT_TRUE(host.RecordsUntouched()) << k;
    EXPECT_FALSE(std::filesystem::exists(log)) << "the log opens after the names";
  }
}

TEST(ExportsTest, FilesThatHoldNoObservationsFailTheDecode) {
  TempDir dir;
  const std::string raw = dir.File("raw.dat");
  // Spaces of 0, 100 and 128 bytes: an empty file, one shorter than the 128 bytes before the first
  // frame, and one of exactly that length with no frame after it.
  for (std::size_t size : {0, 100, 128}) {
    testing::WriteFile(raw, Bytes(size, 0x20));
    Host host;
    const Outcome outcome = CallWorker(GetSVInfoKTR, Call{raw.c_str()}, &host);
    EXPECT_EQ(outcome.result, -1) << size;
    EXPECT_EQ(outcome.err, "zodadoz: Error: Could not find any RANGECMP data\n") << size;
    EXPECT_TRUE(host.RecordsUntouched()) << size;
  }
}

TEST(ExportsTest, CorruptFrameFailsTheDecodeWithTheSynchronisersWarning) {
  TempDir dir;
  const std::string raw = dir.File("raw.dat");
  const Bytes bytes = CorruptFrameFile();
  testing::WriteFile(raw, bytes);
  Host host;
  const Outcome outcome = CallWorker(GetSVInfoKTR, Call{raw.c_str()}, &host);
  EXPECT_EQ(outcome.result, -1);
  // Standard error must hold the two CRC warnings and nothing more.
  EXPECT_EQ(outcome.err, CrcWarnings(bytes));
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(host.RecordsUntouched());
}

// The decode starts the log afresh, the writers add to it; names are data,
// never formats, and no log exists while logging is off.
TEST(ExportsTest, LogIsWrittenByTheDecodeAndExtendedByTheWriters) {
  TempDir dir;
  const std::string raw = dir.File("raw.dat");
  const Bytes bytes = CorruptFrameFile();
  testing::WriteFile(raw, bytes);
  // A name containing %s and %n must be used as plain text; if it reached a format string, the
  // call would misbehave instead of creating this file.
  const std::string log = dir.File("run%s%n.log");
  // The output directory does not exist; the decode writes no outputs and still fails only on the
  // corrupt frame, while the writers fail on it.
  const std::string missing_out = dir.File("missing") + "/";
  const Call decode{raw.c_str(), missing_out.c_str(), nullptr, nullptr, 1, log.c_str()};

  // Filled with zeros rather than the marker, because this test checks the log and never calls
  // RecordsUntouched.
  Host host(0);
  // A log name with logging off: the warnings go to standard error and no log file is created.
  Outcome outcome =
      CallWorker(GetSVInfoKTR, Call{raw.c_str(), nullptr, nullptr, nullptr, 0, log.c_str()}, &host);
  EXPECT_EQ(outcome.err, CrcWarnings(bytes));
  EXPECT_FALSE(std::filesystem::exists(log));

  // With logging on, the same warnings go to the log and standard error stays empty.
  outcome = CallWorker(GetSVInfoKTR, decode, &host);
  EXPECT_EQ(outcome.result, -1);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, "");
  const std::string decode_log = testing::ReadFile(log);
  EXPECT_EQ(decode_log, CrcWarnings(bytes));

  // Writers that cannot create their files in a missing directory fail.
  for (KTR_WORKER writer : {ConvertRinexKTR, MakeSVInfoKTR}) {
    const std::string before = testing::ReadFile(log);
    outcome = CallWorker(writer, decode, &host);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.err, "");
    const std::string after = testing::ReadFile(log);
    // Each writer appends: its log keeps the earlier text as a prefix and grows by what it adds.
    EXPECT_EQ(after.compare(0, before.size(), before), 0);
    EXPECT_GT(after.size(), before.size());
  }

  // A new decode starts the log afresh, so it again holds exactly the first decode's warnings.
  outcome = CallWorker(GetSVInfoKTR, decode, &host);
  EXPECT_EQ(testing::ReadFile(log), decode_log);
}

// A short survey: one broadcast ephemeris and two epochs of one satellite.
Bytes SurveyFile() {
  constexpr std::uint16_t kWeek = 2200;
  constexpr std::int32_t kToe = 345600;
  Bytes raw = codec::EncodeLeadingBlock({});
  codec::FrameHeaderFields header;
  header.gps_week = kWeek;
  // The ephemeris frame is stamped 30 seconds before its reference time; the observations follow
  // from that time on.
  header.gps_milliseconds = kToe * 1000u - 30000u;
  header.message_id = codec::kRawEphem;
  codec::AppendFrame(
      &raw, header,
      codec::EncodeRawEphemBody(5, kWeek, kToe, codec::ExampleEphemeris(kWeek % 1024, kToe, 77)));
  codec::RangeCmpObservation observation;
  observation.prn = 5;
  observation.pseudorange = 21000000.0;
  observation.adr = -observation.pseudorange / 0.19029367;
  observation.lock_time = 100.0;
  header.message_id = codec::kRangeCmp;
  // Two epochs one second apart, which the host later sees as epoch_total 2 and two epochs in the
  // store.
  for (std::uint32_t second = 0; second < 2; ++second) {
    header.gps_milliseconds = kToe * 1000u + second * 1000u;
    codec::AppendFrame(&raw, header, codec::EncodeRangeCmpBody({observation}));
  }
  return raw;
}

// Decode, then both writers from the records the host got back, with one
// host choice changed in between to show the records travel through it.
TEST(ExportsTest, DecodeThenWritersThroughTheHostsRecords) {
  TempDir dir;
  const std::string raw = dir.File("survey.dat");
  testing::WriteFile(raw, SurveyFile());
  const std::string out = dir.path() + "/";
  const std::string antenna = std::string(ZODADOZ_DATA_DIR) + "/antenna.lst";
  const std::string receiver = std::string(ZODADOZ_DATA_DIR) + "/receiver.lst";
  const Call call{raw.c_str(), out.c_str(), antenna.c_str(), receiver.c_str()};

  Host host;
  Outcome outcome = CallWorker(GetSVInfoKTR, call, &host);
  ASSERT_EQ(outcome.result, 0) << outcome.err;
  // The base name is the raw file's name without its .dat extension.
  EXPECT_STREQ(host.site_info.file_base_name, "survey");
  EXPECT_EQ(host.obs_info.epoch_total, 2);
  EXPECT_EQ(host.eph_info.rawephem_count[5], 1u);
  EXPECT_EQ(host.obs.epoch_count, 2u);
  EXPECT_EQ(host.eph.record_total, 1u);

  // Mode 2 with a user file name makes both writers use "chosen", showing that the host's edited
  // record is what they read.
  host.site_info.file_name_mode = 2;
  std::strcpy(host.site_info.user_file_name, "chosen");
  outcome = CallWorker(ConvertRinexKTR, call, &host);
  EXPECT_EQ(outcome.result, 0) << outcome.err;
  // The RINEX names end in the two-digit year the decode filled in, then o for observations and n
  // for navigation.
  const std::string year = host.site_info.year_2digit;
  EXPECT_EQ(outcome.out, "zodadoz: created RINEX observation file: " + out + "chosen." + year +
                             "o\nzodadoz: created RINEX navigation file: " + out + "chosen." +
                             year + "n\n");
  EXPECT_TRUE(std::filesystem::exists(out + "chosen." + year + "o"));

  outcome = CallWorker(MakeSVInfoKTR, call, &host);
  EXPECT_EQ(outcome.result, 0) << outcome.err;
  // The report keeps the chosen name with a .log extension.
  EXPECT_EQ(outcome.out, "zodadoz: created SV Info file: " + out + "chosen.log\n");
}

// A report that could not be opened or written is a failure for the host.
TEST(ExportsTest, ReportWorkerFailsWhenItsFileCannotBeOpenedOrWritten) {
  TempDir dir;
  const std::string raw = dir.File("survey.dat");
  testing::WriteFile(raw, SurveyFile());
  const std::string out = dir.path() + "/";
  const std::string missing = dir.path() + "/missing/";
  Host host;
  ASSERT_EQ(CallWorker(GetSVInfoKTR, Call{raw.c_str(), out.c_str()}, &host).result, 0);
  const std::string report = out + "survey.log";
  // A first report into the real directory succeeds and leaves the file that is then replaced.
  EXPECT_EQ(CallWorker(MakeSVInfoKTR, Call{raw.c_str(), out.c_str()}, &host).result, 0);
  EXPECT_TRUE(std::filesystem::exists(report));
  // A directory that does not exist: the report cannot be opened.
  EXPECT_EQ(CallWorker(MakeSVInfoKTR, Call{raw.c_str(), missing.c_str()}, &host).result, -1);
  ASSERT_EQ(std::remove(report.c_str()), 0);
  // The report name now points at /dev/full, so opening succeeds but writing fails with no space
  // left, which the worker must also report as -1.
  ASSERT_EQ(symlink("/dev/full", report.c_str()), 0);
  EXPECT_EQ(CallWorker(MakeSVInfoKTR, Call{raw.c_str(), out.c_str()}, &host).result, -1);
}

}  // namespace
}  // namespace zodadoz
