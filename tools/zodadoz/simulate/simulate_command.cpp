/*
 * Writes a simulated raw data file and then, beside it, the antenna and receiver list files. The
 * folder is created first, then the raw file is opened, and the simulator hands its bytes through
 * a callback that appends them to that file. The summary and the two list files follow only once
 * that file has closed cleanly. Any failure is reported on stderr and yields exit status 1.
 */
#include "simulate/simulate_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "simulator/raw_file.h"

namespace zodadoz::cli {

namespace {

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    std::fprintf(stderr, "zodadoz: error: cannot create %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose runs before the write flag is tested, so the file is closed even after a short write.
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "zodadoz: error: cannot write %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  std::printf("zodadoz: created list file: %s\n", path.c_str());
  return true;
}

}  // namespace

int RunSimulate(const SimulateOptions& options) {
  // A missing folder is created, as convert does for its output.
  const std::filesystem::path parent = std::filesystem::path(options.output).parent_path();
  std::error_code error;
  // This overload takes an error_code and does not throw. A bare file name has no parent and skips
  // the step, and an existing folder leaves error clear.
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  if (error) {
    std::fprintf(stderr, "zodadoz: error: cannot create the folder %s: %s\n",
                 parent.string().c_str(), error.message().c_str());
    return 1;
  }
  std::FILE* file = std::fopen(options.output.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "zodadoz: error: cannot create %s: %s\n", options.output.c_str(),
                 std::strerror(errno));
    return 1;
  }
  sim::SimulationOptions simulation;
  simulation.start = options.start.value_or(sim::DefaultSimulationStart());
  simulation.duration = options.duration;
  simulation.interval = options.interval;
  simulation.seed = options.seed;
  bool written = true;
  const sim::SimulationSummary summary =
      sim::SimulateRawData(simulation, [&](const codec::Bytes& bytes) {
        // After the first short write the flag stays false and later chunks are skipped, while the
        // simulation still runs to its end.
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
      });
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "zodadoz: error: cannot write %s: %s\n", options.output.c_str(),
                 std::strerror(errno));
    return 1;
  }
  std::printf("zodadoz: created raw data file: %s (%zu epochs from %s, %zu ephemerides)\n",
              options.output.c_str(), summary.epochs,
              calendar::FormatCalendar(simulation.start).c_str(), summary.ephemerides.size());
  const std::filesystem::path folder = std::filesystem::path(options.output).parent_path();
  // An empty folder gives bare names, so the lists land beside a raw file in the current folder.
  // The && skips receiver.lst when antenna.lst fails, and the raw file is kept either way.
  const bool lists =
      WriteTextFile((folder / "antenna.lst").string(), sim::SimulatedAntennaList()) &&
      WriteTextFile((folder / "receiver.lst").string(), sim::SimulatedReceiverList());
  return lists ? 0 : 1;
}

}  // namespace zodadoz::cli
