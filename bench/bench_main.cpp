// zodadoz_bench: times the library's decode, RINEX conversion, report and
// whole conversion of simulated raw files through the public C API, and the
// benchmark's own lower-bound converter, each run in a fresh process; prints
// medians over alternated runs, peak resident memory and the targets.
//
//   zodadoz_bench [--rounds N] [--phase-rounds N] [--out DIR] NAME=RAWFILE...
//   zodadoz_bench --child PHASE RAWFILE OUTDIR    one run, for profilers
//
// The antenna and receiver lists are taken from beside each raw file
// (antenna.lst, receiver.lst), as the simulator writes them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench_table.h"
#include "child_process.h"
#include "phase_runner.h"

namespace zodadoz::bench {

namespace {

namespace fs = std::filesystem;

struct Options {
  int rounds = 5;        // alternated pairs of whole conversion and lower bound
  int phase_rounds = 3;  // runs of decode, RINEX and report alone
  std::string out_dir = "bench-out";
  std::vector<std::pair<std::string, std::string>> inputs;  // name, raw file
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: zodadoz_bench [--rounds N] [--phase-rounds N] [--out DIR] "
               "NAME=RAWFILE...\n"
               "       zodadoz_bench --child PHASE RAWFILE OUTDIR\n");
  std::exit(2);
}

PhaseInput MakeInput(const std::string& raw_file, std::string output_dir) {
  const fs::path folder = fs::path(raw_file).parent_path();
  if (output_dir.empty() || output_dir.back() != '/') output_dir += '/';
  return {raw_file, (folder / "antenna.lst").string(), (folder / "receiver.lst").string(),
          output_dir};
}

int RunChild(int argc, char** argv) {
  Phase phase;
  if (argc != 5 || !ParsePhase(argv[2], &phase)) Usage();
  const PhaseResult result = RunPhase(phase, MakeInput(argv[3], argv[4]));
  std::fputs(FormatResultLine(result).c_str(), stdout);
  return result.ok ? 0 : 1;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--rounds" && has_value) {
      options.rounds = std::atoi(argv[++i]);
    } else if (argument == "--phase-rounds" && has_value) {
      options.phase_rounds = std::atoi(argv[++i]);
    } else if (argument == "--out" && has_value) {
      options.out_dir = argv[++i];
    } else if (const std::size_t equals = argument.find('=');
               equals != std::string::npos && argument[0] != '-') {
      options.inputs.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    } else {
      Usage();
    }
  }
  if (options.inputs.empty() || options.rounds < 1 || options.phase_rounds < 1) Usage();
  return options;
}

// One run in a fresh process; a failed run ends the benchmark.
PhaseResult Measure(Phase phase, const PhaseInput& input, InputFigures* figures) {
  std::fprintf(stderr, "  %s %s ...", figures->name.c_str(), PhaseName(phase));
  const ChildRun run = RunSelf({"--child", PhaseName(phase), input.raw_file, input.output_dir});
  PhaseResult result;
  if (!run.exited_cleanly || !ParseResultLine(run.output, &result) || !result.ok) {
    std::fprintf(stderr, " failed (see the logs in %s)\n%s", input.output_dir.c_str(),
                 run.output.c_str());
    std::exit(1);
  }
  std::fprintf(stderr, " %.3f s cpu, %.3f s wall, %.1f MB peak\n", result.cpu_seconds,
               result.wall_seconds, static_cast<double>(run.peak_rss_kib) * 1024.0 / 1e6);
  PhaseSamples& samples = figures->Of(phase);
  samples.wall_seconds.push_back(result.wall_seconds);
  samples.cpu_seconds.push_back(result.cpu_seconds);
  samples.peak_rss_kib.push_back(run.peak_rss_kib);
  if (result.store_bytes != 0) figures->store_bytes = result.store_bytes;
  return result;
}

InputFigures PrepareInput(const Options& options, const std::string& name,
                          const std::string& raw_file, PhaseInput* input) {
  InputFigures figures;
  figures.name = name;
  std::error_code error;
  figures.raw_bytes = fs::file_size(raw_file, error);
  if (error) {
    std::fprintf(stderr, "zodadoz_bench: %s: %s\n", raw_file.c_str(), error.message().c_str());
    std::exit(1);
  }
  const fs::path out = fs::path(options.out_dir) / name;
  fs::create_directories(out, error);
  *input = MakeInput(raw_file, out.string());
  std::fprintf(stderr, "%s: %s (%.1f MB)\n", name.c_str(), raw_file.c_str(),
               static_cast<double>(figures.raw_bytes) / 1e6);
  // The first run brings the raw file into the page cache; it is not counted.
  InputFigures warm_up = figures;
  Measure(Phase::kLower, *input, &warm_up);
  return figures;
}

// Whole conversion and lower bound alternate, each first in every other
// pair, and every round goes through all inputs, so that a slow spell of the
// shared machine hits the two sides of each ratio alike.
void MeasureRound(int round, const PhaseInput& input, InputFigures* figures) {
  const bool whole_first = round % 2 == 0;
  const PhaseResult first = Measure(whole_first ? Phase::kWhole : Phase::kLower, input, figures);
  const PhaseResult second = Measure(whole_first ? Phase::kLower : Phase::kWhole, input, figures);
  const PhaseResult& whole = whole_first ? first : second;
  const PhaseResult& lower = whole_first ? second : first;
  figures->ratio_cpu.push_back(whole.cpu_seconds / lower.cpu_seconds);
  figures->ratio_wall.push_back(whole.wall_seconds / lower.wall_seconds);
}

int RunBenchmark(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::vector<InputFigures> inputs;
  std::vector<PhaseInput> phase_inputs(options.inputs.size());
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    const auto& [name, raw_file] = options.inputs[i];
    inputs.push_back(PrepareInput(options, name, raw_file, &phase_inputs[i]));
  }
  for (int round = 0; round < options.rounds; ++round) {
    std::fprintf(stderr, "round %d of %d\n", round + 1, options.rounds);
    for (std::size_t i = 0; i < inputs.size(); ++i)
      MeasureRound(round, phase_inputs[i], &inputs[i]);
  }
  for (int round = 0; round < options.phase_rounds; ++round) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      for (Phase phase : {Phase::kDecode, Phase::kRinex, Phase::kReport}) {
        Measure(phase, phase_inputs[i], &inputs[i]);
      }
    }
  }
  std::printf(
      "zodadoz benchmark: %d alternated runs of whole conversion and lower bound, "
      "%d runs of each worker alone; MB = 10^6 bytes\n",
      options.rounds, options.phase_rounds);
  PrintTable(inputs);
  return PrintTargets(inputs) ? 0 : 1;
}

}  // namespace

}  // namespace zodadoz::bench

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--child") return zodadoz::bench::RunChild(argc, argv);
  return zodadoz::bench::RunBenchmark(argc, argv);
}
