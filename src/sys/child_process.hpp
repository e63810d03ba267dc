#pragma once

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sys/file_descriptor.hpp"
#include "sys/inherited_children.hpp"
#include "sys/ready_wait.hpp"

namespace sys {

struct ChildOptions {
  int input = -1;              // becomes its standard input; -1 keeps ours
  bool discardOutput = false;  // standard output and error go to /dev/null
  bool ownGroup = false;       // a process group of its own, ended as a whole
  bool foreground = false;     // that group holds the terminal on standard input while it runs
  // What it starts in a session or group of its own is ended with it too:
  // this process inherits it as a subreaper until the child has ended.
  bool endEscapees = false;
};

// A child process, started with the default action for every signal this
// program changes and nothing blocked, and ended and reaped on every path.
class ChildProcess {
 public:
  enum class Wait { Ended, TimedOut, Interrupted };

  // Starts program (looked up in PATH when it has no slash) with these
  // arguments, the first being its name. Throws SystemFailure when it
  // cannot be started, a failed exec included.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const ChildOptions& options);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child still there is ended.
  ~ChildProcess();

  pid_t pid() const { return pid_; }

  // Until the child has ended, the deadline passed or one of the
  // interruptions reported anything. Once it has ended it is reaped and
  // whatever it left in its group is ended too.
  Wait waitUntil(Deadline deadline, std::span<const pollfd> interruptions);

  // Blocks until it ends, however long that takes, or until one of the
  // interruptions reports anything (false then; the child runs on). A child
  // that stops is continued: there is no job control here to bring it back.
  bool waitForEnd(std::span<const pollfd> interruptions = {});

  // Ended by exiting with status 0 (false while it runs).
  bool succeeded() const { return reaped_ && succeeded_; }

  // Ends the child and its group now: SIGTERM, SIGKILL for what is still
  // there after a short grace, and the child reaped.
  void end();

 private:
  // Whether the child has exited (not yet reaped), and how.
  bool hasExited();
  void reap();
  void endRestOfGroup();
  void endEscapees();
  void signalAll(int signal) const;
  void takeBackTerminal();

  pid_t pid_ = -1;
  FileDescriptor exitNotice_;  // a pidfd: readable once the child has exited
  bool ownGroup_ = false;
  bool foreground_ = false;
  bool exited_ = false;
  bool reaped_ = false;
  bool succeeded_ = false;
  std::unique_ptr<ScopedSubreaper> subreaper_;  // set while escapees are to be ended
};

}  // namespace sys
