#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/levels.h"

namespace ramondi {
namespace {

using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

std::string fill(std::string_view pattern, std::string_view text) {
  std::string result(pattern);
  result.replace(result.find("{}"), 2, text);
  return result;
}

std::vector<std::string> placeholder_day(int n) {
  std::vector<std::string> day;
  for (int i = 1; i <= n; ++i) {
    day.push_back("E" + std::to_string(i));
  }
  return day;
}

// The day of the current level, read back from its study screen ("1. text", ...).
std::vector<std::string> day_of(const LevelManager& manager) {
  std::vector<std::string> day;
  for (const std::string& line : manager.study_screens.at(0).lines) {
    day.push_back(line.substr(line.find(". ") + 2));
  }
  return day;
}

TEST(LevelPlan, AnswersEveryIndex) {
  using K = QuestionKind;
  struct PlanCase {
    int index, events;
    std::vector<K> kinds;
  };
  const std::vector<K> early{K::first, K::last, K::nth};
  const std::vector<K> middle{K::first, K::last, K::nth, K::before};
  const std::vector<K> late{K::nth, K::before, K::after};
  const PlanCase cases[] = {
      {INT_MIN, 4, early}, {-1, 4, early}, {0, 4, early},   {5, 4, early},
      {6, 5, early},       {11, 5, early}, {12, 6, middle}, {16, 6, middle},
      {17, 7, late},       {19, 7, late},  {20, 7, late},   {INT_MAX, 7, late},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.index);
    const LevelConfig config = get_level_config(c.index);
    EXPECT_EQ(config.events, c.events);
    EXPECT_THAT(config.kinds, UnorderedElementsAreArray(c.kinds));
  }
}

TEST(Questions, SixEventsGiveTheCandidatesInMakingOrderWithTheirKindAndNamedPosition) {
  const std::vector<Question> expected{
      {"가장 먼저 한 일은 무엇인가요?", "E1", "first", 0},
      {"가장 나중에 한 일은 무엇인가요?", "E6", "last", 0},
      {"두 번째로 한 일은 무엇인가요?", "E2", "nth", 2},
      {"세 번째로 한 일은 무엇인가요?", "E3", "nth", 3},
      {"네 번째로 한 일은 무엇인가요?", "E4", "nth", 4},
      {"다섯 번째로 한 일은 무엇인가요?", "E5", "nth", 5},
      {"'E2' 바로 앞에 한 일은 무엇인가요?", "E1", "before", 2},
      {"'E3' 바로 앞에 한 일은 무엇인가요?", "E2", "before", 3},
      {"'E4' 바로 앞에 한 일은 무엇인가요?", "E3", "before", 4},
      {"'E5' 바로 앞에 한 일은 무엇인가요?", "E4", "before", 5},
      {"'E6' 바로 앞에 한 일은 무엇인가요?", "E5", "before", 6},
  };
  // The order of the kinds given has no effect on the order of the candidates.
  using K = QuestionKind;
  for (const std::vector<K>& kinds : {std::vector<K>{K::first, K::last, K::nth, K::before},
                                      std::vector<K>{K::before, K::nth, K::last, K::first}}) {
    const std::vector<Question> made = _questions(placeholder_day(6), kinds);
    ASSERT_EQ(made.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(made[i].prompt, expected[i].prompt);
      EXPECT_EQ(made[i].answer, expected[i].answer);
      EXPECT_EQ(made[i].kind, expected[i].kind);
      EXPECT_EQ(made[i].asked, expected[i].asked);
    }
  }
}

TEST(Questions, AfterQuestionsNameEveryEventButTheLast) {
  const std::vector<Question> made = _questions(placeholder_day(7), {QuestionKind::after});
  ASSERT_EQ(made.size(), 6u);
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(made[p].prompt, fill(PROMPT_AFTER, "E" + std::to_string(p + 1)));
    EXPECT_EQ(made[p].answer, "E" + std::to_string(p + 2));
    EXPECT_EQ(made[p].kind, "after");
    EXPECT_EQ(made[p].asked, p + 1);
  }
}

