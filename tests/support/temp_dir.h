// A fresh, empty directory under the system's temporary directory, removed with the object.
#pragma once

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace ramondi::testing {

class TempDir {
 public:
  // The name carries the process, so that directories a crash left behind can be told apart,
  // and a random part, so that tests running side by side never share one.
  TempDir() {
    static std::atomic<int> serial{0};
    static std::mt19937_64 names(std::random_device{}());
#if defined(_WIN32)
    const int process = ::_getpid();
#else
    const int process = static_cast<int>(::getpid());
#endif
    path_ = std::filesystem::temp_directory_path() /
            ("ramondi-test-" + std::to_string(process) + "-" + std::to_string(++serial) + "-" +
             std::to_string(names()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const {
    return path_;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace ramondi::testing
