/*
 * Prepares and releases empty stores, exiting 0 only for version 1.06f.
 */
#include <stdio.h>
#include <zodadoz/zodadoz.h>

int main(void) {
  KTR_OBS obs;
  KTR_EPH eph;
  InitSVDataKTR(&obs, &eph);
  DestroySVDataKTR(&obs, &eph);
  return ZODADOZgetVersion() == 1.06f ? 0 : 1;
}