TEST(Questions, EachRowOfThePlanYieldsItsNumberOfCandidates) {
  const struct {
    int level_index;
    std::size_t candidates;
  } cases[] = {{0, 4}, {6, 5}, {12, 11}, {17, 17}};
  for (const auto& c : cases) {
    const LevelConfig config = get_level_config(c.level_index);
    EXPECT_EQ(_questions(placeholder_day(config.events), config.kinds).size(), c.candidates)
        << "level index " << c.level_index;
  }
}

// Checks what every level start must give, whatever the draws.
void expect_sound_level(const LevelManager& manager, int level_index) {
  const LevelConfig config = get_level_config(level_index);
  const std::vector<std::string> day = day_of(manager);
  ASSERT_EQ(manager.study_screens.size(), 1u);
  const StudyScreen& study = manager.study_screens[0];
  EXPECT_EQ(study.title, "이 차례대로 있었던 일입니다");
  EXPECT_TRUE(study.image.empty());
  ASSERT_EQ(static_cast<int>(day.size()), config.events);
  for (std::size_t i = 0; i < day.size(); ++i) {
    EXPECT_EQ(study.lines[i], std::to_string(i + 1) + ". " + day[i]);
    EXPECT_NE(std::find(EVENTS.begin(), EVENTS.end(), day[i]), EVENTS.end());
  }
  EXPECT_EQ(std::set<std::string>(day.begin(), day.end()).size(), day.size());

  std::map<std::string, std::string> answers;
  for (const Question& q : _questions(day, config.kinds)) {
    answers[q.prompt] = q.answer;
  }
  ASSERT_EQ(manager.trials.size(), 4u);
  std::set<std::string> prompts;
  for (const Trial& trial : manager.trials) {
    SCOPED_TRACE(trial.prompt);
    prompts.insert(trial.prompt);
    ASSERT_TRUE(answers.count(trial.prompt));
    EXPECT_EQ(trial.answer, answers[trial.prompt]);
    ASSERT_EQ(trial.options.size(), 4u);
    ASSERT_GE(trial.correct_index, 0);
    ASSERT_LT(trial.correct_index, 4);
    EXPECT_EQ(trial.options[trial.correct_index], trial.answer);
    EXPECT_EQ(std::set<std::string>(trial.options.begin(), trial.options.end()).size(), 4u);
    for (const std::string& option : trial.options) {
      EXPECT_NE(std::find(day.begin(), day.end(), option), day.end());
    }
    EXPECT_NE(trial.prompt, fill(PROMPT_BEFORE, day.front()));
    EXPECT_NE(trial.prompt, fill(PROMPT_AFTER, day.back()));
    EXPECT_TRUE(trial.image.empty() && trial.images.empty() && trial.option_images.empty() &&
                trial.study_text.empty());
    // The answers file names the day's length and, for a named event, its place in the day.
    EXPECT_EQ(trial.events, static_cast<int>(day.size()));
    if (trial.asked > 0) {
      EXPECT_TRUE(trial.kind == "nth" || trial.kind == "before" || trial.kind == "after");
    } else {
      EXPECT_TRUE(trial.kind == "first" || trial.kind == "last");
    }
  }
  EXPECT_EQ(prompts.size(), 4u);
  ASSERT_TRUE(manager.current_trial);
  EXPECT_EQ(manager.current_trial->prompt, manager.trials[0].prompt);
  const LevelInfo info = manager.get_level_info();
  EXPECT_EQ(info.level, level_index + 1);
  EXPECT_EQ(info.question, 1);
  EXPECT_EQ(info.total_questions, 4);
  EXPECT_EQ(info.score, 0);
}

