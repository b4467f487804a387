// Any bytes as a settings file: no crash, only valid keys come out, and what comes out writes and
// reads back the same and clean.
#include "platform/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    plat::SettingsStore::Decoded decoded = plat::SettingsStore::decode(text);
    for (const auto& [key, value] : decoded.values)
        if (!plat::SettingsStore::validKey(key)) std::abort();
    if (decoded.skipped > 0 && !decoded.damaged) std::abort();
    plat::SettingsStore::Decoded again =
        plat::SettingsStore::decode(plat::SettingsStore::encode(decoded.values));
    if (again.values != decoded.values || again.damaged) std::abort();
    return 0;
}
