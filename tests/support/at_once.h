// Work run in several processes at the same moment, for tests of what processes share (POSIX
// only: Windows has no fork).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace ramondi::testing {

// Runs `body(0)` … `body(count - 1)`, each in a child process of its own, held at a gate until
// all have been made. Gives each child's exit status in order: what `body` gave, 1 when it threw,
// 2 when the gate failed, and -1 for a child that could not be made or waited for.
inline std::vector<int> run_at_once(int count, const std::function<int(int)>& body) {
  std::vector<int> statuses(static_cast<std::size_t>(count), -1);
  int gate[2];
  if (::pipe(gate) != 0) {
    return statuses;
  }
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char go = 0;
      int status = ::read(gate[0], &go, 1) == 0 ? 0 : 2;  // the gate opens when it closes
      try {
        const int result = body(i);
        status = status == 0 ? result : status;
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    if (children[i] > 0 && ::waitpid(children[i], &status, 0) == children[i] && WIFEXITED(status)) {
      statuses[i] = WEXITSTATUS(status);
    }
  }
  return statuses;
}

}  // namespace ramondi::testing
