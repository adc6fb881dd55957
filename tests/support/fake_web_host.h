// A host page for tests: it records every call, hands out queued actions and the canvas metrics
// it is given, and can be told to lack the bridge object or to fail any of its calls.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/web_host.h"

namespace ramondi::testing {

class FakeWebHost : public WebHost {
 public:
  std::optional<CanvasMetrics> metrics;  // none: a page that gives none
  bool metrics_fails = false;
  bool bridge_present = true;
  bool lookup_fails = false;
  bool focus_fails = false;
  bool consume_fails = false;
  bool set_state_fails = false;
  std::deque<HostValue> actions;                      // one per consumeAction; then no value
  std::optional<std::pair<double, double>> viewport;  // none: a page that gives none
  bool describe_fails = false;
  bool font_fails = false;
  bool touch = false;  // a touch screen without a mouse

  std::vector<std::string> calls;         // method names, in call order
  std::vector<std::string> states;        // every text handed to setState, including failed calls
  std::vector<std::string> descriptions;  // every screen description, including failed calls
  std::vector<std::string> guides;        // every guide handed over
  std::vector<std::string> settings;      // every settings text handed over
  std::vector<std::string> players;       // every players text handed over
  std::vector<std::vector<unsigned char>> fonts;  // every font file handed over, failed or not

  int count(const std::string& method) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), method));
  }

  std::optional<CanvasMetrics> canvas_metrics() override {
    calls.push_back("canvasMetrics");
    if (metrics_fails) {
      throw std::runtime_error("window is not reachable");
    }
    return metrics;
  }
  bool has_ui_bridge() override {
    calls.push_back("lookup");
    if (lookup_fails) {
      throw std::runtime_error("window is not reachable");
    }
    return bridge_present;
  }
  void focus_canvas() override {
    calls.push_back("focusCanvas");
    if (focus_fails) {
      throw std::runtime_error("focusCanvas failed");
    }
  }
  HostValue consume_action() override {
    calls.push_back("consumeAction");
    if (consume_fails) {
      throw std::runtime_error("consumeAction failed");
    }
    if (actions.empty()) {
      return std::monostate{};
    }
    HostValue next = actions.front();
    actions.pop_front();
    return next;
  }
  void publish_players(const std::string& json) override {
    calls.push_back("publishPlayers");
    players.push_back(json);
  }
  void publish_settings(const std::string& json) override {
    calls.push_back("publishSettings");
    settings.push_back(json);
  }
  void set_state(const std::string& json) override {
    calls.push_back("setState");
    states.push_back(json);
    if (set_state_fails) {
      throw std::runtime_error("setState failed");
    }
  }
  std::optional<std::pair<double, double>> viewport_size() override { return viewport; }
  bool touch_screen() override { return touch; }
  void describe_screen(const std::string& json) override {
    descriptions.push_back(json);
    if (describe_fails) {
      throw std::runtime_error("ramondiDescribeScreen failed");
    }
  }
  void publish_guide(const std::string& json) override { guides.push_back(json); }
  void publish_font(std::span<const unsigned char> bytes) override {
    fonts.emplace_back(bytes.begin(), bytes.end());
    if (font_fails) {
      throw std::runtime_error("ramondiFont failed");
    }
  }
};

// Installs a host for the scope of one case; the previous one comes back afterwards.
class InstalledHost {
 public:
  explicit InstalledHost(WebHost* host) : previous_(set_web_host(host)) {}
  ~InstalledHost() { set_web_host(previous_); }
  InstalledHost(const InstalledHost&) = delete;
  InstalledHost& operator=(const InstalledHost&) = delete;

 private:
  WebHost* previous_;
};

}  // namespace ramondi::testing
