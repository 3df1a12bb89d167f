// Writes the seed corpora of the fuzz targets, made by our own encoders:
//   zodadoz_fuzz_seeds <raw seed dir> <list seed dir> <data dir> <number seed dir>
// Raw seeds: short surveys (single and dual frequency, and a few epochs of
// the simulator's) and one file per message kind; list seeds: the bundled lists and a small list
// that uses every corner of the format; number seeds: values the files print, each with a width, a
// precision and an integer.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/gps_signal.h"
#include "codec/message_encoder.h"
#include "simulator/raw_file.h"
#include "support/survey_raw_file.h"

namespace {

using zodadoz::codec::Bytes;
namespace codec = zodadoz::codec;

bool Write(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // The stream state reflects both the open and the write, so an unwritable directory or a short
  // write gives false.
  return static_cast<bool>(out);
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The leading block and one frame.
Bytes SingleFrame(std::uint16_t id, const Bytes& body) {
  // Default leading-block fields; every frame gets the same time, 302400000 ms being 302400 s into
  // week 2100.
  Bytes raw = codec::EncodeLeadingBlock({});
  codec::FrameHeaderFields header;
  header.message_id = id;
  header.gps_week = 2100;
  header.gps_milliseconds = 302400000;
  codec::AppendFrame(&raw, header, body);
  return raw;
}

std::vector<std::pair<std::string, Bytes>> RawSeeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;
  // options is reused, so each later seed inherits every field set before it. The week-1023 survey
  // keeps six epochs and these four PRNs, and the 32-satellite survey stays single frequency.
  zodadoz::testing::SurveyOptions options;
  options.epoch_count = 6;
  options.prns = {3, 14, 22, 31};
  // The lowest bit of the first byte chooses whether the fuzz targets
  // recompute CRCs; seeds leave it clear (the agency text starts with "Z").
  seeds.emplace_back("survey-dual", zodadoz::testing::BuildSurveyRawFile(options));
  options.dual_frequency = false;
  options.gps_week = 1023;
  options.ephemeris_reference_week = 1023;
  seeds.emplace_back("survey-l1-week1023", zodadoz::testing::BuildSurveyRawFile(options));

  // A few epochs of the simulator's survey: a real constellation's
  // ephemerides, positions, times and ionosphere parameters among them.
  zodadoz::sim::SimulationOptions simulation;
  simulation.start = zodadoz::sim::DefaultSimulationStart();
  // The duration is four intervals, which keeps the simulated file to a few epochs.
  simulation.duration = 40 * 1000;
  simulation.interval = 10 * 1000;
  Bytes simulated;
  // Pieces arrive through the callback and are appended in order into one file.
  zodadoz::sim::SimulateRawData(simulation, [&simulated](const Bytes& piece) {
    simulated.insert(simulated.end(), piece.begin(), piece.end());
  });
  seeds.emplace_back("simulated-survey", simulated);

  // Every PRN on L1 only: satellite lists that continue on further lines.
  options.prns.clear();
  for (std::uint8_t prn = 1; prn <= codec::kMaxGpsPrn; ++prn) options.prns.push_back(prn);
  options.epoch_count = 3;
  // The weeks return to 2100 after the week-1023 seed, with the ephemeris reference week kept
  // equal to the observation week.
  options.gps_week = 2100;
  options.ephemeris_reference_week = 2100;
  seeds.emplace_back("survey-32-satellites", zodadoz::testing::BuildSurveyRawFile(options));

  // One channel per PRN table slot, starting at PRN 0; the pseudoranges are 1000.0 apart so that
  // no two channels match.
  std::vector<codec::RangeCmpObservation> channels(codec::kPrnTableSize);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    channels[i].prn = static_cast<std::uint8_t>(i);
    channels[i].pseudorange = 21000000.0 + 1000.0 * i;
  }
  seeds.emplace_back("rangecmp-33",
                     SingleFrame(codec::kRangeCmp, codec::EncodeRangeCmpBody(channels)));
  seeds.emplace_back("range", SingleFrame(codec::kRange, codec::EncodeRangeBody(2)));
  seeds.emplace_back(
      "rawephem",
      SingleFrame(codec::kRawEphem, codec::EncodeRawEphemBody(
                                        7, 2100, 302400, codec::ExampleEphemeris(52, 302400, 77))));
  seeds.emplace_back("ionutc", SingleFrame(codec::kIonUtc, codec::EncodeIonUtcBody({})));
  seeds.emplace_back("bestpos", SingleFrame(codec::kBestPos, codec::EncodeBestPosBody({})));
  codec::VersionComponentFields component;
  // Type 16 and model ZDR-5000 are the same key and name the list fuzz target searches with.
  component.component_type = 16;
  component.model = "ZDR-5000";
  seeds.emplace_back("version",
                     SingleFrame(codec::kVersion, codec::EncodeVersionBody({component})));
  codec::GroupDefFields group;
  group.antenna_text = "%AB%V";
  group.session_text = "2020001A";
  group.log_specs = {{140, 2, 0.5f}};
  seeds.emplace_back("groupdef", SingleFrame(codec::kGroupDef, codec::EncodeGroupDefBody(group)));
  seeds.emplace_back("projectdef",
                     SingleFrame(codec::kProjectDef, codec::EncodeProjectDefBody("P", "A", "O")));
  seeds.emplace_back("time", SingleFrame(codec::kTime, codec::EncodePlainBody(44)));
  seeds.emplace_back("filehdr", SingleFrame(codec::kFileHdr, codec::EncodePlainBody(104)));
  seeds.emplace_back("sitedef", SingleFrame(codec::kSiteDef, codec::EncodePlainBody(92)));
  seeds.emplace_back("unknown", SingleFrame(999, codec::EncodePlainBody(8)));
  return seeds;
}

