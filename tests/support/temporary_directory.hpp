#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

// A fresh directory under the system's temporary one, removed with
// everything in it when this goes: also when a failed assertion ends the
// test early.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(std::string_view name = "teleopt-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    }
    path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A fresh directory that is the current directory while this lives, for the
// files a page writes; removed with everything in it afterwards.
class InTemporaryDirectory {
 public:
  InTemporaryDirectory() { std::filesystem::current_path(directory_.path()); }
  ~InTemporaryDirectory() { std::filesystem::current_path(previous_); }
  InTemporaryDirectory(const InTemporaryDirectory&) = delete;
  InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

  const std::filesystem::path& directory() const { return directory_.path(); }

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
  TemporaryDirectory directory_;
};

}  // namespace testing_support
