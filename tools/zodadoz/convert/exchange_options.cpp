/*
 * Adds the exchange-format options (RINEX version, long-name fields, Compact RINEX, gzip and
 * splitting) to a command, with ranges checked while parsing. After parsing, CheckExchangeOptions
 * rejects RINEX 2 runs that use a RINEX-3-only setting, or that split without station-day names. A
 * RINEX 3 run skips every later check, because splitting and the long-name fields both suit it.
 */
#include "convert/exchange_options.h"

#include "common/option_values.h"
#include "common/usage_error.h"
#include "long_file_name.h"

namespace zodadoz::cli {

namespace {

constexpr const char* kFormats = "Exchange formats";

CLI::Validator CountryCode() {
  return MakeValidator([](std::string& text) -> std::string {
    if (!rinex3::IsCountryCode(text))
      return "expected a three-letter country code, got '" + text + "'";
    // This is registered as a transform, so besides validating the text it rewrites it: whatever
    // passes is stored in upper case.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "";
  });
}

}  // namespace

void AddExchangeOptions(CLI::App* command, ExchangeOptions* o) {
  command
      ->add_option("--rinex-version", o->rinex_version,
                   "RINEX version of the observation and navigation files: 2 (2.10, short "
                   "names, the default) or 3 (3.04, long names)")
      ->check(WholeNumber(2, 3))
      ->type_name("2|3")
      ->group(kFormats);
  command
      ->add_option("--monument", o->monument,
                   "RINEX 3 long names: monument or marker number (default 0)")
      ->check(WholeNumber(0, 9))
      ->type_name("N")
      ->group(kFormats);
  command
      ->add_option("--receiver-number", o->receiver_number,
                   "RINEX 3 long names: receiver number at the station (default 0)")
      ->check(WholeNumber(0, 9))
      ->type_name("N")
      ->group(kFormats);
  command
      ->add_option("--country", o->country,
                   "RINEX 3 long names: ISO 3166 three-letter country code (default XXX)")
      ->transform(CountryCode())
      ->type_name("ISO")
      ->group(kFormats);
  command
      ->add_flag("--hatanaka", o->hatanaka,
                 "write the observation file as Compact RINEX (.YYd, or .crx with RINEX 3)")
      ->group(kFormats);
  command->add_flag("--gzip", o->gzip, "gzip every output file (.gz)")->group(kFormats);
  command
      ->add_option_function<std::string>(
          "--split",
          [o](const std::string& value) {
            // IsMember has already limited the value to day or hour, so anything other than day
            // means hour.
            o->split = value == "day" ? SplitMode::kDay : SplitMode::kHour;
          },
          "one set of files per GPS day or hour, each with the ephemerides of its span")
      ->check(CLI::IsMember({"day", "hour"}))
      ->type_name("day|hour")
      ->group(kFormats);
}

void CheckExchangeOptions(const CLI::App& command, const ExchangeOptions& o, bool rinex_names) {
  if (o.rinex_version == 3) return;
  // RINEX 2 split files can tell the hours apart only through the session character of the
  // station-day names, which neither --name raw nor a user name provides.
  if (o.split != SplitMode::kNone && !rinex_names) {
    throw UsageError("--split with RINEX 2 files needs --name rinex (or --rinex-version 3)");
  }
  for (const char* name : {"--monument", "--receiver-number", "--country"}) {
    // count reports whether the option appeared at all, so even giving its default value, such as
    // --monument 0, is refused.
    if (command.count(name) != 0) {
      throw UsageError(std::string(name) + " names RINEX 3 files: add --rinex-version 3");
    }
  }
}

}  // namespace zodadoz::cli
