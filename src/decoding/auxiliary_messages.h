// IONUTC, BESTPOS, VERSION, GROUPDEF and PROJECTDEF.
#pragma once

#include <cstdint>

#include "decoding/messages.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Each decoder takes the whole frame buffer (body at the header length).
int DecodeIonUtc(const std::uint8_t* frame, IonUtcMessage* message);
int DecodeBestPos(const std::uint8_t* frame, BestPosMessage* message);
int DecodeVersion(const std::uint8_t* frame, VersionInfo* message);
int DecodeGroupDef(const std::uint8_t* frame, GroupDefinition* message);
int DecodeProjectDef(const std::uint8_t* frame, ProjectDefinition* message);

void StoreIonUtc(const IonUtcMessage& message, KTR_IONUTC* ionutc);

// Offers a BESTPOS to KTR_BESTPOS; `best_sigma` is the 3-D sigma of the
// position accepted so far.
void OfferBestPos(const BestPosMessage& message, KTR_BESTPOS* bestpos, double* best_sigma);

}  // namespace zodadoz
