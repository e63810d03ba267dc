#include "sys/inherited_children.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "sys/file_descriptor.hpp"

namespace sys {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto endGrace = 200ms;
constexpr auto exitPollPause = 10ms;
// Each round ends what the one before left orphaned; a tree that forks
// faster than it is killed is not followed for ever.
constexpr int mostRounds = 50;

struct ProcessStat {
  char state = '?';
  pid_t parent = 0;
  pid_t group = 0;
};

// What /proc/PID/stat tells, or nothing once the process is gone. Any process
// may end while it is read, and its file then fails to read.
std::optional<ProcessStat> statOf(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.isOpen()) return std::nullopt;
  // The name is at most 16 bytes, so the fields wanted are well within this.
  std::array<char, 512> buffer{};
  ssize_t got = -1;
  do {
    got = ::read(file.get(), buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return std::nullopt;
  const std::string_view stat(buffer.data(), static_cast<std::size_t>(got));
  // The name in parentheses may hold anything, blanks and ')' included.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string_view::npos || nameEnd + 4 >= stat.size()) return std::nullopt;
  ProcessStat fields;
  fields.state = stat[nameEnd + 2];
  const char* const end = stat.data() + stat.size();
  const auto parent = std::from_chars(stat.data() + nameEnd + 4, end, fields.parent);
  if (parent.ec != std::errc() || parent.ptr == end) return std::nullopt;
  if (std::from_chars(parent.ptr + 1, end, fields.group).ec != std::errc()) return std::nullopt;
  return fields;
}

// Every process in /proc that matches.
template <typename Matches>
std::vector<pid_t> processes(Matches matches) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent* entry = ::readdir(proc)) {
    pid_t pid = 0;
    const std::string_view name(entry->d_name);
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0) continue;
    const std::optional<ProcessStat> stat = statOf(pid);
    if (stat && matches(pid, *stat)) found.push_back(pid);
  }
  ::closedir(proc);
  return found;
}

std::vector<pid_t> childrenOfOurs(std::span<const pid_t> kept) {
  const pid_t self = ::getpid();
  return processes([self, kept](pid_t pid, const ProcessStat& stat) {
    return stat.parent == self && std::find(kept.begin(), kept.end(), pid) == kept.end();
  });
}

void signalWithGroup(pid_t pid, int signal) {
  // An unreaped child holds its group id, so the group cannot be another's.
  if (::getpgid(pid) == pid) ::kill(-pid, signal);
  ::kill(pid, signal);
  if (signal != SIGKILL) ::kill(pid, SIGCONT);
}

bool reaped(pid_t pid) {
  int status = 0;
  const pid_t ended = ::waitpid(pid, &status, WNOHANG);
  return ended == pid || (ended < 0 && errno == ECHILD);
}

}  // namespace

ScopedSubreaper::ScopedSubreaper() {
  (void)::prctl(PR_GET_CHILD_SUBREAPER, &saved_);
  (void)::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

ScopedSubreaper::~ScopedSubreaper() { (void)::prctl(PR_SET_CHILD_SUBREAPER, saved_); }

bool groupRuns(pid_t group) {
  return !processes([group](pid_t, const ProcessStat& stat) {
            return stat.group == group && stat.state != 'Z' && stat.state != 'X';
          }).empty();
}

void endInheritedChildren(std::span<const pid_t> kept) {
  for (int round = 0; round < mostRounds; ++round) {
    std::vector<pid_t> left = childrenOfOurs(kept);
    if (left.empty()) return;
    for (const pid_t pid : left) signalWithGroup(pid, SIGTERM);
    const Clock::time_point giveUp = Clock::now() + endGrace;
    for (;;) {
      std::erase_if(left, reaped);
      if (left.empty() || Clock::now() >= giveUp) break;
      std::this_thread::sleep_for(exitPollPause);
    }
    for (const pid_t pid : left) {
      signalWithGroup(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
}

}  // namespace sys
