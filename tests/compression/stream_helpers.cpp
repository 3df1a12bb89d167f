/*
 * Pushes whole texts through CompactRinexWriter and CompactRinexReader line by line, collecting
 * the result in a StringSink. WithoutTrailingBlanks normalises a text for comparing a restored
 * file with its original.
 */
#include "stream_helpers.h"

#include <string_view>

#include "byte_sink.h"
#include "compact_rinex_reader.h"
#include "compact_rinex_writer.h"
#include "text_columns.h"

namespace zodadoz::compression::testing {
namespace {

// Passes each line without its '\n'. A last line without a newline is still passed, a final
// newline adds no empty line, and an empty text makes no calls.
template <typename Consumer>
void ForEachLine(std::string_view text, Consumer consume) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    consume(text.substr(0, end));
    // With no newline left, the rest of the text was the last line.
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
  }
}

}  // namespace

std::string Compress(const std::string& rinex) {
  StringSink out;
  CompactRinexWriter writer(&out, kProgram, kDate);
  ForEachLine(rinex, [&](std::string_view line) { writer.WriteLine(line); });
  // Finish comes after the last line so the writer emits what it still holds before the text is
  // read.
  writer.Finish();
  return out.text();
}

std::string Restore(const std::string& compact_rinex) {
  StringSink out;
  CompactRinexReader reader(&out);
  ForEachLine(compact_rinex, [&](std::string_view line) { reader.ReadLine(line); });
  reader.Finish();
  return out.text();
}

std::string WithoutTrailingBlanks(const std::string& text) {
  std::string trimmed;
  ForEachLine(text, [&](std::string_view line) {
    // Each line comes back ending in '\n', even the last one when the input did not end in a
    // newline.
    trimmed.append(TrimTrailingBlanks(line)).push_back('\n');
  });
  return trimmed;
}

}  // namespace zodadoz::compression::testing
