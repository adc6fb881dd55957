// UTF-8 decoding that accepts arbitrary bytes: a byte that does not start a well-formed
// sequence decodes alone, so every text can be walked to its end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace ramondi {

struct Utf8Char {
  char32_t code_point = 0;  // U+FFFD for an invalid byte
  std::size_t length = 1;   // bytes taken, at least 1
  bool valid = true;
};

// The character starting at byte `pos`, which must be less than text.size(). Overlong forms,
// surrogates, values above U+10FFFF and truncated sequences are invalid and take one byte.
Utf8Char decode_utf8(std::string_view text, std::size_t pos);

// The text with every invalid byte and every NUL replaced by U+FFFD, so that C-string APIs
// see all of it.
std::string sanitize_utf8(std::string_view text);

// Paths to and from the UTF-8 that SDL and this program use. A path made from a narrow string,
// and path::string(), take the ANSI code page on Windows, which cannot hold every name (a
// folder named in Hangul on a Western system), so every conversion goes through these.
std::filesystem::path path_from_utf8(std::string_view text);
std::string path_to_utf8(const std::filesystem::path& path);

}  // namespace ramondi
