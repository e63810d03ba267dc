#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "sys/file_descriptor.hpp"

namespace sys {

// Opens a regular file for reading. Anything else (a FIFO, a terminal, a
// device, a directory) is refused rather than opened for good, and the open
// itself never waits. Throws std::system_error.
FileDescriptor openRegularFile(const std::string& path);

// Reads what is there up to the size of the buffer: 0 at the end of the file.
// Throws std::system_error.
std::size_t readSome(int fd, std::span<char> buffer, const std::string& path);

}  // namespace sys
