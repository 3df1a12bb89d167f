/*
 * Turns each raw-file byte into a decode outcome. HandleByte feeds the synchroniser and, when a
 * frame completes, HandleMessage dispatches on the header's message id, bumps that kind's counter
 * in g_context, and stores RANGECMP sets and new ephemerides. Every step reads and writes the
 * shared g_context. Return codes: -1 stops the decode, 0 means nothing was used, 1 means a message
 * was handled, and 2 means the leading block completed.
 */
#include "decoding/message_handler.h"

#include "codec/frame_layout.h"
#include "decoding/auxiliary_messages.h"
#include "decoding/frame_sync.h"
#include "interface/diagnostics.h"
#include "interface/library_context.h"
#include "stores/ephemeris_store.h"
#include "stores/observation_store.h"

namespace zodadoz {

namespace {

// Per-PRN tables hold PRNs 0 to 32.
constexpr std::uint32_t kMaxPrn = 32;

// OR-ed into per-PRN masks: 1 marks the first kind of a flag and 2 the other, so a PRN that has
// shown both reads 3.
std::uint8_t FlagBit(bool first_kind) { return first_kind ? 1 : 2; }

int HandleRangeCmp(KTR_OBS* obs_store) {
  DecoderState& d = g_context.decoder;
  // Counted before the time check, so a set with UNKNOWN time status is still counted but returns
  // 0 and is not stored.
  ++g_context.counters.rangecmp;
  if (CheckTimeStatus() < 0) return 0;
  // A store failure gives -1, which stops the whole decode.
  if (AddObservationSet(obs_store, d.observations, d.header.gps_week, d.header.gps_milliseconds) <
      0) {
    return -1;
  }
  return 1;
}

int HandleRawEphem(KTR_EPH* eph_store) {
  const EphemerisRecord& ephemeris = g_context.decoder.ephemeris;
  ++g_context.counters.rawephem;
  if (CheckTimeStatus() < 0) return 0;
  // A PRN beyond the per-PRN tables is no GPS satellite: neither booked nor
  // stored.
  if (ephemeris.prn > kMaxPrn) return 1;
  // Only ephemerides that NoteEphemeris calls new reach the store; a repeated IODC still returns
  // 1.
  if (NoteEphemeris(ephemeris.prn) && AddEphemeris(eph_store, ephemeris) < 0) return -1;
  return 1;
}

int HandleMessage(KTR_OBS* obs_store, KTR_EPH* eph_store) {
  DecoderState& d = g_context.decoder;
  MessageCounters& counters = g_context.counters;
  switch (d.header.message_id) {
    case codec::kRangeCmp:
      return HandleRangeCmp(obs_store);
    case codec::kRawEphem:
      return HandleRawEphem(eph_store);
    case codec::kIonUtc:
      ++counters.ionutc;
      StoreIonUtc(d.ionutc, &g_context.ionutc);
      return 1;
    case codec::kBestPos:
      ++counters.bestpos;
      OfferBestPos(d.bestpos, &g_context.bestpos, &g_context.best_position_sigma);
      return 1;
    // The decoded records of these stay in the context for header assembly.
    case codec::kFileHdr:
      ++counters.filehdr;
      return 1;
    case codec::kGroupDef:
      ++counters.groupdef;
      return 1;
    case codec::kSiteDef:
      ++counters.sitedef;
      return 1;
    case codec::kProjectDef:
      ++counters.projectdef;
      return 1;
    case codec::kVersion:
      ++counters.version;
      return 1;
    case codec::kTime:
      ++counters.time;
      return 1;
    default:
      // RANGE is checked by its decoder but its observations are not used.
      LogDiagnostic(kLogPrefix, "Warning: Unknown MSG ID = %d received\n", d.header.message_id);
      // 0, not -1: an unknown id is skipped and the decode goes on.
      return 0;
  }
}

}  // namespace

int HandleByte(std::uint8_t byte, bool first_byte, KTR_OBS* obs_store, KTR_EPH* eph_store) {
  // A completed frame takes HandleMessage's code; any other stored byte gives 0.
  switch (FeedByte(byte, first_byte)) {
    case kFeedFailed:
      LogDiagnostic(kLogPrefix, "Warning: decording data format failed\n");
      return -1;
    case kFeedLeadingBlock:
      ++g_context.counters.leading_block;
      return 2;
    case kFeedFrame:
      return HandleMessage(obs_store, eph_store);
    default:
      return 0;
  }
}

int CheckTimeStatus() {
  const std::uint32_t status = g_context.decoder.header.time_status;
  if (status == codec::kTimeStatusUnknown) {
    LogDiagnostic(kLogPrefix, "Warning: Time status in message header is UNKNOWN status (%d)\n",
                  static_cast<int>(status));
    return -1;
  }
  return 0;
}

// A PRN's first RAWEPHEM is always new, whatever its IODC. A later one is new only when its IODC
// differs from the last one booked, so rawephem_count counts every message and ephemeris_count
// only the new ones.
bool NoteEphemeris(std::uint32_t prn) {
  if (prn > kMaxPrn) return false;
  const EphemerisRecord& e = g_context.decoder.ephemeris;
  KTR_EPH_INFO& info = g_context.eph_info;

  info.ephemeris_seen = 1;
  ++info.rawephem_count[prn];
  if (info.rawephem_count[prn] == 1) {
    ++info.prn_count;
  } else if (e.iodc == info.last_iodc[prn]) {
    return false;
  }

  ++info.ephemeris_count[prn];
  info.last_iodc[prn] = static_cast<std::int16_t>(e.iodc);
  if (e.anti_spoof_flag == 1) g_context.obs_info.anti_spoofing_seen = 1;
  // Example: l2p_data_flag 0 sets bit 1 and any other value sets bit 2; the health mask tests only
  // bit 0x20 of sv_health.
  info.l2p_flag_bits[prn] |= FlagBit(e.l2p_data_flag == 0);
  info.code_on_l2_bits[prn] |= FlagBit(e.code_on_l2 == 1);
  info.health_bits[prn] |= FlagBit((e.sv_health & 0x20) == 0);
  info.fit_flag_bits[prn] |= FlagBit(e.fit_flag == 0);
  if (e.ura_index > info.max_ura_index[prn]) info.max_ura_index[prn] = e.ura_index;
  return true;
}

}  // namespace zodadoz
