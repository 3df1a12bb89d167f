#include "simulator/ephemeris.h"

namespace zodadoz::sim {

namespace {

calendar::GpsMillis FloorTo(calendar::GpsMillis value, calendar::GpsMillis step) {
  const calendar::GpsMillis q = value / step - ((value % step != 0 && value < 0) ? 1 : 0);
  return q * step;
}

}  // namespace

calendar::GpsMillis DataSetReference(calendar::GpsMillis time) {
  return FloorTo(time, kDataSetMillis) + kDataSetMillis;
}

codec::BroadcastEphemeris MakeBroadcastEphemeris(const SimSatellite& sat, calendar::GpsMillis start,
                                                 calendar::GpsMillis reference) {
  const double shift = static_cast<double>(reference - start) / 1000.0;
  const double toe = calendar::MillisSecondsOfWeek(reference);
  const int week_change =
      static_cast<int>(calendar::MillisWeek(reference) - calendar::MillisWeek(start));
  const KeplerOrbit orbit = ShiftOrbitEpoch(sat.orbit, shift, toe, week_change);

  codec::BroadcastEphemeris e;
  // The week number is the week of sending, which ends at the reference
  // time: a data set referred to the start of a week is sent in the week
  // before.
  e.week_number =
      static_cast<std::uint16_t>(calendar::MillisWeek(reference - kDataSetMillis) % 1024);
  e.code_on_l2 = 1;  // P code on L2
  e.ura_index = sat.ura_index;
  e.sv_health = sat.sv_health;
  e.iodc = static_cast<std::uint16_t>((sat.iodc_offset + reference / kDataSetMillis) % 1024);
  e.l2p_data_flag = 0;
  e.tgd = sat.tgd;
  e.toc = static_cast<std::int32_t>(toe);
  e.af2 = 0.0;
  e.af1 = sat.clock_drift;
  e.af0 = Quantize(sat.clock_offset + sat.clock_drift * shift, 0x1p-31);
  e.crs = orbit.crs;
  e.delta_n = orbit.delta_n;
  e.m0 = QuantizeSemicircles(orbit.m0, 0x1p-31);
  e.cuc = orbit.cuc;
  e.e = orbit.e;
  e.cus = orbit.cus;
  e.sqrt_a = orbit.sqrt_a;
  e.toe = static_cast<std::int32_t>(toe);
  e.fit_flag = 0;
  e.aodo = 0;
  e.cic = orbit.cic;
  e.omega0 = QuantizeSemicircles(orbit.omega0, 0x1p-31);
  e.cis = orbit.cis;
  e.i0 = QuantizeSemicircles(orbit.i0, 0x1p-31);
  e.crc = orbit.crc;
  e.omega = orbit.omega;
  e.omega_dot = orbit.omega_dot;
  e.idot = orbit.idot;
  return e;
}

std::array<codec::HandOverWord, 3> CollectedHandOverWords(calendar::GpsMillis logged,
                                                          std::uint8_t anti_spoof_flag) {
  const calendar::GpsMillis frame_start = FloorTo(logged - 18000, 30000);
  // The HOW counts the start of the next subframe, in units of 6 s.
  const calendar::GpsMillis into_week =
      frame_start - calendar::MillisWeek(frame_start) * calendar::kMillisecondsPerWeek;
  const auto count = static_cast<std::uint32_t>(into_week / 6000 + 1);
  return codec::ConsecutiveHandOverWords(count, 0, anti_spoof_flag);
}

}  // namespace zodadoz::sim
