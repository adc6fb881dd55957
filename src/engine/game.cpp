#include "engine/game.h"

#include "content/levels.h"

namespace ramondi {

namespace {

EngineOptions with_own_content(EngineOptions options) {
  if (!options.content) {
    options.content = std::make_unique<LevelManager>();
  }
  return options;
}

}  // namespace

Game::Game(EngineOptions options)
    : ChoiceGame({CAPTION, SESSION_NAME, OPTION_COLUMNS}, with_own_content(std::move(options))) {}

}  // namespace ramondi
