/*
 * Writes the outputs that a plain library run cannot produce. These are RINEX 3 long-name files,
 * which the program writes itself, and the library's RINEX 2 files and report, which pass through
 * named pipes into compression chains. Each file is written under the staged name that
 * ExchangeStaging provides and is added to its files list only once complete, leaving the commit
 * to the caller. WriteExchangeRinex chooses among RINEX 3, split RINEX 2 and plain RINEX 2. The
 * split path decodes a filtered copy of the raw file for each window and sends that through the
 * plain RINEX 2 path. Failures are printed on standard error with the raw file's name and make the
 * result false.
 */
#include "convert/exchange_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "compression_error.h"
#include "convert/compressed_output.h"
#include "convert/host_choices.h"
#include "convert/piped_output.h"
#include "long_file_name.h"
#include "navigation_file.h"
#include "observation_header.h"
#include "prefilter/filtered_copy.h"
#include "time/gps_time.h"

namespace zodadoz::cli {

namespace {

void Error(const std::string& raw_file, const std::string& what) {
  std::fprintf(stderr, "zodadoz: error: %s: %s\n", raw_file.c_str(), what.c_str());
}

std::string GzipSuffix(bool gzip) { return gzip ? ".gz" : ""; }

// Writes one file through the compression chain under its staged name.
bool WriteOutputFile(const std::string& path, OutputCompression compression,
                     const std::function<void(compression::ByteSink*)>& write, const char* what,
                     const std::string& raw_file, ExchangeStaging* staging) {
  // Only a CompressionError is caught here, and the path is added to staging->files only after
  // Finish succeeds, so a failed file is never listed for committing.
  try {
    CompressedOutput out(staging->staged->Stage(path), compression);
    write(out.input());
    out.Finish();
  } catch (const compression::CompressionError& e) {
    Error(raw_file, std::string(what) + " not written: " + e.what());
    return false;
  }
  staging->files.push_back({path, what});
  return true;
}

// ---- RINEX 3 -------------------------------------------------------------

// The epochs of one file and what its names say of them.
struct FileWindow {
  // span selects the store's epochs for the file, name drives the long file name, and start and
  // end bound the ephemerides kept when splitting.
  rinex3::EpochSpan span;
  rinex3::LongNameSpan name;
  double start = 0.0;  // GPS seconds since the GPS epoch, weeks widened
  double end = 0.0;
};

double EpochGpsSeconds(const KTR_OBS_EPOCH& epoch) {
  return static_cast<double>(CorrectGpsWeek(epoch.gps_week & 0xFFFFu)) * kSecondsPerWeek +
         epoch.gps_seconds;
}

rinex3::LongNameSpan NameSpan(double gps_seconds, std::string period) {
  // Splits an absolute time into whole weeks and seconds of week: 1,000,000 s gives week 1 and
  // 395,200 s.
  const double week = std::floor(gps_seconds / kSecondsPerWeek);
  return {static_cast<std::int64_t>(week), gps_seconds - week * kSecondsPerWeek, std::move(period)};
}

// One window for the whole store, or one per GPS day or hour with epochs.
std::vector<FileWindow> FileWindows(const KTR_OBS& store, const KTR_OBS_INFO& info,
                                    SplitMode split) {
  std::vector<FileWindow> windows;
  // A store with no epoch array counts as empty. Unsplit, it still yields one window of zero
  // epochs; split, it yields no windows at all.
  const std::uint32_t count = store.epochs != nullptr ? store.epoch_count : 0;
  if (split == SplitMode::kNone) {
    FileWindow window;
    window.span = {0, count};
    const double first = count > 0 ? EpochGpsSeconds(store.epochs[0]) : 0.0;
    const double last = count > 0 ? EpochGpsSeconds(store.epochs[count - 1]) : 0.0;
    const double interval = info.interval > 0.0 ? info.interval : 0.0;
    // The name starts at the first epoch rounded down to the minute (3725.5 s becomes 3720 s). Its
    // period covers the first to the last epoch plus one interval, so epochs at 0 s and 3570 s
    // taken every 30 s span 3600 s.
    window.name =
        NameSpan(std::floor(first / 60.0) * 60.0, rinex3::PeriodCode(last - first + interval));
    window.start = -1e300;
    window.end = 1e300;
    windows.push_back(window);
    return windows;
  }
  const double length = split == SplitMode::kDay ? 86400.0 : 3600.0;
  for (std::uint32_t e = 0; e < count; ++e) {
    // Each epoch's window starts at its time rounded down to the day or hour: epochs at 3599 s and
    // 3600 s fall into windows starting at 0 s and 3600 s.
    const double start = std::floor(EpochGpsSeconds(store.epochs[e]) / length) * length;
    // A new window opens only when the start differs from the last window's, so windows follow
    // epoch order, and an epoch that returns to an earlier hour would open a second window for
    // that hour.
    if (windows.empty() || windows.back().start != start) {
      FileWindow window;
      window.span = {e, e};
      window.name = NameSpan(start, split == SplitMode::kDay ? "01D" : "01H");
      window.start = start;
      window.end = start + length;
      windows.push_back(window);
    }
    windows.back().span.end = e + 1;
  }
  return windows;
}

template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  // strnlen stops at N, so a field that fills its array without a terminator still yields at most
  // N characters.
  return std::string(field, strnlen(field, N));
}

rinex3::LongNameStation Station(const KTR_SITE_INFO& site, const ExchangeOptions& o) {
  rinex3::LongNameStation station;
  // Without a marker name, the first four characters of the short station-day name are used
  // instead.
  station.marker = site.has_marker_name != 0 ? FieldText(site.marker_name)
                                             : FieldText(site.rinex_short_name).substr(0, 4);
  station.monument = o.monument;
  station.receiver = o.receiver_number;
  station.country = o.country;
  return station;
}

bool WriteRinex3(host::HostSession* session, const ConvertOptions& o, const std::string& prefix,
                 const std::string& raw_file, ExchangeStaging* staging) {
  const ExchangeOptions& x = o.exchange;
  const rinex3::Rinex3Source source{&session->site_info(),
                                    &session->bestpos(),
                                    &session->ionutc(),
                                    &session->obs_info(),
                                    &session->obs_store(),
                                    &session->eph_store(),
                                    session->files().antenna_list.c_str(),
                                    session->files().receiver_list.c_str()};
  const rinex3::LongNameStation station = Station(session->site_info(), x);
  bool ok = true;
  for (const FileWindow& window : FileWindows(session->obs_store(), session->obs_info(), x.split)) {
    const std::string obs_path =
        prefix + rinex3::ObservationLongName(station, window.name, session->obs_info().interval) +
        (x.hatanaka ? ".crx" : ".rnx") + GzipSuffix(x.gzip);
    // The write comes before && ok, so each file is still attempted after an earlier one has
    // failed.
    ok = WriteOutputFile(
             obs_path, {x.hatanaka, x.gzip},
             [&](compression::ByteSink* out) {
               rinex3::WriteObservationFile(source, window.span, out);
             },
             "RINEX observation file", raw_file, staging) &&
         ok;
    const std::string nav_path =
        prefix + rinex3::NavigationLongName(station, window.name) + ".rnx" + GzipSuffix(x.gzip);
    // Unsplit files keep the default filter; split files keep only the ephemerides that apply
    // between the window's start and end.
    const rinex3::EphemerisFilter keep = x.split == SplitMode::kNone
                                             ? rinex3::EphemerisFilter()
                                             : rinex3::ApplyingBetween(window.start, window.end);
    ok = WriteOutputFile(
             nav_path, {false, x.gzip},
             [&](compression::ByteSink* out) { rinex3::WriteNavigationFile(source, keep, out); },
             "RINEX navigation file", raw_file, staging) &&
         ok;
  }
  return ok;
}

// ---- The library's files through pipes -------------------------------------

// A folder for the pipes inside the staging folder, removed with them.
unsigned NextSerial() {
  // A process-wide counter: the post-increment hands out 0, 1, 2 and so on, and being atomic it
  // gives concurrent callers distinct values.
  static std::atomic<unsigned> serial{0};
  return serial++;
}

class StagingFolder {
 public:
  // The name joins the process id and the serial, so parallel job processes and repeated calls
  // within one process get different folders. ok_ is false whenever mkdir fails, including when
  // the folder already exists.
  explicit StagingFolder(const std::string& prefix)
      : path_(prefix + ".zodadoz-staging-" + std::to_string(getpid()) + "-" +
              std::to_string(NextSerial())),
        ok_(mkdir(path_.c_str(), 0700) == 0) {}
  ~StagingFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing while it removes the folder and
    // any pipes left in it.
    std::filesystem::remove_all(path_, ignored);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  bool ok() const { return ok_; }
  std::string prefix() const { return path_ + "/"; }

