// KTR_WORKER calls on several threads at once share nothing: four different
// surveys converted on four threads at the same time, round after round,
// each with its own log file and output directory, give exactly the records,
// stores, files and messages of the same conversions run one after another.
// The thread sanitizer build runs this test as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/allocator.h"
#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "host_session/host_session.h"
#include "support/survey_raw_file.h"
#include "support/test_files.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::testing {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 25;

// What one conversion produced, byte for byte.
struct Conversion {
  std::vector<int> results;                  // decode, RINEX, report
  std::string records;                       // the five records after the decode
  std::string stores;                        // every epoch, record and ephemeris
  std::map<std::string, std::string> files;  // output name -> contents
  std::string log;

  bool operator==(const Conversion& other) const {
    return results == other.results && records == other.records && stores == other.stores &&
           files == other.files && log == other.log;
  }
};

template <typename T>
void Append(std::string* out, const T& block) {
  out->append(reinterpret_cast<const char*>(&block), sizeof block);
}

void AppendBytes(std::string* out, const void* data, std::size_t size) {
  if (size > 0) out->append(static_cast<const char*>(data), size);
}

// The stores without their pointers, which differ from run to run.
std::string StoreBytes(const KTR_OBS& obs, const KTR_EPH& eph) {
  std::string out;
  Append(&out, obs.epoch_count);
  for (std::uint32_t i = 0; i < obs.epoch_count; ++i) {
    const KTR_OBS_EPOCH& epoch = obs.epochs[i];
    AppendBytes(&out, &epoch, offsetof(KTR_OBS_EPOCH, records));
    AppendBytes(&out, epoch.records, epoch.record_count * sizeof(KTR_OBS_EPOCH_REC));
  }
  Append(&out, eph.record_total);
  Append(&out, eph.prn_count);
  for (std::uint32_t i = 0; i < eph.prn_count; ++i) {
    const KTR_EPH_PRN& entry = eph.prns[i];
    AppendBytes(&out, &entry, offsetof(KTR_EPH_PRN, records));
    AppendBytes(&out, entry.records, entry.record_count * sizeof(KTR_EPH_PRN_REC));
  }
  return out;
}

// The RINEX headers carry the time of writing: blank it out.
std::string WithoutWritingTime(std::string text) {
  const std::string label = "PGM / RUN BY / DATE";
  for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
    if (at >= 20) text.replace(at - 20, 20, 20, '-');
  }
  return text;
}

struct Survey {
  std::string raw;
  std::uint8_t file_name_mode;
  std::uint8_t write_doppler;
  std::uint8_t clock_offset_applied;
};

// Converts one survey as a host does, into a directory of its own.
Conversion Convert(const Survey& survey) {
  TempDir dir;
  const std::string out = dir.path() + "/";
  const std::string log = dir.File("run.log");
  host::HostSession session(
      host::SessionFiles{survey.raw, out, std::string(ZODADOZ_DATA_DIR) + "/antenna.lst",
                         std::string(ZODADOZ_DATA_DIR) + "/receiver.lst", log});

  Conversion conversion;
  conversion.results.push_back(session.Run(GetSVInfoKTR));
  Append(&conversion.records, session.site_info());
  Append(&conversion.records, session.bestpos());
  Append(&conversion.records, session.ionutc());
  Append(&conversion.records, session.obs_info());
  Append(&conversion.records, session.eph_info());
  conversion.stores = StoreBytes(session.obs_store(), session.eph_store());
  KTR_SITE_INFO& site = session.site_info();
  site.file_name_mode = survey.file_name_mode;
  site.write_doppler = survey.write_doppler;
  site.clock_offset_applied = survey.clock_offset_applied;
  conversion.results.push_back(session.Run(ConvertRinexKTR));
  conversion.results.push_back(session.Run(MakeSVInfoKTR));
  session.ResetStores();

  // The log names the files it created with their directory.
  std::string text = ReadFile(log);
  for (std::size_t at = text.find(out); at != std::string::npos; at = text.find(out, at)) {
    text.replace(at, out.size(), "OUT/");
  }
  conversion.log = text;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name != "run.log") conversion.files[name] = WithoutWritingTime(ReadFile(entry.path()));
  }
  return conversion;
}

