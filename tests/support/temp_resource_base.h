// A fresh, empty directory installed as the resource base for the lifetime of the object; the
// program's own base comes back and the directory is removed afterwards.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform/platform_utils.h"

namespace ramondi::test {

class TempResourceBase {
 public:
  TempResourceBase() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("ramondi-base-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    set_resource_base(dir_);
  }
  ~TempResourceBase() {
    set_resource_base({});
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  TempResourceBase(const TempResourceBase&) = delete;
  TempResourceBase& operator=(const TempResourceBase&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // Where `relative` lies under the base, with its parent directories created.
  std::filesystem::path prepare(std::string_view relative) const {
    const auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    return path;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace ramondi::test
