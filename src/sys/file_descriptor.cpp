/*
 * Stores -1 before calling ::close, so even a failed close is never repeated.
 */
#include "sys/file_descriptor.hpp"

#include <unistd.h>

namespace sys {

bool FileDescriptor::close() {
  if (fd_ < 0) return true;
  return ::close(std::exchange(fd_, -1)) == 0;
}

void FileDescriptor::reset() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace sys
