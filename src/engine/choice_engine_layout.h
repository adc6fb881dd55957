// The layout numbers of the question and study screens, which the engine lays out and draws, one
// struct per screen. Pixels of the play area unless a field says otherwise; a factor multiplies
// a font size of the screen metrics. The standard screens' numbers are in presentation/layout.h.
#pragma once

namespace ramondi {

// The question board and the option buttons in rows below it: the board and the rows share the
// height between the status bar and the bottom margin, the buttons taking what they may.
struct QuestionLayout {
  int board_width = 1120;      // the board's width, where the screen leaves `side_room` beside it
  int side_room = 80;          // the least room left and right of the board together
  int top_margin = 130;        // y of the board's top edge, below the status bar
  int board_gap = 26;          // between the board's bottom edge and the first row of buttons
  int bottom_margin = 40;      // kept below the last row of buttons
  int gap = 24;                // between neighbouring buttons, across and down
  int min_board_height = 170;  // the board's floor
  int min_button = 60;         // the buttons' floor
  int max_button = 126;        // the buttons' cap
  int max_button_tall = 96;    // the buttons' cap under a tall prompt
  int max_board = 380;         // the board's cap
  int max_board_tall = 460;    // the board's cap for a tall prompt
  int tall_prompt_lines = 4;   // a prompt of more lines than this is tall
  int prompt_inset_x = 28;     // the prompt's text area lies this far inside the board's sides
  int prompt_inset_y = 20;     // and this far inside its top and bottom edges
  int board_radius = 24;       // of the board's corners, and the study board's
  int board_border = 2;        // of the board's outline, and the study board's
};
inline constexpr QuestionLayout QUESTION_LAYOUT{};

}  // namespace ramondi
