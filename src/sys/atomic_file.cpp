#include "sys/atomic_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

#include "sys/file.hpp"
#include "sys/system_failure.hpp"

namespace sys {

namespace {

[[noreturn]] void fail(const std::string& operation, const std::string& path, int error) {
  throw SystemFailure(error, operation, path);
}

// As many links as the system itself follows in one name.
constexpr int mostLinks = 40;
// Tries at a temporary name before the directory is taken to be full of them.
constexpr int mostNameTries = 100;
constexpr std::size_t randomLetters = 6;
constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The front of path up to and with its last slash: the directory part.
std::string directoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file the new bytes belong in: path, or where the chain of symbolic links
// from it ends (a target that does not exist yet included). A relative link is
// relative to the directory of the link.
std::string resolvedTarget(const std::string& path) {
  std::string target = path;
  for (int links = 0; links <= mostLinks; ++links) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
      if (errno == ENOENT) return target;
      fail("replace", path, errno);
    }
    if (!S_ISLNK(status.st_mode)) return target;
    std::array<char, PATH_MAX> text{};
    const ssize_t length = ::readlink(target.c_str(), text.data(), text.size());
    if (length < 0) fail("follow", path, errno);
    if (static_cast<std::size_t>(length) == text.size()) fail("follow", path, ENAMETOOLONG);
    const std::string_view next(text.data(), static_cast<std::size_t>(length));
    target = next.starts_with('/') ? std::string() : directoryPart(target);
    target += next;
  }
  fail("follow", path, ELOOP);
}

// A hidden name no longer than the target's own name, so that any name that
// fits the file system gives one that fits too: a dot, the front of the name
// and random letters.
std::string temporaryName(std::string_view name) {
  std::string temporary;
  if (name.size() > randomLetters + 1) {
    temporary = "." + std::string(name.substr(0, name.size() - randomLetters - 1));
  } else if (name.size() > 1) {
    temporary = ".";
  }
  std::array<unsigned char, randomLetters> noise{};
  if (::getrandom(noise.data(), noise.size(), GRND_NONBLOCK) != static_cast<ssize_t>(noise.size())) {
    auto seed = static_cast<std::size_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned char& byte : noise) byte = static_cast<unsigned char>(seed >>= 5);
  }
  for (std::size_t i = 0; temporary.size() < name.size(); ++i) {
    temporary += letters[noise[i % noise.size()] % letters.size()];
  }
  return temporary;
}

// The temporary file until it has been renamed over its target: removed
// again on every other path.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& target, const std::string& path, mode_t mode) {
    const std::string directory = directoryPart(target);
    const std::string name = target.substr(directory.size());
    // Nothing to take a name from: a name ending in a slash is a directory.
    if (name.empty()) fail("create", path, EISDIR);
    for (int tries = 0; tries < mostNameTries && !file_.isOpen(); ++tries) {
      // Beside the target, so the rename stays on one file system.
      name_ = directory + temporaryName(name);
      try {
        file_ = File::open(name_, O_WRONLY | O_CREAT | O_EXCL, mode);
      } catch (const SystemFailure& failure) {
        if (failure.error() != EEXIST) fail("create", path, failure.error());
      }
    }
    if (!file_.isOpen()) fail("create", path, EEXIST);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!renamed_) ::unlink(name_.c_str());
  }

  const File& file() const { return file_; }
  int fd() const { return file_.fd(); }
  void close() { file_.close(); }
  const std::string& name() const { return name_; }
  void renamed() { renamed_ = true; }

 private:
  std::string name_;
  File file_{FileDescriptor(), std::string()};
  bool renamed_ = false;
};

}  // namespace

void replaceFile(const std::string& path, std::string_view bytes) {
  // The C calls would stop the name at a NUL and write somewhere else.
  if (path.find('\0') != std::string::npos) {
    throw SystemFailure(EINVAL, "replace", "a file name with a NUL in it");
  }
  const std::string target = resolvedTarget(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) fail("replace", path, errno);
  if (exists) {
    if (!S_ISREG(old.st_mode)) fail("replace", path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    // The rename would go through whatever the file's mode says.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) fail("write", path, errno);
  }
  // A new file gets 0666 less the umask from the system itself.
  TemporaryFile temporary(target, path, exists ? S_IRUSR | S_IWUSR : 0666);
  if (exists) {
    // Owner and group as they were, where we may give them; a chown clears
    // the set-id bits, so the mode comes after it.
    if (::fchown(temporary.fd(), old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int groupOnly = ::fchown(temporary.fd(), static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(temporary.fd(), old.st_mode & 07777) != 0) fail("set the mode of", path, errno);
  }
  // Failures name the target, not the hidden name beside it.
  try {
    temporary.file().writeAll(bytes);
    temporary.file().sync();
    temporary.close();
  } catch (const SystemFailure& failure) {
    fail(failure.operation(), path, failure.error());
  }
  if (::rename(temporary.name().c_str(), target.c_str()) != 0) fail("replace", path, errno);
  temporary.renamed();
}

}  // namespace sys
