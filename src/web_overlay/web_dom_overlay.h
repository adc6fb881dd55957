// The browser overlay: the host page draws every text, the status bar, the feedback toast and
// the dialogs over the canvas from a JSON state payload, and hands back its button presses as
// action words. In the desktop build none of this has any effect.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/choice_engine.h"
#include "platform/web_host.h"
#include "web_overlay/json_writer.h"

namespace ramondi {

// ---- Records ---------------------------------------------------------------------------------

// The status bar of a frame, as draw_top_bar would have drawn it.
struct HudRecord {
  std::vector<std::string> left_lines;
  std::string center_line;
  std::vector<std::string> right_lines;
};

// One dialog of the host page. A dialog with one button has empty secondary fields.
struct ModalRecord {
  std::string modalKicker;
  std::string modalTitle;
  std::string modalBody;
  std::vector<std::string> modalLines;
  std::string primaryAction;
  std::string primaryLabel;
  std::string secondaryAction;
  std::string secondaryLabel;
};

// What the standard screens would have drawn in the current frame; a fresh one has no status
// bar, no toast and no dialog.
struct OverlayCapture {
  std::optional<HudRecord> hud;
  std::string toast;
  std::optional<ModalRecord> modal;
};

// The text form of a host value: nothing gives the empty text, a text stays as it is, a
// boolean is "true" or "false" and a number takes its shortest form (integers in decimal).
std::string _safe_text(const HostValue& value);

// The guide dialog; it carries no lines, the guide text stays with the program.
ModalRecord _capture_license();
// The game summary dialog with the given lines.
ModalRecord _capture_game_complete(const std::vector<std::string>& summary_lines = {});
// The level summary dialog with the given lines.
ModalRecord _capture_level_complete(const std::vector<std::string>& summary_lines = {});

// ---- Payload ---------------------------------------------------------------------------------

// One style value as JSON: a number or a text as itself, a colour's components as an array.
JsonValue style_json(const StyleValue& value);

// One content block as a JSON object: x, y, w, h, text, then its style values in order.
JsonObject content_block_json(const ContentBlock& block);

// Everything the host page shows for the frame, in the payload's seventeen keys; on the menu,
// while there is something to continue or answers today, "continueLabel" and "todayLine" after
// them.
JsonObject _build_payload(const ChoiceGame& game, const OverlayCapture& capture);

// ---- Beside the payload ----------------------------------------------------------------------

// What a screen reader needs that the payload does not say, as indices into the frame's content
// blocks (-1 for none): the screen's heading (the question's prompt, a study screen's title), the
// option blocks in the order of their rectangles, and the one that the focus ring marks.
struct ScreenDescription {
  int heading = -1;
  std::vector<int> options;
  int focused = -1;
  friend bool operator==(const ScreenDescription&, const ScreenDescription&) = default;
};

// The description of the screen that `blocks` were drawn for; blocks are matched to the prompt's
// and the options' rectangles.
ScreenDescription _describe_screen(const ChoiceGame& game, const std::vector<ContentBlock>& blocks);
// {"heading": …, "options": […], "focused": …}
JsonObject screen_description_json(const ScreenDescription& description);

// The guide's lines as the desktop's guide screen shows them, for the page's guide dialog.
JsonArray guide_lines_json(const ChoiceGame& game);

// The settings for the page's settings dialog: {"title", "highContrast", "toggles": [{"action",
// "name", "on", "state", "note"}, …], "close"}; each toggle's action word turns it.
JsonObject settings_json(const ChoiceGame& game);

// ---- Bridge ----------------------------------------------------------------------------------

// The program's only access to the host page's `__veltoGameUi`. Without it, or when a call
// fails, the game goes on with the canvas alone.
class BrowserOverlayBridge {
 public:
  // The last payload text handed to the host page, whether or not the host took it.
  std::optional<std::string> _cache;

