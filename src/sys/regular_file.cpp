#include "sys/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "sys/system_failure.hpp"

namespace sys {

File openRegularFile(const std::string& path) {
  // Without O_NONBLOCK a FIFO would block in open until a writer comes.
  File file = File::open(path, O_RDONLY | O_NONBLOCK);
  if (!S_ISREG(file.status().st_mode)) throw SystemFailure(EINVAL, "read", path + ": not a regular file");
  return file;
}

}  // namespace sys
