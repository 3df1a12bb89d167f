// A whole file mapped read-only into memory, for the pre-filter and the
// simulator's checks: raw data files can be large and are read once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zodadoz::cli {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False with `error` set (the system's text) when the file cannot be read.
  bool Open(const std::string& path, std::string* error);

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
};

}  // namespace zodadoz::cli
