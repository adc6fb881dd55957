// Game: the engine configured for 라몬디, the temporal-order game.
#pragma once

#include "engine/choice_engine.h"

namespace ramondi {

class Game : public ChoiceGame {
 public:
  static constexpr std::string_view CAPTION = "라몬디";
  static constexpr std::string_view SESSION_NAME = "quarlo_65_temporal_order";
  static constexpr int OPTION_COLUMNS = 1;

  // Without content in the options, the game plays its own levels.
  explicit Game(EngineOptions options = {});
};

}  // namespace ramondi
