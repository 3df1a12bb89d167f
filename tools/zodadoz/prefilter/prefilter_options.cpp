/*
 * Declares the pre-filter options in one help group: --from and --to as GPS times, --decimate,
 * --exclude as comma-separated PRN lists gathered into a set, and --skip-corrupt.
 * CheckPrefilterOptions is meant to run after parsing, once both ends of the time window are
 * known.
 */
#include "prefilter/prefilter_options.h"

#include <algorithm>
#include <string>
#include <vector>

#include "codec/gps_signal.h"
#include "common/option_values.h"
#include "common/usage_error.h"

namespace zodadoz::cli {

namespace {

// Must match the group heading in the hand-written convert help text.
constexpr const char* kGroup =
    "Pre-filter (the library then reads a filtered copy; without these options it reads the raw "
    "file itself, untouched)";

// The GPS PRNs a satellite can have.
constexpr std::uint64_t kFirstPrn = 1;
constexpr std::uint64_t kLastPrn = codec::kMaxGpsPrn;

// Calls `each` with every item of a comma-separated list, empty ones too.
template <typename Each>
void ForEachListItem(const std::string& list, Each each) {
  std::size_t begin = 0;
  // The <= lets a trailing comma yield a final empty item, and an empty list yield one empty item.
  // Trace for "4,31": the comma at 1 gives "4"; begin moves to 2 and no comma is found, so the end
  // at 4 gives "31"; begin becomes 5 and the loop ends.
  while (begin <= list.size()) {
    const std::size_t comma = std::min(list.find(',', begin), list.size());
    each(list.substr(begin, comma - begin));
    begin = comma + 1;
  }
}

// A list of PRNs such as "4,31"; every item must be one.
CLI::Validator PrnList() {
  return MakeValidator([](std::string& list) -> std::string {
    const CLI::Validator prn = WholeNumber(kFirstPrn, kLastPrn);
    std::string error;
    ForEachListItem(list, [&](std::string item) {
      // Only the first error is kept; empty items are passed to the validator too, so "4,,31" is
      // judged by it.
      if (error.empty()) error = prn(item);
    });
    return error;
  });
}

}  // namespace

void AddPrefilterOptions(CLI::App* command, FilterOptions* filter) {
  AddOptional(command, "--from", &filter->from, "drop observation epochs before TIME")
      ->transform(GpsTime())
      ->type_name("TIME")
      ->group(kGroup);
  AddOptional(command, "--to", &filter->to,
              "drop observation epochs after TIME (TIME in GPS time: 2026-03-01T00:00:00 or "
              "WEEK:SECONDS; ephemerides that cannot apply to the window go too)")
      ->transform(GpsTime())
      ->type_name("TIME")
      ->group(kGroup);
  AddOptional(command, "--decimate", &filter->decimate, "keep only the epochs on a grid of SECONDS")
      ->transform(SecondsAsMillis())
      ->type_name("SECONDS")
      ->group(kGroup);
  // expected(1) with TakeAll makes each --exclude take one list and lets repeats add up:
  // "--exclude 4 --exclude 7,9" excludes 4, 7 and 9.
  command
      ->add_option_function<std::vector<std::string>>(
          "--exclude",
          [filter](const std::vector<std::string>& lists) {
            for (const std::string& list : lists) {
              ForEachListItem(list, [filter](const std::string& prn) {
                // stoul relies on PrnList having accepted every item, so each value lies within 1
                // to kMaxGpsPrn.
                filter->excluded.set(std::stoul(prn));
              });
            }
          },
          "leave out these satellites (observations and ephemerides)")
      ->check(PrnList())
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("PRN[,PRN]")
      ->group(kGroup);
  command
      ->add_flag("--skip-corrupt", filter->skip_corrupt,
                 "drop the frames the library would refuse (bad CRC, length, observation count "
                 "or issue of data) and the bytes outside frames, instead of failing the file, "
                 "and say how many were dropped")
      ->group(kGroup);
}

void CheckPrefilterOptions(const FilterOptions& filter) {
  // Only checked when both ends are given; equal times pass and keep a one-instant window.
  if (filter.from && filter.to && *filter.from > *filter.to) {
    throw UsageError("--from is later than --to");
  }
}

}  // namespace zodadoz::cli
