/*
 * zodadoz: converts a GPS survey receiver's raw binary log into RINEX 2.10
 * observation and navigation files and an SV information report.
 *
 * This header is the whole contract between the library and its hosts.
 *
 * Calling order:
 *   InitSVDataKTR(&obs, &eph);
 *   GetSVInfoKTR(...13 arguments...);           decode the raw data file
 *   (set the host fields of KTR_SITE_INFO)
 *   ConvertRinexKTR(...) and/or MakeSVInfoKTR(...);
 *   DestroySVDataKTR(&obs, &eph);
 *
 * Ownership: the host owns the five records and the two store containers.
 * The library allocates the arrays inside the stores with malloc/realloc;
 * the host releases them only through DestroySVDataKTR.
 *
 * Threads: every worker call keeps its state to itself, so a host may run
 * calls on several threads at once, each with its own records, stores, output
 * files and log file. A log file shared between concurrent calls is the
 * host's business: the library neither locks nor orders it.
 *
 * Every worker returns 0 on success and -1 on failure; diagnostics go to the
 * log file (when enabled) or to standard error, notices of created files to
 * standard output, each line prefixed "zodadoz: ".
 */
#ifndef ZODADOZ_ZODADOZ_H
#define ZODADOZ_ZODADOZ_H

#include <stdint.h>

#if defined(_WIN32)
#define ZODADOZ_API __declspec(dllexport)
#else
#define ZODADOZ_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Records cross the library boundary as fixed blocks: every field is aligned
 * to the smaller of its own width and 4 bytes, and the reserved bytes are
 * part of the layout. */
#pragma pack(push, 4)

/* Site and header facts (916 bytes). Fields marked "host" are never set by
 * the library except to zero; the host sets them between GetSVInfoKTR and the
 * writers. A 61-byte text holds at most 60 characters and a zero. */
typedef struct KTR_SITE_INFO {
  char file_base_name[61];   /* raw data file name without directory and extension */
  char rinex_short_name[61]; /* 4 station characters, day of year, "0" */
  char user_file_name[61];   /* host: output base name */
  char year_2digit[4];       /* two-digit year of the first observation */
  uint8_t file_name_mode;    /* host: 2 user_file_name, 1 rinex_short_name, else file_base_name */
  char run_by[61];           /* host: "RUN BY" text */
  char observer[61];
  char agency[61];
  char marker_name[61];
  char marker_number[61];
  char receiver_number[61];
  char receiver_type[61];
  char receiver_version[61];
  char antenna_number[61];
  char antenna_type[61];
  char antenna_measurement[61]; /* English name of the height measurement method */
  uint8_t reserved_1;
  double antenna_height; /* measured antenna height, m */
  double approx_x;       /* approximate position, ECEF, m */
  double approx_y;
  double approx_z;
  int32_t leap_seconds;
  int16_t first_gps_week;
  uint8_t write_doppler;        /* host: write the D1 observation type */
  uint8_t clock_offset_applied; /* host: remove the receiver clock offset */
  uint8_t has_run_by;           /* host */
  uint8_t has_observer;
  uint8_t has_agency;
  uint8_t has_marker_name;
  uint8_t has_marker_number;
  uint8_t has_receiver_number;
  uint8_t has_receiver_type;
  uint8_t has_receiver_version;
  uint8_t has_antenna_number;
  uint8_t has_antenna_type;
  uint8_t has_antenna_measurement;
  uint8_t has_antenna_height;
  uint8_t has_approx_position;
  uint8_t has_leap_seconds;
  uint8_t has_first_gps_week;
  uint8_t reserved_2;
} KTR_SITE_INFO;

/* Best position of the decode and the header facts kept beside it (136 bytes). */
typedef struct KTR_BESTPOS {
  uint8_t position_valid;
  uint8_t reserved_1[3];
  double latitude;         /* degrees */
  double longitude;        /* degrees */
  double ellipsoid_height; /* m: height above mean sea level plus undulation */
  double antenna_delta_n;  /* m */
  double antenna_delta_e;  /* m */
  double antenna_delta_h;  /* m */
  int16_t elevation_mask;  /* degrees */
  uint8_t wavelength_factor_l1;
  uint8_t wavelength_factor_l2;
  uint8_t wavelength_factor_sats;
  uint8_t reserved_2;
  int16_t written_obs_type_count;
  int16_t obs_type_count;
  uint8_t obs_types[12]; /* 1 L1, 2 L2, 3 C1, 4 C2, 5 P1, 6 P2, 7 D1 */
  char session_id[61];
  uint8_t reserved_3;
} KTR_BESTPOS;

