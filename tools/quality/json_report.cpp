/*
 * Writes a SessionQuality as one JSON object, built key by key in an ostringstream: epoch
 * statistics, mask, observation counts, multipath, slips, SNR, position and PDOP, then the gap
 * list and one object per satellite. Numbers go through Fixed and FixedOrNull, so each figure has
 * fixed decimals and a missing figure becomes null; times become quoted GPS calendar text.
 */
#include "quality/json_report.h"

#include <sstream>

#include "quality/number_text.h"

namespace zodadoz::quality {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// An absent time becomes the bare literal null, not a quoted string.
std::string OptionalTime(const std::optional<double>& t) {
  return t ? Quoted(GpsTimeText(*t)) : "null";
}

template <typename T>
std::string OptionalCount(const std::optional<T>& n) {
  return n ? std::to_string(*n) : "null";
}

void WriteSatellite(const SatelliteQuality& s, std::ostringstream& out) {
  // Expected epochs print only when the visibility is known, otherwise null. Multipath RMS keeps 3
  // decimals (millimetres); SNR and elevation keep 1.
  out << "{\"prn\": " << s.prn << ", \"epochs\": " << s.epochs
      << ", \"expected\": " << (s.visibility.known ? std::to_string(s.visibility.expected) : "null")
      << ", \"mp1_rms_m\": " << FixedOrNull(s.mp1_rms, 3)
      << ", \"mp2_rms_m\": " << FixedOrNull(s.mp2_rms, 3)
      << ", \"slips_reported\": " << s.slips_reported
      << ", \"slips_detected\": " << s.slips_detected
      << ", \"l1_snr_mean_dbhz\": " << FixedOrNull(s.l1_snr_mean, 1)
      << ", \"l2_snr_mean_dbhz\": " << FixedOrNull(s.l2_snr_mean, 1)
      << ", \"max_elevation_deg\": " << FixedOrNull(s.max_elevation, 1) << "}";
}

}  // namespace

std::string FormatQualityJson(const SessionQuality& q) {
  std::ostringstream out;
  const EpochStatistics& e = q.epochs;
  // The observation counts need elevations, which need a reference position. Without one, have and
  // expected print null, while the completeness percentage still goes through FixedOrNull.
  const bool elevations = q.reference.has_value();
  out << "{\n";
  out << "  \"epochs\": {\"first\": " << OptionalTime(e.first)
      << ", \"last\": " << OptionalTime(e.last)
      << ", \"interval_s\": " << FixedOrNull(e.interval, 2) << ", \"count\": " << e.count
      << ", \"expected\": " << OptionalCount(e.expected) << "},\n";
  out << "  \"mask_deg\": " << Fixed(q.mask_deg, 1) << ",\n";
  out << "  \"observations\": {\"have\": "
      << (elevations ? std::to_string(q.observations.have) : "null")
      << ", \"expected\": " << (elevations ? std::to_string(q.observations.expected) : "null")
      << ", \"completeness_pct\": " << FixedOrNull(q.observations.CompletenessPercent(), 2)
      << "},\n";
  out << "  \"mp1_rms_m\": " << FixedOrNull(q.mp1_rms, 3) << ",\n";
  out << "  \"mp2_rms_m\": " << FixedOrNull(q.mp2_rms, 3) << ",\n";
  out << "  \"slips\": {\"reported\": " << q.slips_reported
      << ", \"detected\": " << q.slips_detected << "},\n";
  out << "  \"obs_per_slip\": " << FixedOrNull(q.observations_per_slip, 1) << ",\n";
  out << "  \"snr\": {\"l1_mean_dbhz\": " << FixedOrNull(q.snr.l1.Value(), 1)
      << ", \"l2_mean_dbhz\": " << FixedOrNull(q.snr.l2.Value(), 1) << "},\n";
  // Picks one axis of the mean position through a pointer to member, so the three coordinates
  // share one null check; each is null when there is no mean position.
  const auto coordinate = [&](double Vec3::*axis) {
    return q.position_mean ? Fixed((*q.position_mean).*axis, 3) : "null";
  };
  out << "  \"position\": {\"x_m\": " << coordinate(&Vec3::x)
      << ", \"y_m\": " << coordinate(&Vec3::y) << ", \"z_m\": " << coordinate(&Vec3::z)
      << ", \"rms_3d_m\": " << FixedOrNull(q.position_rms_3d, 3)
      << ", \"offset_from_header_m\": " << FixedOrNull(q.position_offset, 3) << "},\n";
  out << "  \"pdop\": {\"mean\": " << FixedOrNull(q.pdop_mean, 2)
      << ", \"max\": " << FixedOrNull(q.pdop_max, 2) << "},\n";
  // Gaps stay on one line, with a comma before every entry but the first.
  out << "  \"gaps\": [";
  for (std::size_t i = 0; i < e.gaps.size(); ++i) {
    out << (i ? ", " : "") << "{\"start\": " << Quoted(GpsTimeText(e.gaps[i].start))
        << ", \"seconds\": " << Fixed(e.gaps[i].seconds, 2) << "}";
  }
  out << "],\n";
  out << "  \"satellites\": [";
  // Each satellite gets its own indented line. The separator comes before each entry, so no
  // trailing comma is left.
  for (std::size_t i = 0; i < q.satellites.size(); ++i) {
    out << (i ? ",\n    " : "\n    ");
    WriteSatellite(q.satellites[i], out);
  }
  // An empty list closes as [] on the same line; otherwise the bracket goes on its own line.
  out << (q.satellites.empty() ? "]\n" : "\n  ]\n");
  out << "}\n";
  return out.str();
}

}  // namespace zodadoz::quality
