// Whether the host is a touch screen, in both builds; and the native build's host: none, unless
// a test installs one. The browser build defines the host against the real page elsewhere.
#include "platform/web_host.h"

namespace ramondi {

bool on_touch_screen() {
  WebHost* host = web_host();
  return host != nullptr && host->touch_screen();
}

}  // namespace ramondi

#ifndef __EMSCRIPTEN__

#include <utility>

namespace ramondi {

namespace {
WebHost* installed_host = nullptr;
}  // namespace

WebHost* web_host() {
  return installed_host;
}

WebHost* set_web_host(WebHost* host) {
  return std::exchange(installed_host, host);
}

void web_run_frames(std::function<NextFrame()> frame,
                    std::function<void(std::exception_ptr)> on_end) {
  std::exception_ptr failure;
  try {
    while (frame() != NextFrame::NONE) {
    }
  } catch (...) {
    failure = std::current_exception();
  }
  on_end(failure);
}

}  // namespace ramondi

#endif