/* Ionosphere and UTC parameters (92 bytes). */
typedef struct KTR_IONUTC {
  uint8_t ionutc_valid;
  uint8_t reserved_1;
  uint16_t utc_week; /* UTC reference week, low 16 bits */
  double alpha[4];
  double beta[4];
  double utc_a0;  /* s */
  double utc_a1;  /* s/s */
  double utc_tot; /* UTC reference time of week, s */
} KTR_IONUTC;

/* Observation summary (1068 bytes). Per-PRN tables are indexed by the PRN
 * itself, 0 to 32. */
typedef struct KTR_OBS_INFO {
  uint8_t has_obs;
  uint8_t reserved_1;
  int16_t week_span;
  uint8_t reserved_2[2];
  int16_t first_week;
  int16_t last_week;
  uint8_t reserved_3[10];
  double first_seconds;
  double last_seconds;
  uint8_t reserved_4[4];
  uint8_t has_interval;
  uint8_t reserved_5[3];
  double interval; /* s, multiple of 0.01 once set */
  double max_interval;
  double min_interval;
  uint8_t has_l1_code;
  uint8_t has_l2_code;
  uint8_t has_l1_phase;
  uint8_t has_l2_phase;
  uint8_t has_l1_cn0;
  uint8_t has_l2_cn0;
  uint8_t has_l1_doppler;
  uint8_t seen_l1_ca;
  uint8_t seen_l1_p;
  uint8_t seen_l2_kind3;
  uint8_t seen_l2_kind4;
  uint8_t seen_l2_kind5;
  uint8_t anti_spoofing_seen;
  uint8_t l1_code_kind;
  uint8_t l2_code_kind;
  uint8_t reserved_6;
  int32_t l1_code_count[33];
  int32_t l2_code_count[33];
  int32_t l1_phase_count[33];
  int32_t l2_phase_count[33];
  int32_t l1_slip_count[33];
  int32_t l2_slip_count[33];
  int32_t l1_doppler_count[33];
  uint8_t health_seen[33]; /* bit 0 healthy seen, bit 1 unhealthy seen */
  uint8_t reserved_7[3];
  int32_t max_sats;
  int32_t min_sats;
  int32_t satellite_count;
  int32_t epoch_total;
  double time_span; /* s */
} KTR_OBS_INFO;

/* Per-satellite ephemeris bookkeeping (604 bytes), indexed by PRN 0 to 32. */
typedef struct KTR_EPH_INFO {
  uint8_t ephemeris_seen;
  uint8_t reserved_1[3];
  uint32_t prn_count;
  uint32_t ephemeris_count[33];
  uint32_t rawephem_count[33];
  uint8_t reserved_2[34];
  int16_t last_iodc[33];
  uint8_t reserved_3[66];
  uint8_t l2p_flag_bits[33];
  uint8_t code_on_l2_bits[33];
  uint8_t health_bits[33];
  uint8_t max_ura_index[33];
  uint8_t fit_flag_bits[33];
  uint8_t reserved_4;
} KTR_EPH_INFO;

/* One satellite in one observation epoch. Flags hold 0 or 1. */
typedef struct KTR_OBS_EPOCH_REC {
  uint8_t prn;
  uint8_t l1_phase_ok; /* L1 phase present with its half cycle resolved */
  uint8_t l2_phase_ok;
  uint8_t l1_slip; /* loss-of-lock indicators */
  uint8_t l2_slip;
  uint8_t anti_spoofing; /* 0 no ephemeris, 1 flag set, 2 flag clear */
  uint8_t health;        /* 0 no ephemeris, 1 healthy, 2 unhealthy */
  uint8_t l1_code_kind;  /* 1 C/A, 2 P */
  uint8_t l2_code_kind;  /* 3 gives C2; 4 and 5 give P2 */
  uint8_t has_l1_code;
  uint8_t has_l2_code;
  uint8_t has_l1_phase;
  uint8_t has_l2_phase;
  uint8_t has_l1_doppler;
  uint8_t has_l2_doppler;
  uint8_t has_l1_cn0;
  uint8_t has_l2_cn0;
  uint8_t reserved[3];
  double l1_pseudorange; /* m */
  double l2_pseudorange; /* m */
  double l1_phase;       /* cycles */
  double l2_phase;       /* cycles */
  float l1_doppler;      /* Hz */
  float l2_doppler;      /* Hz */
  float l1_cn0;          /* dB-Hz */
  float l2_cn0;          /* dB-Hz */
  float l1_lock_time;    /* s */
  float l2_lock_time;    /* s */
} KTR_OBS_EPOCH_REC;

