// Sets and restores environment variables, the same way on POSIX and Windows.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace ramondi::testing {

// On Windows the C library passes the change on to the system's copy of the environment. An empty
// value there removes the variable, so "present but empty" cannot be set on Windows.
inline void set_env(const std::string& name, const std::string& value) {
#if defined(_WIN32)
  _putenv_s(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unset_env(const std::string& name) {
#if defined(_WIN32)
  _putenv_s(name.c_str(), "");
#else
  unsetenv(name.c_str());
#endif
}

// Restores one environment variable, present or absent, when the scope ends.
class EnvGuard {
 public:
  explicit EnvGuard(std::string name) : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) {
      saved_ = value;
    }
  }
  ~EnvGuard() {
    if (saved_) {
      set_env(name_, *saved_);
    } else {
      unset_env(name_);
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace ramondi::testing