std::vector<std::string> prompts_of(const LevelManager& manager) {
  std::vector<std::string> prompts;
  for (const Trial& trial : manager.trials) {
    prompts.push_back(trial.prompt);
  }
  return prompts;
}

TEST(LevelManager, EveryLevelGivesFourSoundTrialsOfItsDay) {
  for (unsigned seed = 1; seed <= 25; ++seed) {
    LevelManager manager{Rng(seed)};
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " level " << level);
      manager.start_level(level);
      expect_sound_level(manager, level);
      const std::vector<std::string> day = day_of(manager);
      const std::vector<std::string> prompts = prompts_of(manager);
      if (level <= 5) {
        EXPECT_THAT(prompts, UnorderedElementsAre(PROMPT_FIRST, PROMPT_LAST, fill(PROMPT_NTH, "두"),
                                                  fill(PROMPT_NTH, "세")));
        for (const Trial& trial : manager.trials) {
          EXPECT_THAT(trial.options, UnorderedElementsAreArray(day));
        }
      }
      if (level >= 17) {
        EXPECT_THAT(prompts, ::testing::Not(::testing::Contains(PROMPT_FIRST)));
        EXPECT_THAT(prompts, ::testing::Not(::testing::Contains(PROMPT_LAST)));
      }
    }
  }
}

TEST(LevelManager, WalksTheTrialsAndCountsOnlyRightAnswers) {
  LevelManager manager{Rng(7)};
  manager.start_level(3);
  for (const int outside : {-1, 4, 100, INT_MIN}) {
    EXPECT_FALSE(manager.check_answer(outside));
  }
  EXPECT_EQ(manager.score, 0);

  const Trial first = manager.get_current_trial();
  EXPECT_FALSE(manager.check_answer((first.correct_index + 1) % 4));
  EXPECT_TRUE(manager.check_answer(first.correct_index));
  EXPECT_EQ(manager.get_level_info().score, 1);

  for (int question = 2; question <= 4; ++question) {
    ASSERT_TRUE(manager.next_trial());
    EXPECT_EQ(manager.get_level_info().question, question);
    EXPECT_EQ(manager.get_current_trial().prompt, manager.trials[question - 1].prompt);
  }
  EXPECT_FALSE(manager.next_trial());
  EXPECT_EQ(manager.get_current_trial().prompt, manager.trials[3].prompt);
  EXPECT_EQ(manager.current_trial_index, 4);

  // A new start resets the walk and the score.
  manager.start_level(3);
  EXPECT_EQ(manager.current_trial_index, 0);
  EXPECT_EQ(manager.score, 0);
}

TEST(LevelManager, HasNoTrialBeforeTheFirstLevelStart) {
  LevelManager manager{Rng(1)};
  EXPECT_FALSE(manager.current_trial);
  EXPECT_TRUE(manager.study_screens.empty());
  EXPECT_THROW(manager.get_current_trial(), std::logic_error);
  EXPECT_FALSE(manager.check_answer(0));
  EXPECT_EQ(manager.get_total_levels(), 20);
}

TEST(LevelManager, OnlyTheTwentiethLevelIsTheLast) {
  LevelManager manager{Rng(1)};
  manager.start_level(0);
  const std::vector<std::string> first_prompts = prompts_of(manager);
  for (int level = 0; level < TOTAL_LEVELS; ++level) {
    EXPECT_EQ(manager.current_level, level);
    EXPECT_EQ(manager.is_last_level(), level == 19) << level;
    manager.next_level();
  }
  // Moving on does not start a level.
  EXPECT_EQ(prompts_of(manager), first_prompts);
}

