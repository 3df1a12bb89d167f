// Writers of the three output files. Nothing is written while a file is not
// open; a failed write is logged ("Warning: vfprintf (... file): %s\n") and
// remembered in the context so the worker can report failure.
#pragma once

#include <cstddef>
#include <string_view>

namespace zodadoz {

void WriteSvReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteRinexObs(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteRinexNav(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Preformatted text, written as one block.
void WriteSvReportText(std::string_view text);
void WriteRinexObsText(std::string_view text);
void WriteRinexNavText(std::string_view text);

}  // namespace zodadoz
