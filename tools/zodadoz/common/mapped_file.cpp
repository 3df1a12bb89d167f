/*
 * Maps a file read-only and private for the object's lifetime; the destructor unmaps it. Open
 * rejects anything but a regular file, and gives a directory the system's EISDIR text. An empty
 * file opens with null data and size 0, since nothing is mapped. The descriptor is closed right
 * after mmap, because the mapping stays valid without it.
 */
#include "common/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zodadoz::cli {

MappedFile::~MappedFile() {
  if (mapping_ != nullptr) munmap(mapping_, size_);
}

bool MappedFile::Open(const std::string& path, std::string* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    *error = std::strerror(errno);
    close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    close(fd);
    return false;
  }
  size_ = static_cast<std::size_t>(info.st_size);
  if (size_ > 0) {
    mapping_ = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping_ == MAP_FAILED) {
      *error = std::strerror(errno);
      mapping_ = nullptr;
      size_ = 0;
      close(fd);
      return false;
    }
    data_ = static_cast<const std::uint8_t*>(mapping_);
  }
  close(fd);
  return true;
}

}  // namespace zodadoz::cli
