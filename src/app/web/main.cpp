// longshot in a browser page: the same game as the desktop's, drawn with WebGL 2.

#include "web/PageEvents.h"
#include "web/PhoneApp.h"
#include "web/Probe.h"
#include "web/StorageReport.h"
#include "web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

extern "C" {
// In web_library.js.
void longshot_failed(const char* why);
void longshot_run_frames(void (*frame)(void*), void* arg);
}

namespace {

void frame(void* game) {
    auto& web = *static_cast<web::WebGame*>(game);
    web.frame();
    web::updatePhoneApp(web);
}

} // namespace

int main() {
    // Lives as long as the page; the browser ends it, not main().
    auto* game = new web::WebGame();
    std::string why;
    if (!game->start(&why)) {
        std::fprintf(stderr, "longshot: %s\n", why.c_str());
        longshot_failed(why.c_str());
        return 1;
    }
    web::listenToPage(*game);
    web::setProbeTarget(game);
    web::setStorageReportTarget(game);
    web::setPhoneAppTarget(game);
    longshot_run_frames(frame, game);
    return 0;
}
