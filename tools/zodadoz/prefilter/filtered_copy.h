// The filtered copy of a raw data file that the library reads when a
// pre-filter option is given. It keeps the raw file's name (the library names
// its outputs and its report after it) inside a private temporary folder,
// which goes away with the object.
#pragma once

#include <string>

#include "prefilter/raw_filter.h"

namespace zodadoz::cli {

class FilteredCopy {
 public:
  FilteredCopy() = default;
  ~FilteredCopy();
  FilteredCopy(const FilteredCopy&) = delete;
  FilteredCopy& operator=(const FilteredCopy&) = delete;

  // False with `error` set when the raw file cannot be read or the copy
  // cannot be written.
  bool Create(const std::string& raw_file, const FilterOptions& options, FilterReport* report,
              std::string* error);

  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
  int folder_slot_ = -1;
  int path_slot_ = -1;
};

}  // namespace zodadoz::cli
