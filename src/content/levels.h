// This game's content: the pool of everyday events, the ordinals, and the LevelManager that
// draws a day of events for each level and asks four questions on their order.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "content/constants.h"
#include "content/content_contract.h"
#include "content/language.h"

namespace ramondi {

inline constexpr std::array<std::string_view, 32> EVENTS{
    "세수를 했습니다",     "밥을 먹었습니다",       "약을 먹었습니다",        "산책을 나갔습니다",
    "신문을 읽었습니다",   "라디오를 들었습니다",   "화분에 물을 주었습니다", "빨래를 널었습니다",
    "마당을 쓸었습니다",   "이불을 갰습니다",       "전화를 걸었습니다",      "편지를 부쳤습니다",
    "시장에 다녀왔습니다", "김치를 담갔습니다",     "국을 끓였습니다",        "설거지를 했습니다",
    "손주와 놀았습니다",   "텔레비전을 보았습니다", "목욕을 했습니다",        "이발을 했습니다",
    "병원에 다녀왔습니다", "은행에 들렀습니다",     "우체국에 갔습니다",      "친구를 만났습니다",
    "노래를 불렀습니다",   "낮잠을 잤습니다",       "창문을 닦았습니다",      "신발을 정리했습니다",
    "쓰레기를 버렸습니다", "우산을 챙겼습니다",     "감을 땄습니다",          "나물을 다듬었습니다",
};

inline constexpr std::array<std::string_view, 7> ORDINALS{"첫",   "두",   "세",  "네",
                                                          "다섯", "여섯", "일곱"};

// The study screen's title and the prompts (STUDY_TITLE, PROMPT_FIRST, ...) are texts of the
// language table, in content/language.h.

// The random source of the content. Tests inject a seeded one.
using Rng = std::mt19937_64;
// A generator seeded from system entropy.
Rng make_entropy_rng();

// A day of `count` distinct events of the pool: a uniform ordered sample without replacement,
// the order of drawing being the order of the day.
std::vector<std::string> _draw_day(int count, Rng& rng);

struct Question {
  std::string prompt;
  std::string answer;
  std::string_view kind;  // the answers file's name of the question's kind
  int asked = 0;          // the position (from 1) of the event it names; 0: none
};

// The candidate questions of a day, in their fixed making order, for the allowed kinds.
std::vector<Question> _questions(const std::vector<std::string>& events,
                                 const std::vector<QuestionKind>& kinds);

// The answer and three other events of the day, uniformly chosen and uniformly shuffled.
std::vector<std::string> _make_options(const std::string& answer,
                                       const std::vector<std::string>& events, Rng& rng);

class LevelManager final : public LevelContent {
 public:
  explicit LevelManager(Rng rng = make_entropy_rng());

  int current_trial_index = 0;
  int score = 0;
  std::vector<Trial> trials;

  void start_level(int level_index) override;
  const Trial& get_current_trial() const override;
  bool check_answer(int option_index) override;
  bool next_trial() override;
  LevelInfo get_level_info() const override;
  bool is_last_level() const override;
  void next_level() override;
  int get_total_levels() const override;

 private:
  Rng rng_;
};

}  // namespace ramondi
