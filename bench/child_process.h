// Runs the benchmark program itself in a fresh process, so that each
// measurement starts from an empty heap and its peak resident memory is its
// own.
#pragma once

#include <string>
#include <vector>

namespace zodadoz::bench {

struct ChildRun {
  bool exited_cleanly = false;  // exit status 0
  std::string output;           // what the child wrote to standard output
  long peak_rss_kib = 0;        // the child's resident memory high-water mark
};

// Runs this executable with `arguments` (argv[1] onwards).
ChildRun RunSelf(const std::vector<std::string>& arguments);

}  // namespace zodadoz::bench
