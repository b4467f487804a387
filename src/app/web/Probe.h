#pragma once

namespace web {

class WebGame;

// The game that longshot_probe() answers about; null before it starts.
void setProbeTarget(WebGame* game);

} // namespace web
