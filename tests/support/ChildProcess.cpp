/*
 * Runs a function in a forked child, as an unprivileged user on request, and turns its end into
 * one number.
 */
#include "support/ChildProcess.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testing_support {

unsigned UnprivilegedUid() { return ::geteuid() == 0 ? 65534 : ::geteuid(); }

int RunInChild(const std::function<int()>& body, bool unprivileged) {
  // Output still buffered here would be copied into the child and printed twice.
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    // The user id goes last, because without root the groups can no longer be changed.
    if (unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(125);
    int code = body();
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1000;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace testing_support