// The trials are drawn from the level's questions in a random order: over a few seeds each of a
// first level's four questions comes first, and so does each event of the day among the options.
TEST(LevelManager, TheTrialsAndTheirOptionsComeInADrawnOrder) {
  std::set<std::string> first_prompts;
  std::set<std::ptrdiff_t> first_option_places;  // where in the day the first option happened
  for (unsigned seed = 1; seed <= 40; ++seed) {
    LevelManager manager{Rng(seed)};
    manager.start_level(0);
    first_prompts.insert(manager.trials.at(0).prompt);
    const std::vector<std::string> day = day_of(manager);
    const std::string& first_option = manager.trials.at(0).options.at(0);
    first_option_places.insert(std::find(day.begin(), day.end(), first_option) - day.begin());
  }
  EXPECT_EQ(first_prompts.size(), 4u);
  EXPECT_EQ(first_option_places, (std::set<std::ptrdiff_t>{0, 1, 2, 3}));
}

TEST(LevelManager, EveryStartDrawsANewDay) {
  LevelManager a{Rng(5)}, b{Rng(5)}, c{Rng(6)};
  a.start_level(19);
  b.start_level(19);
  c.start_level(19);
  EXPECT_EQ(day_of(a), day_of(b));
  EXPECT_EQ(prompts_of(a), prompts_of(b));
  EXPECT_NE(day_of(a), day_of(c));
  const std::vector<std::string> earlier = day_of(a);
  a.start_level(19);
  EXPECT_NE(day_of(a), earlier);
}

TEST(DrawDay, GivesDistinctEventsOfThePoolInDrawingOrder) {
  Rng rng(3);
  for (int count = 0; count <= 32; ++count) {
    const std::vector<std::string> day = _draw_day(count, rng);
    ASSERT_EQ(static_cast<int>(day.size()), count);
    EXPECT_EQ(std::set<std::string>(day.begin(), day.end()).size(), day.size());
  }
  // Over many draws the day is not tied to the order of the pool.
  int in_pool_order = 0;
  for (int i = 0; i < 200; ++i) {
    const std::vector<std::string> day = _draw_day(2, rng);
    in_pool_order += std::find(EVENTS.begin(), EVENTS.end(), day[0]) <
                     std::find(EVENTS.begin(), EVENTS.end(), day[1]);
  }
  EXPECT_GT(in_pool_order, 60);
  EXPECT_LT(in_pool_order, 140);
}

// ---- Uniformity of the options -----------------------------------------------------------

using OptionsMaker = std::function<std::vector<std::string>(
    const std::string& answer, const std::vector<std::string>& events, Rng& rng)>;

// The textbook mistake: swapping each place with any place gives n^n equally likely paths
// onto n! orders, which cannot be spread evenly.
void naive_shuffle(std::vector<std::string>& items, Rng& rng) {
  std::uniform_int_distribution<std::size_t> any(0, items.size() - 1);
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::swap(items[i], items[any(rng)]);
  }
}

std::vector<std::string> others_of(const std::string& answer,
                                   const std::vector<std::string>& events) {
  std::vector<std::string> others;
  std::copy_if(events.begin(), events.end(), std::back_inserter(others),
               [&](const std::string& e) { return e != answer; });
  return others;
}

std::vector<std::string> naive_options(const std::string& answer,
                                       const std::vector<std::string>& events, Rng& rng) {
  std::vector<std::string> others = others_of(answer, events);
  naive_shuffle(others, rng);
  std::vector<std::string> options{answer, others[0], others[1], others[2]};
  naive_shuffle(options, rng);
  return options;
}

std::vector<std::string> answer_first_options(const std::string& answer,
                                              const std::vector<std::string>& events, Rng& rng) {
  std::vector<std::string> others = others_of(answer, events);
  std::shuffle(others.begin(), others.end(), rng);
  std::vector<std::string> options{answer, others[0], others[1], others[2]};
  std::shuffle(options.begin() + 1, options.end(), rng);
  return options;
}

std::vector<std::string> unshuffled_others_options(const std::string& answer,
                                                   const std::vector<std::string>& events,
                                                   Rng& rng) {
  std::vector<std::string> others = others_of(answer, events);
  std::vector<std::string> options{answer, others[0], others[1], others[2]};
  std::shuffle(options.begin(), options.end(), rng);
  return options;
}

