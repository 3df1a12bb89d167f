/*
 * Formats a session's quality figures as plain text lines, each label padded to a fixed column.
 * Empty figures print as "n/a". The last three lines list the worst satellites for completeness,
 * MP1 and L1 C/No, using each satellite's own figures.
 */
#include "quality/text_summary.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "quality/number_text.h"

namespace zodadoz::quality {

namespace {

constexpr std::size_t kWorstShown = 3;

// The unit is appended as given, so callers include its leading space.
std::string Or(const std::optional<double>& value, int decimals, const char* unit) {
  return value ? Fixed(*value, decimals) + unit : "n/a";
}

std::string Prn(int prn) {
  char text[8];
  // For example, PRN 7 gives "G07".
  std::snprintf(text, sizeof text, "G%02d", prn);
  return text;
}

std::string EpochLines(const EpochStatistics& e) {
  std::ostringstream out;
  // An empty first time means no epochs, so last is never read in that case.
  if (!e.first) return "  epochs        none\n";
  out << "  epochs        " << GpsTimeText(*e.first) << " to " << GpsTimeText(*e.last)
      << " (GPS time)\n";
  out << "                " << e.count;
  if (e.expected) out << " of " << *e.expected << " expected";
  out << ", interval " << Or(e.interval, 2, " s") << "\n";
  if (e.gaps.empty()) {
    out << "  gaps          none\n";
  } else {
    // Among gaps of equal length, max_element keeps the first one.
    const Gap longest =
        *std::max_element(e.gaps.begin(), e.gaps.end(),
                          [](const Gap& a, const Gap& b) { return a.seconds < b.seconds; });
    out << "  gaps          " << e.gaps.size() << ", longest " << Fixed(longest.seconds, 2)
        << " s from " << GpsTimeText(longest.start) << "\n";
  }
  return out.str();
}

// The satellites that score worst on one figure, largest first.
template <typename Score>
std::string Worst(const std::vector<SatelliteQuality>& satellites, Score score, int decimals,
                  const char* unit, bool low_is_bad) {
  std::vector<std::pair<double, int>> scored;
  for (const SatelliteQuality& s : satellites) {
    const std::optional<double> v = score(s);
    if (v) scored.push_back({*v, s.prn});
  }
  // When low_is_bad, scores sort ascending, otherwise descending; std::sort gives no fixed order
  // among ties. Satellites with an empty score were left out above.
  std::sort(scored.begin(), scored.end(), [&](const auto& a, const auto& b) {
    return low_is_bad ? a.first < b.first : a.first > b.first;
  });
  std::string text;
  // Shows at most kWorstShown entries, fewer when fewer satellites have the figure.
  for (std::size_t i = 0; i < std::min(kWorstShown, scored.size()); ++i) {
    text += (i ? ", " : "") + Prn(scored[i].second) + " " + Fixed(scored[i].first, decimals) + unit;
  }
  return text.empty() ? "n/a" : text;
}

}  // namespace

std::string FormatQualitySummary(const std::string& name, const SessionQuality& q) {
  std::ostringstream out;
  out << name << ": session quality\n";
  out << EpochLines(q.epochs);
  out << "  mask          " << Fixed(q.mask_deg, 1) << " deg\n";
  out << "  satellites    " << q.satellites.size() << " observed; per epoch min "
      << (q.satellites_min ? std::to_string(*q.satellites_min) : "n/a") << ", mean "
      << Or(q.satellites_mean, 1, "") << ", max "
      << (q.satellites_max ? std::to_string(*q.satellites_max) : "n/a") << "\n";
  // Completeness needs the reference, because without one no elevation is known and nothing is
  // expected above the mask.
  if (q.reference) {
    out << "  above mask    " << q.observations.have << " of " << q.observations.expected
        << " observations expected (" << Or(q.observations.CompletenessPercent(), 2, " %") << ")\n";
  } else {
    out << "  above mask    n/a (no position to see the satellites from)\n";
  }
  out << "  multipath     MP1 " << Or(q.mp1_rms, 3, " m") << ", MP2 " << Or(q.mp2_rms, 3, " m")
      << " RMS\n";
  out << "  slips         " << q.slips_reported << " reported, " << q.slips_detected
      << " detected; " << Or(q.observations_per_slip, 1, "") << " observations per slip\n";
  out << "  C/No          L1 " << Or(q.snr.l1.Value(), 1, " dB-Hz") << ", L2 "
      << Or(q.snr.l2.Value(), 1, " dB-Hz") << " mean\n";
  // Position lines are printed only when a mean exists; the fix count sits beside it.
  if (q.position_mean) {
    out << "  position      X " << Fixed(q.position_mean->x, 3) << "  Y "
        << Fixed(q.position_mean->y, 3) << "  Z " << Fixed(q.position_mean->z, 3) << " m ("
        << q.position_fixes << " fixes)\n";
    out << "                3D scatter " << Or(q.position_rms_3d, 3, " m") << " RMS; "
        << Or(q.position_offset, 3, " m") << " from the approximate position\n";
  } else {
    out << "  position      n/a (no epoch with four satellites and ephemerides)\n";
  }
  out << "  PDOP          mean " << Or(q.pdop_mean, 2, "") << ", max " << Or(q.pdop_max, 2, "")
      << "\n";
  // Completeness is the only one of the three ranked lines scored from a percentage that
  // Visibility computes itself.
  out << "  lowest completeness  "
      << Worst(
             q.satellites,
             [](const SatelliteQuality& s) { return s.visibility.CompletenessPercent(); }, 1, " %",
             true)
      << "\n";
  out << "  highest MP1          "
      << Worst(
             q.satellites, [](const SatelliteQuality& s) { return s.mp1_rms; }, 3, " m", false)
      << "\n";
  out << "  weakest L1 C/No      "
      << Worst(
             q.satellites, [](const SatelliteQuality& s) { return s.l1_snr_mean; }, 1, " dB-Hz",
             true)
      << "\n";
  return out.str();
}

}  // namespace zodadoz::quality
