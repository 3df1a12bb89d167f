/*
 * Supplies the fixed facts of the simulated survey and encodes the message bodies and list files
 * built from them. SimulatedSurvey's facts feed the leading block and the GROUPDEF, PROJECTDEF and
 * BESTPOS bodies. The receiver type in VERSION and the antenna codes in GROUPDEF must match
 * entries in the two list texts at the end, or the lists give them no names.
 */
#include "simulator/equipment.h"

#include <cstdio>

namespace zodadoz::sim {

namespace {

// The receiver reports its second component by the type that the receiver
// list knows as RX_ID; the antenna by "%" code "%" measurement method.
constexpr std::uint32_t kReceiverComponentType = 17;
// CD is the RX_CODE of the antenna list, and S is the letter of its slant-height measurement,
// which agrees with antenna_height being a slant height.
constexpr const char* kAntennaText = "%CD%S";

}  // namespace

SurveyFacts SimulatedSurvey() {
  SurveyFacts s;
  // Latitude and longitude in degrees, height in metres above the ellipsoid.
  s.site = {36.0612345678, 140.1234567890, 71.4567};
  s.undulation = 39.75f;  // a whole number of float steps: the height stays exact
  s.antenna_height = 1.5f;
  s.elevation_mask = 10.0f;
  s.marker_name = "ZD01 SAMPLE MONUMENT";
  s.marker_number = "ZD01";
  s.agency = "ZODADOZ SAMPLE SURVEY";
  s.observer = "FIELD CREW A";
  return s;
}

codec::LeadingBlockFields SimulatedLeadingBlock(const SurveyFacts& survey) {
  codec::LeadingBlockFields lead;
  // Cut to at most 8 characters, so an observer of "FIELD CREW A" becomes "FIELD CR"; shorter
  // texts stay whole.
  lead.agency = survey.agency.substr(0, 8);
  lead.observer = survey.observer.substr(0, 8);
  lead.other_text = "SIMULATED SESSION";
  lead.model = "VLM";
  return lead;
}

codec::Bytes SimulatedVersionBody() {
  codec::VersionComponentFields card;
  card.component_type = 1;
  card.model = "ZDR-5100-G";
  card.serial_number = "G51SIM000123";
  card.further_text = "HW 2.1";
  card.sw_version = "5.102";
  codec::VersionComponentFields receiver;
  // The card is component type 1; 17 is the type that the receiver list's RX_ID names.
  receiver.component_type = kReceiverComponentType;
  receiver.model = "ZDR-5100";
  receiver.serial_number = "ZD5100-004711";
  receiver.further_text = "";
  receiver.sw_version = "2.45";
  return codec::EncodeVersionBody({card, receiver});
}

codec::Bytes SimulatedGroupDefBody(const SurveyFacts& survey, calendar::GpsMillis start,
                                   double interval_seconds) {
  // The session is named after the year, day of year and a session letter;
  // the converter keeps its last four characters.
  const calendar::CalendarTime date = calendar::MillisToCalendar(start);
  const calendar::CalendarTime new_year{date.year, 1, 1, 0, 0, 0.0};
  // Counts whole days since new year's midnight and adds one: a start 31 whole days later is day
  // 32.
  const long day_of_year =
      static_cast<long>((start - *calendar::CalendarToMillis(new_year)) / (86400 * 1000) + 1);
  char session[32];
  // Four-digit year, three-digit zero-padded day and the letter A, so day 5 ends in "005A".
  std::snprintf(session, sizeof session, "%04d%03ldA", date.year, day_of_year);

  codec::GroupDefFields g;
  g.further_text = "GROUP 1";
  g.session_text = session;
  g.antenna_number = "CD220-01984";
  g.antenna_text = kAntennaText;
  g.antenna_height = survey.antenna_height;
  g.elevation_mask = survey.elevation_mask;
  g.marker_number = survey.marker_number;
  g.marker_name = survey.marker_name;
  // Each entry is a log id, a trigger and a period in seconds; the observation log's period is the
  // given interval.
  g.log_specs = {{140, 2, static_cast<float>(interval_seconds)},  // RANGECMP on time
                 {41, 1, 0.0f},                                   // RAWEPHEM on change
                 {42, 2, 60.0f},                                  // BESTPOS
                 {101, 2, 60.0f},                                 // TIME
                 {8, 1, 0.0f}};                                   // IONUTC
  return codec::EncodeGroupDefBody(g);
}

codec::Bytes SimulatedProjectDefBody(const SurveyFacts& survey) {
  return codec::EncodeProjectDefBody("ZODADOZ SAMPLE PROJECT", survey.agency, survey.observer);
}

codec::Bytes SimulatedBestPosBody(const SurveyFacts& survey) {
  // A base station on a known point reports its fixed position.
  codec::BestPosFields p;
  p.solution_status = 0;
  p.position_type = 7;
  p.latitude = survey.site.latitude_deg;
  p.longitude = survey.site.longitude_deg;
  // The ellipsoid height less the undulation, so BESTPOS carries the height above the geoid:
  // 71.4567 - 39.75 = 31.7067 m.
  p.height = survey.site.height_m - static_cast<double>(survey.undulation);
  p.undulation = survey.undulation;
  p.latitude_std = 0.004f;
  p.longitude_std = 0.003f;
  p.height_std = 0.008f;
  return codec::EncodeBestPosBody(p);
}

std::string SimulatedAntennaList() {
  // RX_CODE=CD and the S measurement line are what kAntennaText refers to.
  return "; Antenna list for the simulated survey (written by zodadoz simulate).\n"
         "\n"
         "[ZDA-220 GEODETIC]\n"
         "ANTENNA_TYPE=ZDA-220 GEODETIC\n"
         "OFFICIAL_NAME=ZDA220 GEODETIC\n"
         "PPS_NAME=ZDA220\n"
         "RX_CODE=CD\n"
         "SOURCE=zodadoz simulate\n"
         "Manufacturer=Zodadoz Sample Instruments\n"
         "ANTENNA_MEASUREMENT1=斜高,Slant height,S,0.1650,0.0420\n"
         "ANTENNA_MEASUREMENT2=垂直高,Vertical height,V,0.0000,0.0000\n"
         "ANTENNA_MEASUREMENT3=グランドプレーン上面,Top of ground plane,T,0.0000,0.0580\n";
}

std::string SimulatedReceiverList() {
  // RX_ID=17 matches kReceiverComponentType, and the section name matches the receiver model in
  // VERSION.
  return "; Receiver list for the simulated survey (written by zodadoz simulate).\n"
         "\n"
         "[ZDR-5100]\n"
         "RECEIVER_TYPE=ZDR-5100\n"
         "OFFICIAL_NAME=ZDR5100 SURVEY\n"
         "RX_ID=17\n"
         "SOURCE=zodadoz simulate\n"
         "L2=YES\n"
         "Manufacturer=Zodadoz Sample Instruments\n";
}

}  // namespace zodadoz::sim