std::string ReadText(const std::string& path) {
  // A missing file leaves nothing to read, so its seed becomes an empty file rather than an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::pair<std::string, Bytes>> ListSeeds(const std::string& data_directory) {
  std::vector<std::pair<std::string, Bytes>> seeds;
  // The data directory is only read here; the seeds go to the list seed directory.
  seeds.emplace_back("antenna", Text(ReadText(data_directory + "/antenna.lst")));
  seeds.emplace_back("receiver", Text(ReadText(data_directory + "/receiver.lst")));
  // Each line aims at one parsing case. The cases are blanks inside brackets, semicolon and tab
  // trailers, a line with no key, CRLF and spaces around '=', a value holding '=', a prefixed key,
  // a short measurement item, a section named '=', a repeated section, and a last line with no
  // line feed.
  seeds.emplace_back("corners", Text("RX_CODE=AB\n"
                                     "[ ZDA-110 COMPACT ] ; blanks inside\n"
                                     "[ZDA-110 COMPACT]\t# comment\n"
                                     "stray words\n"
                                     "RX_CODE = AB \r\n"
                                     "OFFICIAL_NAME=X=Y\n"
                                     "xANTENNA_MEASUREMENT9=a,Slant height,S,0.12,0.035\n"
                                     "ANTENNA_MEASUREMENT=b,Vertical height,V,1e3,-1000\n"
                                     "ANTENNA_MEASUREMENT2=c,Short\n"
                                     "[RX]\n"
                                     "RX_ID=16\n"
                                     "L2=YES\n"
                                     "[=]\n"
                                     "[ZDA-110 COMPACT]\n"
                                     "OFFICIAL_NAME=SECOND\n"
                                     "last line without a line feed"));
  return seeds;
}

std::vector<std::pair<std::string, Bytes>> NumberSeeds() {
  struct Number {
    double value;
    std::int8_t width;
    std::uint8_t precision;
  };
  // The values cover signed zero, a repeating third, magnitudes up to 1e300 and down to the
  // smallest subnormal 4.9e-324, and roundings that carry: 59.99999996 at precision 7 gives
  // 60.0000000. The widths include 0 and a negative.
  const Number numbers[] = {{0.5, 0, 0},
                            {2.5, 4, 0},
                            {-0.0, 14, 3},
                            {1.0 / 3, 19, 12},
                            {20209458.00007, 14, 3},
                            {123456789.125, -20, 9},
                            {1.1176e-08, 12, 4},
                            {-5.9605e-08, 19, 12},
                            {9.0112e+04, 12, 4},
                            {1e300, 20, 12},
                            {4.9e-324, 19, 12},
                            {59.99999996, 13, 7},
                            {-1234.5675, 10, 3},
                            {302400.0, 14, 7}};
  std::vector<std::pair<std::string, Bytes>> seeds;
  int index = 0;
  for (const Number& n : numbers) {
    // Each seed is 18 bytes in host byte order: the double at 0 to 7, the width at 8, the
    // precision at 9 and an integer at 10 to 17.
    Bytes bytes(18, 0);
    std::memcpy(bytes.data(), &n.value, sizeof n.value);
    // A negative width wraps when stored as a byte: -20 becomes 236.
    bytes[8] = static_cast<std::uint8_t>(n.width);
    bytes[9] = n.precision;
    // The integer is the truncated value modulo 100000: 20209458.00007 gives 9458, and -1234.5675
    // gives -1234.
    const long long integer = static_cast<long long>(n.value) % 100000;
    std::memcpy(bytes.data() + 10, &integer, sizeof integer);
    seeds.emplace_back("number-" + std::to_string(index++), bytes);
  }
  return seeds;
}

bool WriteAll(const std::string& directory,
              const std::vector<std::pair<std::string, Bytes>>& seeds) {
  // Stops at the first failure; files already written stay in place.
  for (const auto& [name, bytes] : seeds) {
    if (!Write(directory + "/" + name, bytes)) {
      std::fprintf(stderr, "zodadoz_fuzz_seeds: cannot write %s/%s\n", directory.c_str(),
                   name.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <raw seed dir> <list seed dir> <data dir> <number seed dir>\n",
                 argv[0]);
    return 2;
  }
  // The && chain short-circuits, so after one directory fails the later ones are not written. The
  // exit code is 0 when everything was written, 1 on a failed write and 2 on a wrong argument
  // count.
  return WriteAll(argv[1], RawSeeds()) && WriteAll(argv[2], ListSeeds(argv[3])) &&
                 WriteAll(argv[4], NumberSeeds())
             ? 0
             : 1;
}
