// A program that saves or reads one generation of settings, for the save-fault tests to kill or to
// starve of disk at each step of a save and then inspect what a later load finds.
//
//   probe save DIR GEN    loads DIR's store, sets every key to GEN's values and flushes: exit 0
//                         when the flush says it succeeded, 3 when it says it failed (the store
//                         then tries again as it closes), 4 when the disk disagrees with the flush
//   probe check DIR       prints the generation the store holds, "none" when it is empty;
//                         exit 1 when the keys do not all belong to one generation
#include "platform/Log.h"
#include "platform/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kKeys = 24;

std::string keyOf(int i) {
    return "Key" + std::to_string(i);
}
std::int32_t valueOf(int generation, int i) {
    return generation * 1000 + i;
}

// What the store in `dir` holds: its generation, -1 when empty, -2 when the keys are a mix; `what`
// tells which.
int generationIn(const std::filesystem::path& dir, std::string& what) {
    plat::Log log;
    log.setEchoToStderr(false);
    const plat::SettingsStore store(dir / plat::SettingsStore::kFileName, &log);
    if (!store.has("Generation")) {
        for (int i = 0; i < kKeys; ++i)
            if (store.has(keyOf(i))) {
                what = keyOf(i) + " without a generation";
                return -2;
            }
        what = "none";
        return -1;
    }
    int generation = store.get("Generation", 0);
    for (int i = 0; i < kKeys; ++i)
        if (store.get(keyOf(i), -1) != valueOf(generation, i)) {
            what = "generation " + std::to_string(generation) + " with " + keyOf(i) + "=" +
                   std::to_string(store.get(keyOf(i), -1));
            return -2;
        }
    what = std::to_string(generation);
    return generation;
}

int save(const std::filesystem::path& dir, int generation) {
    std::string what;
    const int before = generationIn(dir, what);
    plat::Log log;
    log.setEchoToStderr(false);
    plat::SettingsStore store(dir / plat::SettingsStore::kFileName, &log);
    store.set("Generation", generation);
    for (int i = 0; i < kKeys; ++i)
        store.set(keyOf(i), valueOf(generation, i));
    // Marks in a trace where the save begins and ends, so faults go to the save's own system calls.
    ::access("settings-save-begins", F_OK);
    bool ok = store.flush();
    ::access("settings-save-ends", F_OK);
    const int after = generationIn(dir, what);
    if (after != (ok ? generation : before)) {
        std::printf("the flush said it %s, and the disk holds %s\n", ok ? "succeeded" : "failed",
                    what.c_str());
        return 4;
    }
    if (store.writeCount() != (ok ? 1u : 0u)) {
        std::puts("the write count does not match the flush");
        return 4;
    }
    return ok ? 0 : 3;
}

int check(const std::filesystem::path& dir) {
    std::string what;
    int generation = generationIn(dir, what);
    std::puts(what.c_str());
    return generation == -2 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "save" && argc == 4) return save(argv[2], std::atoi(argv[3]));
    if (mode == "check" && argc == 3) return check(argv[2]);
    std::fputs("usage: probe save DIR GEN | probe check DIR\n", stderr);
    return 2;
}
