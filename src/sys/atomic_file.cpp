#include "sys/atomic_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <utility>

#include "sys/file.hpp"
#include "sys/file_descriptor.hpp"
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

namespace {

// Removes a temporary file of the directory unless it was handed on.
class TemporaryName {
 public:
  TemporaryName(int directory, std::string name) : directory_(directory), name_(std::move(name)) {}
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  ~TemporaryName() {
    if (!name_.empty()) ::unlinkat(directory_, name_.c_str(), 0);
  }
  std::string release() { return std::exchange(name_, {}); }

 private:
  int directory_;
  std::string name_;
};

}  // namespace

DirectoryFiles::DirectoryFiles(const std::string& directory)
    : directory_(directory), handle_(File::open(directory, O_RDONLY | O_DIRECTORY)) {}

DirectoryFiles::~DirectoryFiles() {
  for (const Pending& pending : pending_) ::unlinkat(handle_.fd(), pending.temporary.c_str(), 0);
}

void DirectoryFiles::put(const std::string& name, std::string_view bytes) {
  const std::string shown = directory_ + "/" + name;
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    fail("replace", shown, EINVAL);
  const int directory = handle_.fd();
  struct stat old {};
  const bool exists = ::fstatat(directory, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) fail("replace", shown, errno);
  // A symbolic link is replaced by the file, whatever it points to.
  const bool keepsMode = exists && S_ISREG(old.st_mode);
  if (exists && !keepsMode && !S_ISLNK(old.st_mode))
    fail("replace", shown, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
  if (keepsMode && ::faccessat(directory, name.c_str(), W_OK, AT_EACCESS) != 0) fail("write", shown, errno);

  File file{FileDescriptor(), shown};
  std::string temporary;
  // Many wait at once: a short name is padded for room for the random letters.
  constexpr std::size_t shortest = 16;
  const std::string padded = name.size() >= shortest ? name : name + std::string(shortest - name.size(), '_');
  for (int tries = 0; tries < mostNameTries && !file.isOpen(); ++tries) {
    temporary = temporaryName(padded);
    const int fd =
        ::openat(directory, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 keepsMode ? S_IRUSR | S_IWUSR : 0666);
    if (fd >= 0) {
      file = File(FileDescriptor(fd), shown);
    } else if (errno != EEXIST) {
      fail("create", shown, errno);
    }
  }
  if (!file.isOpen()) fail("create", shown, EEXIST);
  TemporaryName made(directory, temporary);
  if (keepsMode) {
    if (::fchown(file.fd(), old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int groupOnly = ::fchown(file.fd(), static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(file.fd(), old.st_mode & 07777) != 0) fail("set the mode of", shown, errno);
  }
  file.writeAll(bytes);
  file.close();

  const std::lock_guard lock(mutex_);
  pending_.push_back({name, made.release()});
  if (pending_.size() < groupSize) return;
  std::vector<Pending> group = std::exchange(pending_, {});
  std::vector<std::string> failures = commit(group);
  failures_.insert(failures_.end(), failures.begin(), failures.end());
}

std::vector<std::string> DirectoryFiles::finish() {
  const std::lock_guard lock(mutex_);
  std::vector<Pending> group = std::exchange(pending_, {});
  std::vector<std::string> failures = commit(group);
  failures.insert(failures.begin(), failures_.begin(), failures_.end());
  failures_.clear();
  return failures;
}

std::vector<std::string> DirectoryFiles::commit(std::vector<Pending>& group) {
  std::vector<std::string> failures;
  if (group.empty()) return failures;
  const int directory = handle_.fd();
  const auto drop = [&](Pending& pending, const std::string& failure) {
    failures.push_back(failure);
    ::unlinkat(directory, pending.temporary.c_str(), 0);
    pending.temporary.clear();
  };
  // One flush of the file system for the whole group: the files' own,
  // one after another, wait on the disk for each.
  if (::syncfs(directory) != 0) {
    const int error = errno;
    for (Pending& pending : group)
      drop(pending, SystemFailure(error, "flush", directory_ + "/" + pending.name).what());
  }

  for (Pending& pending : group) {
    if (pending.temporary.empty()) continue;
    if (::renameat(directory, pending.temporary.c_str(), directory, pending.name.c_str()) != 0) {
      drop(pending, SystemFailure(errno, "replace", directory_ + "/" + pending.name).what());
    }
  }
  // The new names last as long as the files.
  if (::fsync(directory) != 0) failures.push_back(SystemFailure(errno, "flush", directory_).what());
  group.clear();
  return failures;
}

}  // namespace sys
