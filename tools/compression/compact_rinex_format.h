// The facts of RINEX observation text and of Compact RINEX that both the
// writer and the reader rely on: header labels, column positions of epoch
// lines and observation fields, value formats, the differencing order.
#pragma once

#include <cstddef>
#include <string_view>

namespace zodadoz::compression {

// Header labels (columns 61-80).
constexpr std::string_view kVersionLabel = "RINEX VERSION / TYPE";
constexpr std::string_view kEndOfHeaderLabel = "END OF HEADER";
constexpr std::string_view kRinex2TypesLabel = "# / TYPES OF OBSERV";
constexpr std::string_view kRinex3TypesLabel = "SYS / # / OBS TYPES";
constexpr std::string_view kCrinexVersionLabel = "CRINEX VERS   / TYPE";
constexpr std::string_view kCrinexProgramLabel = "CRINEX PROG / DATE";
constexpr std::string_view kCrinexFormatName = "COMPACT RINEX FORMAT";
constexpr std::string_view kCrinex1Version = "1.0";
constexpr std::string_view kCrinex3Version = "3.0";
constexpr std::size_t kLabelColumn = 60;
constexpr std::size_t kHeaderFieldWidth = 20;
constexpr std::size_t kProgramFieldWidth = 40;

// The first character of a Compact RINEX 1.0 epoch line written in full.
constexpr char kStartOverMark = '&';
// In a text difference: the character turned blank.
constexpr char kBlankedMark = '&';
// The separator between an arc's order and its first value ("3&1234").
constexpr char kArcStartMark = '&';
// The usual compressor's order: third differences of phases and ranges are
// small numbers.
constexpr int kDifferenceOrder = 3;

// Observation fields: F14.3, then the loss-of-lock and signal-strength
// characters.
constexpr int kValueWidth = 14;
constexpr int kValueDecimals = 3;
constexpr std::size_t kFieldWidth = 16;
// RINEX 2 wraps a satellite's observations at five fields (80 columns).
constexpr int kRinex2FieldsPerLine = 5;
// The lines of one satellite's RINEX 2 observations (at least one).
constexpr int Rinex2LinesPerSatellite(int types) {
  return types <= kRinex2FieldsPerLine ? 1
                                       : (types + kRinex2FieldsPerLine - 1) / kRinex2FieldsPerLine;
}

// RINEX 2 epoch records: date and time, flag in column 29, satellite count in
// columns 30-32, up to 12 satellites of 3 characters from column 33, the
// clock offset (F12.9) in columns 69-80. Continuation lines begin with 32
// blanks.
constexpr std::size_t kRinex2FlagColumn = 28;
constexpr std::size_t kRinex2CountColumn = 29;
constexpr std::size_t kRinex2ListColumn = 32;
constexpr std::size_t kRinex2SatellitesPerLine = 12;
constexpr std::size_t kRinex2ClockColumn = 68;
constexpr int kRinex2ClockWidth = 12;
constexpr int kRinex2ClockDecimals = 9;

// RINEX 3 epoch records: '>' and the time, flag in column 32, satellite count
// in columns 33-35, the clock offset (F15.12) in columns 42-56; each
// satellite's line begins with its 3-character identifier.
constexpr char kRinex3EpochMark = '>';
constexpr std::size_t kRinex3FlagColumn = 31;
constexpr std::size_t kRinex3CountColumn = 32;
constexpr std::size_t kRinex3ListColumn = 41;
constexpr std::size_t kRinex3ClockColumn = 41;
constexpr int kRinex3ClockWidth = 15;
constexpr int kRinex3ClockDecimals = 12;

constexpr std::size_t kCountWidth = 3;
constexpr std::size_t kSatelliteWidth = 3;
// Event flags above this one announce special records instead of
// observations; flag 6 announces cycle-slip records laid out as
// observations.
constexpr int kLastObservationFlag = 1;
constexpr int kCycleSlipFlag = 6;

}  // namespace zodadoz::compression
