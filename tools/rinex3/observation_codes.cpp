#include "observation_codes.h"

namespace zodadoz::rinex3 {

namespace {

bool OnL1(ObservationField field) {
  return field == ObservationField::kL1Phase || field == ObservationField::kL1Code ||
         field == ObservationField::kL1Doppler;
}

void Add(ObservationCodes* codes, char type, char band, char attribute, CodeSource source,
         ObservationField field) {
  ObservationCode& code = codes->codes[codes->count++];
  code.text = {type, band, attribute, '\0'};
  code.source = source;
  code.field = field;
}

}  // namespace

char TrackingAttribute(int code_kind, bool anti_spoofing_seen) {
  switch (code_kind) {
    case 2:  // P code on L1
    case 4:  // P code on L2
      // Under anti-spoofing the receiver can follow the encrypted P(Y) code
      // only semi-codelessly.
      return anti_spoofing_seen ? 'W' : 'P';
    case 5:  // the receiver's codeless tracking of L2 P(Y)
      return 'W';
    default:  // 1 and 3: the C/A code, on L1 or on L2
      return 'C';
  }
}

ObservationCodes ChooseObservationCodes(const KTR_OBS_INFO& obs_info, const KTR_BESTPOS& bestpos,
                                        bool doppler) {
  const bool anti_spoofing = obs_info.anti_spoofing_seen != 0;
  const char l1 = TrackingAttribute(obs_info.l1_code_kind, anti_spoofing);
  const char l2 = TrackingAttribute(obs_info.l2_code_kind, anti_spoofing);
  const WrittenObservationTypes types = CollectWrittenTypes(bestpos, doppler);
  ObservationCodes codes;
  for (int i = 0; i < types.count; ++i) {
    const ObservationField field = types.types[i].field;
    char type = 'C';
    if (field == ObservationField::kL1Phase || field == ObservationField::kL2Phase) type = 'L';
    if (field == ObservationField::kL1Doppler) type = 'D';
    const bool on_l1 = OnL1(field);
    Add(&codes, type, on_l1 ? '1' : '2', on_l1 ? l1 : l2, CodeSource::kValue, field);
  }
  if (obs_info.has_l1_cn0 != 0) {
    Add(&codes, 'S', '1', l1, CodeSource::kL1Strength, ObservationField::kL1Code);
  }
  if (obs_info.has_l2_cn0 != 0) {
    Add(&codes, 'S', '2', l2, CodeSource::kL2Strength, ObservationField::kL2Code);
  }
  return codes;
}

}  // namespace zodadoz::rinex3