  // The host page while it offers the bridge, looked up afresh at every call; null in the
  // desktop build, without the bridge object and when the lookup fails.
  WebHost* _bridge() const;
  // Gives the canvas the keyboard focus; failures are ignored.
  void focus();
  // The next pending action word; none when nothing is pending, the host gives a value that
  // counts as none (undefined, null, "", false, 0), or the call fails.
  std::optional<std::string> consume_action();
  // Hands the payload to the host page unless its text equals the last one handed over. A
  // failing call is not retried until the payload changes. False while there is no bridge to
  // hand it to, so that the frames go on until there is one.
  bool sync(const JsonObject& payload);
};

// ---- Adapter ---------------------------------------------------------------------------------

// A renderer that draws nothing: each standard screen is stored in the capture record instead,
// a later call in a frame replacing what an earlier one stored.
class CapturingRenderer : public UIRenderer {
 public:
  // Takes over the fonts of `renderer`.
  CapturingRenderer(UIRenderer&& renderer, OverlayCapture& capture);

  void draw_menu() override;
  void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                    const std::vector<std::string>& right_lines) override;
  void draw_feedback(const std::string& text, Color color) override;
  void draw_level_complete(const std::vector<std::string>& summary_lines,
                           bool is_last_level) override;
  void draw_game_complete(const std::vector<std::string>& summary_lines) override;
  void draw_license(int scroll_offset) override;

 private:
  OverlayCapture* capture_;
};

// The adapter that fits the engine to the host page, installed as the game's overlay.
class WebDomOverlay : public FrameOverlay {
 public:
  WebDomOverlay(ChoiceGame& game, std::string_view bundle);

  ChoiceGame& game;
  std::string bundle;
  BrowserOverlayBridge bridge;
  OverlayCapture overlay_capture;

  // The last screen description and settings handed to the page.
  std::optional<std::string> _described;
  // What the settings handed to the page were made from, so that a still frame makes none.
  std::optional<std::tuple<PlayerSettings, bool, std::string>> _published_settings;

  // The play area for the page's viewport, at most one action of the host page, then the
  // engine's own update.
  void wrapped_update() override;
  // A fresh capture and the engine's own drawing unless the frame is still, then the payload and
  // the screen's description to the host page.
  void wrapped_draw() override;
  bool page_still() const override { return page_current_ && !took_action_; }

 private:
  bool page_current_ = false;
  // This frame took an action, so the next one looks for another rather than the frames
  // stopping with one still queued.
  bool took_action_ = false;
};

// Turns the play area to the host page's viewport: portrait while it is taller than wide. Without
// a host or a viewport, and when the call fails, the play area stays as it is.
void _fit_play_area(ChoiceGame& game);

// Installs the adapter in the browser build: the renderer becomes a CapturingRenderer, the
// game's update and draw run through the adapter and the page is handed the guide's lines. The
// desktop build leaves the game untouched.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, std::string_view bundle);

// Carries out one action word of the host page, when the state accepts it, notes the screen
// change (the canvas then drops presses for DOUBLE_PRESS_MS) and gives the canvas the focus;
// anything else changes nothing. Besides the dialogs' words, the menu's guide button sends
// "guide", which opens the guide as the I key does, its continue button "continue", which
// starts a game at the level kept to continue from, as the C key does, and the settings dialog's
// toggles "setting_1" to "setting_4" on the menu, which turn a choice and leave the focus where
// it is.
void _handle_action(ChoiceGame& game, const std::optional<std::string>& action,
                    BrowserOverlayBridge& bridge);
// The fields a game started from the host page begins with: no totals, guide scroll, summary
// or pending feedback line.
void _reset_start_fields(ChoiceGame& game);
// To the menu, closing an open session as "stopped" unless the game was already over; a
// failure to write that row is ignored and the session stays open.
void _go_menu(ChoiceGame& game);
// The next level, from its study screen.
void _advance_level(ChoiceGame& game);

// The browser build's entry point: the banner, the game with the adapter, one frame per turn of
// the browser until a quit event, then the clean-up. A failure ends the frames and reaches the
// caller after the clean-up; one in the clean-up's own session close leaves SDL up.
void run_web();

}  // namespace ramondi