/* One observation epoch. */
typedef struct KTR_OBS_EPOCH {
  uint32_t gps_week;   /* low 16 bits of the message week */
  double gps_seconds;  /* seconds of week */
  double clock_offset; /* s */
  double reserved;
  uint32_t record_count;
  KTR_OBS_EPOCH_REC *records; /* sorted by PRN; null while record_count is 0 */
} KTR_OBS_EPOCH;

/* The observation store. */
typedef struct KTR_OBS {
  uint32_t epoch_count;
  KTR_OBS_EPOCH *epochs; /* file order; null when empty */
} KTR_OBS;

/* One broadcast ephemeris. Angles in radians, rates in radians per second. */
typedef struct KTR_EPH_PRN_REC {
  uint32_t serial; /* arrival number over the whole store, from 0 */
  uint32_t ref_week;
  uint32_t ref_seconds;
  uint32_t receive_week; /* low 16 bits of the message week */
  double receive_time;   /* message seconds of week + 6.0 */
  uint32_t tow_count;
  uint8_t alert_flag;
  uint8_t anti_spoof_flag;
  uint16_t week_number;
  uint8_t code_on_l2;
  uint8_t ura_index;
  uint8_t sv_health;
  uint8_t reserved_1;
  uint16_t iodc;
  uint8_t iode_sf1;
  uint8_t l2p_data_flag;
  double tgd;
  int32_t toc;
  double af2;
  double af1;
  double af0;
  uint8_t iode_sf2;
  uint8_t reserved_2[3];
  double crs;
  double delta_n;
  double m0;
  double cuc;
  double e;
  double cus;
  double sqrt_a;
  int32_t toe;
  uint8_t fit_flag;
  uint8_t aodo;
  uint8_t reserved_3[2];
  double cic;
  double omega0;
  double cis;
  double i0;
  double crc;
  double omega;
  double omega_dot;
  uint8_t iode_sf3;
  uint8_t reserved_4[3];
  double idot;
} KTR_EPH_PRN_REC;

/* One satellite's ephemerides, in arrival order. */
typedef struct KTR_EPH_PRN {
  uint32_t prn;
  uint32_t record_count;
  KTR_EPH_PRN_REC *records;
} KTR_EPH_PRN;

/* The ephemeris store. */
typedef struct KTR_EPH {
  uint32_t record_total; /* also the serial of the next ephemeris */
  uint32_t prn_count;
  KTR_EPH_PRN *prns; /* ascending PRN after the decode; null when empty */
} KTR_EPH;

#pragma pack(pop)

/* The three workers share these thirteen arguments. A null text is skipped.
 * output_directory is placed directly before the output names, so it should
 * end with a path separator. log_file_name is used when log_enabled is
 * non-zero. */
#define ZODADOZ_WORKER_ARGS                                                                       \
  const char *dat_file_name, const char *output_directory, const char *antenna_list_file,         \
      const char *receiver_list_file, uint8_t log_enabled, const char *log_file_name,             \
      KTR_SITE_INFO *site_info, KTR_BESTPOS *bestpos, KTR_IONUTC *ionutc, KTR_OBS_INFO *obs_info, \
      KTR_EPH_INFO *eph_info, KTR_OBS *obs_store, KTR_EPH *eph_store

/* The type of the three workers, for a host that picks one at run time. */
typedef int32_t (*KTR_WORKER)(ZODADOZ_WORKER_ARGS);

/* Decodes the raw data file into the stores; on success copies the five
 * records out. A failed decode leaves the five records untouched. */
ZODADOZ_API int32_t GetSVInfoKTR(ZODADOZ_WORKER_ARGS);

