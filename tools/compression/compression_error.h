// The one error the compression streams raise: malformed input text (with
// the number of the line at fault) or output that could not be written (with
// the system's text). Nothing is swallowed: a caller that catches it knows the
// output is incomplete.
#pragma once

#include <stdexcept>
#include <string>

namespace zodadoz::compression {

class CompressionError : public std::runtime_error {
 public:
  explicit CompressionError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zodadoz::compression
