#include "content/levels.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace ramondi {

namespace {

// The template with its one "{}" replaced by the text.
std::string fill(std::string_view pattern, std::string_view text) {
  std::string result(pattern);
  const std::size_t slot = result.find("{}");
  result.replace(slot, 2, text);
  return result;
}

bool allows(const std::vector<QuestionKind>& kinds, QuestionKind kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

Rng make_entropy_rng() {
  std::random_device device;
  std::array<std::uint32_t, 8> words;
  std::generate(words.begin(), words.end(), [&device] { return device(); });
  std::seed_seq seed(words.begin(), words.end());
  return Rng(seed);
}

std::vector<std::string> _draw_day(int count, Rng& rng) {
  // A partial Fisher–Yates shuffle: the first `count` places end up a uniform ordered sample.
  std::array<std::string_view, EVENTS.size()> pool = EVENTS;
  const int drawn = std::clamp(count, 0, static_cast<int>(pool.size()));
  std::vector<std::string> day;
  day.reserve(drawn);
  for (int i = 0; i < drawn; ++i) {
    std::uniform_int_distribution<int> pick(i, static_cast<int>(pool.size()) - 1);
    std::swap(pool[i], pool[pick(rng)]);
    day.emplace_back(pool[i]);
  }
  return day;
}

std::vector<Question> _questions(const std::vector<std::string>& events,
                                 const std::vector<QuestionKind>& kinds) {
  const int n = static_cast<int>(events.size());
  std::vector<Question> candidates;
  if (n == 0) {
    return candidates;
  }
  if (allows(kinds, QuestionKind::first)) {
    candidates.push_back({std::string(PROMPT_FIRST), events[0], "first"});
  }
  if (allows(kinds, QuestionKind::last)) {
    candidates.push_back({std::string(PROMPT_LAST), events[n - 1], "last"});
  }
  if (allows(kinds, QuestionKind::nth)) {
    for (int p = 1; p <= n - 2; ++p) {
      candidates.push_back({fill(PROMPT_NTH, ORDINALS[p]), events[p], "nth", p + 1});
    }
  }
  if (allows(kinds, QuestionKind::before)) {
    for (int p = 1; p <= n - 1; ++p) {
      candidates.push_back({fill(PROMPT_BEFORE, events[p]), events[p - 1], "before", p + 1});
    }
  }
  if (allows(kinds, QuestionKind::after)) {
    for (int p = 0; p <= n - 2; ++p) {
      candidates.push_back({fill(PROMPT_AFTER, events[p]), events[p + 1], "after", p + 1});
    }
  }
  return candidates;
}

std::vector<std::string> _make_options(const std::string& answer,
                                       const std::vector<std::string>& events, Rng& rng) {
  std::vector<std::string> others;
  std::copy_if(events.begin(), events.end(), std::back_inserter(others),
               [&answer](const std::string& event) { return event != answer; });
  std::shuffle(others.begin(), others.end(), rng);
  const std::size_t wrong = std::min<std::size_t>(OPTION_COUNT - 1, others.size());
  std::vector<std::string> options{answer};
  options.insert(options.end(), others.begin(), others.begin() + wrong);
  std::shuffle(options.begin(), options.end(), rng);
  return options;
}

LevelManager::LevelManager(Rng rng) : rng_(std::move(rng)) {}

void LevelManager::start_level(int level_index) {
  current_level = level_index;
  current_trial_index = 0;
  score = 0;
  const LevelConfig config = get_level_config(level_index);
  const std::vector<std::string> events = _draw_day(config.events, rng_);

  StudyScreen study{std::string(STUDY_TITLE), {}, {}};
  for (std::size_t i = 0; i < events.size(); ++i) {
    study.lines.push_back(std::to_string(i + 1) + ". " + events[i]);
  }
  study_screens = {std::move(study)};

  std::vector<Question> candidates = _questions(events, config.kinds);
  std::shuffle(candidates.begin(), candidates.end(), rng_);
  const std::size_t asked = std::min<std::size_t>(TRIALS_PER_LEVEL, candidates.size());

  trials.clear();
  for (std::size_t i = 0; i < asked; ++i) {
    Trial trial;
    trial.prompt = candidates[i].prompt;
    trial.answer = candidates[i].answer;
    trial.kind = candidates[i].kind;
    trial.events = static_cast<int>(events.size());
    trial.asked = candidates[i].asked;
    trial.options = _make_options(trial.answer, events, rng_);
    trial.correct_index =
        static_cast<int>(std::find(trial.options.begin(), trial.options.end(), trial.answer) -
                         trial.options.begin());
    trials.push_back(std::move(trial));
  }
  current_trial = trials.empty() ? std::nullopt : std::optional<Trial>(trials.front());
}

const Trial& LevelManager::get_current_trial() const {
  if (!current_trial) {
    throw std::logic_error("no level has been started");
  }
  return *current_trial;
}

bool LevelManager::check_answer(int option_index) {
  const bool right = current_trial && option_index == current_trial->correct_index;
  if (right) {
    ++score;
  }
  return right;
}

bool LevelManager::next_trial() {
  ++current_trial_index;
  if (current_trial_index < static_cast<int>(trials.size())) {
    current_trial = trials[current_trial_index];
    return true;
  }
  return false;
}

LevelInfo LevelManager::get_level_info() const {
  return {current_level + 1, current_trial_index + 1, static_cast<int>(trials.size()), score};
}

bool LevelManager::is_last_level() const {
  return current_level >= TOTAL_LEVELS - 1;
}

void LevelManager::next_level() {
  ++current_level;
}

int LevelManager::get_total_levels() const {
  return TOTAL_LEVELS;
}

}  // namespace ramondi
