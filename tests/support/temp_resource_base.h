// A fresh, empty directory installed as the resource base for the lifetime of the object; the
// program's own base comes back and the directory is removed afterwards.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/platform_utils.h"
#include "support/temp_dir.h"

namespace ramondi::testing {

class TempResourceBase {
 public:
  TempResourceBase() { set_resource_base(dir_.path()); }
  ~TempResourceBase() { set_resource_base({}); }
  TempResourceBase(const TempResourceBase&) = delete;
  TempResourceBase& operator=(const TempResourceBase&) = delete;

  const std::filesystem::path& dir() const { return dir_.path(); }
  // Where `relative` lies under the base, with its parent directories created.
  std::filesystem::path prepare(std::string_view relative) const {
    const auto path = dir_.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    return path;
  }

 private:
  testing::TempDir dir_;
};

}  // namespace ramondi::testing
