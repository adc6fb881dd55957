// Platform names, resource paths, the font candidates and the UI font's fallback chain, each
// case in its own resource base holding copies of real fonts under the candidates' names, so
// that the opened face tells which candidate served.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/default_font.h"
#include "platform/platform_utils.h"
#include "support/env_guard.h"
#include "support/files.h"
#include "support/temp_resource_base.h"

namespace ramondi {
namespace {

constexpr const char* NANUM_DIR = "/usr/share/fonts/truetype/nanum/";
// Three families from fonts-nanum, none of them the system font.
constexpr const char* GOTHIC = "NanumGothic.ttf";
constexpr const char* MYEONGJO = "NanumMyeongjo.ttf";
constexpr const char* BARUN = "NanumBarunGothic.ttf";
constexpr const char* GARBAGE = "garbage";
constexpr const char* EMPTY = "empty";
constexpr const char* DIRECTORY = "directory";
constexpr const char* SYSTEM_FAMILY = "Noto Sans CJK KR";

struct PlacedFile {
  const char* relative_path;
  const char* content;  // a Nanum file name, or GARBAGE, EMPTY or DIRECTORY
};

void place(const testing::TempResourceBase& base, const PlacedFile& file) {
  const auto path = base.prepare(file.relative_path);
  const std::string content = file.content;
  if (content == DIRECTORY) {
    std::filesystem::create_directory(path);
  } else if (content == EMPTY) {
    testing::write_file(path, "");
  } else if (content == GARBAGE) {
    testing::write_file(path, "this is not a TrueType file \x01\x02\x03\xff");
  } else {
    std::filesystem::copy_file(std::string(NANUM_DIR) + content, path);
  }
}

std::string family_of(const Font& font) {
  const char* family = TTF_FontFaceFamilyName(font.ttf());
  return family ? family : "";
}

TEST(PlatformTest, GetPlatformNamesTheKnownSystems) {
  struct Case {
    const char* identifier;
    const char* platform;
  };
  constexpr Case cases[] = {
      {"win32", "Windows"},       {"windows", "Windows"},       {"darwin", "macOS"},
      {"darwin23", "macOS"},      {"linux", "Linux"},           {"linux2", "Linux"},
      {"freebsd13", "freebsd13"}, {"emscripten", "emscripten"}, {"", ""},
      {"xwin", "xwin"},           {"Linux", "Linux"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get_platform(c.identifier), c.platform) << c.identifier;
  }
}

#if defined(_WIN32)
TEST(PlatformTest, ThisHostIsWindowsWithTheMalgunFamily) {
  EXPECT_EQ(platform_identifier(), "win32");
  EXPECT_EQ(get_platform(), "Windows");
  EXPECT_TRUE(is_windows());
  EXPECT_FALSE(is_linux());
  EXPECT_FALSE(is_macos());
  EXPECT_EQ(get_font_name(), "malgungothic");
}

TEST(FindSystemFontTest, MalgunGothicIsTheFileInTheWindowsFontsFolder) {
  testing::TempResourceBase base;
  const testing::EnvGuard windir("WINDIR");
  testing::set_env("WINDIR", base.dir().string());
  EXPECT_EQ(find_system_font("Malgun Gothic"), std::nullopt) << "no file there yet";
  const std::filesystem::path file = base.prepare("Fonts/malgun.ttf");
  testing::write_file(file, "only the name is looked at");
  const auto found = find_system_font("Malgun Gothic");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(std::filesystem::path(found->first), file);
  EXPECT_EQ(found->second, 0);
  EXPECT_EQ(find_system_font("notosanscjkkr"), std::nullopt) << "no fontconfig to ask";
}
#endif

TEST(PlatformTest, ThisHostIsLinuxWithTheNotoFamily) {
#if !defined(__linux__)
  GTEST_SKIP() << "runs on Linux";
#endif
  EXPECT_EQ(platform_identifier(), "linux");
  EXPECT_EQ(get_platform(), "Linux");
  EXPECT_TRUE(is_linux());
  EXPECT_FALSE(is_windows());
  EXPECT_FALSE(is_macos());
  EXPECT_EQ(get_font_name(), "notosanscjkkr");
}

TEST(ResourcePathTest, OwnBaseIsTheExecutablesDirectory) {
  set_resource_base({});
  const auto base = resource_base();
  EXPECT_TRUE(base.is_absolute());
  EXPECT_TRUE(base.has_filename()) << base;
#if defined(_WIN32)
  wchar_t own[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, own, MAX_PATH), 0u);
  const std::filesystem::path exe(own);
#else
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
#endif
  EXPECT_TRUE(std::filesystem::equivalent(base, exe.parent_path())) << base;
}

TEST(ResourcePathTest, JoinsWithoutNormalisingOrTesting) {
  testing::TempResourceBase base;
#if defined(_WIN32)
  const std::string root = base.dir().string() + "\\";
#else
  const std::string root = base.dir().string() + "/";
#endif
  EXPECT_EQ(get_resource_path("assets/icons/none.png"), root + "assets/icons/none.png");
  EXPECT_EQ(get_resource_path("assets/../x//y"), root + "assets/../x//y");
  EXPECT_EQ(get_resource_path(FONT_RELATIVE_PATH), root + "assets/fonts/malgun.ttf");
}

TEST(FontPathTest, FirstExistingCandidateInOrder) {
  struct Case {
    const char* name;
    std::vector<PlacedFile> files;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"all three",
       {{"assets/fonts/malgun.ttf", GOTHIC},
        {"malgun.ttf", MYEONGJO},
        {"NotoSansKR-VF.ttf", BARUN}},
       "assets/fonts/malgun.ttf"},
      {"base malgun before base noto",
       {{"malgun.ttf", MYEONGJO}, {"NotoSansKR-VF.ttf", BARUN}},
       "malgun.ttf"},
      {"base noto", {{"NotoSansKR-VF.ttf", BARUN}}, "NotoSansKR-VF.ttf"},
      {"noto under assets does not count", {{"assets/fonts/NotoSansKR-VF.ttf", BARUN}}, {}},
      {"malgun in another folder does not count", {{"fonts/malgun.ttf", GOTHIC}}, {}},
      {"an empty file exists", {{"assets/fonts/malgun.ttf", EMPTY}}, "assets/fonts/malgun.ttf"},
      {"a directory exists", {{"malgun.ttf", DIRECTORY}}, "malgun.ttf"},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    testing::TempResourceBase base;
    for (const PlacedFile& file : c.files) {
      place(base, file);
    }
    const auto path = get_font_path();
    if (c.expected) {
      EXPECT_EQ(path, get_resource_path(*c.expected)) << c.name;
    } else {
      EXPECT_EQ(path, std::nullopt) << c.name;
    }
  }
}

