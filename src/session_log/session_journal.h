// The open session's journal: a small file beside the session file, replaced whole at the
// session's start and after each answer and removed when its row is written, so that a session
// whose program is killed (a crash, SIGKILL, a power cut) still becomes a row at the next start.
// Each running copy of the game keeps its own, named for it (journal_file_name), so that two
// copies playing in one folder never write over each other's open session.
//
// Its bytes: UTF-8 lines, each ended by LF. The first line names the game and the format:
//   <game key> journal 1
// then one key=value line for each of these keys, in this order:
//   owner            the process that keeps it (SessionFileEnv::process_identity)
//   session          a random name of the session, told apart from the owner's other sessions
//   started_at       the local date and time of the start, in microseconds (LocalDateTime)
//   last_answer_at   the same of the last answer; empty before the first
//   duration_micros  the steady clock's time from the start to the last answer
//   language         the session's language
//   levels_cleared, correct_actions, wrong_actions, hints_used, restarts, score
// Bytes that do not read so are a damaged journal.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "session_log/shared_session_logger.h"

namespace ramondi {

inline constexpr std::string_view JOURNAL_FILE_SUFFIX = "_journal.txt";

// `<game key>_<owner>_journal.txt`, each byte of the owner but a letter or digit as '-'.
std::string journal_file_name(std::string_view game_key, std::string_view owner);
// Whether `name` is a journal of the game: one named for its owner, or the one that versions
// before kept for every copy, `<game key>_journal.txt`.
bool is_journal_name(std::string_view game_key, std::string_view name);
// More than any journal holds; a larger file is not one.
inline constexpr std::size_t JOURNAL_MAX_BYTES = 4096;

struct SessionJournal {
  std::string owner;
  std::string session;
  LocalDateTime started_at;
  std::optional<LocalDateTime> last_answer_at;
  std::int64_t duration_micros = 0;
  std::string language;
  std::map<std::string, std::int64_t> counters;  // the six counters of the session file
};

std::string journal_text(std::string_view game_key, const SessionJournal& journal);
// None when the bytes are not a journal of this game in the format above.
std::optional<SessionJournal> parse_journal(std::string_view text, std::string_view game_key);

}  // namespace ramondi