 private:
  std::string path_;
  bool ok_ = false;
};

// Standard output sent nowhere while the object lives.
class HiddenStdout {
 public:
  HiddenStdout() {
    // Flushing first sends any text already buffered to the real standard output rather than to
    // /dev/null.
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // If either descriptor could not be opened, standard output is left as it is; if only dup
    // failed, the destructor does nothing.
    if (saved_ >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    if (null >= 0) close(null);
  }
  ~HiddenStdout() {
    if (saved_ < 0) return;
    // This flush runs while standard output still points at /dev/null, so text written while
    // hidden is discarded.
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  HiddenStdout(const HiddenStdout&) = delete;
  HiddenStdout& operator=(const HiddenStdout&) = delete;

 private:
  int saved_ = -1;
};

struct PipedFile {
  // The pipe is created under this name inside the staging folder, where the library opens it as
  // its output.
  std::string library_name;  // the name the library gives the file
  std::string final_path;
  OutputCompression compression;
  const char* what;
};

// Runs a library writer with every output it makes replaced by a pipe into
// the compression chain of its final file.
bool RunPipedWriter(host::HostSession* session, bool (host::HostSession::*writer)(),
                    const std::vector<PipedFile>& files, const std::string& raw_file,
                    ExchangeStaging* exchange) {
  // Declared first so that it is destroyed last: the pipes and outputs below are released before
  // the folder holding the pipes is removed.
  StagingFolder staging(exchange->staged->folder());
  if (!staging.ok()) {
    Error(raw_file, "cannot make a folder for pipes in " + exchange->staged->folder());
    return false;
  }
  std::vector<std::unique_ptr<CompressedOutput>> outputs;
  std::vector<std::unique_ptr<PipedOutput>> pipes;
  try {
    for (const PipedFile& file : files) {
      // Each final file gets a staged compressed output plus a pipe feeding that output's input.
      // The pipe exists before the library writes, so the library's writes go straight into
      // compression.
      outputs.push_back(std::make_unique<CompressedOutput>(exchange->staged->Stage(file.final_path),
                                                           file.compression));
      pipes.push_back(std::make_unique<PipedOutput>(staging.prefix() + file.library_name,
                                                    outputs.back()->input()));
      if (!pipes.back()->ok()) {
        std::string error;
        pipes.back()->Finish(&error);
        Error(raw_file, error);
        return false;
      }
    }
  } catch (const compression::CompressionError& e) {
    Error(raw_file, e.what());
    return false;
  }

  const std::string saved_prefix = session->files().output_prefix;
  // The library writes under output_prefix, so pointing it at the staging folder makes the library
  // open the pipes; the saved prefix is restored right after the writer returns.
  session->files().output_prefix = staging.prefix();
  bool written;
  {
    // The library's notices would name the pipes; the program announces the
    // files it commits instead.
    const HiddenStdout hidden;
    written = (session->*writer)();
  }
  session->files().output_prefix = saved_prefix;

  // If the library failed, only its general message is printed and per-pipe errors are not
  // reported, but the files still count as failed.
  bool ok = written;
  if (!written) Error(raw_file, "the library did not write its files");
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string error;
    // Each pipe is finished before its compressed output, following the direction in which data
    // flows.
    if (!pipes[i]->Finish(&error)) {
      if (written) Error(raw_file, std::string(files[i].what) + " not written: " + error);
      ok = false;
      continue;
    }
    try {
      outputs[i]->Finish();
    } catch (const compression::CompressionError& e) {
      Error(raw_file, std::string(files[i].what) + " not written: " + e.what());
      ok = false;
    }
  }
  if (!ok) return false;  // the caller abandons what was staged
  // Files are recorded only when every one of them succeeded, so a partial set is never listed.
  for (const PipedFile& file : files) exchange->files.push_back({file.final_path, file.what});
  return true;
}

bool WriteRinex2(host::HostSession* session, const ConvertOptions& o, const std::string& prefix,
                 const std::string& raw_file, ExchangeStaging* staging) {
  const ExchangeOptions& x = o.exchange;
  // The library names its files from the base name and the two-digit year. The final name keeps
  // both, swaps o for d under Compact RINEX, and adds .gz when gzipping.
  const std::string base = OutputBaseName(session->site_info());
  const std::string year = session->site_info().year_2digit;
  const std::vector<PipedFile> files = {
      {base + "." + year + "o",
       prefix + base + "." + year + (x.hatanaka ? "d" : "o") + GzipSuffix(x.gzip),
       {x.hatanaka, x.gzip},
       "RINEX observation file"},
      {base + "." + year + "n",
       prefix + base + "." + year + "n" + GzipSuffix(x.gzip),
       {false, x.gzip},
       "RINEX navigation file"},
  };
  return RunPipedWriter(session, &host::HostSession::WriteRinex, files, raw_file, staging);
}

// The raw file's own time of an epoch (its 16-bit week), as the pre-filter
// reads it from the frames.
calendar::GpsMillis RawEpochMillis(const KTR_OBS_EPOCH& epoch) {
  // Unlike EpochGpsSeconds, the week is not passed through CorrectGpsWeek, and the seconds are
  // rounded to whole milliseconds.
  return static_cast<calendar::GpsMillis>(epoch.gps_week & 0xFFFFu) *
             calendar::kMillisecondsPerWeek +
         std::llround(epoch.gps_seconds * 1000.0);
}

// One set per GPS day or hour: each window of epochs through the library
// again, from a copy of the raw file holding that window's epochs and the
// ephemerides that apply to it, so that each file's header describes that
// file only. The station-day name takes the hour letter 'a'-'x' in place of
// its session character.
bool WriteRinex2Split(host::HostSession* session, const ConvertOptions& o,
                      const std::string& prefix, const std::string& raw_file,
                      ExchangeStaging* staging) {
  const ExchangeOptions& x = o.exchange;
  bool ok = true;
  for (const FileWindow& window : FileWindows(session->obs_store(), session->obs_info(), x.split)) {
    FilterOptions filter;
    // Every window holds at least one epoch, so begin and end - 1 always index an epoch; the
    // filter runs from the window's first epoch to its last.
    filter.from = RawEpochMillis(session->obs_store().epochs[window.span.begin]);
    filter.to = RawEpochMillis(session->obs_store().epochs[window.span.end - 1]);
    FilteredCopy copy;
    FilterReport report;
    std::string error;
    // A window whose copy fails is reported and skipped, and the remaining windows are still
    // written.
    if (!copy.Create(session->files().raw_file, filter, &report, &error)) {
      Error(raw_file, error);
      ok = false;
      continue;
    }
    // The window's decode repeats messages the whole file's decode already
    // gave; they go to a log of their own that is removed afterwards (the
    // outcome of each write is known from its result).
    host::SessionFiles files = session->files();
    files.raw_file = copy.path();
    files.log_file = copy.path() + ".log";
    host::HostSession piece(files);
    bool decoded;
    {
      const HiddenStdout hidden;
      decoded = piece.Decode();
    }
    if (!decoded) {
      Error(raw_file, "a window of the survey could not be decoded");
      ok = false;
      continue;
    }
    ApplyHostChoices(o, &piece.site_info());
    KTR_SITE_INFO& site = piece.site_info();
    std::string name = FieldText(site.rinex_short_name);
    if (x.split == SplitMode::kHour && !name.empty()) {
      // GPS time starts at midnight and window.start is a whole hour, so the remainder gives the
      // hour of the GPS day: 7200 s past a day boundary gives 2 and the letter c.
      const double hour_of_day = std::fmod(window.start, 86400.0) / 3600.0;
      name.back() = static_cast<char>('a' + static_cast<int>(hour_of_day));
    }
    // Set together with user_file_name before WriteRinex2 reads this site info for its base name;
    // snprintf cuts the name to fit the buffer.
    site.file_name_mode = 2;
    std::snprintf(site.user_file_name, sizeof site.user_file_name, "%s", name.c_str());
    ok = WriteRinex2(&piece, o, prefix, raw_file, staging) && ok;
    std::remove(files.log_file->c_str());
  }
  return ok;
}

}  // namespace

bool WriteExchangeRinex(host::HostSession* session, const ConvertOptions& options,
                        const std::string& output_prefix, const std::string& raw_file,
                        ExchangeStaging* staging) {
  // RINEX 3 handles splitting itself, so it is tested before split, and only RINEX 2 takes the
  // separate split path.
  if (options.exchange.rinex_version == 3) {
    return WriteRinex3(session, options, output_prefix, raw_file, staging);
  }
  if (options.exchange.split != SplitMode::kNone) {
    return WriteRinex2Split(session, options, output_prefix, raw_file, staging);
  }
  return WriteRinex2(session, options, output_prefix, raw_file, staging);
}

bool WriteGzipReport(host::HostSession* session, const ConvertOptions& /*options*/,
                     const std::string& output_prefix, const std::string& raw_file,
                     ExchangeStaging* staging) {
  const std::string base = OutputBaseName(session->site_info());
  // Only the report goes through a pipe here, gzipped, with the library's base.log becoming
  // base.log.gz.
  return RunPipedWriter(
      session, &host::HostSession::WriteReport,
      {{base + ".log", output_prefix + base + ".log.gz", {false, true}, "SV information report"}},
      raw_file, staging);
}

}  // namespace zodadoz::cli
