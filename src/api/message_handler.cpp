/*
 * Turns each synchroniser result into a HandleResult and, for a complete frame, dispatches on the
 * header's message id. Observation and ephemeris messages pass the time-status check before they
 * reach the host's stores. Ionosphere/UTC and position messages update the worker's own records.
 * The other known ids are only counted. Every known id bumps its counter before it is handled, so
 * a message refused for its time status is still counted. kFailed comes only from a failed feed or
 * a store that could not take the data.
 */
#include "api/message_handler.h"

#include "codec/frame_layout.h"
#include "codec/gps_signal.h"
#include "decoding/auxiliary_messages.h"
#include "decoding/frame_sync.h"
#include "stores/ephemeris_store.h"
#include "stores/observation_store.h"

namespace zodadoz {

namespace {

using codec::kMaxGpsPrn;

// Bit 1 marks the first kind and bit 2 the other, so a per-PRN mask of 3 means both kinds were
// seen among that PRN's ephemerides.
std::uint8_t FlagBit(bool first_kind) { return first_kind ? 1 : 2; }

HandleResult HandleRangeCmp(CallContext* c, KTR_OBS* obs_store) {
  const DecoderState& d = c->decoder;
  // An unknown time status gives kNothing rather than kFailed, so the decode goes on without
  // storing this epoch.
  if (!CheckTimeStatus(d.header, c->log)) return HandleResult::kNothing;
  if (!AddObservationSet(obs_store, d.messages.observations, d.header.gps_week,
                         d.header.gps_milliseconds, c->log)) {
    return HandleResult::kFailed;
  }
  return HandleResult::kMessage;
}

HandleResult HandleRawEphem(CallContext* c, KTR_EPH* eph_store) {
  const EphemerisRecord& ephemeris = c->decoder.messages.ephemeris;
  if (!CheckTimeStatus(c->decoder.header, c->log)) return HandleResult::kNothing;
  // A PRN beyond the per-PRN tables is no GPS satellite: neither booked nor
  // stored.
  if (ephemeris.prn > kMaxGpsPrn) return HandleResult::kMessage;
  // A repeated IODC makes NoteEphemeris return false, which skips the store; only a failed
  // insertion fails the decode.
  if (NoteEphemeris(ephemeris, &c->records.eph_info, &c->records.obs_info) &&
      !AddEphemeris(eph_store, ephemeris, c->log)) {
    return HandleResult::kFailed;
  }
  return HandleResult::kMessage;
}

HandleResult HandleMessage(CallContext* c, KTR_OBS* obs_store, KTR_EPH* eph_store) {
  DecodedMessages& m = c->decoder.messages;
  MessageCounters& counters = m.counters;
  switch (c->decoder.header.message_id) {
    case codec::kRangeCmp:
      ++counters.rangecmp;
      return HandleRangeCmp(c, obs_store);
    case codec::kRawEphem:
      ++counters.rawephem;
      return HandleRawEphem(c, eph_store);
    case codec::kIonUtc:
      ++counters.ionutc;
      StoreIonUtc(m.ionutc, &c->records.ionutc);
      return HandleResult::kMessage;
    case codec::kBestPos:
      ++counters.bestpos;
      OfferBestPos(m.bestpos, &c->records.bestpos, &c->best_position_sigma, c->log);
      return HandleResult::kMessage;
    // The decoded records of these stay with the decoded messages for the
    // header assembly.
    case codec::kFileHdr:
      ++counters.filehdr;
      return HandleResult::kMessage;
    case codec::kGroupDef:
      ++counters.groupdef;
      return HandleResult::kMessage;
    case codec::kSiteDef:
      ++counters.sitedef;
      return HandleResult::kMessage;
    case codec::kProjectDef:
      ++counters.projectdef;
      return HandleResult::kMessage;
    case codec::kVersion:
      ++counters.version;
      return HandleResult::kMessage;
    case codec::kTime:
      ++counters.time;
      return HandleResult::kMessage;
    // Unknown ids are warned about and give kNothing, so the decode goes on.
    default:
      // RANGE is checked by its decoder but its observations are not used.
      LogDiagnostic(c->log, "Warning: Unknown MSG ID = %d received\n",
                    c->decoder.header.message_id);
      return HandleResult::kNothing;
  }
}

}  // namespace

HandleResult HandleFeedResult(CallContext* context, FeedResult fed, KTR_OBS* obs_store,
                              KTR_EPH* eph_store) {
  // Leading blocks are counted here, not in HandleMessage. kConsumed ends as kNothing.
  switch (fed) {
    case FeedResult::kFailed:
      // Spelled as it always was: hosts match this text (see diagnostics.h).
      LogDiagnostic(context->log, "Warning: decording data format failed\n");
      return HandleResult::kFailed;
    case FeedResult::kLeadingBlock:
      ++context->decoder.messages.counters.leading_block;
      return HandleResult::kLeadingBlock;
    case FeedResult::kFrame:
      return HandleMessage(context, obs_store, eph_store);
    case FeedResult::kConsumed:
      break;
  }
  return HandleResult::kNothing;
}

bool CheckTimeStatus(const MessageHeader& header, const LogSink& log) {
  const std::uint32_t status = header.time_status;
  // Only kTimeStatusUnknown is refused; every other status passes.
  if (status == codec::kTimeStatusUnknown) {
    LogDiagnostic(log, "Warning: Time status in message header is UNKNOWN status (%d)\n",
                  static_cast<int>(status));
    return false;
  }
  return true;
}

bool NoteEphemeris(const EphemerisRecord& e, KTR_EPH_INFO* info, KTR_OBS_INFO* obs_info) {
  const std::uint32_t prn = e.prn;
  // Rejects PRNs beyond kMaxGpsPrn before any per-PRN table is indexed.
  if (prn > kMaxGpsPrn) return false;
  info->ephemeris_seen = 1;
  ++info->rawephem_count[prn];
  // A PRN's first ephemeris is never compared, so the starting value of last_iodc does not matter.
  // Example for PRN 5: IODC 12 is accepted and counted; a second IODC 12 only raises
  // rawephem_count and returns false; IODC 13 then raises ephemeris_count to 2.
  if (info->rawephem_count[prn] == 1) {
    ++info->prn_count;
  } else if (e.iodc == info->last_iodc[prn]) {
    return false;
  }

  ++info->ephemeris_count[prn];
  info->last_iodc[prn] = static_cast<std::int16_t>(e.iodc);
  if (e.anti_spoof_flag == 1) obs_info->anti_spoofing_seen = 1;
  // Only accepted ephemerides set mask bits. A health byte with 0x20 clear counts as the first
  // kind, and max_ura_index keeps the largest URA index seen.
  info->l2p_flag_bits[prn] |= FlagBit(e.l2p_data_flag == 0);
  info->code_on_l2_bits[prn] |= FlagBit(e.code_on_l2 == 1);
  info->health_bits[prn] |= FlagBit((e.sv_health & 0x20) == 0);
  info->fit_flag_bits[prn] |= FlagBit(e.fit_flag == 0);
  if (e.ura_index > info->max_ura_index[prn]) info->max_ura_index[prn] = e.ura_index;
  return true;
}

}  // namespace zodadoz
