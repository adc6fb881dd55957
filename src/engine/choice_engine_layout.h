// The layout numbers of the question and study screens, which the engine lays out and draws, one
// struct per screen. Pixels of the play area unless a field says otherwise; a factor multiplies
// a font size of the screen metrics. The standard screens' numbers are in presentation/layout.h.
#pragma once

namespace ramondi {

// The question board and the option buttons in rows below it: the board and the rows share the
// height between the status bar and the bottom margin, the buttons taking what they may. The
// bottom margin holds the feedback line, so that it covers no option.
struct QuestionLayout {
  int board_width = 1120;      // the board's width, where the screen leaves `side_room` beside it
  int side_room = 80;          // the least room left and right of the board together
  int top_margin = 130;        // y of the board's top edge, below the status bar
  int board_gap = 26;          // between the board's bottom edge and the first row of buttons
  int bottom_margin = 40;      // kept below the last row of buttons, at least
  int feedback_gap = 12;       // and between it and the feedback line's box, which lies below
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

// The prompt, fitted to its text area: sizes from FONT_SIZE_MEDIUM down are tried in turn, and
// the first whose wrapped lines fit is used.
struct PromptLayout {
  int size_step = 2;   // from one size tried to the next
  double floor = 0.9;  // the size used when none fits, a factor of FONT_SIZE_SMALL
  int min_floor = 20;  // that size's own floor
};
inline constexpr PromptLayout PROMPT_LAYOUT{};

// The texts of the question and study screens: their font weights and, in the browser build, the
// boxes in which the host page draws them.
struct TextLayout {
  int weight = 800;                  // of the prompt, the options, a study title, line or panel
  int hint_weight = 700;             // of the hint under a study screen or a study panel
  int padding_x = 16;                // a centred text's box: room left and right of the text
  int padding_y = 10;                // and above and below it
  double line_height = 1.25;         // its line height, a factor of the font size
  int option_padding_x = 14;         // an option's box: room left and right of the text
  int option_padding_y = 8;          // and above and below it
  double option_line_height = 1.15;  // its line height, a factor of the font size
};
inline constexpr TextLayout TEXT_LAYOUT{};

// The study screen: the study board under the status bar with a title, a picture and the lines
// to memorise, and the hint under the board. The board takes the question board's place.
struct StudyLayout {
  double title_height = 1.6;   // the title's height (`text_line`), a factor of FONT_SIZE_MEDIUM
  int step_extra = 4;          // where the lines fit, a line's step is the title's height plus this
  double min_step = 1.25;      // where they do not, the least step, a factor of FONT_SIZE_SMALL
  double step_per_size = 1.5;  // and there a line's step over its font size
  double hint_height = 1.8;    // the hint's height (`small_line`), a factor of FONT_SIZE_SMALL
  int bottom_room = 110;       // the board ends this far above the bottom of the screen
  int top_padding = 26;        // from the board's top edge to the title's
  int kept_room = 52;          // of the board's height, kept from the lines besides the title's
  int title_inset = 24;        // the title's box lies this far inside the board's sides
  int title_gap = 10;          // below the title
  int picture_size = 260;      // a picture's largest side
  int picture_gap = 14;        // below the picture
  int line_inset = 30;         // a line's box lies this far inside the board's sides
  int hint_gap = 16;           // from the board's bottom edge to the hint's top
};
inline constexpr StudyLayout STUDY_LAYOUT{};

// The study panel that stands in the options' place while a trial's study phase is on: its top
// lies the question board's `board_gap` below the board.
struct StudyPanelLayout {
  double height = 2.2;       // of the panel, a factor of FONT_SIZE_MEDIUM
  int radius = 18;           // of the panel's corners
  int border = 2;            // of the panel's outline
  int hint_gap = 18;         // from the panel's bottom edge to the hint's top
  double hint_height = 1.8;  // of the hint, a factor of FONT_SIZE_SMALL
};
inline constexpr StudyPanelLayout STUDY_PANEL_LAYOUT{};

// The pictures of the question screen: one on the board, a row on the board, one per option.
struct PictureLayout {
  int board_max = 300;     // a board picture's largest side
  int board_margin = 24;   // and at most the board's height less this
  int row_gap = 12;        // between the pictures of a row
  int row_side_room = 40;  // of the board's width, what a row leaves free
  int row_min = 48;        // a row picture's largest side, at least
  int row_margin = 32;     // and at most the board's height less this
  int option_inset = 16;   // a picture option's largest side: the option's shorter side less this
};
inline constexpr PictureLayout PICTURE_LAYOUT{};

}  // namespace ramondi
