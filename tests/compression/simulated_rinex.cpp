/*
 * Makes up RINEX 2 or RINEX 3 observation text from a seeded generator, so the same options always
 * give the same text. Each satellite keeps, for each observation type, a value with a rate and an
 * acceleration that are integrated once per epoch. The header comes first, then each epoch line
 * followed by one observation record for each satellite in view. Text collects the
 * printf-formatted lines with their newlines.
 */
#include "simulated_rinex.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <vector>

namespace zodadoz::compression::testing {
namespace {

// The bounds of an F14.3 field in thousandths.
constexpr std::int64_t kFieldLargest = 9999999999999;   // 9999999999.999
constexpr std::int64_t kFieldSmallest = -999999999999;  // -999999999.999

// One simulated satellite; edge marks the two satellites that run to the field bounds, which stay
// in view and get no jumps.
struct Satellite {
  char system;
  int prn;
  // Thousandths of a cycle or a metre, and their first and second rates.
  std::vector<std::int64_t> value, rate, acceleration;
  bool edge = false;
};

class Text {
 public:
  // Lines are formatted into 256 bytes; vsnprintf cuts anything longer.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    text_ += line;
    text_ += '\n';
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// "%14.3f" of thousandths, printed from the integer so that no rounding
// enters.
std::string Value(std::int64_t thousandths) {
  char text[32];
  // Printed from the integer's parts: -500 gives magnitude 500, text "-0.500", then padded on the
  // left to 14 columns.
  const std::int64_t magnitude = thousandths < 0 ? -thousandths : thousandths;
  std::snprintf(text, sizeof text, "%s%" PRId64 ".%03" PRId64, thousandths < 0 ? "-" : "",
                magnitude / 1000, magnitude % 1000);
  char field[32];
  std::snprintf(field, sizeof field, "%14s", text);
  return field;
}

// "G 5" in RINEX 2 as the program writes it, "G05" in RINEX 3.
std::string SatelliteId(const Satellite& satellite, bool rinex2) {
  char id[8];
  // id holds the three characters and the terminator with room to spare.
  std::snprintf(id, sizeof id, rinex2 ? "%c%2d" : "%c%02d", satellite.system, satellite.prn);
  return id;
}

void Header(Text* out, const SimulatedRinexOptions& options) {
  static const char* const kTypes[] = {"L1", "C1", "L2", "P2", "D1", "S1", "S2", "C5", "L5"};
  if (options.major_version == 2) {
    out->Line("%9.2f%11s%-20s%-20s%-20s", 2.11, "", "OBSERVATION DATA", "G (GPS)",
              "RINEX VERSION / TYPE");
    out->Line("%-60s%-20s", "made up for the compression tests", "COMMENT");
    std::string types;
    // Each RINEX 2 type takes six columns, four blanks and two letters; past nine types the list
    // of names starts over.
    for (int i = 0; i < options.types; ++i) types += std::string(4, ' ') + kTypes[i % 9];
    out->Line("%6d%-54s%-20s", options.types, types.c_str(), "# / TYPES OF OBSERV");
  } else {
    out->Line("%9.2f%11s%-20s%-20s%-20s", 3.04, "", "OBSERVATION DATA", "M",
              "RINEX VERSION / TYPE");
    for (const char system : {'G', 'E'}) {
      // Galileo satellites carry two types fewer than GPS, matching the count used for them in
      // SimulatedRinex.
      const int count = system == 'G' ? options.types : options.types - 2;
      std::string types;
      for (int i = 0; i < count; ++i) types += " C" + std::to_string(i % 9 + 1) + "X";
      out->Line("%c  %3d%-54s%-20s", system, count, types.c_str(), "SYS / # / OBS TYPES");
    }
  }
  out->Line("%-60s%-20s", "", "END OF HEADER");
}

}  // namespace

std::string SimulatedRinex(const SimulatedRinexOptions& options) {
  // All randomness comes from this one generator, so the order of the uniform calls below fixes
  // the text for a given seed.
  std::mt19937_64 random(options.seed);
  const bool rinex2 = options.major_version == 2;
  auto uniform = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  std::vector<Satellite> satellites;
  for (int s = 0; s < options.satellites; ++s) {
    // RINEX 2 text carries only GPS; in RINEX 3 satellites 0, 3, 6 and so on are Galileo. The PRN
    // is the index plus one.
    Satellite satellite{rinex2 || s % 3 != 0 ? 'G' : 'E', s + 1, {}, {}, {}};
    const int types = satellite.system == 'E' ? options.types - 2 : options.types;
    satellite.edge = options.edge_values && s < 2;
    for (int t = 0; t < types; ++t) {
      // Values between 2e10 and 2.5e10 thousandths, five times larger on even types.
      satellite.value.push_back(uniform(20000000000, 25000000000) * (t % 2 == 0 ? 5 : 1));
      satellite.rate.push_back(uniform(-800000, 800000));
      satellite.acceleration.push_back(uniform(-60, 60));
    }
    if (satellite.edge) {
      // One climbs to the largest value, the other sinks to the smallest.
      satellite.value[0] = s == 0 ? kFieldLargest - 40000000 : kFieldSmallest + 40000000;
      satellite.rate[0] = s == 0 ? 100000 : -100000;
    }
    satellites.push_back(satellite);
  }

  Text out;
  Header(&out, options);
  // The clock is kept as an integer and scaled only when printed: by 1e-9 into "%12.9f" for RINEX
  // 2 and by 1e-12 into "%15.12f" for RINEX 3.
  std::int64_t clock = uniform(-900000000, 900000000);
  for (int epoch = 0; epoch < options.epochs; ++epoch) {
    const int second = epoch % 60, minute = epoch / 60 % 60, hour = epoch / 3600 % 24;
    // Epochs 50, 147, 244 and so on get an event line with flag 3 and a count of 2 records, the
    // marker name and comment lines that follow.
    if (options.events && epoch % 97 == 50) {
      // A new site occupation: a header record inside the data.
      if (rinex2) {
        out.Line(" 26  3  1 %2d %2d%11.7f  3  2", hour, minute, second + 0.5);
      } else {
        out.Line("> 2026 03 01 %02d %02d%11.7f  3  2", hour, minute, second + 0.5);
      }
      out.Line("%-60s%-20s", "SITE MOVED", "MARKER NAME");
      out.Line("%-60s%-20s", "event record", "COMMENT");
    }
    // Satellites in view: windows that open and close, short drop-outs.
    std::vector<int> in_view;
    for (int s = 0; s < options.satellites; ++s) {
      // Each satellite is in view 330 of every 400 epochs, its window shifted by 37 epochs a
      // satellite.
      const int phase = (epoch + s * 37) % 400;
      // Drop-outs last 7 epochs and come once every 23 blocks of 7, staggered by satellite.
      const bool dropped = (epoch / 7 + s) % 23 == 0;
      if ((phase < 330 || satellites[s].edge) && !dropped) in_view.push_back(s);
    }
    // The clock offset is missing in epochs 40 to 79, 160 to 199 and so on: the middle span of
    // every three 40-epoch spans.
    const bool has_clock = (epoch / 40) % 3 != 1;
    // A random walk of up to 3000 each epoch, with a jump of 1000000 at epochs 149, 299, 449 and
    // so on.
    clock += uniform(-3000, 3000) + (epoch % 150 == 149 ? 1000000 : 0);
    // An empty clock text leaves the epoch line ending after the satellites.
    char clock_text[16] = "";
    if (has_clock) {
      std::snprintf(clock_text, sizeof clock_text, rinex2 ? "%12.9f" : "%15.12f",
                    static_cast<double>(clock) * (rinex2 ? 1e-9 : 1e-12));
    }
    const int count = static_cast<int>(in_view.size());
    if (rinex2) {
      // Up to 12 satellites on the first line, the clock offset in columns
      // 69-80, then continuation lines of 12.
      std::string first;
      for (int k = 0; k < count && k < 12; ++k) first += SatelliteId(satellites[in_view[k]], true);
      // Columns 1 to 32 hold date, time, flag 0 and count; 36 columns of IDs then put the clock at
      // column 69.
      out.Line(" 26  3  1 %2d %2d%11.7f  0%3d%-36s%s", hour, minute, second + 0.0, count,
               first.c_str(), clock_text);
      for (int k = 12; k < count; k += 12) {
        std::string more;
        for (int j = k; j < count && j < k + 12; ++j)
          more += SatelliteId(satellites[in_view[j]], true);
        // 32 blanks align the continued IDs under those of the first line.
        out.Line("%32s%s", "", more.c_str());
      }
    } else {
      out.Line("> 2026 03 01 %02d %02d%11.7f  0%3d      %s", hour, minute, second + 0.0, count,
               clock_text);
    }
    for (const int s : in_view) {
      Satellite& satellite = satellites[s];
      const int types = static_cast<int>(satellite.value.size());
      std::string line;
      if (!rinex2) line = SatelliteId(satellite, false);
      for (int t = 0; t < types; ++t) {
        // A RINEX 2 record wraps after every 5 observations.
        if (rinex2 && t > 0 && t % 5 == 0) {
          out.Line("%s", line.c_str());
          line.clear();
        }
        std::int64_t& value = satellite.value[t];
        // The rate integrates the acceleration, and the value integrates the rate plus noise of up
        // to 4 thousandths.
        satellite.rate[t] += satellite.acceleration[t];
        value += satellite.rate[t] + uniform(-4, 4);
        // Roughly one in 2001 observations jumps by up to 9000000.000, like a cycle slip.
        if (!satellite.edge && uniform(0, 2000) == 0) value += uniform(-9000000000, 9000000000);
        value = std::min(std::max(value, kFieldSmallest), kFieldLargest);
        // A blank falls where (epoch + 5t + s) is a multiple of 61, and the last type of every
        // fourth satellite is always blank.
        const bool blank = (epoch + t * 5 + s) % 61 == 0 || (t == types - 1 && s % 4 == 0);
        const char loss_of_lock = uniform(0, 150) == 0 ? '1' : ' ';
        // Every third type has no strength flag; the others show a digit from 5 to 8 that changes
        // every 90 epochs.
        const char strength = t % 3 == 2 ? ' ' : static_cast<char>('5' + (epoch / 90 + s) % 4);
        if (blank) {
          // A blank keeps its columns: 16 blanks in RINEX 2, and 15 blanks and the strength flag
          // in RINEX 3, so lines may end in blanks.
          line += rinex2 ? std::string(16, ' ') : std::string(15, ' ') + strength;
        } else {
          line += Value(value) + loss_of_lock + strength;
        }
      }
      out.Line("%s", line.c_str());
    }
  }
  return std::move(out.text());
}

}  // namespace zodadoz::compression::testing
