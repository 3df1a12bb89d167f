/*
 * Tests the decoders of the auxiliary messages: ION/UTC, BESTPOS, VERSION, GROUPDEF and
 * PROJECTDEF. Each test encodes chosen fields with the codec encoders and wraps them in a full
 * frame buffer as the synchroniser holds it. It then runs the decoder on that buffer and checks
 * the stored record and any warning printed to standard error.
 */
#include "decoding/auxiliary_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "decoding/frame_fixture.h"

namespace zodadoz {
namespace {

using codec::BestPosFields;
using testing::MakeFrameBuffer;
using testing::StderrCapture;

TEST(IonUtcTest, DecodedAndStored) {
  codec::IonUtcFields in;
  in.alpha = {1.1e-8, 2.2e-8, -5.9e-8, -1.2e-7};
  in.beta = {90112.0, 0.0, -196608.0, 65536.0};
  in.utc_week = 0x10803;  // only the low 16 bits reach the record
  // 0x10803 stored as 0x0803: only the low 16 bits of the week are kept.
  in.utc_tot = 503808;
  in.utc_a0 = -9.3e-10;
  in.utc_a1 = -8.9e-15;
  in.delta_t_ls = 18;
  in.delta_t_lsf = 19;
  IonUtcMessage message;
  DecodeIonUtc(MakeFrameBuffer(codec::kIonUtc, codec::EncodeIonUtcBody(in)).data(), &message);
  EXPECT_EQ(message.delta_t_ls, 18);

  KTR_IONUTC record{};
  StoreIonUtc(message, &record);
  EXPECT_EQ(record.ionutc_valid, 1);
  EXPECT_EQ(record.utc_week, 0x0803);
  for (int i = 0; i < 4; ++i) {
    // Compared exactly, so the stored coefficients keep the input's values unchanged.
    EXPECT_EQ(double{record.alpha[i]}, in.alpha[i]);
    EXPECT_EQ(double{record.beta[i]}, in.beta[i]);
  }
  EXPECT_EQ(double{record.utc_a0}, in.utc_a0);
  EXPECT_EQ(double{record.utc_a1}, in.utc_a1);
  EXPECT_EQ(double{record.utc_tot}, 503808.0);
}

// Varies only the longitude, which tells the kept position apart, and the three standard
// deviations, from which the sigma comes.
BestPosFields Position(double longitude, float lat_std, float lon_std, float hgt_std) {
  BestPosFields f;
  f.latitude = 48.5;
  f.longitude = longitude;
  f.height = 100.0;
  f.latitude_std = lat_std;
  f.longitude_std = lon_std;
  f.height_std = hgt_std;
  return f;
}

// Offers each position in turn through the decoder, as message handling does.
KTR_BESTPOS OfferAll(const std::vector<BestPosFields>& positions, double* best_sigma) {
  // The record starts invalid and the best sigma at zero; each later offer is compared with what
  // the earlier ones left.
  KTR_BESTPOS record{};
  *best_sigma = 0.0;
  for (const BestPosFields& f : positions) {
    BestPosMessage message;
    DecodeBestPos(MakeFrameBuffer(codec::kBestPos, codec::EncodeBestPosBody(f)).data(), &message);
    OfferBestPos(message, &record, best_sigma, LogSink());
  }
  return record;
}

TEST(BestPosTest, SelectionBySigmaAndRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float nanf = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::string name;
    std::vector<BestPosFields> positions;
    bool valid;
    double longitude;  // identifies the position kept
    double sigma;
  };
  // The sigma is the root of the sum of the squared deviations: 0.3, 0.4 and 0 give 0.5. A
  // longitude of 200 is refused however small its sigma, so 0.45 then beats 0.5. In the tie, 0.4,
  // 0 and 0.3 also give 0.5, so the first stays.
  const std::vector<Case> cases = {
      {"more precise but out of range, then more precise: the third replaces the first",
       {Position(10, 0.3f, 0.4f, 0), Position(200, 0, 0, 0.4f), Position(12, 0, 0, 0.45f)},
       true,
       12,
       0.45f},
      {"less precise is ignored",
       {Position(10, 0, 0, 0.4f), Position(11, 0, 0, 0.5f)},
       true,
       10,
       0.4f},
      {"a tie keeps the first",
       {Position(10, 0.3f, 0.4f, 0), Position(11, 0.4f, 0, 0.3f)},
       true,
       10,
       0.5},
      {"longitude bounds are allowed", {Position(-180, 0, 0, 1)}, true, -180, 1},
      {"longitude past the bound", {Position(180.000001, 0, 0, 1)}, false, 0, 0},
      {"a longitude that is not a number", {Position(nan, 0, 0, 1)}, false, 0, 0},
      {"a sigma that is not a number cannot win",
       {Position(10, nanf, 0, 0), Position(11, 0, 0, 5)},
       true,
       11,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double sigma = 0;
    const KTR_BESTPOS record = OfferAll(c.positions, &sigma);
    EXPECT_EQ(record.position_valid, c.valid ? 1 : 0);
    if (!c.valid) continue;
    EXPECT_EQ(double{record.longitude}, c.longitude);
    // 0.45f is not exactly 0.45, so the sigma is compared within a tolerance.
    EXPECT_NEAR(sigma, c.sigma, 1e-6);
  }
}

TEST(BestPosTest, LatitudeAndHeightBounds) {
  struct Case {
    double latitude;
    double height;
    float undulation;
    bool valid;
  };
  // The latitude is held to ±180 like the longitude; the height is the sum.
  const Case cases[] = {
      {100.0, 0, 0, true},         {-180.0, 0, 0, true},          {-180.5, 0, 0, false},
      {10.0, 30000000.0, 0, true}, {10.0, 30000010.0, -10, true}, {10.0, -30000000.0, -1, false},
  };
  // The height bound applies to height plus undulation: 30000010 - 10 = 30000000 is accepted,
  // while -30000000 - 1 = -30000001 is refused.
  for (const Case& c : cases) {
    BestPosFields f = Position(0, 0, 0, 1);
    f.latitude = c.latitude;
    f.height = c.height;
    f.undulation = c.undulation;
    double sigma;
    EXPECT_EQ(OfferAll({f}, &sigma).position_valid, c.valid ? 1 : 0)
        << c.latitude << " " << c.height << " " << c.undulation;
  }
}

TEST(BestPosTest, HeightAddsUndulationAndOtherDatumWarns) {
  BestPosFields f = Position(7.25, 1, 1, 1);
  f.height = 100.0;
  f.undulation = -30.0f;
  f.datum_id = 62;
  // Captured before decoding so the datum warning is caught.
  StderrCapture err;
  double sigma;
  const KTR_BESTPOS record = OfferAll({f}, &sigma);
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: BESTPOS: Datum ID Number is not WGS-84 (62)\n");
  EXPECT_EQ(record.position_valid, 1);
  EXPECT_EQ(double{record.latitude}, 48.5);
  EXPECT_EQ(double{record.longitude}, 7.25);
  // The ellipsoid height is 100 plus the undulation of -30. The datum warning does not make the
  // position invalid.
  EXPECT_EQ(double{record.ellipsoid_height}, 70.0);
}

codec::VersionComponentFields Component(int i) {
  codec::VersionComponentFields c;
  // The type is i + 1 and each text ends with the index, so each component can be told apart after
  // decoding.
  c.component_type = static_cast<std::uint32_t>(i + 1);
  c.model = "MODEL" + std::to_string(i);
  c.serial_number = "SN" + std::to_string(i);
  c.further_text = "HW";
  c.sw_version = "3.4" + std::to_string(i);
  return c;
}

TEST(VersionTest, AtMostEightComponentsAndFullWidthTexts) {
  std::vector<codec::VersionComponentFields> components;
  for (int i = 0; i < 8; ++i) components.push_back(Component(i));
  // A 16-character model fills its field with no terminator, yet it must read back whole. The
  // serial number reads only up to its first zero byte.
  components[7].model = "ABCDEFGHIJKLMNOP";  // 16 characters, no zero byte
  components[7].serial_number = std::string("AB\0CD", 5);
  // A VERSION body holds at most 8 blocks, but may claim more.
  VersionInfo version;
  StderrCapture err;
  // The body is encoded claiming 9 components while holding 8; the decoder warns and keeps 8.
  DecodeVersion(MakeFrameBuffer(codec::kVersion, codec::EncodeVersionBody(components, 9)).data(),
                &version, LogSink());
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: number of components (9) is bigger than 8\n");
  ASSERT_EQ(version.component_count, 8u);
  EXPECT_EQ(version.components[0].component_type, 1u);
  EXPECT_STREQ(version.components[0].model, "MODEL0");
  EXPECT_STREQ(version.components[0].serial_number, "SN0");
  EXPECT_STREQ(version.components[0].sw_version, "3.40");
  EXPECT_EQ(version.components[7].component_type, 8u);
  EXPECT_STREQ(version.components[7].model, "ABCDEFGHIJKLMNOP");
  EXPECT_STREQ(version.components[7].serial_number, "AB");
  EXPECT_STREQ(version.components[7].sw_version, "3.47");
}

TEST(GroupDefTest, FieldsAndLogSpecifications) {
  codec::GroupDefFields in;
  // Nine characters for an 8-byte field: only "SESSION1" is stored.
  in.session_text = "SESSION12";  // one more than its 8 bytes
  in.antenna_number = "12345";
  in.antenna_text = "ANT701 SLNT";
  in.antenna_height = 1.5f;
  in.elevation_mask = 10.4f;
  in.marker_number = "M001";
  in.marker_name = "MARKER NAME OF THIRTY-TWO BYTES!";
  for (int i = 0; i < 32; ++i) {
    in.log_specs.push_back({static_cast<std::uint32_t>(100 + i), 2, 0.5f * (i + 1)});
  }
  // One more than the 32 stored, so the count is clamped to 32 and a warning is printed.
  in.claimed_spec_count = 33;
  GroupDefinition group;
  StderrCapture err;
  DecodeGroupDef(MakeFrameBuffer(codec::kGroupDef, codec::EncodeGroupDefBody(in)).data(), &group,
                 LogSink());
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: number of log specifications (33) is bigger than 32\n");
  EXPECT_STREQ(group.session_text, "SESSION1");
  EXPECT_STREQ(group.antenna_number_text, "12345");
  EXPECT_STREQ(group.antenna_text, "ANT701 SLNT");
  EXPECT_EQ(group.antenna_height_value, 1.5f);
  EXPECT_EQ(group.elevation_mask_value, 10.4f);
  EXPECT_STREQ(group.marker_number_text, "M001");
  EXPECT_STREQ(group.marker_name_text, "MARKER NAME OF THIRTY-TWO BYTES!");
  ASSERT_EQ(group.log_spec_count, 32u);
  EXPECT_EQ(group.log_specs[0].log_message_id, 100u);
  EXPECT_EQ(group.log_specs[31].log_message_id, 131u);
  EXPECT_EQ(group.log_specs[31].log_trigger, 2u);
  // The period of the last specification is 0.5 * 32.
  EXPECT_EQ(group.log_specs[31].log_period, 16.0f);
}

TEST(GroupDefTest, SpecificationsPastTheBodyReadAsZero) {
  codec::GroupDefFields in;
  in.log_specs.push_back({140, 2, 1.0f});
  // Claims three specifications while encoding one. The count keeps the claim, and the two the
  // body lacks come back as zeros.
  in.claimed_spec_count = 3;
  GroupDefinition group;
  DecodeGroupDef(MakeFrameBuffer(codec::kGroupDef, codec::EncodeGroupDefBody(in)).data(), &group,
                 LogSink());
  ASSERT_EQ(group.log_spec_count, 3u);
  EXPECT_EQ(group.log_specs[0].log_message_id, 140u);
  EXPECT_EQ(group.log_specs[1].log_message_id, 0u);
  EXPECT_EQ(group.log_specs[1].log_trigger, 0u);
  EXPECT_EQ(group.log_specs[2].log_period, 0.0f);
}

TEST(ProjectDefTest, ThreeTexts) {
  ProjectDefinition project;
  // The third text fills all 32 bytes of its field and must still read back whole.
  DecodeProjectDef(MakeFrameBuffer(codec::kProjectDef,
                                   codec::EncodeProjectDefBody("PROJECT", "AGENCY",
                                                               "OBSERVER TEXT OF THIRTY-TWO BYTE"))
                       .data(),
                   &project);
  EXPECT_STREQ(project.project_text_1, "PROJECT");
  EXPECT_STREQ(project.project_text_2, "AGENCY");
  EXPECT_STREQ(project.project_text_3, "OBSERVER TEXT OF THIRTY-TWO BYTE");
}

}  // namespace
}  // namespace zodadoz
