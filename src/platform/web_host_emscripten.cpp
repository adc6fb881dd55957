// The browser build's host: the real page's `window`, reached through small JavaScript functions
// that catch every failure of the page, and the frame loop on the browser's animation frames.
#include "platform/web_host.h"

#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

// ---- The page's objects --------------------------------------------------------------------

// Global, as the linker looks for the JavaScript functions' bodies under their plain names. The
// bodies are JavaScript, which the C++ formatter would take apart.
// clang-format off

// The metrics' fields in the order `out` receives them; gives a bit per field that holds a finite
// number, or -1 when the object is absent or cannot be read.
EM_JS(int, ramondi_js_canvas_metrics, (double* out), {
  try {
    var metrics = window.__veltoCanvasMetrics;
    if (metrics === undefined || metrics === null) {
      return -1;
    }
    var names = [
      "left", "top", "width", "height", "clientX", "clientY", "viewportWidth", "viewportHeight"
    ];
    var present = 0;
    for (var i = 0; i < names.length; i++) {
      var value = metrics[names[i]];
      if (typeof value === "number" && isFinite(value)) {
        HEAPF64[(out >> 3) + i] = value;
        present |= 1 << i;
      }
    }
    return present;
  } catch (e) {
    return -1;
  }
});

EM_JS(int, ramondi_js_touch_screen, (), {
  try {
    return window.matchMedia("(hover: none) and (pointer: coarse)").matches ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, ramondi_js_has_ui_bridge, (), {
  try {
    var bridge = window.__veltoGameUi;
    return bridge !== undefined && bridge !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// 1 when the call went through, 0 when the bridge, the method or the call failed.
EM_JS(int, ramondi_js_focus_canvas, (), {
  try {
    window.__veltoGameUi.focusCanvas();
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, ramondi_js_set_state, (const char* json, int length), {
  try {
    window.__veltoGameUi.setState(UTF8ToString(json, length));
    return 1;
  } catch (e) {
    return 0;
  }
});

// What consumeAction gave: -1 a failure, 0 no value, 1 false, 2 true, 3 a number (in *number),
// 4 a text, whose UTF-8 length goes to *number and which ramondi_js_take_text then copies.
EM_JS(int, ramondi_js_consume_action, (double* number), {
  try {
    var value = window.__veltoGameUi.consumeAction();
    if (value === undefined || value === null) {
      return 0;
    }
    if (typeof value === "boolean") {
      return value ? 2 : 1;
    }
    if (typeof value === "number") {
      HEAPF64[number >> 3] = value;
      return 3;
    }
    Module["ramondiHostText"] = String(value);
    HEAPF64[number >> 3] = lengthBytesUTF8(Module["ramondiHostText"]);
    return 4;
  } catch (e) {
    return -1;
  }
});

EM_JS(void, ramondi_js_take_text, (char* out, int size), {
  stringToUTF8(Module["ramondiHostText"], out, size);
  Module["ramondiHostText"] = "";
});

// 1 with the viewport's size in out[0] and out[1], 0 when the page cannot give it.
EM_JS(int, ramondi_js_viewport_size, (double* out), {
  try {
    var width = window.innerWidth;
    var height = window.innerHeight;
    if (!(width > 0 && height > 0)) {
      return 0;
    }
    HEAPF64[out >> 3] = width;
    HEAPF64[(out >> 3) + 1] = height;
    return 1;
  } catch (e) {
    return 0;
  }
});

// The page's hooks on Module beside the bridge; 1 when the call went through or the page has no
// such hook, 0 when it failed.
EM_JS(int, ramondi_js_describe_screen, (const char* json, int length), {
  try {
    if (Module["ramondiDescribeScreen"]) {
      Module["ramondiDescribeScreen"](UTF8ToString(json, length));
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, ramondi_js_publish_guide, (const char* json, int length), {
  try {
    if (Module["ramondiGuide"]) {
      Module["ramondiGuide"](UTF8ToString(json, length));
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, ramondi_js_publish_settings, (const char* json, int length), {
  try {
    if (Module["ramondiSettings"]) {
      Module["ramondiSettings"](UTF8ToString(json, length));
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, ramondi_js_publish_players, (const char* json, int length), {
  try {
    if (Module["ramondiPlayers"]) {
      Module["ramondiPlayers"](UTF8ToString(json, length));
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, ramondi_js_publish_font, (const unsigned char* bytes, int size), {
  try {
    if (Module["ramondiFont"]) {
      Module["ramondiFont"](HEAPU8.slice(bytes, bytes + size));
    }
    return 1;
  } catch (e) {
    return 0;
  }
});

// Writes the session directory through to IndexedDB when a frame changed it.
EM_JS(void, ramondi_js_persist_sessions, (), {
  if (Module["ramondiPersistSessions"]) {
    Module["ramondiPersistSessions"]();
  }
});

// Wakes stopped frames at every event the program or the page may act on: in the capture phase,
// before any handler can stop it, and passive, as it never prevents anything. The host page
// calls Module.ramondiWake() itself when it queues an action.
EM_JS(void, ramondi_js_wake_on_events, (), {
  var wake = function () {
    Module["_ramondi_wake_frames"]();
  };
  Module["ramondiWake"] = wake;
  ["keydown", "keyup", "pointerdown", "pointerup", "pointermove", "mousedown", "mouseup",
   "mousemove", "wheel", "touchstart", "touchmove", "touchend", "touchcancel", "click", "focus",
   "blur", "resize", "orientationchange", "fullscreenchange"].forEach(function (type) {
    window.addEventListener(type, wake, {capture: true, passive: true});
  });
  document.addEventListener("visibilitychange", wake, true);
});

// clang-format on

namespace ramondi {

namespace {

class PageHost final : public WebHost {
 public:
  std::optional<CanvasMetrics> canvas_metrics() override {
    std::array<double, 8> values{};
    const int present = ramondi_js_canvas_metrics(values.data());
    if (present < 0) {
      return std::nullopt;
    }
    const auto field = [&](int index) -> std::optional<double> {
      if ((present & (1 << index)) == 0) {
        return std::nullopt;
      }
      return values[static_cast<std::size_t>(index)];
    };
    return CanvasMetrics{field(0), field(1), field(2), field(3),
                         field(4), field(5), field(6), field(7)};
  }

  bool has_ui_bridge() override { return ramondi_js_has_ui_bridge() != 0; }

  bool touch_screen() override { return ramondi_js_touch_screen() != 0; }

  void focus_canvas() override {
    if (ramondi_js_focus_canvas() == 0) {
      throw std::runtime_error("focusCanvas failed");
    }
  }

  HostValue consume_action() override {
    double number = 0;
    switch (ramondi_js_consume_action(&number)) {
      case 0:
        return std::monostate{};
      case 1:
        return false;
      case 2:
        return true;
      case 3:
        return number;
      case 4: {
        std::string text(static_cast<std::size_t>(number) + 1, '\0');
        ramondi_js_take_text(text.data(), static_cast<int>(text.size()));
        text.pop_back();
        return text;
      }
      default:
        throw std::runtime_error("consumeAction failed");
    }
  }

  void set_state(const std::string& json) override {
    if (ramondi_js_set_state(json.data(), static_cast<int>(json.size())) == 0) {
      throw std::runtime_error("setState failed");
    }
  }

  std::optional<std::pair<double, double>> viewport_size() override {
    std::array<double, 2> size{};
    if (ramondi_js_viewport_size(size.data()) == 0) {
      return std::nullopt;
    }
    return std::pair{size[0], size[1]};
  }

  void describe_screen(const std::string& json) override {
    if (ramondi_js_describe_screen(json.data(), static_cast<int>(json.size())) == 0) {
      throw std::runtime_error("ramondiDescribeScreen failed");
    }
  }

  void publish_guide(const std::string& json) override {
    if (ramondi_js_publish_guide(json.data(), static_cast<int>(json.size())) == 0) {
      throw std::runtime_error("ramondiGuide failed");
    }
  }

  void publish_settings(const std::string& json) override {
    if (ramondi_js_publish_settings(json.data(), static_cast<int>(json.size())) == 0) {
      throw std::runtime_error("ramondiSettings failed");
    }
  }

  void publish_players(const std::string& json) override {
    if (ramondi_js_publish_players(json.data(), static_cast<int>(json.size())) == 0) {
      throw std::runtime_error("ramondiPlayers failed");
    }
  }

  void publish_font(std::span<const unsigned char> bytes) override {
    if (ramondi_js_publish_font(bytes.data(), static_cast<int>(bytes.size())) == 0) {
      throw std::runtime_error("ramondiFont failed");
    }
  }
};

PageHost page_host;
WebHost* installed_host = &page_host;

// ---- The frame loop ------------------------------------------------------------------------

constexpr double FRAME_MS = 1000.0 / 60.0;
// Animation frames of a 60 Hz display arrive a little early now and then; each must still run.
constexpr double PACE_TOLERANCE_MS = 3.0;

struct FrameLoop {
  std::function<NextFrame()> frame;
  std::function<void(std::exception_ptr)> on_end;
  double next_due_ms = 0;
  bool stopped = false;  // until an event wakes it
};

std::optional<FrameLoop> running_loop;

// One animation frame of the browser: a game frame when one is due, so that a faster display
// still gets at most 60 game frames a second.
void run_turn(void* /*unused*/) {
  FrameLoop& loop = *running_loop;
  const double now = emscripten_get_now();
  if (now < loop.next_due_ms - PACE_TOLERANCE_MS) {
    return;
  }
  // Due times advance by whole frames, so an uneven or odd display rate keeps 60 on average;
  // after a stall (a hidden tab) the next frame is a frame from now, not a burst to catch up.
  loop.next_due_ms =
      now - loop.next_due_ms > FRAME_MS ? now + FRAME_MS : loop.next_due_ms + FRAME_MS;

  std::exception_ptr failure;
  NextFrame next = NextFrame::NONE;
  try {
    next = loop.frame();
  } catch (...) {
    failure = std::current_exception();
  }
  // Before the frames stop, so what this frame wrote never waits for an event to be stored.
  ramondi_js_persist_sessions();
  if (next == NextFrame::ON_INPUT) {
    loop.stopped = true;
    emscripten_pause_main_loop();
    return;
  }
  if (next == NextFrame::DUE) {
    return;
  }
  emscripten_cancel_main_loop();
  const std::function<void(std::exception_ptr)> on_end = std::move(loop.on_end);
  running_loop.reset();
  // The clean-up closes the session, so its row is written through even when it then fails.
  try {
    on_end(failure);
  } catch (...) {
    ramondi_js_persist_sessions();
    throw;
  }
  ramondi_js_persist_sessions();
}

}  // namespace

void web_run_frames(std::function<NextFrame()> frame,
                    std::function<void(std::exception_ptr)> on_end) {
  running_loop.emplace(FrameLoop{std::move(frame), std::move(on_end)});
  [[maybe_unused]] static const bool listening = (ramondi_js_wake_on_events(), true);
  // 0 frames a second: on the browser's animation frames. Simulating an endless loop hands the
  // stack back to the browser here, as the desktop's loop would never come back either.
  emscripten_set_main_loop_arg(run_turn, nullptr, 0, 1);
}

WebHost* web_host() {
  return installed_host;
}

WebHost* set_web_host(WebHost* host) {
  return std::exchange(installed_host, host != nullptr ? host : &page_host);
}

}  // namespace ramondi

// Called by the page's event listeners (ramondi_js_wake_on_events): stopped frames go on, the
// next one at the next animation frame; running or ended frames stay as they are.
extern "C" EMSCRIPTEN_KEEPALIVE void ramondi_wake_frames() {
  using ramondi::running_loop;
  if (running_loop && running_loop->stopped) {
    running_loop->stopped = false;
    emscripten_resume_main_loop();
  }
}

#endif
