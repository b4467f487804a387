#include "web/PhoneApp.h"

#include "web/WebGame.h"

#include "scenes/ScreenActions.h"

#include <emscripten.h>

extern "C" void longshot_keep_awake(int awake); // in web_library.js

namespace web {

namespace {

WebGame* target = nullptr;
int awake = -1; // what the page was last told; -1 before the first frame

} // namespace

void setPhoneAppTarget(WebGame* game) {
    target = game;
}

void updatePhoneApp(WebGame& game) {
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
