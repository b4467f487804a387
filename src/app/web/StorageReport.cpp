#include "web/StorageReport.h"

#include "web/WebGame.h"

#include <emscripten.h>

#include <string>

namespace web {

namespace {

WebGame* target = nullptr;

} // namespace

void setStorageReportTarget(WebGame* game) {
    target = game;
}

} // namespace web

// The page's storage copy (web_library.js) tells how it went: why it failed, or empty once a copy
// succeeded; triedAgain 0 when no copy will be tried this run (the storage could not be read in).
// The store reports it as a failed save, so the player sees the same notice as on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void longshot_storage_copied(const char* why, int triedAgain) {
    if (!web::target) return;
    web::target->storageCopied(why ? why : "", triedAgain != 0);
}
