/* A host of the library for scripts/compare_outputs.sh, written in C against
 * the public header alone so that one source serves every build compared.
 *
 *   outputs_host mutate RAWFILE OUTPREFIX SEED   damaged variants of a survey
 *   outputs_host run LISTFILE LISTDIR            every file of LISTFILE through
 *                                                the six functions, results in
 *                                                the current directory
 *
 * "run" writes, for each raw file and each host set-up, a folder with the
 * output files, the captured standard output and error, the log, the return
 * codes and a dump of the five records and both stores. Two builds agree when
 * their folders are identical. time() is replaced here so that the dates of
 * the "PGM / RUN BY / DATE" lines do not depend on the moment of the run. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "zodadoz/zodadoz.h"

/* Returns the same instant on every call, and also stores it through out when out is not null. */
time_t time(time_t* out) {
  const time_t fixed = 1781222400; /* 2026-06-12 00:00:00 UTC */
  if (out != NULL) *out = fixed;
  return fixed;
}

/* ---- mutate ------------------------------------------------------------- */

static unsigned long long rng_state;

/* Returns the top 31 bits of a 64-bit linear congruential state. Mutate seeds this state once and
   every variant draws from it in turn, so the bytes a later variant changes depend on how many
   draws the earlier variants made. */
static unsigned Next(void) {
  rng_state = rng_state * 6364136223846793005ULL + 1442695040888963407ULL;
  return (unsigned)(rng_state >> 33);
}

/* On success the caller owns the buffer, which is one byte longer than the file, and *size holds
   the length. On any failure NULL is returned and *size is left untouched. */
static unsigned char* ReadAll(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  unsigned char* data;
  long length;
  if (f == NULL) return NULL;
  fseek(f, 0, SEEK_END);
  length = ftell(f);
  fseek(f, 0, SEEK_SET);
  data = malloc((size_t)length + 1);
  if (data == NULL || fread(data, 1, (size_t)length, f) != (size_t)length) {
    fclose(f);
    free(data);
    return NULL;
  }
  fclose(f);
  *size = (size_t)length;
  return data;
}

/* Writes PREFIX-SUFFIX.dat: for example, prefix out/a and suffix flipped give out/a-flipped.dat.
   Returns 1, after a message, if the open, write or close fails. */
