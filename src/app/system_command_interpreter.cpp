#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/command_interpreter.hpp"
#include "console/failure.hpp"

namespace app {

namespace {

// COMSPEC where it is set, as on the program's home platform; otherwise the
// user's own shell. An empty setting counts as none.
std::string interpreterPath() {
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "/bin/sh";
}

console::ShellFailure cannotStart(const std::string& path, int error) {
  return console::ShellFailure("cannot start " + path + ": " + std::strerror(error));
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close(); }
  int get() const { return fd_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Ctrl-C and Ctrl-\ typed at the interpreter are meant for it, not for us.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;
  ~KeyboardSignalsIgnored() {
    sigaction(SIGINT, &savedInterrupt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }

 private:
  struct sigaction savedInterrupt_ {};
  struct sigaction savedQuit_ {};
};

// The terminal goes to the interpreter in its normal modes, with the shell
// screen's header shown above it, and comes back however the run ends.
class TerminalLent {
 public:
  TerminalLent(console::Console& console, int keptRows) : console_(console) {
    console_.present();
    console_.terminal().suspend(keptRows);
  }
  TerminalLent(const TerminalLent&) = delete;
  TerminalLent& operator=(const TerminalLent&) = delete;
  ~TerminalLent() {
    if (!lent_) return;
    try {
      console_.terminal().resume(console_.screen());
    } catch (...) {
      // Already unwinding from the failure that matters.
    }
  }
  void giveBack() {
    lent_ = false;
    console_.terminal().resume(console_.screen());
  }

 private:
  console::Console& console_;
  bool lent_ = true;
};

// The interpreter becomes the terminal's foreground job, so that Ctrl-C and
// Ctrl-Z go to it alone; that is ours to give only while we hold it.
bool canLendForeground() { return isatty(STDIN_FILENO) == 1 && tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void takeBackForeground() {
  // We are a background job until this returns: SIGTTOU must not stop us.
  sigset_t stopOnOutput;
  sigset_t saved;
  sigemptyset(&stopOnOutput);
  sigaddset(&stopOnOutput, SIGTTOU);
  sigprocmask(SIG_BLOCK, &stopOnOutput, &saved);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

// In the child, between fork and exec. An ignored signal would stay ignored
// in the interpreter, so everything we may have changed goes back to normal.
[[noreturn]] void becomeInterpreter(const char* path, char* const argv[], bool ownForeground, int errorPipe) {
  if (ownForeground) {
    setpgid(0, 0);
    (void)signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpid());
  }
  for (int number : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGHUP, SIGTERM}) {
    (void)signal(number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execvp(path, argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(errorPipe, &error, sizeof error);
  _exit(127);
}

// The pipe closes unread when exec succeeds; otherwise it brings the errno.
int execError(int errorPipe) {
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(errorPipe, &error, sizeof error);
    if (got < 0 && errno == EINTR) continue;
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
  }
}

void waitFor(pid_t child, bool ownGroup) {
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(child, &status, WUNTRACED);
    if (ended < 0 && errno == EINTR) continue;
    if (ended == child && WIFSTOPPED(status)) {
      // We have no job control to come back to: a stopped interpreter would
      // leave the program hanging, so it goes on at once.
      kill(ownGroup ? -child : child, SIGCONT);
      continue;
    }
    return;  // ended, whatever its exit status
  }
}

class SystemCommandInterpreter final : public CommandInterpreter {
 public:
  void run(console::Console& console, int keptRows) override {
    const std::string path = interpreterPath();
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::array<char*, 2> argv{name.data(), nullptr};

    TerminalLent lent(console, keptRows);
    const KeyboardSignalsIgnored ignored;
    const bool ownForeground = canLendForeground();
    std::array<int, 2> fds{};
    if (pipe2(fds.data(), O_CLOEXEC) != 0) throw cannotStart(path, errno);
    FileDescriptor errorRead(fds[0]);
    FileDescriptor errorWrite(fds[1]);

    const pid_t child = fork();
    if (child < 0) throw cannotStart(path, errno);
    if (child == 0) becomeInterpreter(path.c_str(), argv.data(), ownForeground, errorWrite.get());

    errorWrite.close();
    const int error = execError(errorRead.get());
    waitFor(child, ownForeground);
    if (ownForeground) takeBackForeground();
    if (error != 0) throw cannotStart(path, error);
    lent.giveBack();
  }
};

}  // namespace

std::unique_ptr<CommandInterpreter> systemCommandInterpreter() {
  return std::make_unique<SystemCommandInterpreter>();
}

}  // namespace app
