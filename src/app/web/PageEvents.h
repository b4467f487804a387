#pragma once

namespace web {

class WebGame;

// Hooks the page's touch, mouse, focus and visibility events to the game. Every finger is a
// finger of its own to the game's pointer (which follows only the first); touches are kept from
// scrolling or zooming the page, and the mouse stands in for a finger on a computer.
void listenToPage(WebGame& game);

} // namespace web
