// The browser's global window object as the program sees it: the canvas metrics and the UI
// bridge that the host page places there. The browser build reads the real page; the native
// build of the browser logic gets no host unless a test installs a fake one.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>

namespace ramondi {

// `__veltoCanvasMetrics`: every field may be absent.
struct CanvasMetrics {
  std::optional<double> left, top, width, height;
  std::optional<double> clientX, clientY;
  std::optional<double> viewportWidth, viewportHeight;
};

// What a host method returned: nothing (undefined or null), a boolean, a number or a text.
using HostValue = std::variant<std::monostate, bool, double, std::string>;

class WebHost {
 public:
  virtual ~WebHost() = default;
  // `window.__veltoCanvasMetrics`; nullopt when absent or unreadable.
  virtual std::optional<CanvasMetrics> canvas_metrics() = 0;
  // Whether `window.__veltoGameUi` is present, looked up afresh at every call.
  virtual bool has_ui_bridge() = 0;
  // The bridge's methods; each throws std::runtime_error when the host call fails.
  virtual void focus_canvas() = 0;
  virtual HostValue consume_action() = 0;
  virtual void set_state(const std::string& json) = 0;

  // Beside the bridge: the page's shape, its screen reader's help and its guide. A page without
  // them gives no viewport and takes nothing; each throws std::runtime_error when the call fails.

  // The browser's viewport (innerWidth, innerHeight) in CSS pixels.
  virtual std::optional<std::pair<double, double>> viewport_size() { return std::nullopt; }
  // Whether the page is on a touch screen without a mouse (CSS `(hover: none) and (pointer:
  // coarse)`): texts that name keys then name a touch instead.
  virtual bool touch_screen() { return false; }
  // Hands the page a JSON description of the shown screen that the payload does not carry.
  virtual void describe_screen(const std::string& /*json*/) {}
  // Hands the page the guide's lines as a JSON array of texts, for its guide dialog.
  virtual void publish_guide(const std::string& /*json*/) {}
  // Hands the page the player's settings as JSON, for its settings dialog and its own colours.
  virtual void publish_settings(const std::string& /*json*/) {}
  // Hands the page who shares the copy as JSON, for its players dialog, its chooser, the menu's
  // name and the records of each player.
  virtual void publish_players(const std::string& /*json*/) {}
  // Hands the page the TrueType file the game draws with, for its own text: the page then
  // downloads no font of its own. The page keeps a copy; the bytes stay the caller's.
  virtual void publish_font(std::span<const unsigned char> /*bytes*/) {}
};

// What a frame asks of the frame loop.
enum class NextFrame {
  NONE,      // the frames end
  DUE,       // the next frame at its due time
  ON_INPUT,  // the next frame once input, a host-page action, a resize or a page event comes
};

// Runs `frame` once per turn of the browser, handing control back after each, at most 60 times
// a second, until it gives NONE or throws; then calls `on_end` once, with what `frame` threw or
// with null after a NONE. After an ON_INPUT the browser runs no frame, and costs no time, until
// the page sees an event (a key, a pointer, a touch, the wheel, a resize, focus or visibility)
// or the host page calls Module.ramondiWake() (it queued an action). In the browser build the
// call does not return: the stack goes back to the browser (the caller's locals are destroyed)
// and the frames run later, so the two functions must own everything they use. The native build
// simply loops, as if every ON_INPUT were DUE, and returns after `on_end`.
void web_run_frames(std::function<NextFrame()> frame,
                    std::function<void(std::exception_ptr)> on_end);

// The host of this run: the real page in the browser build; in the native build the one a test
// installed, or none.
WebHost* web_host();
// Whether the host of this run is a touch screen without a mouse; false without a host.
bool on_touch_screen();

// Installs a host for the native build's tests; nullptr removes it. Returns the previous one.
WebHost* set_web_host(WebHost* host);

}  // namespace ramondi
