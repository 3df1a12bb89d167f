/*
 * Builds and drives the chain of byte sinks for one output file. The constructor links from the
 * file outward: a FileSink, then a GzipWriter over it when gzip is asked for, then a
 * CompactRinexWriter fed by a LineSplitter when Hatanaka compression is asked for. input_ ends at
 * the outermost link. Finish closes the links outermost first, so each flushes into one still
 * open.
 */
#include "convert/compressed_output.h"

#include <cstdio>
#include <ctime>

#include "rinex/header_common.h"

namespace zodadoz::cli {

void LineSplitter::Write(std::string_view bytes) {
  // Example: "AB\nC" then "D\n" passes "AB", keeps "C", then passes "CD". Lines are handed on
  // without their '\n'.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      partial_.append(bytes);
      return;
    }
    // With nothing pending, the piece is passed on without copying.
    if (partial_.empty()) {
      writer_->WriteLine(bytes.substr(0, end));
    } else {
      partial_.append(bytes.substr(0, end));
      writer_->WriteLine(partial_);
      partial_.clear();
    }
    bytes.remove_prefix(end + 1);
  }
}

void LineSplitter::Finish() {
  if (!partial_.empty()) writer_->WriteLine(partial_);
  partial_.clear();
  writer_->Finish();
}

CompressedOutput::CompressedOutput(const std::string& path, OutputCompression compression)
    : file_(path), input_(&file_) {
  if (compression.gzip) {
    gzip_ = std::make_unique<compression::GzipWriter>(&file_, compression.hatanaka
                                                                  ? compression::kCompactRinexGzip
                                                                  : compression::GzipSettings());
    input_ = gzip_.get();
  }
  if (compression.hatanaka) {
    crinex_ =
        std::make_unique<compression::CompactRinexWriter>(input_, kProgramName, CompactRinexDate());
    lines_ = std::make_unique<LineSplitter>(crinex_.get());
    input_ = lines_.get();
  }
}

CompressedOutput::~CompressedOutput() = default;

void CompressedOutput::Finish() {
  if (lines_) lines_->Finish();
  if (gzip_) gzip_->Finish();
  file_.Finish();
}

std::string CompactRinexDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // The format is day, abbreviated month, two-digit year, hours and minutes, in UTC.
  std::strftime(text, sizeof text, "%d-%b-%y %H:%M", &utc);
  return text;
}

}  // namespace zodadoz::cli
