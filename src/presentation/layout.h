// The layout numbers of the standard screens, one struct per screen. Pixels of the play area
// unless a field says otherwise; a y counts from the top of the play area, a `_dy` from its
// bottom (or, on the summaries, from its middle). The question and study screens' numbers, which
// the engine alone uses, are in engine/choice_engine_layout.h.
#pragma once

#include <SDL_keycode.h>

#include <array>

namespace ramondi {

// The start menu: four lines centred across the screen, today's line when there is something to
// say, and a column of buttons between today's line and the start line, centred in that room.
struct MenuLayout {
  int title_y = 120;      // centre of the title
  int subtitle_y = 190;   // centre of the subtitle
  int today_y = 270;      // centre of today's line
  int start_dy = 170;     // the start line's centre, this far above the bottom
  int controls_dy = 120;  // the controls line's centre, this far above the bottom
  int button_gap = 14;    // between two rows of buttons
  int button_gap_x = 24;  // between two buttons of a row
  int button_pad_x = 40;  // a button's room left and right of its text
  int button_pad_y = 12;  // and above and below it
  int button_border = 3;  // of a button's outline
};
inline constexpr MenuLayout MENU_LAYOUT{};

// A button of the menu: its text names its key, and a click or touch on it does what that key
// does. Buttons of one row stand side by side.
struct MenuButton {
  const char* text_key;  // of its text in `language`
  SDL_Keycode key;
  int row;
};
// The menu's buttons, from the top of the column down. The continue button's text is filled in
// with the level, and it shows only when there is a level to continue from; the button that
// asks who plays only while several people share the copy. Four rows would not fit between
// today's line and the start line on the smallest play area.
inline constexpr std::array<MenuButton, 6> MENU_BUTTONS{{
    {"continue_open", SDLK_c, 0},
    {"new_game_open", SDLK_n, 0},  // beside the continue button, shown only with it
    {"press_i", SDLK_i, 1},
    {"players_switch", SDLK_p, 1},
    {"records_open", SDLK_r, 2},
    {"settings_open", SDLK_s, 2},
}};
// The status bar along the top of the question and study screens.
struct TopBarLayout {
  int x = 20;          // left edge; the right edge lies as far from the screen's right
  int y = 16;          // top edge
  int height = 96;     // of the bar, unless its lines need more
  int radius = 18;     // of the bar's corners
  int border = 2;      // of the bar's outline
  int text_x = 40;     // the left lines' left edge; the right lines end as far from the right
  int line_top = 30;   // top of the first left or right line, unless the lines need more room:
                       // then they stand centred in the bar
  int line_step = 30;  // the least step from one line's top to the next; the font's line size
                       // when that is more
  int center_y = 54;   // centre of the centre line
};
inline constexpr TopBarLayout TOP_BAR_LAYOUT{};

// The feedback line over the question screen, on a white box outlined in its colour.
struct FeedbackLayout {
  int center_dy = 52;  // the text's centre, this far above the bottom
  // The room the question screen keeps for the text under its options, a factor of
  // FONT_SIZE_MEDIUM: more than a line of the game's fonts takes.
  double line_height = 1.5;
  int grow_x = 36;  // the box is the text's rectangle this much wider, half on each side
  int grow_y = 20;  // and this much higher, half above and half below
  int radius = 14;  // of the box's corners
  int border = 3;   // of the box's outline
};
inline constexpr FeedbackLayout FEEDBACK_LAYOUT{};

// A summary screen: a white veil over the frame, then the title, the summary lines and the hint,
// centred across the screen and placed from its middle.
struct SummaryLayout {
  int veil_alpha;     // of the white veil, 0 to 255
  int title_dy;       // the title's centre, from the middle
  int first_line_dy;  // the first summary line's centre, from the middle
  int line_step;      // from one summary line's centre to the next
  int hint_dy;        // the hint's centre, from the middle
};
// The level summary has two lines: its score and how far the game has come.
inline constexpr SummaryLayout LEVEL_SUMMARY_LAYOUT{215, -100, -30, 64, 110};
inline constexpr SummaryLayout GAME_SUMMARY_LAYOUT{225, -70, -10, 42, 115};
// The level summary's way out, its centre from the middle, under the hint.
inline constexpr int LEVEL_SUMMARY_LEAVE_DY = 160;

// The guide screen: the title, the guide's lines in an area that scrolls, the way back's line,
// and the marks that more lines lie above or below the area.
struct GuideLayout {
  int title_y = 54;           // centre of the title
  int text_top = 110;         // top of the first line before any scrolling
  int text_x = 42;            // left edge of the lines, on every screen width
  int window_top = 80;        // a line is drawn while its top lies at or below this
  int window_bottom_dy = 60;  // and its bottom at or above this far above the bottom
  int hint_dy = 26;           // the way back's line, its centre this far above the bottom
  int mark_dx = 56;           // a mark's centre, this far left of the right edge; the upper one
                              // on the title's line, the lower one on the way back's
  int mark_half = 14;         // half a mark's width; it is half as high
  int mark_width = 5;         // of a mark's strokes
};
inline constexpr GuideLayout GUIDE_LAYOUT{};

// The notice along the bottom of the menu and the summaries, such as an unsaved record's.
struct NoticeLayout {
  int center_dy = 36;  // the line's centre, this far above the bottom
};
inline constexpr NoticeLayout NOTICE_LAYOUT{};

// The records screen: the chart of the day shares above the latest sessions.
struct RecordsLayout {
  int title_y = 46;             // centre of the title
  int hint_dy = 26;             // the way back's line, this far above the bottom
  int side = 60;                // left and right of the panels
  int top = 88;                 // top of the chart panel
  int gap = 12;                 // between the two panels
  int hint_room = 52;           // below the sessions panel
  int padding = 14;             // inside a panel
  int radius = 20;              // of a panel's corners
  int border = 2;               // of a panel's outline
  int axis_room = 110;          // left of the plot, for "100%"
  int grid_width = 2;           // of the 0, 50 and 100 % lines
  int line_width = 5;           // of the chart's line
  int dot_radius = 11;          // of a day's point
  int label_gap = 16;           // least room between two labels under or over the points
  int row_gap = 8;              // between session rows, beyond the font's line
  int latest_rows = 4;          // session rows the panel has room for: one page
  int page_button_width = 180;  // of each page button, at the right of the sessions' header
  int page_pad_y = 4;           // a page button's room above and below its text
  int page_gap = 16;            // between the page buttons, and left of them to the page line
  // The title's row: the title at its left, then the records folder's line, then the
  // "O: 기록 폴더 열기" and "Y: 인쇄용 요약" buttons at its right, `page_gap` apart.
  int title_room = 150;  // from the left of the title to the folder's line
  int folder_button_width = 300;
  int summary_button_width = 250;  // "Y: 인쇄용 요약", its right edge at `side`
  int summary_box_inset = 40;      // the line about the summary: a box this far inside the chart's
  int turn_button_width = 330;     // of the Tab button at the right of the chart's header
  int value_gap = 4;               // between a point and its value, and between stacked values
  // Where each column of a session row starts, in thousandths of the row's width: the time,
  // the minutes, right, wrong, the levels and the result.
  int columns[6] = {0, 430, 545, 655, 765, 905};
};
inline constexpr RecordsLayout RECORDS_LAYOUT{};

// The keyboard focus ring around an option; its padding, width and radius are draw_rect_focus's.
struct FocusRingLayout {
  int min_radius = 8;  // the ring's corners stay at least this round, even around a small box
  int padding = 6;     // the ring lies this far outside the box
  int width = 4;       // of the ring
  // of the ring in high contrast: thicker than any outline, and still clear of the box's own
  int high_contrast_width = 5;
};
inline constexpr FocusRingLayout FOCUS_RING_LAYOUT{};

// A text button (the options of the question screen): the panel under its centred label.
struct ButtonLayout {
  int radius = 18;  // of the corners
  int border = 3;   // of the outline
};
inline constexpr ButtonLayout BUTTON_LAYOUT{};

// The right option after a wrong answer, when 정답 보여 주기 is on: an outline of its own inside
// the option's, and the word 정답 at its right end.
struct RightAnswerLayout {
  int width = 7;         // of the outline, drawn inside the option's edge
  int label_inset = 28;  // the word's right edge, this far inside the option's right edge
};
inline constexpr RightAnswerLayout RIGHT_ANSWER_LAYOUT{};

// The settings screen: the title, four large toggles one under the other, each a panel with its
// name at the left and its state in words at the right, and the way back under them.
struct SettingsLayout {
  int title_y = 54;       // centre of the title, as on the guide screen
  int top = 106;          // top of the first toggle
  int width = 1120;       // of a toggle, where the screen leaves `side_room` beside it
  int side_room = 80;     // the least room left and right of the toggles together
  int gap = 18;           // between two toggles
  int max_height = 140;   // of a toggle
  int bottom_room = 130;  // below the last toggle, for the way back and its hint
  int radius = 18;        // of a toggle's corners
  int border = 3;         // of a toggle's outline
  int text_x = 32;        // the name's left edge, inside the toggle
  int state_width = 190;  // of the state's box at the right end of the toggle
  int state_inset = 18;   // the state's box lies this far inside the toggle's edges
  int state_border = 3;   // of the state's box outline while off
  int back_dy = 82;       // the way back's button, its centre this far above the bottom
  int hint_dy = 26;       // the keys' hint, its centre this far above the bottom
  int pad_x = 40;         // the way back's room left and right of its text
  int pad_y = 10;         // and above and below it
};
inline constexpr SettingsLayout SETTINGS_LAYOUT{};

// The chooser of who plays: the question at the top, a large button per player (one column of
// up to four, else two columns of four), the page buttons and the keys' hint at the bottom.
struct ChooserLayout {
  int title_y = 60;       // centre of the question
  int top = 120;          // top of the first button
  int width = 1120;       // of the buttons together, where the screen leaves `side_room`
  int side_room = 80;     // the least room left and right of the buttons together
  int gap = 18;           // between two buttons, across and down
  int max_height = 140;   // of a button
  int bottom_room = 140;  // below the last row, for the page buttons and the hint
  int rows = 4;           // of a column
  int radius = 18;        // of a button's corners
  int border = 3;         // of a button's outline
  int text_x = 32;        // the name's left edge, inside its button
  int page_dy = 82;       // the page buttons' centres, this far above the bottom
  int page_x = 200;       // the page buttons' centres, this far from the screen's middle
  int pad_x = 40;         // a page button's room left and right of its text
  int pad_y = 12;         // and above and below it
  int hint_dy = 26;       // the keys' hint, its centre this far above the bottom
};
inline constexpr ChooserLayout CHOOSER_LAYOUT{};

// The screen of the players sharing the copy, its players' buttons placed as the chooser's: the
// row of actions under them, the way back with the page buttons beside it, and the note.
// Typing a name, the same screen shows the name's field and what was wrong with the last name.
struct PlayersLayout {
  int bottom_room = 250;  // below the players' buttons
  int actions_dy = 180;   // the actions' centres, this far above the bottom
  int back_dy = 100;      // the way back's and the page buttons' centres, this far above
  int page_x = 380;       // the page buttons' centres, this far from the screen's middle
  int gap_x = 24;         // between two buttons of a row
  int pad_x = 36;         // a button's room left and right of its text
  int pad_y = 12;         // and above and below it
  int note_dy = 36;       // the note's centre, this far above the bottom
  int field_y = 180;      // top of the name's field
  int field_width = 760;  // of the field, where the screen leaves room
  int field_height = 110;
  int field_border = 3;
  int message_y = 340;  // centre of the line saying what was wrong with the name
  int words_top = 400;  // top of the plain words' buttons, in place of the message
};
inline constexpr PlayersLayout PLAYERS_LAYOUT{};

// The screen at quitting with rows unsaved: the title, the file's place under it (wrapped at
// its folders), a line after a failed try, and the two keys at the bottom, all centred.
struct UnsavedQuitLayout {
  int title_y_per_mille = 300;  // the title's centre, as a share of the play area's height
  int place_gap = 40;           // from the title's centre to the place's first line
  int side_room = 80;           // the least room left and right of the place's lines
  int note_gap = 36;            // from the place's last line to the line after a failed try
  int keys_dy = 80;             // the keys' line, its centre this far above the bottom
};
inline constexpr UnsavedQuitLayout UNSAVED_QUIT_LAYOUT{};

}  // namespace ramondi
