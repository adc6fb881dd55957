// The records screen's printable summary (the Y key and its button on the desktop): the page
// made from the session files and the answers files beside them, written beside the session file
// under the day's name, and handed to the system's browser to print. What the screen says about it
// stays until the screen closes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/language.h"
#include "platform/folder_url.h"
#include "session_log/shared_session_logger.h"

namespace ramondi {

class PrintSummary {
 public:
  // `logger` must outlive this; `open_url` shows the page in the system's browser.
  PrintSummary(SessionLogger& logger, OpenUrl open_url)
      : logger_(logger), open_url_(std::move(open_url)) {}

  // Reads `files`, makes the page for the day `today`, replaces the day's page beside the session
  // file (or in its fallback directory) with it and opens it. Never throws: a page that no place
  // takes leaves the line that says so, and a page the system does not open, the line that says
  // where it lies.
  // Where players are kept the page names `player`, and is written beside `beside`'s session
  // file when that is another player's.
  void make(const std::vector<std::filesystem::path>& files, std::int64_t today,
            const LanguageManager& lang, std::optional<std::string> player = std::nullopt,
            SessionLogger* beside = nullptr);
  // The line for the records screen; empty before make and after clear.
  const std::string& line() const { return line_; }
  void clear() { line_.clear(); }

 private:
  SessionLogger& logger_;
  OpenUrl open_url_;
  std::string line_;
};

}  // namespace ramondi
