/*
 * Holds the program's help as fixed, hand-laid-out texts (an introduction, one text per subcommand
 * and an exit-status note) and joins them into the whole help or one command's help. Option names
 * sit in a 28-column field, so their descriptions start in column 29, and every line stays within
 * 80 columns; an edit has to keep that alignment by hand. Each text ends in a newline, so joining
 * two with one more "\n" leaves exactly one blank line between them.
 */
#include "help_text.h"

namespace zodadoz::cli {

namespace {

// Its usage lines repeat the first line of each command text below; a change to a command's
// synopsis belongs in both places.
constexpr const char* kIntro =
    "zodadoz converts the raw data file of a GPS survey receiver into RINEX 2.10\n"
    "observation (.YYo) and navigation (.YYn) files and an SV information report\n"
    "(.log).\n"
    "\n"
    "Usage:\n"
    "  zodadoz convert [options] RAWFILE|DIRECTORY...\n"
    "  zodadoz info [--json] RAWFILE\n"
    "  zodadoz simulate [--hours H] [--interval S] [--seed N] [--start TIME] -o FILE\n"
    "  zodadoz --help | --version\n";

// The only command text that is followed by the exit-status note in its own help, since the note
// speaks of converted files.
constexpr const char* kConvert =
    "zodadoz convert [options] RAWFILE|DIRECTORY...\n"
    "  Converts each raw data file (a directory stands for its *.dat files).\n"
    "\n"
    "Output:\n"
    "  -o, --output-dir DIR      write the files into DIR (created when missing;\n"
    "                            default: the current directory)\n"
    "      --name raw|rinex|NAME base name of the output files: the raw file's name\n"
    "                            (raw, the default), the RINEX station-day name\n"
    "                            SSSSDDD0 (rinex), or NAME (one raw file only)\n"
    "      --no-rinex            do not write the RINEX observation and navigation\n"
    "                            files\n"
    "      --no-report           do not write the SV information report\n"
    "      --run-by TEXT         the RUN BY text of the RINEX headers\n"
    "      --doppler             also write the D1 (L1 Doppler) observations\n"
    "      --apply-clock-offset  remove the receiver clock offset from the\n"
    "                            observations\n"
    "\n"
    "Header corrections (replace what the receiver recorded):\n"
    "      --marker-name TEXT    marker name\n"
    "      --marker-number TEXT  marker number\n"
    "      --observer TEXT       observer\n"
    "      --agency TEXT         agency\n"
    "      --antenna-height M    measured antenna height in metres\n"
    "\n"
    "Pre-filter (the library then reads a filtered copy; without these options it\n"
    "reads the raw file itself, untouched):\n"
    "      --from TIME           drop observation epochs before TIME\n"
    "      --to TIME             drop observation epochs after TIME\n"
    "                            (TIME in GPS time: 2026-03-01T00:00:00 or\n"
    "                            WEEK:SECONDS; ephemerides that cannot apply to the\n"
    "                            window go too)\n"
    "      --decimate SECONDS    keep only the epochs on a grid of SECONDS\n"
    "      --exclude PRN[,PRN]   leave out these satellites (observations and\n"
    "                            ephemerides)\n"
    "      --skip-corrupt        drop the frames the library would refuse (bad CRC,\n"
    "                            length, observation count or issue of data) and the\n"
    "                            bytes outside frames, instead of failing the file,\n"
    "                            and say how many were dropped\n"
    "\n"
    "Files and messages:\n"
    "      --antenna-list FILE   antenna list (default: the bundled antenna.lst)\n"
    "      --receiver-list FILE  receiver list (default: the bundled receiver.lst)\n"
    "      --log FILE            send the library's messages to FILE instead of the\n"
    "                            terminal; with several raw files each gets its own\n"
    "                            log, FILE with the raw file's name before its\n"
    "                            extension\n"
    "  -q, --quiet               print errors only\n"
    "  -j, --jobs N              convert up to N files at once (separate processes)\n"
    "  -h, --help                show this help\n";

// Returned bare by InfoHelp, with no exit-status note.
constexpr const char* kInfo =
    "zodadoz info [options] RAWFILE\n"
    "  Decodes the raw data file and prints a summary: first and last epoch, span,\n"
    "  interval, satellites with their L1/L2 code and phase counts, slips and\n"
    "  health, receiver, antenna, marker and position.\n"
    "\n"
    "      --json                print the summary as JSON\n"
    "      --antenna-list FILE   antenna list (default: the bundled antenna.lst)\n"
    "      --receiver-list FILE  receiver list (default: the bundled receiver.lst)\n"
    "  -h, --help                show this help\n";

// The last section of the whole help, followed directly by kExitStatus with no separator added.
constexpr const char* kSimulate =
    "zodadoz simulate [options] -o FILE\n"
    "  Writes a simulated raw data file of a dual-frequency receiver on a survey\n"
    "  point, and beside it the matching antenna.lst and receiver.lst.\n"
    "\n"
    "  -o, --output FILE         the raw data file to write\n"
    "      --hours H             length of the survey in hours (default 2)\n"
    "      --interval S          observation interval in seconds (default 1)\n"
    "      --seed N              seed of the simulation (default 1); the same seed\n"
    "                            gives the same file\n"
    "      --start TIME          GPS time of the first epoch\n"
    "                            (default 2026-03-01T00:00:00)\n"
    "  -h, --help                show this help\n";

// Begins with its own newline, so appending it straight after a command text that ends in "\n"
// gives one blank line before it.
constexpr const char* kExitStatus =
    "\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for a usage\n"
    "error.\n";

}  // namespace

// Order of the whole help: introduction, blank line, convert, blank line, info, blank line,
// simulate, then the exit-status note.
std::string ProgramHelp() {
  // No "\n" goes before kExitStatus because its leading newline already makes the blank line.
  return std::string(kIntro) + "\n" + kConvert + "\n" + kInfo + "\n" + kSimulate + kExitStatus;
}

// A convert-only help ends with the same exit-status note as the whole help.
std::string ConvertHelp() { return std::string(kConvert) + kExitStatus; }
// Info and simulate help carry no exit-status note.
std::string InfoHelp() { return kInfo; }
std::string SimulateHelp() { return kSimulate; }

}  // namespace zodadoz::cli
