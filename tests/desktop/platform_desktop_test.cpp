// The desktop build's process set-up, and its indifference to any host page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_utils.h"
#include "support/env_guard.h"
#include "support/events.h"
#include "support/fake_web_host.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

namespace ramondi {
namespace {

static_assert(!IS_WEB_PLATFORM);

TEST(SetupDisplayEnvironmentTest, AudioDriverOnlyWhenAbsent) {
#if !defined(__linux__)
  GTEST_SKIP() << "only the Linux desktop chooses an audio driver";
#endif
  struct Case {
    const char* name;
    std::optional<std::string> before;
    std::string after;
  };
  const Case cases[] = {
      {"absent", std::nullopt, "pulseaudio"},
      {"empty", "", ""},
      {"alsa", "alsa", "alsa"},
      {"pulseaudio", "pulseaudio", "pulseaudio"},
  };
  for (const Case& c : cases) {
    testing::EnvGuard guard("SDL_AUDIODRIVER");
    if (c.before) {
      testing::set_env("SDL_AUDIODRIVER", *c.before);
    } else {
      testing::unset_env("SDL_AUDIODRIVER");
    }
    setup_display_environment();
    const char* value = std::getenv("SDL_AUDIODRIVER");
    ASSERT_NE(value, nullptr) << c.name;
    EXPECT_EQ(value, c.after) << c.name;
  }
}

TEST(WindowFramebufferTest, OnlyDriversWithTheirOwnFramebuffer) {
  const std::pair<const char*, bool> cases[] = {
      {"x11", true},      {"windows", true}, {"offscreen", true}, {"dummy", true},
      {"wayland", false}, {"cocoa", false},  {"KMSDRM", false},   {"", false},
  };
  for (const auto& [driver, own] : cases) {
    EXPECT_EQ(has_own_framebuffer(driver), own) << driver;
  }
}

TEST(WindowFramebufferTest, AsksForItAfterInitUnlessTheUserChose) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  {
    testing::EnvGuard guard("SDL_FRAMEBUFFER_ACCELERATION");
    testing::set_env("SDL_FRAMEBUFFER_ACCELERATION", "1");
    choose_window_framebuffer();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "1");
  }
  choose_window_framebuffer();
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(ResourceBaseTest, AnInstalledProgramFindsItsFilesApartFromIt) {
  struct Case {
    const char* name;
    std::vector<const char*> dirs;  // made under the temporary root
    const char* program;
    const char* base;
  };
  const Case cases[] = {
      {"build tree", {"build/assets"}, "build", "build"},
      {"installed", {"usr/bin", "usr/share/ramondi/assets"}, "usr/bin", "usr/share/ramondi"},
      {"assets beside it win",
       {"usr/bin/assets", "usr/share/ramondi/assets"},
       "usr/bin",
       "usr/bin"},
      {"share without assets", {"usr/bin", "usr/share/ramondi"}, "usr/bin", "usr/bin"},
      {"nothing anywhere", {"usr/bin"}, "usr/bin", "usr/bin"},
  };
  for (const Case& c : cases) {
    const testing::TempDir root;
    for (const char* dir : c.dirs) {
      std::filesystem::create_directories(root.path() / dir);
    }
    EXPECT_EQ(resource_base_of(root.path() / c.program), root.path() / c.base) << c.name;
  }
}

TEST(PointerDesktopTest, IgnoresAnInstalledHost) {
  testing::FakeWebHost host;
  host.metrics = CanvasMetrics{0, 0, 720, 450, 0, 0, 1280, 800};
  const testing::InstalledHost installed(&host);
  const SurfacePtr screen = testing::make_surface(1440, 900, {});
  EXPECT_EQ(get_touch_pos(testing::finger_event(0.5F, 0.25F), screen.get()),
            (PointerPos{720, 225}));
  EXPECT_EQ(_get_web_canvas_metrics(), std::nullopt);
  EXPECT_EQ(_map_web_client_to_screen(screen.get(), 360, 225), std::nullopt);
  EXPECT_EQ(host.count("canvasMetrics"), 0) << "the desktop build read the canvas metrics";
}

// Copies of a program running at once take the lowest number free, and free it when they end.
TEST(CopyNumberTest, CopiesTakeTheLowestFreeNumber) {
  const std::string name = "copy-number-test-" + std::to_string(SDL_GetTicks64());
  std::optional<CopyNumber> first(std::in_place, name);
  const CopyNumber second(name);
  EXPECT_EQ(first->number(), 0);
  EXPECT_EQ(second.number(), 1);
  EXPECT_EQ(CopyNumber(name).number(), 2) << "while the first two run";
  first.reset();
  CopyNumber again(name);
  EXPECT_EQ(again.number(), 0) << "the first's number is free once it ends";
  const CopyNumber moved(std::move(again));
  EXPECT_EQ(moved.number(), 0);
  EXPECT_EQ(CopyNumber(name).number(), 2) << "the moved copy still holds its number";
  EXPECT_EQ(CopyNumber(name + "-other").number(), 0) << "another program's copies count apart";
  EXPECT_EQ(CopyNumber().number(), 0);
}

}  // namespace
}  // namespace ramondi
