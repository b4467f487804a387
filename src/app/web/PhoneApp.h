#pragma once

namespace web {

class WebGame;

// What makes the page behave like a phone's app: the phone's back gesture works the game's own
// back action, and the screen is kept awake while a level is played (only then).
void setPhoneAppTarget(WebGame* game);
// Once a frame: tells the page when play starts or stops being on top.
void updatePhoneApp(WebGame& game);

} // namespace web
