// The fuzz targets' assertion: a broken invariant aborts the run, so that libFuzzer keeps the
// input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace ramondi::testing {

// Says `what` on stderr and aborts when `condition` is false.
inline void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken invariant: %s\n", what);
    std::abort();
  }
}

}  // namespace ramondi::testing
