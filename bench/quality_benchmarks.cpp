// Time of the session quality check on a simulated 24-hour, 1 Hz survey
// against the whole conversion of the same file (made once and kept in the
// build tree; ZODADOZ_QUALITY_RAW names another raw file). Both decode the
// file through the public C API first: the conversion then writes the RINEX
// files and the report, the check computes every figure and writes the JSON
// and the page. Process CPU time; the target is a check within 1.5x the
// conversion.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host_session/host_session.h"
#include "quality/html_report.h"
#include "quality/json_report.h"
#include "quality/session_quality.h"

namespace {

namespace fs = std::filesystem;

std::string Folder() { return ZODADOZ_BENCH_DATA_DIR; }

std::string RawPath() {
  if (const char* path = std::getenv("ZODADOZ_QUALITY_RAW")) return path;
  const std::string raw = Folder() + "/survey.dat";
  if (!fs::exists(raw)) {
    std::fprintf(stderr, "Simulating a 24-hour, 1 Hz survey into %s ...\n", Folder().c_str());
    const std::string command = "mkdir -p " + Folder() + " && " + ZODADOZ_PROGRAM_PATH +
                                " simulate --hours 24 --seed 1 -o " + raw + " >/dev/null";
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "could not make the survey: %s\n", command.c_str());
      std::exit(1);
    }
  }
  return raw;
}

zodadoz::host::SessionFiles Files() {
  const std::string out = Folder() + "/out/";
  fs::create_directories(out);
  return {RawPath(), out, std::string(ZODADOZ_DATA_DIR) + "/antenna.lst",
          std::string(ZODADOZ_DATA_DIR) + "/receiver.lst", Folder() + "/out/messages.log"};
}

void BM_WholeConversion(benchmark::State& state) {
  const zodadoz::host::SessionFiles files = Files();
  for (auto _ : state) {
    zodadoz::host::HostSession session(files);
    if (!session.Decode() || !session.WriteRinex() || !session.WriteReport()) {
      state.SkipWithError("the conversion failed");
      return;
    }
  }
}
BENCHMARK(BM_WholeConversion)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_QualityCheck(benchmark::State& state) {
  const zodadoz::host::SessionFiles files = Files();
  std::size_t page_bytes = 0;
  for (auto _ : state) {
    zodadoz::host::HostSession session(files);
    if (!session.Decode()) {
      state.SkipWithError("the decode failed");
      return;
    }
    zodadoz::quality::QualityOptions options;
    const KTR_SITE_INFO& site = session.site_info();
    options.position = zodadoz::quality::Vec3{site.approx_x, site.approx_y, site.approx_z};
    const zodadoz::quality::SessionQuality q = zodadoz::quality::CheckSession(
        session.obs_store(), session.eph_store(), session.ionutc(), options);
    const std::string page = zodadoz::quality::FormatQualityPage("survey.dat", q);
    const std::string json = zodadoz::quality::FormatQualityJson(q);
    std::ofstream(files.output_prefix + "survey.qc.html", std::ios::binary) << page;
    std::ofstream(files.output_prefix + "survey.qc.json", std::ios::binary) << json;
    page_bytes = page.size();
  }
  state.counters["page_MB"] = static_cast<double>(page_bytes) / 1e6;
}
BENCHMARK(BM_QualityCheck)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
