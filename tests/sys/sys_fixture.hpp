#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "support/temporary_directory.hpp"

namespace sys_testing {

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A test in a fresh directory of its own, the current one while it runs.
class DirectoryTest : public ::testing::Test {
 protected:
  std::filesystem::path at(const std::string& name) const { return here_.directory() / name; }
  const std::filesystem::path& directory() const { return here_.directory(); }

  // The names in a directory, hidden ones included.
  static std::set<std::string> entriesIn(const std::filesystem::path& where) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(where)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  testing_support::InTemporaryDirectory here_;
};

// Runs check in a child process and gives its exit status, so that what it
// changes (signal actions, limits, the user) stays out of the test program.
// 128 + the signal when a signal ended it.
inline int inChild(const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child == 0) _exit(check());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The unprivileged user that root tests a permission rule as: root passes
// every mode check, so the rule shows only for someone else.
constexpr uid_t nobodyUser = 65534;
constexpr gid_t nobodyGroup = 65534;

// In a child: becomes nobody when running as root. False when that failed.
inline bool becomeUnprivileged() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(nobodyGroup) == 0 && ::setuid(nobodyUser) == 0;
}

}  // namespace sys_testing