void AppendUnknownMessage(codec::Bytes* raw) {
  codec::FrameHeaderFields header;
  header.message_id = 999;
  codec::AppendFrame(raw, header, codec::EncodePlainBody(12));
}

SurveyOptions SingleFrequencySurvey() {
  SurveyOptions options;
  options.dual_frequency = false;
  options.interval_seconds = 30;
  options.epoch_count = 120;
  options.prns = std::vector<std::uint8_t>{1, 3, 8, 11, 14, 19, 22, 31, 32};
  return options;
}

// Weeks counted modulo 1024, the last epochs in the next week.
SurveyOptions OldReceiverSurvey() {
  SurveyOptions options;
  options.gps_week = 1023;
  options.ephemeris_reference_week = 1023;
  options.start_seconds = 604000;
  options.epoch_count = 240;
  return options;
}

SurveyOptions ShortSurvey() {
  SurveyOptions options;
  options.epoch_count = 40;
  options.interval_seconds = 5;
  options.prns = std::vector<std::uint8_t>{4, 6, 30};
  return options;
}

// Four surveys that differ in everything a decode and its writers look at;
// the last two also make the library warn.
std::vector<Survey> MakeSurveys(const TempDir& dir) {
  std::vector<codec::Bytes> raws;
  raws.push_back(BuildSurveyRawFile());
  raws.push_back(BuildSurveyRawFile(SingleFrequencySurvey()));
  raws.push_back(BuildSurveyRawFile(OldReceiverSurvey()));
  AppendUnknownMessage(&raws.back());
  raws.push_back(BuildSurveyRawFile(ShortSurvey()));
  raws.back().resize(raws.back().size() - 7);  // the last frame cut off

  std::vector<Survey> surveys;
  for (std::size_t i = 0; i < raws.size(); ++i) {
    const std::string path = dir.File("survey" + std::to_string(i) + ".dat");
    WriteFile(path, raws[i]);
    surveys.push_back(Survey{path, static_cast<std::uint8_t>(i % 3),
                             static_cast<std::uint8_t>(i % 2), static_cast<std::uint8_t>(i / 2)});
  }
  return surveys;
}

TEST(ConcurrentConversionsTest, ThreadsGiveWhatSequentialRunsGive) {
  TempDir dir;
  const std::vector<Survey> surveys = MakeSurveys(dir);
  std::vector<Conversion> expected;
  for (const Survey& survey : surveys) expected.push_back(Convert(survey));
  for (const Conversion& conversion : expected) {
    ASSERT_EQ(conversion.results, (std::vector<int>{0, 0, 0})) << conversion.log;
    ASSERT_EQ(conversion.files.size(), 3u);
  }
  EXPECT_NE(expected[2].log.find("Unknown MSG ID = 999"), std::string::npos);
  EXPECT_NE(expected[0].files, expected[1].files);

  // Every round, each thread converts another of the four surveys, so
  // different surveys always run side by side.
  std::vector<std::vector<int>> mismatches(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const std::size_t s = static_cast<std::size_t>(t + round) % surveys.size();
        if (!(Convert(surveys[s]) == expected[s])) mismatches[t].push_back(round);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(mismatches[t].empty())
        << "thread " << t << " differed in " << mismatches[t].size() << " rounds";
  }
}

// The allocation test seam of one thread leaves other threads' calls alone.
TEST(ConcurrentConversionsTest, AllocationFailureSeamIsPerThread) {
  TempDir dir;
  const std::vector<Survey> surveys = MakeSurveys(dir);
  const Conversion expected = Convert(surveys[0]);
  SetAllocationFailure(1);
  Conversion on_other_thread;
  std::thread([&] { on_other_thread = Convert(surveys[0]); }).join();
  const Conversion here = Convert(surveys[0]);
  SetAllocationFailure(0);
  EXPECT_TRUE(on_other_thread == expected);
  EXPECT_EQ(here.results[0], -1);
}

}  // namespace
}  // namespace zodadoz::testing
