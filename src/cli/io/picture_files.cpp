#include "cli/io/picture_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/case/usage_failure.hpp"
#include "cli/io/byte_io.hpp"
#include "sys/atomic_file.hpp"
#include "sys/file.hpp"
#include "sys/system_failure.hpp"

namespace cli {

// Replaced whole or not at all: a picture that cannot be written leaves the
// one before it.
void writePicture(const std::string& path, std::string_view svg) {
  try {
    sys::replaceFile(path, svg);
  } catch (const sys::SystemFailure& failure) {
    throw IoFailure(failure.what());
  }
}

namespace {

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

bool namesStandardOutput(const std::string& path) {
  if (path == "-") return true;
  struct stat named {};
  struct stat standardOutput {};
  return !path.empty() && ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &standardOutput) == 0 &&
         sameFile(named, standardOutput);
}

void writeOutputFile(const std::string& path, std::string_view bytes, Output& out) {
  if (namesStandardOutput(path)) return out.put(bytes);
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || S_ISREG(named.st_mode) || S_ISDIR(named.st_mode))
    return writePicture(path, bytes);
  // A device or a pipe is written as it is: it cannot be replaced.
  try {
    const sys::File file = sys::File::open(path, O_WRONLY);
    file.writeAll(bytes);
  } catch (const sys::SystemFailure& failure) {
    throw IoFailure(failure.what());
  }
}

void refuseInputAsOutput(std::string_view option, const std::string& output, const std::string& input) {
  if (output.empty() || output == "-" || input.empty() || input == "-") return;
  struct stat written {};
  struct stat read {};
  const bool same = output == input || (::stat(output.c_str(), &written) == 0 &&
                                        ::stat(input.c_str(), &read) == 0 && sameFile(written, read));
  if (same)
    throw UsageFailure(std::string(option) + ": " + output + " is an input of this run; give another file");
}

// A case's name as a file name in the picture directory: no path separator,
// no leading dot, nothing a shell or another system would read specially;
// one file a row.
std::string pictureFileName(std::string_view caseName, long line, std::set<std::string>& used) {
  constexpr std::size_t longest = 200;  // bytes, well within a file name's 255
  std::string name(caseName.substr(0, longest));
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  if (name.front() == '.') name.front() = '_';
  // A name used before gets its line, which no other row has.
  for (std::string tried = name; !used.insert(tried).second;) tried = name += "-line-" + std::to_string(line);
  return name + ".svg";
}

namespace {

// The directory, made if missing; UsageFailure when it is not one.
void makePictureDirectory(const std::string& path) {
  constexpr mode_t everyoneMaySee = 0777;  // less the umask
  if (::mkdir(path.c_str(), everyoneMaySee) == 0 || errno == EEXIST) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    throw UsageFailure("--svg-dir: " + path + " is not a directory");
  }
  throw UsageFailure("--svg-dir: cannot make " + path + ": " + std::generic_category().message(errno));
}

}  // namespace

PictureDirectory::PictureDirectory(const std::string& path) {
  makePictureDirectory(path);
  try {
    files_ = std::make_unique<sys::DirectoryFiles>(path);
  } catch (const sys::SystemFailure& failure) {
    throw UsageFailure(std::string("--svg-dir: ") + failure.what());
  }
}

void PictureDirectory::write(const std::string& file, std::string_view svg) {
  try {
    files_->put(file, svg);
  } catch (const sys::SystemFailure& failure) {
    throw IoFailure(failure.what());
  }
}

bool PictureDirectory::finish(ByteSink& errors) {
  const std::vector<std::string> failures = files_->finish();
  for (const std::string& failure : failures) errors.write("teleopt-calc: " + failure + "\n");
  return failures.empty();
}

}  // namespace cli