static int WriteAll(const char* prefix, const char* suffix, const unsigned char* data, size_t size) {
  char path[4096];
  FILE* f;
  snprintf(path, sizeof path, "%s-%s.dat", prefix, suffix);
  f = fopen(path, "wb");
  if (f == NULL || fwrite(data, 1, size, f) != size || fclose(f) != 0) {
    fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  return 0;
}

/* Bitwise reflected CRC with polynomial 0xEDB88320, starting from zero with no final inversion;
   Reseal stores exactly this value. */
static unsigned Crc32(const unsigned char* data, size_t length) {
  unsigned crc = 0;
  size_t i;
  int k;
  for (i = 0; i < length; ++i) {
    crc ^= data[i];
    for (k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

/* Frame starts after the 128-byte leading block of a well-formed file. */
static size_t FrameStarts(const unsigned char* data, size_t size, size_t* starts, size_t max) {
  /* Each frame needs the three fixed sync bytes, a little-endian body length at offsets 8 and 9,
     and room for the 28-byte header, the body and a 4-byte CRC. For example, length 44 gives a
     76-byte frame. The walk stops at the first mismatch or overrun, so frames after that point are
     never listed. */
  size_t pos = 128, count = 0;
  while (pos + 32 <= size && count < max) {
    size_t length = (size_t)data[pos + 8] | ((size_t)data[pos + 9] << 8);
    if (data[pos] != 0xAA || data[pos + 1] != 0x44 || data[pos + 2] != 0x12) break;
    if (pos + 28 + length + 4 > size) break;
    starts[count++] = pos;
    pos += 28 + length + 4;
  }
  return count;
}

static size_t FrameSize(const unsigned char* data, size_t start) {
  return 28 + ((size_t)data[start + 8] | ((size_t)data[start + 9] << 8)) + 4;
}

/* Overwrites the frame's last four bytes with the CRC of everything before them, least significant
   byte first. */
static void Reseal(unsigned char* frame, size_t frame_size) {
  unsigned crc = Crc32(frame, frame_size - 4);
  int i;
  for (i = 0; i < 4; ++i) frame[frame_size - 4 + i] = (unsigned char)(crc >> (8 * i));
}

static int Mutate(const char* raw, const char* prefix, unsigned seed) {
  size_t size = 0, count, i, max_frames;
  unsigned char* original = ReadAll(raw, &size);
  unsigned char *copy, *out;
  size_t* starts;
  size_t out_size;
  int failed = 0;
  if (original == NULL) {
    fprintf(stderr, "cannot read %s\n", raw);
    return 1;
  }
  /* Every accepted frame is at least 32 bytes, so size/32 + 1 entries are enough for the starts. */
  max_frames = size / 32 + 1;
  starts = malloc(max_frames * sizeof *starts);
  copy = malloc(size);
  out = malloc(size * 2 + 4096);
  count = FrameStarts(original, size, starts, max_frames);
  rng_state = seed;

  /* Bodies changed and sealed again: strange values the decoders accept or refuse. */
  memcpy(copy, original, size);
  for (i = 0; i < count; ++i) {
    /* About one frame in 40 has 1 to 3 bits flipped at random offsets in its body, which begins at
       offset 28. */
    if (Next() % 40 == 0) {
      size_t frame = FrameSize(copy, starts[i]);
      size_t body = frame - 32;
      int flips = 1 + (int)(Next() % 3), k;
      /* Bodies with nothing to flip are skipped, but the draws already made still advance the
         generator. */
      if (body == 0) continue;
      for (k = 0; k < flips; ++k) copy[starts[i] + 28 + Next() % body] ^= (unsigned char)(1u << (Next() % 8));
      Reseal(copy + starts[i], frame);
    }
  }
  failed |= WriteAll(prefix, "resealed", copy, size);

  /* Only observation bodies (RANGECMP, message 140) changed and sealed again:
   * the decode goes on to the writers with odd values. */
  memcpy(copy, original, size);
  for (i = 0; i < count; ++i) {
    unsigned id = (unsigned)copy[starts[i] + 4] | ((unsigned)copy[starts[i] + 5] << 8);
    if (id == 140 && Next() % 15 == 0) {
      size_t frame = FrameSize(copy, starts[i]);
      size_t body = frame - 32;
      /* The first four body bytes are never touched, and bodies of four bytes or fewer are
         skipped. */
      if (body <= 4) continue;
      copy[starts[i] + 28 + 4 + Next() % (body - 4)] ^= (unsigned char)(1u << (Next() % 8));
      Reseal(copy + starts[i], frame);
    }
  }
  failed |= WriteAll(prefix, "observations-resealed", copy, size);

  /* Header fields changed and sealed again (weeks, times, lengths stay). */
  memcpy(copy, original, size);
  for (i = 0; i < count; ++i) {
    if (Next() % 60 == 0) {
      size_t frame = FrameSize(copy, starts[i]);
      /* Flips one bit among header bytes 13 to 23. The sync bytes, message id and length field all
         lie below offset 13, so the frame walk still holds. */
      copy[starts[i] + 13 + Next() % 11] ^= (unsigned char)(1u << (Next() % 8));
      Reseal(copy + starts[i], frame);
    }
  }
  failed |= WriteAll(prefix, "headers", copy, size);

  /* One byte flipped without a new seal: the first bad CRC ends the decode. */
  memcpy(copy, original, size);
  /* Flips one bit at an offset from 128 to size-1, with no reseal. For example, a size of 1000
     gives an offset in 128..999. Files of 200 bytes or less are written unchanged. */
  if (size > 200) copy[128 + Next() % (size - 128)] ^= 0x10;
  failed |= WriteAll(prefix, "flipped", copy, size);

  /* Cut at a random place: the file ends inside a frame. */
  failed |= WriteAll(prefix, "truncated", original, size > 256 ? 128 + Next() % (size - 128) : size);

  /* Frames dropped at random and others repeated, with noise between frames. */
  out_size = 0;
  memcpy(out, original, 128);
  out_size = 128;
  for (i = 0; i < count; ++i) {
    size_t frame = FrameSize(original, starts[i]);
    /* One roll per frame: 0 to 4 drop the frame, 98 and 99 write it twice, and 97 adds 0 to 6
       noise bytes after it. */
    unsigned roll = Next() % 100;
    if (roll < 5) continue;
    memcpy(out + out_size, original + starts[i], frame);
    out_size += frame;
    if (roll >= 98 && out_size + frame <= size * 2) {
      memcpy(out + out_size, original + starts[i], frame);
      out_size += frame;
    } else if (roll == 97) {
      int k, noise = (int)(Next() % 7);
      /* The first noise byte equals the first sync byte, so a reader meets a byte that starts like
         a frame. */
      for (k = 0; k < noise; ++k) out[out_size++] = (unsigned char)(k == 0 ? 0xAA : Next());
    }
  }
  failed |= WriteAll(prefix, "dropped", out, out_size);

  /* Every RAWEPHEM (message 41) of odd PRNs left out: observations without ephemeris. */
  out_size = 128;
  /* The leading block is not copied again: the 128 bytes that the dropped variant wrote to out are
     reused. */
  for (i = 0; i < count; ++i) {
    size_t frame = FrameSize(original, starts[i]);
    unsigned id = (unsigned)original[starts[i] + 4] | ((unsigned)original[starts[i] + 5] << 8);
    /* The frame > 32 test makes sure the first body byte, whose low bit is tested here, exists. */
    if (id == 41 && frame > 32 && (original[starts[i] + 28] & 1u)) continue;
    memcpy(out + out_size, original + starts[i], frame);
    out_size += frame;
  }
  failed |= WriteAll(prefix, "odd-ephemerides-dropped", out, out_size);

  free(original);
  free(copy);
  free(out);
  free(starts);
  return failed;
}

/* ---- run ---------------------------------------------------------------- */

static void DumpBytes(FILE* out, const char* name, const void* data, size_t size) {
  const unsigned char* bytes = data;
  size_t i;
  fprintf(out, "%s", name);
  /* Prints 32 hex bytes per indented line. Padding bytes are included, and the 0xA5 fill in RunOne
     makes them repeatable. */
  for (i = 0; i < size; ++i) fprintf(out, "%s%02x", i % 32 == 0 ? "\n  " : "", bytes[i]);
  fprintf(out, "\n");
}

static void DumpStores(FILE* out, const KTR_OBS* obs, const KTR_EPH* eph) {
  uint32_t i, j;
  fprintf(out, "epochs %u\n", obs->epoch_count);
  for (i = 0; i < obs->epoch_count; ++i) {
    const KTR_OBS_EPOCH* e = &obs->epochs[i];
    KTR_OBS_EPOCH copy = *e;
    /* The records pointer is cleared in the copy, so heap addresses never make two builds' dumps
       differ. */
    copy.records = NULL;
    DumpBytes(out, "epoch", &copy, sizeof copy);
    for (j = 0; j < e->record_count; ++j) DumpBytes(out, "rec", &e->records[j], sizeof e->records[j]);
  }
  fprintf(out, "ephemerides %u prns %u\n", eph->record_total, eph->prn_count);
  for (i = 0; i < eph->prn_count; ++i) {
    const KTR_EPH_PRN* p = &eph->prns[i];
    fprintf(out, "prn %u count %u\n", p->prn, p->record_count);
    for (j = 0; j < p->record_count; ++j) DumpBytes(out, "eph", &p->records[j], sizeof p->records[j]);
  }
}

/* file_name_mode is written into the site record, and 2 also sets the user file name. The flags
   drive write_doppler, clock_offset_applied and the observer, agency, marker and antenna-height
   overrides. */
struct SetUp {
  const char* name;
  int log_enabled;
  uint8_t file_name_mode;
  int doppler;
  int clock_offset;
  int overrides;
};

static const struct SetUp kSetUps[] = {
    {"plain", 0, 0, 0, 0, 0},
    {"rinexname-doppler-clock", 1, 1, 1, 1, 0},
    {"username-overrides", 1, 2, 0, 0, 1},
};

static void SetText(char* field, uint8_t* has, const char* text) {
  /* At most 60 characters are copied and index 60 is always set to the terminator, so field must
     hold at least 61 bytes. */
  strncpy(field, text, 60);
  field[60] = '\0';
  *has = 1;
}

static int RunOne(const char* raw, const char* lists, const struct SetUp* set, const char* tag) {
  char dir[4096], path[4096], antenna[4096], receiver[4096], log[4096];
  KTR_SITE_INFO site;
  KTR_BESTPOS pos;
  KTR_IONUTC ion;
  KTR_OBS_INFO obs_info;
  KTR_EPH_INFO eph_info;
  KTR_OBS obs;
  KTR_EPH eph;
  FILE* results;
  /* 99 marks a step that did not run because the decode failed. */
  int rc_get, rc_convert = 99, rc_report = 99;

  /* The folder name ends in a slash so the file names can be appended directly. mkdir's result is
     ignored, so an existing folder is reused. */
  snprintf(dir, sizeof dir, "%s.%s/", tag, set->name);
  mkdir(dir, 0777);
  snprintf(antenna, sizeof antenna, "%s/antenna.lst", lists);
  snprintf(receiver, sizeof receiver, "%s/receiver.lst", lists);
  snprintf(log, sizeof log, "%slibrary.log", dir);
  /* Fields that the library leaves unwritten keep the 0xA5 pattern, so they dump the same way in
     every build. */
  memset(&site, 0xA5, sizeof site);
  memset(&pos, 0xA5, sizeof pos);
  memset(&ion, 0xA5, sizeof ion);
  memset(&obs_info, 0xA5, sizeof obs_info);
  memset(&eph_info, 0xA5, sizeof eph_info);

  /* Flushing first keeps output still buffered for the previous folder out of these files. The
     streams stay redirected after the return until the next call reopens them. */
  fflush(stdout);
  fflush(stderr);
  snprintf(path, sizeof path, "%sstdout.txt", dir);
  if (freopen(path, "w", stdout) == NULL) return 1;
  snprintf(path, sizeof path, "%sstderr.txt", dir);
  if (freopen(path, "w", stderr) == NULL) return 1;

  InitSVDataKTR(&obs, &eph);
  rc_get = GetSVInfoKTR(raw, dir, antenna, receiver, (uint8_t)set->log_enabled, log, &site, &pos,
                        &ion, &obs_info, &eph_info, &obs, &eph);
  /* Conversion and report run only after a successful decode, on the same stores, with the
     set-up's changes made to the site record in between. */
  if (rc_get == 0) {
    site.file_name_mode = set->file_name_mode;
    if (set->file_name_mode == 2) snprintf(site.user_file_name, sizeof site.user_file_name, "custom");
    SetText(site.run_by, &site.has_run_by, "COMPARE");
    site.write_doppler = (uint8_t)set->doppler;
    site.clock_offset_applied = (uint8_t)set->clock_offset;
    if (set->overrides) {
      SetText(site.observer, &site.has_observer, "OBSERVER NAME");
      SetText(site.agency, &site.has_agency, "AGENCY");
      SetText(site.marker_name, &site.has_marker_name, "MARK");
      site.antenna_height = 1.2345;
      site.has_antenna_height = 1;
    }
    rc_convert = ConvertRinexKTR(raw, dir, antenna, receiver, (uint8_t)set->log_enabled, log, &site,
                                 &pos, &ion, &obs_info, &eph_info, &obs, &eph);
    rc_report = MakeSVInfoKTR(raw, dir, antenna, receiver, (uint8_t)set->log_enabled, log, &site,
                              &pos, &ion, &obs_info, &eph_info, &obs, &eph);
  }
  fflush(stdout);
  fflush(stderr);

  snprintf(path, sizeof path, "%sresults.txt", dir);
  results = fopen(path, "w");
  if (results == NULL) return 1;
  fprintf(results, "get %d convert %d report %d\n", rc_get, rc_convert, rc_report);
  DumpBytes(results, "site", &site, sizeof site);
  DumpBytes(results, "bestpos", &pos, sizeof pos);
  DumpBytes(results, "ionutc", &ion, sizeof ion);
  DumpBytes(results, "obs_info", &obs_info, sizeof obs_info);
  DumpBytes(results, "eph_info", &eph_info, sizeof eph_info);
  DumpStores(results, &obs, &eph);
  fclose(results);
  DestroySVDataKTR(&obs, &eph);
  return 0;
}

static int Run(const char* list_file, const char* lists) {
  FILE* list = fopen(list_file, "r");
  char line[4096];
  int failed = 0;
  if (list == NULL) {
    fprintf(stderr, "cannot read %s\n", list_file);
    return 1;
  }
  while (fgets(line, sizeof line, list) != NULL) {
    const char* base;
    size_t k;
    /* Removes the newline and skips blank lines. The folder tag is the base name after the last
       slash. */
    line[strcspn(line, "\n")] = '\0';
    if (line[0] == '\0') continue;
    base = strrchr(line, '/');
    base = base != NULL ? base + 1 : line;
    for (k = 0; k < sizeof kSetUps / sizeof kSetUps[0]; ++k) failed |= RunOne(line, lists, &kSetUps[k], base);
  }
  fclose(list);
  return failed;
}

int main(int argc, char** argv) {
  /* A non-numeric SEED becomes 0 through atoi. Any other argument shape prints the usage and
     returns 2. */
  if (argc == 5 && strcmp(argv[1], "mutate") == 0) return Mutate(argv[2], argv[3], (unsigned)atoi(argv[4]));
  if (argc == 4 && strcmp(argv[1], "run") == 0) return Run(argv[2], argv[3]);
  fprintf(stderr, "usage: outputs_host mutate RAWFILE OUTPREFIX SEED | run LISTFILE LISTDIR\n");
  return 2;
}
