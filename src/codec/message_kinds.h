// The messages the library knows: their IDs, names and the largest body each
// may have. A longer body is a corrupt frame that would make its decoder
// read past what the receiver can send.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/bestpos_layout.h"
#include "codec/groupdef_layout.h"
#include "codec/ionutc_layout.h"
#include "codec/projectdef_layout.h"
#include "codec/range_layout.h"
#include "codec/rangecmp_layout.h"
#include "codec/rawephem_layout.h"
#include "codec/version_layout.h"

namespace zodadoz::codec {

enum MessageId : std::uint16_t {
  kIonUtc = 8,
  kVersion = 37,
  kRawEphem = 41,
  kBestPos = 42,
  kRange = 43,
  kTime = 101,
  kRangeCmp = 140,
  kFileHdr = 147,
  kGroupDef = 148,
  kSiteDef = 153,
  kProjectDef = 156,
};

// Bodies the library checks for length only.
inline constexpr std::size_t kMaxTime = 44;
inline constexpr std::size_t kMaxFileHdr = 104;
inline constexpr std::size_t kMaxSiteDef = 92;

struct MessageKind {
  std::uint16_t id;
  const char* name;
  std::size_t largest_body;
};

inline constexpr MessageKind kMessageKinds[] = {
    {kIonUtc, "IONUTC", kMaxIonUtc},
    {kVersion, "VERSION", kMaxVersion},
    {kRawEphem, "RAWEPHEM", kMaxRawEphem},
    {kBestPos, "BESTPOS", kMaxBestPos},
    {kRange, "RANGE", kMaxRange},
    {kTime, "TIME", kMaxTime},
    {kRangeCmp, "RANGECMP", kMaxRangeCmp},
    {kFileHdr, "FILEHDR", kMaxFileHdr},
    {kGroupDef, "GROUPDEF", kMaxGroupDef},
    {kSiteDef, "SITEDEF", kMaxSiteDef},
    {kProjectDef, "PROJECTDEF", kMaxProjectDef},
};

// The kind of a message ID, or null for an ID the library does not know.
constexpr const MessageKind* FindMessageKind(std::uint16_t id) {
  for (const MessageKind& kind : kMessageKinds) {
    if (kind.id == id) return &kind;
  }
  return nullptr;
}

}  // namespace zodadoz::codec
