#pragma once

namespace web {

class WebGame;

// The game whose store longshot_storage_copied() tells how the browser's storage copy went; null
// before it starts.
void setStorageReportTarget(WebGame* game);

} // namespace web
