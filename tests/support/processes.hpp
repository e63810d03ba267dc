#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace testing_support {

// What /proc tells of a process that is still there (a zombie included).
struct ProcessStatus {
  pid_t pid = 0;
  char state = '?';
  pid_t group = 0;
  std::filesystem::path directory;  // its working directory; empty once it has ended
};

inline std::optional<ProcessStatus> processStatus(pid_t pid) {
  const std::filesystem::path proc = "/proc/" + std::to_string(pid);
  std::string stat;
  try {
    std::ifstream in(proc / "stat");
    stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return std::nullopt;  // gone while it was read
  }
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  ProcessStatus status;
  status.pid = pid;
  pid_t parent = 0;
  std::istringstream(stat.substr(nameEnd + 2)) >> status.state >> parent >> status.group;
  std::error_code error;
  status.directory = std::filesystem::read_symlink(proc / "cwd", error);
  return status;
}

// Processes that still run (not zombies: those have ended, only nobody has
// reaped them), the test program itself aside.
inline std::vector<pid_t> runningProcesses(const std::function<bool(const ProcessStatus&)>& matches) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    if (pid == ::getpid()) continue;
    const std::optional<ProcessStatus> status = processStatus(pid);
    if (status && status->state != 'Z' && status->state != 'X' && matches(*status)) found.push_back(pid);
  }
  return found;
}

inline std::vector<pid_t> runningInGroup(pid_t group) {
  return runningProcesses([group](const ProcessStatus& status) { return status.group == group; });
}

// Started in the directory, or moved there: what a test's commands run in.
inline std::vector<pid_t> runningIn(const std::filesystem::path& directory) {
  const std::filesystem::path where = std::filesystem::canonical(directory);
  return runningProcesses([&where](const ProcessStatus& status) { return status.directory == where; });
}

// True once nothing matches, looked at for up to a second: a killed process
// takes a moment to go.
inline bool noneLeft(const std::function<std::vector<pid_t>()>& left) {
  for (int i = 0; i < 100; ++i) {
    if (left().empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return left().empty();
}

}  // namespace testing_support