/* Writes the RINEX observation and navigation files from the records and
 * stores that GetSVInfoKTR produced. */
ZODADOZ_API int32_t ConvertRinexKTR(ZODADOZ_WORKER_ARGS);

/* Writes the SV information report ("<name>.log"). */
ZODADOZ_API int32_t MakeSVInfoKTR(ZODADOZ_WORKER_ARGS);

/* Prepares two fresh stores. */
ZODADOZ_API void InitSVDataKTR(KTR_OBS *obs_store, KTR_EPH *eph_store);

/* Frees everything the library allocated inside the stores and empties them.
 * Safe to call twice. */
ZODADOZ_API void DestroySVDataKTR(KTR_OBS *obs_store, KTR_EPH *eph_store);

/* The library version, 1.06. */
ZODADOZ_API float ZODADOZgetVersion(void);

#undef ZODADOZ_WORKER_ARGS

#ifdef __cplusplus
} /* extern "C" */
#endif

/* Layout checks: the records are exchanged as whole blocks of these sizes. */
#ifdef __cplusplus
#define ZODADOZ_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define ZODADOZ_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif
#include <stddef.h>
ZODADOZ_STATIC_ASSERT(sizeof(KTR_SITE_INFO) == 916, "KTR_SITE_INFO must be 916 bytes");
ZODADOZ_STATIC_ASSERT(sizeof(KTR_BESTPOS) == 136, "KTR_BESTPOS must be 136 bytes");
ZODADOZ_STATIC_ASSERT(sizeof(KTR_IONUTC) == 92, "KTR_IONUTC must be 92 bytes");
ZODADOZ_STATIC_ASSERT(sizeof(KTR_OBS_INFO) == 1068, "KTR_OBS_INFO must be 1068 bytes");
ZODADOZ_STATIC_ASSERT(sizeof(KTR_EPH_INFO) == 604, "KTR_EPH_INFO must be 604 bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_SITE_INFO, antenna_height) == 860,
                      "antenna_height follows a reserved byte");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_SITE_INFO, has_first_gps_week) == 914, "site flags");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_BESTPOS, latitude) == 4, "latitude follows 3 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_BESTPOS, written_obs_type_count) == 58, "after reserved_2");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_BESTPOS, session_id) == 74, "session_id");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_IONUTC, utc_week) == 2, "utc_week follows a reserved byte");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_IONUTC, alpha) == 4, "alpha");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_INFO, week_span) == 2, "week_span");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_INFO, first_week) == 6,
                      "first_week follows 2 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_INFO, first_seconds) == 20,
                      "first_seconds follows 10 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_INFO, has_interval) == 40,
                      "has_interval follows 4 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_INFO, interval) == 44, "interval follows 3 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_INFO, l1_code_count) == 84, "counts follow a reserved byte");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_INFO, max_sats) == 1044,
                      "max_sats follows 3 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_EPH_INFO, prn_count) == 4, "prn_count follows 3 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_EPH_INFO, last_iodc) == 306,
                      "last_iodc follows 34 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_EPH_INFO, l2p_flag_bits) == 438,
                      "flag bits follow 66 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_EPH_INFO, fit_flag_bits) == 570, "fit_flag_bits");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_EPOCH_REC, l1_pseudorange) == 20,
                      "values follow 3 reserved bytes");
ZODADOZ_STATIC_ASSERT(sizeof(KTR_OBS_EPOCH_REC) == 76, "KTR_OBS_EPOCH_REC");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_OBS_EPOCH, gps_seconds) == 4, "doubles on 4-byte boundaries");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_EPH_PRN_REC, iodc) == 36, "iodc follows a reserved byte");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_EPH_PRN_REC, crs) == 80, "crs follows 3 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_EPH_PRN_REC, cic) == 144, "cic follows 2 reserved bytes");
ZODADOZ_STATIC_ASSERT(offsetof(KTR_EPH_PRN_REC, idot) == 204, "idot follows 3 reserved bytes");
ZODADOZ_STATIC_ASSERT(sizeof(KTR_EPH_PRN_REC) == 212, "KTR_EPH_PRN_REC");
#undef ZODADOZ_STATIC_ASSERT

#endif /* ZODADOZ_ZODADOZ_H */
