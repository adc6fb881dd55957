#include "engine/name_entry.h"

#include "platform/utf8.h"

namespace ramondi {

void NameEntry::start(NamingFor for_whom, int player) {
  *this = NameEntry();
  purpose = for_whom;
  number = player;
}

void NameEntry::type(std::string_view typed) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += decode_utf8(text, pos).length) {
    ++count;
  }
  for (std::size_t pos = 0; pos < typed.size();) {
    const Utf8Char c = decode_utf8(typed, pos);
    if (c.valid && name_character(c.code_point) && count < PLAYER_NAME_MAX_CHARS) {
      text += typed.substr(pos, c.length);
      ++count;
    }
    pos += c.length;
  }
  composition.clear();
  problem.reset();
}

void NameEntry::erase() {
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += decode_utf8(text, pos).length) {
    last = pos;
  }
  text.erase(last);
  problem.reset();
}

}  // namespace ramondi
