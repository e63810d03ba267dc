#include "chart/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "console/failure.hpp"
#include "sys/file_descriptor.hpp"

namespace chart {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw console::FileFailure(what + " " + path + ": " + std::strerror(error));
}

// What an ordinary create would give: 0666 less the umask.
mode_t ordinaryMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file until it has been renamed over its target: removed
// again on every other path.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : name_(target.begin(), target.end()) {
    // Beside the target, so the rename stays on one file system.
    static constexpr char suffix[] = ".XXXXXX";
    name_.insert(name_.end(), suffix, suffix + sizeof suffix);  // with its NUL
    file_ = sys::FileDescriptor(::mkostemp(name_.data(), O_CLOEXEC));
    if (!file_.isOpen()) fail("cannot create", target, errno);
    created_ = true;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    file_.close();
    if (created_) ::unlink(name_.data());
  }

  int fd() const { return file_.get(); }
  bool close() { return file_.close(); }
  const char* name() const { return name_.data(); }
  void renamed() { created_ = false; }

 private:
  std::vector<char> name_;
  sys::FileDescriptor file_;
  bool created_ = false;
};

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("cannot write", path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void replaceFile(const std::string& path, std::string_view bytes) {
  // The C calls would stop the name at a NUL and write somewhere else.
  if (path.find('\0') != std::string::npos) throw console::FileFailure("a file name with a NUL in it");
  TemporaryFile temporary(path);
  if (::fchmod(temporary.fd(), ordinaryMode()) != 0) fail("cannot set the mode of", path, errno);
  writeAll(temporary.fd(), bytes, path);
  if (::fsync(temporary.fd()) != 0) fail("cannot flush", path, errno);
  if (!temporary.close()) fail("cannot close", path, errno);
  if (::rename(temporary.name(), path.c_str()) != 0) fail("cannot replace", path, errno);
  temporary.renamed();
}

}  // namespace chart
