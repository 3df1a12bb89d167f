// End-to-end: the program simulates a survey, converts it, and the files it
// writes are checked against what was simulated.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "program_fixture.h"
#include "rinex_values.h"
#include "simulator/geodesy.h"
#include "simulator/orbit.h"

namespace zodadoz::testing {
namespace {

namespace fs = std::filesystem;

// Reads the three numbers of the APPROX POSITION XYZ header value in order; at() throws if the
// label is absent, and any number that cannot be read stays 0 from the vector's initial values.
std::vector<double> ApproxPosition(const RinexObservationFile& file) {
  std::istringstream in(file.header_values.at("APPROX POSITION XYZ"));
  std::vector<double> xyz(3);
  in >> xyz[0] >> xyz[1] >> xyz[2];
  return xyz;
}

TEST_F(ProgramTest, ConvertsTheSimulatedSurveyIntoConsistentFiles) {
  const ProgramRun run = Convert({Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");  // a clean survey: no warning at all
  for (const char* notice : {"created RINEX observation file: ", "created RINEX navigation file: ",
                             "created SV Info file: "}) {
    EXPECT_NE(run.out.find(notice), std::string::npos) << notice;
  }
  const RinexObservationFile obs = StrictObservations("site01.26o");
  EXPECT_EQ(obs.epoch_count, kSurveyEpochs);
  EXPECT_EQ(obs.header_counts, obs.body_counts);
  // The header's satellite count must equal the number of distinct PRNs counted, so no listed
  // satellite lacks observations.
  EXPECT_EQ(obs.satellite_count, static_cast<int>(obs.header_counts.size()));
  EXPECT_EQ(obs.obs_types, (std::vector<std::string>{"L1", "C1", "L2", "P2"}));
  EXPECT_EQ(obs.header_values.at("MARKER NAME").substr(0, 20), "ZD01 SAMPLE MONUMENT");
  // The 1-s interval follows from the simulation's "--interval 1" in the fixture.
  EXPECT_EQ(obs.header_values.at("INTERVAL").substr(0, 10), "     1.000");

  // The approximate position is the simulated site, to the format's 0.1 mm.
  const sim::Vec3 site = sim::GeodeticToEcef(Summary().survey.site);
  const std::vector<double> xyz = ApproxPosition(obs);
  EXPECT_NEAR(xyz[0], site.x, 1e-4);
  EXPECT_NEAR(xyz[1], site.y, 1e-4);
  EXPECT_NEAR(xyz[2], site.z, 1e-4);
  EXPECT_TRUE(fs::exists(out().File("site01.26n")));
  EXPECT_TRUE(fs::exists(out().File("site01.log")));
}

// The navigation file holds every data set the satellites sent, once, with
// the values that were broadcast.
TEST_F(ProgramTest, NavigationRecordsReproduceTheSimulatedEphemerides) {
  // Equal sizes, together with the per-set match below, show that every sent data set appears
  // exactly once.
  ASSERT_EQ(Convert({Sample()}).exit_code, 0);
  const std::vector<NavigationRecord> records =
      ReadNavigationRecords(ReadFile(out().File("site01.26n")));
  ASSERT_EQ(records.size(), Summary().ephemerides.size());
  const double kUraMetres[] = {2.0, 2.8, 4.0, 5.7};  // the simulator's indexes 0 to 2
  int second_sets = 0;
  for (const sim::SentEphemeris& sent : Summary().ephemerides) {
    const codec::BroadcastEphemeris& e = sent.ephemeris;
    const NavigationRecord* record = nullptr;
    for (const NavigationRecord& r : records) {
      // A record belongs to a sent set when both the PRN and the IODC in value 26 match; if
      // several match, the last one wins.
      if (r.prn == sent.prn && r.values[26] == e.iodc) record = &r;
    }
    ASSERT_NE(record, nullptr) << "PRN " << int(sent.prn) << " IODC " << e.iodc;
    second_sets += sent.ref_seconds == 4 * 3600 ? 1 : 0;
    // The order is the record's value order: value 3 is the IODE, taken as the low 8 bits of the
    // IODC, and value 21 is the fixed week 2408.
    const double expected[] = {e.af0,
                               e.af1,
                               e.af2,
                               double(e.iodc & 0xFF),
                               e.crs,
                               e.delta_n,
                               e.m0,
                               e.cuc,
                               e.e,
                               e.cus,
                               e.sqrt_a,
                               double(e.toe),
                               e.cic,
                               e.omega0,
                               e.cis,
                               e.i0,
                               e.crc,
                               e.omega,
                               e.omega_dot,
                               e.idot,
                               double(e.code_on_l2),
                               2408.0,
                               double(e.l2p_data_flag),
                               kUraMetres[e.ura_index],
                               double(e.sv_health),
                               e.tgd,
                               double(e.iodc)};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
      // A relative tolerance of 1e-11 absorbs the decimal rounding of the written text, and the
      // 1e-300 floor keeps the tolerance above zero when the expected value is 0.
      EXPECT_NEAR(record->values[k], expected[k], 1e-11 * std::fabs(expected[k]) + 1e-300)
          << "PRN " << int(sent.prn) << " value " << k;
    }
    // Value 28 holds the fit interval in hours.
    EXPECT_EQ(record->values[28], 4.0);  // hours of the fit interval
    // Sent 6 s after the receiver logged it, counted in the reference week.
    EXPECT_EQ(record->values[27], calendar::MillisSecondsOfWeek(sent.first_logged) + 6.0);
  }
  EXPECT_GT(second_sets, 0);
}

// A position solved from the written files lands on the site: pseudoranges,
// ephemerides, clocks and times all agree. Iono-free code, a troposphere
// model, a few epochs; the code noise leaves a few metres.
TEST_F(ProgramTest, PositionFromTheWrittenFilesIsTheSite) {
  ASSERT_EQ(Convert({Sample()}).exit_code, 0);
  const ObservationValues obs = ReadObservationValues(ReadFile(out().File("site01.26o")));
  const std::vector<NavigationRecord> nav =
      ReadNavigationRecords(ReadFile(out().File("site01.26n")));
  const sim::Vec3 site = sim::GeodeticToEcef(Summary().survey.site);
  // Column indexes into each epoch's values, in the observation type order L1 C1 L2 P2 checked in
  // the first test.
  const std::size_t c1 = 1, p2 = 3;  // L1 C1 L2 P2
  const double gamma = sim::kIonoL2Factor;
  // The four sampled epochs include the first (0) and the last (359) of the 360.
  for (const std::size_t index : {0u, 100u, 200u, 359u}) {
    const ObservationEpoch& epoch = obs.epochs[index];
    const double t = epoch.seconds_of_day;  // 2026-03-01 is the first day of the week
    // The starting guess is 300 m from the site (the square root of 200² + 200² + 100²), so the
    // iterations have real work to do; clock holds the receiver clock in metres.
    sim::Vec3 x = {site.x + 200.0, site.y - 200.0, site.z + 100.0};
    double clock = 0.0;
    for (int iteration = 0; iteration < 6; ++iteration) {
      double n[4][5] = {};  // normal equations with the right-hand side in column 4
      for (const auto& [prn, values] : epoch.values) {
        const NavigationRecord* eph = nullptr;
        // For each PRN, picks the record whose toe (value 11) lies nearest t, so epochs after the
        // second set use it.
        for (const NavigationRecord& r : nav) {
          if (r.prn == prn &&
              (eph == nullptr || std::fabs(r.values[11] - t) < std::fabs(eph->values[11] - t))) {
            eph = &r;
          }
        }
        ASSERT_NE(eph, nullptr);
        sim::KeplerOrbit o;
        const std::vector<double>& v = eph->values;
        // The brace order must follow KeplerOrbit's member order; the last entry, v[11], becomes
        // o.toe.
        o = {v[10], v[8],  v[6],  v[5],  v[17], v[7],  v[9],  v[16],
             v[4],  v[12], v[14], v[15], v[19], v[13], v[18], v[11]};
        const double range_code = (gamma * *values[c1] - *values[p2]) / (gamma - 1.0);
        // Signal travel time starts at 0.075 s and is refined three times: the orbit is evaluated
        // at transmission time (t minus travel minus the receiver clock in seconds), rotated for
        // the Earth's turn during travel, and the new range gives the next travel time.
        double travel = 0.075, range = 0.0;
        sim::Vec3 sat;
        sim::OrbitPoint point;
        for (int k = 0; k < 3; ++k) {
          point = sim::EvaluateOrbit(o, t - travel - clock / codec::kSpeedOfLight - o.toe);
          sat = sim::RotateForTravelTime(point.position, travel);
          range = sim::Norm(sat - x);
          travel = range / codec::kSpeedOfLight;
        }
        const double dt = t - o.toe;
        // Satellite clock polynomial from toe, plus the relativistic term F·e·√a·sin E at the
        // eccentric anomaly of the last orbit point.
        const double sat_clock =
            v[0] + v[1] * dt + v[2] * dt * dt +
            sim::kRelativityConstant * o.e * o.sqrt_a * std::sin(point.eccentric_anomaly);
        const sim::LookAngles look = sim::LookAnglesFrom(Summary().survey.site, x, sat);
        const double s = std::sin(look.elevation);
        // A zenith delay of 2.3 m scaled down with height plus 0.1 m, mapped by elevation; at
        // zenith s = 1, so 1.001 / √1.002001 = 1 and a sea-level site gets 2.4 m.
        const double tropo = (2.3 * std::exp(-0.000116 * Summary().survey.site.height_m) + 0.1) *
                             1.001 / std::sqrt(0.002001 + s * s);
        // Observed minus modelled range, where the model adds the receiver clock and the
        // troposphere and subtracts the satellite clock in metres.
        const double residual =
            range_code - (range + clock - codec::kSpeedOfLight * sat_clock + tropo);
        // Design row: the partial derivatives of range with respect to x, y and z (the negated
        // unit vector towards the satellite) and 1 for the clock.
        const double row[4] = {-(sat.x - x.x) / range, -(sat.y - x.y) / range,
                               -(sat.z - x.z) / range, 1.0};
        // Accumulates AᵀA into columns 0 to 3 and Aᵀ·residual into column 4.
        for (int i = 0; i < 4; ++i) {
          for (int j = 0; j < 4; ++j) n[i][j] += row[i] * row[j];
          n[i][4] += row[i] * residual;
        }
      }
      // Without pivoting; this relies on a well-conditioned geometry, and afterwards the matrix is
      // diagonal, so each unknown is n[i][4] / n[i][i].
      for (int i = 0; i < 4; ++i) {  // Gauss-Jordan on the 4x4 system
        for (int j = 0; j < 4; ++j) {
          if (j == i) continue;
          const double f = n[j][i] / n[i][i];
          for (int k = 0; k < 5; ++k) n[j][k] -= f * n[i][k];
        }
      }
      x = {x.x + n[0][4] / n[0][0], x.y + n[1][4] / n[1][1], x.z + n[2][4] / n[2][2]};
      // Six iterations of these corrections leave a solution that must lie within 10 m of the
      // site.
      clock += n[3][4] / n[3][3];
    }
    EXPECT_LT(sim::Norm(x - site), 10.0) << "epoch " << index;
    EXPECT_LT(std::fabs(clock), 100.0) << "receiver clock, m";  // within 0.3 microseconds
  }
}

// With --doppler the D1 values agree with the change of the carrier phase.
TEST_F(ProgramTest, DopplerAgreesWithThePhase) {
  ASSERT_EQ(Convert({"--doppler", Sample()}).exit_code, 0);
  const ObservationValues obs = ReadObservationValues(ReadFile(out().File("site01.26o")));
  ASSERT_EQ(obs.types.back(), "D1");
  // L1 is the first type and D1, requested by --doppler, the last.
  const std::size_t l1 = 0, d1 = obs.types.size() - 1;
  int compared = 0;
  // A central difference needs both neighbours, so the first and last epochs are left out.
  for (std::size_t i = 1; i + 1 < obs.epochs.size(); ++i) {
    for (const auto& [prn, values] : obs.epochs[i].values) {
      const auto before = obs.epochs[i - 1].values.find(prn);
      const auto after = obs.epochs[i + 1].values.find(prn);
      // Skips a satellite missing from a neighbouring epoch or lacking either phase or the Doppler
      // value.
      if (before == obs.epochs[i - 1].values.end() || after == obs.epochs[i + 1].values.end() ||
          !before->second[l1] || !after->second[l1] || !values[d1]) {
        continue;
      }
      // Over two 1-s steps this is the phase rate in cycles per second.
      const double phase_rate = (*after->second[l1] - *before->second[l1]) / 2.0;
      // D1 has the opposite sign of the phase rate; e.g. a rate of −1200.3 with D1 1200.1 sums to
      // −0.2 and is compared, while a sum beyond 0.5 signals a slip.
      if (std::fabs(phase_rate + *values[d1]) > 0.5) continue;  // a slip between
      EXPECT_NEAR(*values[d1], -phase_rate, 0.2) << "PRN " << prn << " epoch " << i;
      ++compared;
    }
  }
  // Requiring over 1000 comparisons keeps the skips from letting the test pass without checking
  // anything.
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace zodadoz::testing
