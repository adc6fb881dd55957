// The records folder's URL as the file manager receives it, on each system: the path whole,
// spaces, Hangul and the URL's own marks percent-encoded.
#include "platform/folder_url.h"

#include <gtest/gtest.h>

#include <string>

namespace ramondi::testing {
namespace {

struct UrlCase {
  const char* path;
  PathStyle style;
  const char* url;
};

TEST(FolderUrl, SpacesHangulAndTheUrlsOwnMarksArePercentEncodedOnEachSystem) {
  const UrlCase cases[] = {
      {"/home/kim/.local/share/ramondi/ramondi/session_logs", PathStyle::posix,
       "file:///home/kim/.local/share/ramondi/ramondi/session_logs"},
      {"/media/USB 메모리/라몬디 게임/session_logs", PathStyle::posix,
       "file:///media/USB%20%EB%A9%94%EB%AA%A8%EB%A6%AC/"
       "%EB%9D%BC%EB%AA%AC%EB%94%94%20%EA%B2%8C%EC%9E%84/session_logs"},
      {"/tmp/100%/a#b?c&d", PathStyle::posix, "file:///tmp/100%25/a%23b%3Fc%26d"},
      // A backslash is a Linux file name's own character, not a separator.
      {"/tmp/a\\b", PathStyle::posix, "file:///tmp/a%5Cb"},
      {"C:\\Users\\홍길동\\AppData\\Local\\ramondi\\ramondi\\session_logs", PathStyle::windows,
       "file:///C:/Users/%ED%99%8D%EA%B8%B8%EB%8F%99/AppData/Local/ramondi/ramondi/session_logs"},
      {"D:\\라몬디 게임\\session_logs", PathStyle::windows,
       "file:///D:/%EB%9D%BC%EB%AA%AC%EB%94%94%20%EA%B2%8C%EC%9E%84/session_logs"},
      {"C:/Users/kim/a:b", PathStyle::windows, "file:///C:/Users/kim/a%3Ab"},
      {"\\\\server\\나눔\\기록", PathStyle::windows,
       "file://server/%EB%82%98%EB%88%94/%EA%B8%B0%EB%A1%9D"},
  };
  for (const UrlCase& c : cases) {
    EXPECT_EQ(file_url(c.path, c.style), c.url) << c.path;
  }
}

// Every byte a path may hold comes back from the URL as it was.
TEST(FolderUrl, DecodingTheUrlGivesEveryByteOfThePathBack) {
  std::string path = "/";
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '/') {
      path += static_cast<char>(byte);
    }
  }
  const std::string url = file_url(path, PathStyle::posix);
  ASSERT_EQ(url.rfind("file://", 0), 0u);
  std::string decoded;
  for (std::size_t i = 7; i < url.size(); ++i) {
    if (url[i] == '%') {
      decoded += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      EXPECT_LT(static_cast<unsigned char>(url[i]), 0x80) << "a raw byte in the URL";
      EXPECT_NE(url[i], ' ');
      decoded += url[i];
    }
  }
  EXPECT_EQ(decoded, path);
}

}  // namespace
}  // namespace ramondi::testing
