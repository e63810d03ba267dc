#pragma once

#include <string>

#include "sys/file.hpp"

namespace sys {

// Opens a regular file for reading. Anything else (a FIFO, a terminal, a
// device, a directory) is refused rather than opened for good, and the open
// itself never waits. Throws SystemFailure.
File openRegularFile(const std::string& path);

}  // namespace sys