TEST(LoadUiFontTest, CandidateElseSystemFont) {
#if defined(_WIN32)
  GTEST_SKIP() << "asks fontconfig for Debian's fonts";
#endif
  struct Case {
    const char* name;
    std::vector<PlacedFile> files;
    const char* family;
    const char* opened_file;  // the Nanum file whose face is expected, or null for the system
  };
  const Case cases[] = {
      {"assets malgun wins",
       {{"assets/fonts/malgun.ttf", GOTHIC}, {"malgun.ttf", MYEONGJO}},
       "NanumGothic",
       GOTHIC},
      {"base malgun", {{"malgun.ttf", MYEONGJO}}, "NanumMyeongjo", MYEONGJO},
      {"base noto", {{"NotoSansKR-VF.ttf", BARUN}}, "NanumBarunGothic", BARUN},
      {"damaged assets malgun skips the base malgun",
       {{"assets/fonts/malgun.ttf", GARBAGE}, {"malgun.ttf", MYEONGJO}},
       SYSTEM_FAMILY,
       nullptr},
      {"empty assets malgun skips the base malgun",
       {{"assets/fonts/malgun.ttf", EMPTY}, {"malgun.ttf", MYEONGJO}},
       SYSTEM_FAMILY,
       nullptr},
      {"unreadable base malgun skips the base noto",
       {{"malgun.ttf", DIRECTORY}, {"NotoSansKR-VF.ttf", BARUN}},
       SYSTEM_FAMILY,
       nullptr},
      {"only noto under assets",
       {{"assets/fonts/NotoSansKR-VF.ttf", BARUN}},
       SYSTEM_FAMILY,
       nullptr},
      {"no file", {}, SYSTEM_FAMILY, nullptr},
  };
  constexpr int SIZE = 41;
  for (const Case& c : cases) {
    testing::TempResourceBase base;
    for (const PlacedFile& file : c.files) {
      place(base, file);
    }
    const Font font = load_ui_font(SIZE);
    ASSERT_NE(font.ttf(), nullptr) << c.name;
    EXPECT_EQ(family_of(font), c.family) << c.name;
    if (c.opened_file) {
      // Opened at the requested size: the same metrics as the file opened directly.
      FontPtr direct(TTF_OpenFont((std::string(NANUM_DIR) + c.opened_file).c_str(), SIZE));
      ASSERT_NE(direct, nullptr);
      EXPECT_EQ(TTF_FontHeight(font.ttf()), TTF_FontHeight(direct.get())) << c.name;
    }
  }
}

#if !defined(_WIN32)  // FIFOs and devices at a file path are POSIX's
// A font path that is a FIFO nobody writes, or a device, would hold the start for ever: each
// is passed over as a damaged file is, in a child that an alarm ends should it hang.
TEST(LoadUiFontTest, AFontPathThatIsAFifoOrADeviceIsNeverOpened) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
    testing::TempResourceBase base;
    const auto path = base.prepare("assets/fonts/malgun.ttf");
    if (fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", path);
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(20);
      const Font font = load_ui_font(30);
      ::_exit(family_of(font) == SYSTEM_FAMILY ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "the start hung: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the system font serves";
  }
}
#endif

