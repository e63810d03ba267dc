#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "cli/io/byte_io.hpp"
#include "sys/atomic_file.hpp"

namespace cli {

// Replaced whole or not at all (IoFailure when not): a picture that cannot
// be written leaves the one before it, and its mode.
void writePicture(const std::string& path, std::string_view svg);

// Whether an output path is standard output: "-", or a name of the file
// standard output is (/dev/stdout).
bool namesStandardOutput(const std::string& path);

// A picture or a report to its path: to standard output (through out, in
// order with the rest) when the path names it; straight into a device or a
// pipe that the path names; else replaced whole or not at all. IoFailure
// when it cannot be written.
void writeOutputFile(const std::string& path, std::string_view bytes, Output& out);

// UsageFailure when an output path names a file the run reads (the batch,
// the levels file): writing it would destroy the input.
void refuseInputAsOutput(std::string_view option, const std::string& output, const std::string& input);

// A case's name as a file name in the picture directory, "NAME.svg": every
// byte but letters, digits, '-', '_' and '.' made '_', a leading '.' too, at
// most 200 bytes; a name in `used` gets "-line-N" added.
std::string pictureFileName(std::string_view caseName, long line, std::set<std::string>& used);

// The pictures of a run in their directory (made if missing), each replaced
// whole or not at all, never through a symbolic link planted there, and made
// durable a group at a time. Pictures may be written from several threads.
class PictureDirectory {
 public:
  // UsageFailure when the directory cannot be made or opened.
  explicit PictureDirectory(const std::string& path);
  // The picture called file in the directory; IoFailure when it cannot be
  // written, the one before it staying.
  void write(const std::string& file, std::string_view svg);
  // Every picture in its place; a line on errors for each that could not be
  // put there. Whether all could.
  bool finish(ByteSink& errors);

 private:
  std::unique_ptr<sys::DirectoryFiles> files_;
};

}  // namespace cli
