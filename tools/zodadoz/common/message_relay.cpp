#include "common/message_relay.h"

#include <cstring>
#include <fstream>
#include <utility>

namespace zodadoz::cli {

namespace {

constexpr char kPrefix[] = "zodadoz: ";

// Messages of one kind differ in their numbers and names only: the kind is
// the text before the first number, parenthesis or equals sign.
std::string KindOf(const std::string& message) {
  const std::size_t end = message.find_first_of("0123456789(=", 0);
  return message.substr(0, end);
}

// "Warning: vfprintf (RINEX OBS file): No space left on device"
std::optional<FailedWrite> FailedWriteIn(const std::string& message) {
  for (const char* call : {"Warning: vfprintf (", "Warning: fflush ("}) {
    if (message.rfind(call, 0) != 0) continue;
    const std::size_t start = std::strlen(call);
    const std::size_t close = message.find("): ", start);
    if (close == std::string::npos) return std::nullopt;
    return FailedWrite{message.substr(start, close - start), message.substr(close + 3)};
  }
  return std::nullopt;
}

}  // namespace

MessageRelay::MessageRelay(std::string label, std::FILE* user_log, bool quiet)
    : label_(std::move(label)), user_log_(user_log), quiet_(quiet) {}

void MessageRelay::Forward(const std::string& messages_path) {
  std::ifstream in(messages_path, std::ios::binary);
  if (!in) return;
  in.seekg(0, std::ios::end);
  const long size = static_cast<long>(in.tellg());
  if (size < offset_) offset_ = 0;  // emptied by a new decode
  in.seekg(offset_);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line still being written
    offset_ += static_cast<long>(line.size()) + 1;
    Pass(line);
  }
}

void MessageRelay::Pass(const std::string& line) {
  std::string message = line.rfind(kPrefix, 0) == 0 ? line.substr(sizeof kPrefix - 1) : line;
  // The library announces a file when it opens it; the program announces it
  // once it is complete and in place.
  if (message.rfind("created ", 0) == 0) return;
  if (!failed_write_) failed_write_ = FailedWriteIn(message);
  ++starts_[message.substr(0, message.find_first_of("0123456789(=:,"))];
  if (user_log_ != nullptr) {
    std::fprintf(user_log_, "%s%s\n", kPrefix, message.c_str());
    std::fflush(user_log_);
    return;
  }
  const bool error = message.rfind("Error: ", 0) == 0;
  if (quiet_ && !error) return;
  if (++kinds_[KindOf(message)] > kMessagesPerKind) return;
  const std::string label = label_.empty() ? "" : label_ + ": ";
  std::fprintf(stderr, "%s%s%s\n", kPrefix, label.c_str(), message.c_str());
}

void MessageRelay::Notice(const std::string& text) {
  if (user_log_ != nullptr) {
    std::fprintf(user_log_, "%s%s\n", kPrefix, text.c_str());
    std::fflush(user_log_);
    return;
  }
  if (quiet_) return;
  const std::string label = label_.empty() ? "" : label_ + ": ";
  std::fprintf(stdout, "%s%s%s\n", kPrefix, label.c_str(), text.c_str());
  std::fflush(stdout);
}

void MessageRelay::Finish() {
  const std::string label = label_.empty() ? "" : label_ + ": ";
  for (const auto& [kind, count] : kinds_) {
    if (count <= kMessagesPerKind) continue;
    std::fprintf(stderr, "%s%s... and %zu more like this (all in the log with --log)\n", kPrefix,
                 label.c_str(), count - kMessagesPerKind);
  }
  kinds_.clear();
}

std::size_t MessageRelay::Count(const std::string& start) const {
  std::size_t count = 0;
  for (const auto& [kind, n] : starts_) {
    if (kind.rfind(start, 0) == 0) count += n;
  }
  return count;
}

}  // namespace zodadoz::cli
