// Micro-benchmarks of the hot pieces under the conversion benchmark: the
// fixed-point formatting of observation values, whole observation fields of
// the line formatter, and the frame CRC. For profiling changes to them; the
// targets are judged by zodadoz_bench.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <vector>

#include "codec/crc32.h"
#include "format/fixed_decimal.h"
#include "format/line_buffer.h"

namespace {

// Carrier phases and pseudoranges as a day of observations has them.
std::vector<double> ObservationValues() {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> phase(-1.4e8, 1.4e8);
  std::uniform_real_distribution<double> range(1.9e7, 2.6e7);
  std::vector<double> values;
  for (int i = 0; i < 4096; ++i) values.push_back(i % 2 == 0 ? phase(random) : range(random));
  return values;
}

void BM_FixedDecimal(benchmark::State& state) {
  const std::vector<double> values = ObservationValues();
  char text[zodadoz::kFixedDecimalRoom];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zodadoz::FormatFixedDecimal(values[i++ & 4095], 3, text));
  }
}
BENCHMARK(BM_FixedDecimal);

void BM_ToCharsFixed(benchmark::State& state) {
  const std::vector<double> values = ObservationValues();
  char text[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::to_chars(text, text + sizeof text, values[i++ & 4095], std::chars_format::fixed, 3));
  }
}
BENCHMARK(BM_ToCharsFixed);

// One RINEX observation field: "%14.3f%1d%1d".
void BM_LineBufferObservationField(benchmark::State& state) {
  const std::vector<double> values = ObservationValues();
  zodadoz::LineBuffer line;
  std::size_t i = 0;
  for (auto _ : state) {
    if ((i & 63) == 0) line.Clear();
    line.Fixed(values[i++ & 4095], 14, 3).Int(1, 1).Int(7, 1);
    benchmark::DoNotOptimize(line.Data());
  }
}
BENCHMARK(BM_LineBufferObservationField);

void BM_FrameCrc(benchmark::State& state) {
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(state.range(0)));
  std::mt19937 random(5);
  for (std::uint8_t& byte : frame) byte = static_cast<std::uint8_t>(random());
  for (auto _ : state) {
    benchmark::DoNotOptimize(zodadoz::codec::BlockCrc32(frame.size(), frame.data()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FrameCrc)->Arg(556);

}  // namespace

BENCHMARK_MAIN();
