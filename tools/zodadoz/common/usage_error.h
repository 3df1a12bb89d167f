// A mistake in the command line: the program prints it on one line and
// exits with status 2.
#pragma once

#include <stdexcept>

namespace zodadoz::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zodadoz::cli
