#include "web/PhoneApp.h"

#include "web/WebGame.h"

#include "scenes/ScreenActions.h"

#include <emscripten.h>

extern "C" void longshot_keep_awake(int awake); // in web_library.js

namespace web {

namespace {

WebGame* target = nullptr;
int awake = -1; // what the page was last told; -1 before the first frame
// Whether play is on top is found by looking for each screen by name through every object of the
// scene (some 900 in a busy level): about 0.3 ms of a slowed phone's frame. The screen's sleep can
// wait a quarter of a second to hear of it.
constexpr int kFramesBetweenLooks = 15;
int framesToLook = 0;

} // namespace

void setPhoneAppTarget(WebGame* game) {
    target = game;
}

void updatePhoneApp(WebGame& game) {
    if (framesToLook-- > 0) return;
    framesToLook = kFramesBetweenLooks - 1;
    int playing = game::playOnTop(game.world()) ? 1 : 0;
    if (playing == awake) return;
    awake = playing;
    longshot_keep_awake(playing);
}

} // namespace web

// The page's back gesture or button (page.js): whether the game had a screen to go back from.
// When it had not (the main menu), the page lets the browser go back, out of the game.
extern "C" EMSCRIPTEN_KEEPALIVE int longshot_back() {
    return web::target && game::goBack(web::target->world()) ? 1 : 0;
}
