#include "engine/main.h"
#include "platform/platform_utils.h"
#if RAMONDI_WEB
#include "web_overlay/web_dom_overlay.h"
#endif

int main(int /*argc*/, char* /*argv*/[]) {
#if RAMONDI_WEB
  ramondi::run_web();
  return 0;
#else
  return ramondi::run_desktop();
#endif
}
