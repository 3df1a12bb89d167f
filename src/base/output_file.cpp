/*
 * Implements OutputFile: every failed write or flush goes through Fail, which sets a flag that
 * stays set and logs the runtime's error text.
 */
#include "base/output_file.h"

namespace zodadoz {

bool OutputFile::Open(const char* name) {
  // Closing first lets one object reopen without leaving the earlier stream open.
  Close();
  file_ = std::fopen(name, "w");
  return file_ != nullptr;
}

void OutputFile::Write(std::string_view text) {
  if (file_ == nullptr || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    Fail(messages_.write_failed);
  }
}

bool OutputFile::Flush() {
  if (file_ != nullptr && std::fflush(file_) != 0) Fail(messages_.flush_failed);
  return !write_failed_;
}

void OutputFile::Close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

void OutputFile::Fail(const char* message) {
  write_failed_ = true;
  LogDiagnostic(log_, message, ErrorText().c_str());
}

}  // namespace zodadoz
