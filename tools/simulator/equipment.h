// The receiver, antenna and survey of the simulation: what its VERSION,
// GROUPDEF, PROJECTDEF messages and leading block say, and the list files
// that give the codes they use their official names. The codes are those of
// the bundled list files, so either pair of lists converts the file.
#pragma once

#include <string>

#include "codec/frame_encoder.h"
#include "codec/message_encoder.h"
#include "gps_calendar/gps_calendar.h"
#include "simulator/geodesy.h"

namespace zodadoz::sim {

struct SurveyFacts {
  Geodetic site;                // the antenna reference point
  float undulation = 0.0f;      // geoid height above the ellipsoid, m
  float antenna_height = 0.0f;  // measured slant height, m
  float elevation_mask = 0.0f;  // degrees
  std::string marker_name;
  std::string marker_number;
  std::string agency;
  std::string observer;
};

SurveyFacts SimulatedSurvey();

codec::LeadingBlockFields SimulatedLeadingBlock(const SurveyFacts& survey);
codec::Bytes SimulatedVersionBody();
// `interval_seconds`: the period of the observation log.
codec::Bytes SimulatedGroupDefBody(const SurveyFacts& survey, calendar::GpsMillis start,
                                   double interval_seconds);
codec::Bytes SimulatedProjectDefBody(const SurveyFacts& survey);
codec::Bytes SimulatedBestPosBody(const SurveyFacts& survey);

// The texts of the two list files that match the simulated equipment.
std::string SimulatedAntennaList();
std::string SimulatedReceiverList();

}  // namespace zodadoz::sim
