#include "web/PageEvents.h"

#include "web/WebGame.h"

#include <emscripten/html5.h>

namespace web {

namespace {

constexpr std::int64_t kMouse = 0;
constexpr std::int64_t kTouchScreen = 1;

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& game = *static_cast<WebGame*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        host::PointerTracker::FingerId id{kTouchScreen, t.identifier};
        double x = static_cast<double>(t.clientX), y = static_cast<double>(t.clientY);
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            game.fingerDown(id, x, y);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            game.fingerMove(id, x, y);
            break;
        default: // end and cancel: the finger is gone either way
            game.fingerUp(id, x, y);
            break;
        }
    }
    return EM_TRUE; // no scrolling, zooming or made-up mouse events
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    auto& game = *static_cast<WebGame*>(user);
    host::PointerTracker::FingerId id{kMouse, 0};
    double x = static_cast<double>(e->clientX), y = static_cast<double>(e->clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        game.fingerDown(id, x, y);
        return EM_TRUE; // no text selection under a drag
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        game.fingerMove(id, x, y);
        return EM_FALSE;
    default:
        game.fingerUp(id, x, y);
        return EM_FALSE;
    }
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebGame*>(user)->loseFocus();
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebGame*>(user)->setHidden(e->hidden != 0);
    return EM_FALSE;
}

} // namespace

void listenToPage(WebGame& game) {
    void* user = &game;
    emscripten_set_touchstart_callback(kCanvas, user, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, user, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvas, user, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, user, EM_FALSE, onTouch);
    // A drag that leaves the canvas still ends where the button comes up.
    emscripten_set_mousedown_callback(kCanvas, user, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, onMouse);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, onBlur);
    emscripten_set_visibilitychange_callback(user, EM_FALSE, onVisibility);
}

} // namespace web
