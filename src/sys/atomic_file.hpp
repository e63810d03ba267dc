#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sys/file.hpp"

namespace sys {

// Replaces the file at path with exactly these bytes, or leaves everything as
// it was, the way careful editors replace a file. A target the user may not
// write, or one that is not a regular file, is refused. A symbolic link is
// followed and its target replaced in the target's own directory. The bytes
// go to a new file there, under a hidden name no longer than the target's, are
// flushed to the disk, get the old file's mode (and its owner and group where
// that is allowed) and are then renamed over it; a new file gets the ordinary
// mode, 0666 less the umask. On any failure the new file is removed again and
// SystemFailure is thrown. The name is used as given: nothing is added or
// interpreted.
void replaceFile(const std::string& path, std::string_view bytes);

// Many files replaced in one directory, each whole or not at all, and made
// durable together: the new bytes go to hidden files in the directory, the
// file system is flushed to the disk once for a group of them (syncfs), and
// only then are they renamed over their names, so that a thousand files cost
// one wait on the disk rather than a thousand. Only the directory itself is opened by its
// path; every file in it is reached from the directory, and a symbolic link
// there is replaced itself, never followed. A file there gets the old file's
// mode (and owner and group where allowed); a new one 0666 less the umask.
// Files may be put from several threads at once.
class DirectoryFiles {
 public:
  // The directory, which must exist; SystemFailure when it cannot be opened.
  explicit DirectoryFiles(const std::string& directory);
  DirectoryFiles(const DirectoryFiles&) = delete;
  DirectoryFiles& operator=(const DirectoryFiles&) = delete;
  // The files put and not yet renamed are removed: the old ones stay.
  ~DirectoryFiles();

  // Writes the bytes of the file called name (no slash) beside it; it takes
  // the name's place with the rest of its group. SystemFailure naming
  // DIRECTORY/NAME when it cannot be written or may not replace what is
  // there (a directory, a file the user may not write).
  void put(const std::string& name, std::string_view bytes);
  // Every file put so far in its place. The texts of those that could not be
  // flushed or renamed ("cannot replace DIR/NAME: ..."); their old files stay.
  std::vector<std::string> finish();

  // Files flushed and renamed together at most.
  static constexpr std::size_t groupSize = 1024;

 private:
  struct Pending {
    std::string name;
    std::string temporary;  // written and closed
  };
  std::vector<std::string> commit(std::vector<Pending>& group);

  std::string directory_;
  File handle_;
  std::mutex mutex_;
  std::vector<Pending> pending_;
  std::vector<std::string> failures_;
};

}  // namespace sys
