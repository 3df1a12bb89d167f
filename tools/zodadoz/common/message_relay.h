// The library's messages for one raw data file, passed on by the program.
// The library writes them to a private file; the relay copies each new line
// to the user's log (when --log is given) or to the terminal: prefixed with
// the raw file's name when a run converts several, at most ten of one kind
// per file, warnings left out with --quiet. It keeps back the library's
// notices of created files (they name the temporary files) and remembers
// the first failed write of each output kind, for the program's own message.
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace zodadoz::cli {

// At most this many messages of one kind per file reach the terminal.
inline constexpr std::size_t kMessagesPerKind = 10;

// A write the library reported failing: "RINEX OBS file", "RINEX NAV file"
// or "SV REPORT file", and the system's text ("No space left on device").
struct FailedWrite {
  std::string output_kind;
  std::string cause;
};

class MessageRelay {
 public:
  // `label` is put after "zodadoz: " on the terminal (empty: nothing);
  // `user_log`, when not null, receives every line instead of the terminal.
  MessageRelay(std::string label, std::FILE* user_log, bool quiet);

  // Passes on what the library added to `messages_path` since the last call
  // (the library empties the file when a decode starts).
  void Forward(const std::string& messages_path);
  // A line of the program's own ("created RINEX observation file: ..."):
  // to the log instead of the terminal, or to standard output unless quiet.
  void Notice(const std::string& text);
  // One "... and N more like this" line per kind that was held back.
  void Finish();

  const std::optional<FailedWrite>& failed_write() const { return failed_write_; }
  // How many messages of the library began with `start`.
  std::size_t Count(const std::string& start) const;

 private:
  void Pass(const std::string& line);

  std::string label_;
  std::FILE* user_log_;
  bool quiet_;
  long offset_ = 0;
  std::map<std::string, std::size_t> kinds_;
  std::map<std::string, std::size_t> starts_;
  std::optional<FailedWrite> failed_write_;
};

}  // namespace zodadoz::cli
