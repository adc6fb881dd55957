// The browser build's process set-up leaves the environment alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform_utils.h"
#include "support/env_guard.h"

namespace ramondi {
namespace {

static_assert(IS_WEB_PLATFORM);

TEST(SetupDisplayEnvironmentWebTest, DoesNothing) {
  testing::EnvGuard guard("SDL_AUDIODRIVER");
  testing::unset_env("SDL_AUDIODRIVER");
  setup_display_environment();
  EXPECT_EQ(std::getenv("SDL_AUDIODRIVER"), nullptr);
}

}  // namespace
}  // namespace ramondi