TEST(LoadUiFontTest, SystemFontAtTheRequestedSize) {
#if defined(_WIN32)
  GTEST_SKIP() << "asks fontconfig for Debian's fonts";
#endif
  testing::TempResourceBase base;
  const auto system_font = find_system_font(get_font_name());
  ASSERT_TRUE(system_font);
  for (int size : {25, 34, 49, 67}) {
    const Font font = load_ui_font(size);
    FontPtr direct(TTF_OpenFontIndex(system_font->first.c_str(), size, system_font->second));
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(TTF_FontHeight(font.ttf()), TTF_FontHeight(direct.get())) << size;
    EXPECT_STREQ(TTF_FontFaceStyleName(font.ttf()), "Regular") << size;
  }
}

TEST(FindSystemFontTest, MatchesNormalisedFamiliesOnly) {
#if defined(_WIN32)
  GTEST_SKIP() << "asks fontconfig for Debian's fonts";
#endif
  struct Case {
    const char* family;
    bool found;
  };
  constexpr Case cases[] = {
      {"notosanscjkkr", true},
      {"Noto Sans CJK KR", true},
      {"NOTOSANSCJKKR", true},
      {" noto\tsans cjk kr ", true},
      {"nanumgothic", true},
      // Names fontconfig would answer with a substitute, or that only begin like a family.
      {"ramondimadeupfamily", false},
      {"malgungothic", false},
      {"notosanscjk", false},
      {"sans", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const auto font = find_system_font(c.family);
    EXPECT_EQ(font.has_value(), c.found) << c.family;
  }
}

TEST(FindSystemFontTest, PrefersTheRegularStyle) {
#if defined(_WIN32)
  GTEST_SKIP() << "asks fontconfig for Debian's fonts";
#endif
  const auto font = find_system_font("notosanscjkkr");
  ASSERT_TRUE(font);
  if (!TTF_WasInit()) {
    ASSERT_EQ(TTF_Init(), 0);
  }
  FontPtr opened(TTF_OpenFontIndex(font->first.c_str(), 20, font->second));
  ASSERT_NE(opened, nullptr) << font->first;
  EXPECT_STREQ(TTF_FontFaceFamilyName(opened.get()), SYSTEM_FAMILY);
  EXPECT_STREQ(TTF_FontFaceStyleName(opened.get()), "Regular");
}

TEST(DefaultFontTest, OpensAtEveryUsedSize) {
  int previous_height = 0;
  for (int size = 25; size <= 67; ++size) {
    const Font font = load_default_font(size);
    ASSERT_NE(font.ttf(), nullptr) << size;
    const int height = TTF_FontHeight(font.ttf());
    EXPECT_GE(height, previous_height) << size;
    EXPECT_GE(height, size) << size;
    previous_height = height;
  }
  EXPECT_GT(previous_height, TTF_FontHeight(load_default_font(25).ttf()));
}

// The texts of the name records of a TrueType file, UTF-16 code units as they are stored.
std::vector<std::u16string> name_records(std::span<const unsigned char> font) {
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(font[at] << 8 | font[at + 1]);
  };
  const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
  std::vector<std::u16string> texts;
  for (unsigned table = 0; table < u16(4); ++table) {
    const std::size_t entry = 12 + 16 * std::size_t{table};
    if (std::string(font.begin() + entry, font.begin() + entry + 4) != "name") {
      continue;
    }
    const std::size_t name = u32(entry + 8);
    const std::size_t strings = name + u16(name + 4);
    for (unsigned record = 0; record < u16(name + 2); ++record) {
      const std::size_t at = name + 6 + 12 * std::size_t{record};
      std::u16string text;
      for (unsigned i = 0; i + 1 < u16(at + 8); i += 2) {
        text += static_cast<char16_t>(u16(strings + u16(at + 10) + i));
      }
      texts.push_back(text);
    }
  }
  return texts;
}

// "Nanum" is a Reserved Font Name of the OFL, which a cut-down copy may not carry.
TEST(DefaultFontTest, CarriesAFamilyNameOfItsOwn) {
  const Font font = load_default_font(30);
  EXPECT_EQ(family_of(font), "Ramondi Gothic");
  EXPECT_GT(TTF_GlyphIsProvided32(font.ttf(), U'라'), 0);
  const std::vector<std::u16string> texts = name_records(default_font_data());
  ASSERT_GE(texts.size(), 6U);
  bool has_copyright = false;
  for (const std::u16string& text : texts) {
    EXPECT_EQ(text.find(u"Nanum"), std::u16string::npos);
    EXPECT_EQ(text.find(u"나눔"), std::u16string::npos);
    has_copyright = has_copyright || text.find(u"Copyright") != std::u16string::npos;
  }
  EXPECT_TRUE(has_copyright) << "the copyright notice stays";
}

}  // namespace
}  // namespace ramondi
