// IONUTC, BESTPOS, VERSION, GROUPDEF and PROJECTDEF.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "decoding/messages.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Each decoder takes the whole frame buffer (body at the header length).
// VERSION and GROUPDEF keep at most the components and log specifications
// they have room for, with a warning when the message claims more.
void DecodeIonUtc(const std::uint8_t* frame, IonUtcMessage* message);
void DecodeBestPos(const std::uint8_t* frame, BestPosMessage* message);
void DecodeVersion(const std::uint8_t* frame, VersionInfo* message, const LogSink& log);
void DecodeGroupDef(const std::uint8_t* frame, GroupDefinition* message, const LogSink& log);
void DecodeProjectDef(const std::uint8_t* frame, ProjectDefinition* message);

void StoreIonUtc(const IonUtcMessage& message, KTR_IONUTC* ionutc);

// Offers a BESTPOS to KTR_BESTPOS; `best_sigma` is the 3-D sigma of the
// position accepted so far.
void OfferBestPos(const BestPosMessage& message, KTR_BESTPOS* bestpos, double* best_sigma,
                  const LogSink& log);

}  // namespace zodadoz