// Chi-square of counts against equal chances for every cell.
double chi_square(const std::vector<int>& counts, int samples) {
  const double expected = static_cast<double>(samples) / counts.size();
  double statistic = 0;
  for (const int observed : counts) {
    statistic += (observed - expected) * (observed - expected) / expected;
  }
  return statistic;
}

// The value that a chi-square statistic of `df` degrees of freedom exceeds with chance 1e-5
// (Wilson–Hilferty).
double critical_value(std::size_t df) {
  const double z = 4.265;
  const double a = 2.0 / (9.0 * df);
  return df * std::pow(1.0 - a + z * std::sqrt(a), 3);
}

struct Uniformity {
  double position;  // where the answer stands: 4 cells
  double subset;    // which 3 of the 6 other events are offered: 20 cells
  double ordered;   // the whole option list: 4 × 6 × 5 × 4 = 480 cells

  bool holds() const {
    return position < critical_value(3) && subset < critical_value(19) &&
           ordered < critical_value(479);
  }
};

// Counts the option lists made for the fourth of seven events. Cells are numbered by the
// options' places in the day, in base 7, and then packed densely.
Uniformity measure(const OptionsMaker& make, unsigned seed) {
  const std::vector<std::string> day = placeholder_day(7);
  const int answer = 3;
  constexpr int SAMPLES = 480 * 250;
  std::map<int, int> subset_cell, ordered_cell;
  std::vector<int> position(4), subset, ordered;
  Rng rng(seed);
  for (int i = 0; i < SAMPLES; ++i) {
    const std::vector<std::string> options = make(day[answer], day, rng);
    int order = 0, chosen = 0;
    for (std::size_t k = 0; k < options.size(); ++k) {
      const int place =
          static_cast<int>(std::find(day.begin(), day.end(), options[k]) - day.begin());
      order = order * 7 + place;
      if (place == answer) {
        ++position[k];
      } else {
        chosen |= 1 << place;
      }
    }
    const auto count = [](std::map<int, int>& cells, std::vector<int>& counts, int key) {
      const auto [cell, added] = cells.emplace(key, static_cast<int>(counts.size()));
      if (added) {
        counts.push_back(0);
      }
      ++counts[cell->second];
    };
    count(subset_cell, subset, chosen);
    count(ordered_cell, ordered, order);
  }
  // A cell never seen counts with 0; more cells than possible would be a fault of its own.
  EXPECT_LE(subset.size(), 20u);
  EXPECT_LE(ordered.size(), 480u);
  subset.resize(20);
  ordered.resize(480);
  return {chi_square(position, SAMPLES), chi_square(subset, SAMPLES), chi_square(ordered, SAMPLES)};
}

TEST(MakeOptions, AnswerPlaceAndWrongOptionsAreUniformWhileBiasedShufflesAreCaught) {
  const struct {
    const char* name;
    OptionsMaker make;
    bool uniform;
  } cases[] = {
      {"the game's options", _make_options, true},
      {"naive swap-with-any shuffles", naive_options, false},
      {"answer always first", answer_first_options, false},
      {"wrong options not shuffled", unshuffled_others_options, false},
  };
  for (const auto& c : cases) {
    const Uniformity u = measure(c.make, 2024);
    EXPECT_EQ(u.holds(), c.uniform) << c.name << ": position " << u.position << ", subset "
                                    << u.subset << ", ordered " << u.ordered;
  }
}

TEST(MakeOptions, FourEventsAlwaysOfferTheWholeDay) {
  Rng rng(9);
  const std::vector<std::string> day = placeholder_day(4);
  for (int i = 0; i < 50; ++i) {
    EXPECT_THAT(_make_options(day[i % 4], day, rng), UnorderedElementsAreArray(day));
  }
}

}  // namespace
}  // namespace ramondi
