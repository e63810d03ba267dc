#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// A fresh directory that is the current directory while this lives, for the
// files a page writes; removed with everything in it afterwards.
class InTemporaryDirectory {
 public:
  InTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "teleopt-test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    }
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  ~InTemporaryDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }
  InTemporaryDirectory(const InTemporaryDirectory&) = delete;
  InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
  std::filesystem::path directory_;
};

}  // namespace testing_support
