// Speed of the Compact RINEX and gzip streams on a realistic 1 Hz RINEX
// observation file: the program's own conversion of a simulated 24-hour, 1 Hz
// survey (made once and kept in the build tree; ZODADOZ_COMPRESSION_RINEX
// names another file). Every figure is in MB/s of RINEX text, so that it
// compares with the conversion that writes the text; the counters give the
// compression ratios (output size / RINEX size).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "byte_sink.h"
#include "compact_rinex_reader.h"
#include "compact_rinex_writer.h"
#include "gzip_writer.h"

namespace {

using zodadoz::compression::ByteSink;
using zodadoz::compression::CompactRinexReader;
using zodadoz::compression::CompactRinexWriter;
using zodadoz::compression::GzipSettings;
using zodadoz::compression::GzipWriter;
using zodadoz::compression::kCompactRinexGzip;
using zodadoz::compression::StringSink;

// Counts what it is given and keeps nothing, like a fast disk.
class CountingSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { size_ += bytes.size(); }
  void Finish() override {}
  std::size_t size() const { return size_; }

 private:
  std::size_t size_ = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The RINEX observation file the program writes for a simulated day.
std::string RinexPath() {
  if (const char* path = std::getenv("ZODADOZ_COMPRESSION_RINEX")) return path;
  const std::string folder = ZODADOZ_BENCH_DATA_DIR;
  const std::string raw = folder + "/survey.dat";
  if (!std::ifstream(folder + "/survey.26o")) {
    std::fprintf(stderr, "Simulating and converting a 24-hour, 1 Hz survey into %s ...\n",
                 folder.c_str());
    const std::string program = ZODADOZ_PROGRAM_PATH;
    const std::string commands = "mkdir -p " + folder + " && " + program +
                                 " simulate --hours 24 --seed 1 -o " + raw + " >/dev/null && " +
                                 program + " convert -q --no-report -o " + folder + " " + raw +
                                 " >/dev/null 2>&1";
    if (std::system(commands.c_str()) != 0) {
      std::fprintf(stderr, "could not make the survey: %s\n", commands.c_str());
      std::exit(1);
    }
  }
  return folder + "/survey.26o";
}

struct Inputs {
  std::string rinex;
  std::vector<std::string_view> rinex_lines;
  std::string compact;
  std::vector<std::string_view> compact_lines;
};

std::vector<std::string_view> Lines(const std::string& text) {
  std::vector<std::string_view> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
  }
  return lines;
}

const Inputs& TheInputs() {
  static const Inputs inputs = [] {
    Inputs made;
    made.rinex = ReadFile(RinexPath());
    made.rinex_lines = Lines(made.rinex);
    StringSink compact;
    CompactRinexWriter writer(&compact, "zodadoz", "01-Mar-26 00:00");
    for (const std::string_view line : made.rinex_lines) writer.WriteLine(line);
    writer.Finish();
    made.compact = compact.text();
    made.compact_lines = Lines(made.compact);
    return made;
  }();
  return inputs;
}

void WriteCompactRinex(const Inputs& inputs, ByteSink* out) {
  CompactRinexWriter writer(out, "zodadoz", "01-Mar-26 00:00");
  for (const std::string_view line : inputs.rinex_lines) writer.WriteLine(line);
  writer.Finish();
}

// Arguments: deflate's level, and 1 for runs only.
GzipSettings Settings(const benchmark::State& state) {
  return GzipSettings{static_cast<int>(state.range(0)), state.range(1) != 0};
}

void GzipChoices(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"level", "runs_only"});
  for (const GzipSettings settings :
       {GzipSettings{1, false}, GzipSettings{6, false}, kCompactRinexGzip}) {
    benchmark->Args({settings.level, settings.runs_only ? 1 : 0});
  }
}

void SetRatio(benchmark::State& state, const char* name, std::size_t size) {
  state.counters[name] = static_cast<double>(size) / TheInputs().rinex.size();
}

void BM_CompactRinexWriter(benchmark::State& state) {
  const Inputs& inputs = TheInputs();
  CountingSink out;
  for (auto _ : state) WriteCompactRinex(inputs, &out);
  state.SetBytesProcessed(state.iterations() * inputs.rinex.size());
  SetRatio(state, "crx_ratio", inputs.compact.size());
}
BENCHMARK(BM_CompactRinexWriter)->Unit(benchmark::kMillisecond);

void BM_CompactRinexReader(benchmark::State& state) {
  const Inputs& inputs = TheInputs();
  CountingSink out;
  for (auto _ : state) {
    CompactRinexReader reader(&out);
    for (const std::string_view line : inputs.compact_lines) reader.ReadLine(line);
    reader.Finish();
  }
  state.SetBytesProcessed(state.iterations() * inputs.rinex.size());
}
BENCHMARK(BM_CompactRinexReader)->Unit(benchmark::kMillisecond);

// gzip of the Compact RINEX text, per MB of the RINEX text it stands for.
void BM_GzipOfCompactRinex(benchmark::State& state) {
  const Inputs& inputs = TheInputs();
  std::size_t size = 0;
  for (auto _ : state) {
    CountingSink out;
    GzipWriter gzip(&out, Settings(state));
    for (const std::string_view line : inputs.compact_lines) {
      gzip.Write(line);
      gzip.Write("\n");
    }
    gzip.Finish();
    size = out.size();
  }
  state.SetBytesProcessed(state.iterations() * inputs.rinex.size());
  SetRatio(state, "gzip_ratio", size);
}
BENCHMARK(BM_GzipOfCompactRinex)->Apply(GzipChoices)->Unit(benchmark::kMillisecond);

// What --hatanaka --gzip adds to a conversion: RINEX lines to a gzip member
// of Compact RINEX.
void BM_CompactRinexThroughGzip(benchmark::State& state) {
  const Inputs& inputs = TheInputs();
  std::size_t size = 0;
  for (auto _ : state) {
    CountingSink out;
    GzipWriter gzip(&out, Settings(state));
    WriteCompactRinex(inputs, &gzip);
    gzip.Finish();
    size = out.size();
  }
  state.SetBytesProcessed(state.iterations() * inputs.rinex.size());
  SetRatio(state, "gzip_ratio", size);
}
BENCHMARK(BM_CompactRinexThroughGzip)->Apply(GzipChoices)->Unit(benchmark::kMillisecond);

// gzip alone of the RINEX text (--gzip without --hatanaka).
void BM_GzipOfRinex(benchmark::State& state) {
  const Inputs& inputs = TheInputs();
  std::size_t size = 0;
  for (auto _ : state) {
    CountingSink out;
    GzipWriter gzip(&out, Settings(state));
    for (const std::string_view line : inputs.rinex_lines) {
      gzip.Write(line);
      gzip.Write("\n");
    }
    gzip.Finish();
    size = out.size();
  }
  state.SetBytesProcessed(state.iterations() * inputs.rinex.size());
  SetRatio(state, "gzip_ratio", size);
}
BENCHMARK(BM_GzipOfRinex)->Apply(GzipChoices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
