// The records and operations through which the question engine reaches its content. The engine
// knows nothing else of the content module.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ramondi {

struct StudyScreen {
  std::string title;               // empty: no title
  std::vector<std::string> lines;  // one per line, in order
  std::string image;               // a picture under assets/icons; empty: none
};

struct Trial {
  std::string prompt;
  std::string answer;  // read by the content module only
  std::vector<std::string> options;
  int correct_index = 0;  // the engine reads it only to show the right answer after a wrong one
  std::string image;
  std::vector<std::string> images;
  std::vector<std::string> option_images;
  std::string study_text;
  // What the answers file keeps of the question: its kind ("first", "last", "nth", "before",
  // "after"; empty when the content has none), the level's number of events, and the position
  // (from 1) of the event the question names, 0 when it names none.
  std::string kind;
  int events = 0;
  int asked = 0;
};

struct LevelInfo {
  int level = 1;
  int question = 1;
  int total_questions = 0;
  int score = 0;
};

// The content contract. Fields that the engine reads directly are public fields here; the
// operations are what a content module implements.
class LevelContent {
 public:
  virtual ~LevelContent() = default;

  int current_level = 0;                   // zero-based index of the level to start next
  std::optional<Trial> current_trial;      // absent until the first level start
  std::vector<StudyScreen> study_screens;  // the current level's study screens

  // Prepares the level: afterwards get_current_trial gives its first trial, study_screens holds
  // its study screens and get_level_info reports question 1 and score 0.
  virtual void start_level(int level_index) = 0;
  // The trial being asked. Only called after a level start.
  virtual const Trial& get_current_trial() const = 0;
  // True exactly when the option is the right one; a right answer counts in the level score.
  virtual bool check_answer(int option_index) = 0;
  // True when the level's next trial is now current; false when its trials are used up.
  virtual bool next_trial() = 0;
  virtual LevelInfo get_level_info() const = 0;
  virtual bool is_last_level() const = 0;
  // current_level names the following level; it is not started.
  virtual void next_level() = 0;
  virtual int get_total_levels() const = 0;
};

}  // namespace ramondi
