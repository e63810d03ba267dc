/*
 * Installs signal actions with an empty mask and no flags, so SA_RESTART is not set for a handler
 * installed here.
 */
#include "sys/signal_action.hpp"

namespace sys {

ScopedSignalAction::ScopedSignalAction(int signal, void (*handler)(int)) : signal_(signal) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_, &action, &saved_);
}

// Scopes on the same signal must end in reverse order, or an older saved action replaces a newer
// one.
ScopedSignalAction::~ScopedSignalAction() { ::sigaction(signal_, &saved_, nullptr); }

namespace {

void setAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void setProgramSignalDispositions() {
  setAction(SIGCHLD, SIG_DFL);
  setAction(SIGXFSZ, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace sys
