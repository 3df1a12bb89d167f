/* A host written in C against the public header alone: the records have the
 * sizes the library copies, and the store functions and version are callable
 * through the shared library. */
#include <stdio.h>
#include <string.h>

#include "zodadoz/zodadoz.h"

static int failures = 0;

static void Check(int condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  KTR_OBS obs;
  KTR_EPH eph;
  float version;
  uint32_t bits;

  Check(sizeof(KTR_SITE_INFO) == 916, "KTR_SITE_INFO is 916 bytes");
  Check(sizeof(KTR_BESTPOS) == 136, "KTR_BESTPOS is 136 bytes");
  Check(sizeof(KTR_IONUTC) == 92, "KTR_IONUTC is 92 bytes");
  Check(sizeof(KTR_OBS_INFO) == 1068, "KTR_OBS_INFO is 1068 bytes");
  Check(sizeof(KTR_EPH_INFO) == 604, "KTR_EPH_INFO is 604 bytes");

  version = ZODADOZgetVersion();
  memcpy(&bits, &version, sizeof bits);
  Check(bits == 0x3F87AE14u, "version is 1.06");

  memset(&obs, 0xFF, sizeof obs);
  memset(&eph, 0xFF, sizeof eph);
  InitSVDataKTR(&obs, &eph);
  Check(obs.epoch_count == 0 && obs.epochs == NULL, "observation store prepared");
  Check(eph.record_total == 0 && eph.prn_count == 0 && eph.prns == NULL,
        "ephemeris store prepared");
  DestroySVDataKTR(&obs, &eph);
  DestroySVDataKTR(&obs, &eph);
  Check(obs.epoch_count == 0 && eph.prn_count == 0, "stores empty after release");

  {
    /* The workers through their function type. */
    const KTR_WORKER workers[3] = {GetSVInfoKTR, ConvertRinexKTR, MakeSVInfoKTR};
    Check(workers[0] != NULL && workers[1] != NULL && workers[2] != NULL, "worker type");
  }

  if (failures == 0) printf("host sees version %.2f\n", version);
  return failures == 0 ? 0 : 1;
}
