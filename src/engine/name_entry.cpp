/*
 * Edits a name one UTF-8 character at a time and carries the finished name into the roster. A
 * NameEntry holds one round of naming: start resets it, type and erase change its text and clear
 * the last problem, and take_name either records a problem, stores the name or restarts the entry
 * for a second player.
 */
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
    // The limit counts code points, not bytes. With one place left and three fitting characters
    // typed, the first is kept and the other two are skipped.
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
    // Ends at the start of the last character: "소나무" has starts at 0, 3 and 6, so erasing from 6
    // leaves "소나". Empty text stays empty.
    last = pos;
  }
  text.erase(last);
  problem.reset();
}

NamingFor naming_to_add(const PlayerRoster& roster) {
  const Player* first = roster.find(FIRST_PLAYER);
  return first && first->name.empty() ? NamingFor::first : NamingFor::added;
}

NameTaken take_name(NameEntry& entry, PlayerRoster& roster, std::string& note) {
  roster.load();
  const int self = entry.purpose == NamingFor::added ? 0 : entry.number;
  const NameProblem problem = name_problem(entry.text, roster.players(), self);
  if (problem != NameProblem::none) {
    entry.problem = problem;
    return NameTaken::refused;
  }
  if (entry.purpose == NamingFor::added) {
    bool kept = false;
    roster.add(entry.text, kept);
    note = kept ? "players_added" : "players_not_kept";
  } else {
    note = roster.rename(entry.number, entry.text) ? "" : "players_not_kept";
  }
  if (entry.purpose == NamingFor::first && roster.players().size() == 1) {
    // The first player has a name now; the one being added is asked next.
    entry.start(NamingFor::added, 0);
    return NameTaken::next;
  }
  return NameTaken::done;
}

std::string_view remove_or_put_back(PlayerRoster& roster, const Player& player) {
  if (!player.removed && roster.listed().size() <= 1) {
    return "players_last_stays";
  }
  const bool kept = roster.set_removed(player.number, !player.removed);
  // player.removed must still hold the value from before the change here, so pass a copy, not an
  // element of the roster.
  return !kept ? "players_not_kept" : player.removed ? "players_put_back_done" : "players_removed";
}

std::string_view name_problem_key(NameProblem problem) {
  switch (problem) {
    case NameProblem::blank:
      return "name_blank";
    case NameProblem::taken:
      return "name_taken";
    default:
      return "name_unfit";
  }
}

}  // namespace ramondi
