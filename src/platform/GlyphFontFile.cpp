// Font files for the glyph atlas: read whole, their table directory checked before the rasteriser
// sees them.
#include "platform/GlyphBake.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace plat::glyphs {

namespace {

std::uint32_t be32(const std::vector<unsigned char>& d, std::size_t at) {
    return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 |
           d[at + 3];
}

// stb_truetype trusts the file's table directory; check it lies inside the file before handing
// it over, so a damaged or mistaken file cannot send it reading past the end.
bool plausibleFont(const std::vector<unsigned char>& d) {
    std::size_t size = d.size();
    if (size < 12) return false;
    std::size_t at = 0;
    if (be32(d, 0) == 0x74746366) { // 'ttcf': a collection; use its first face
        if (size < 16) return false;
        at = be32(d, 12);
        if (at + 12 > size) return false;
    }
    std::uint32_t tag = be32(d, at);
    if (tag != 0x00010000 && tag != 0x74727565 && tag != 0x4F54544F) return false; // 1.0, 'true', 'OTTO'
    std::size_t tables = std::size_t(d[at + 4]) << 8 | d[at + 5];
    if (at + 12 + tables * 16 > size) return false;
    int needed = 0;
    for (std::size_t t = 0; t < tables; ++t) {
        std::size_t rec = at + 12 + t * 16;
        std::uint64_t offset = be32(d, rec + 8), length = be32(d, rec + 12);
        if (offset + length > size) return false;
        std::uint32_t name = be32(d, rec);
        if (name == 0x636D6170 || name == 0x68656164 || name == 0x68686561 || name == 0x686D7478) ++needed;
    }
    return needed == 4; // cmap, head, hhea, hmtx
}

} // namespace

std::unique_ptr<TrueType> loadFont(const std::string& path, std::string& reason) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = errno ? std::strerror(errno) : "cannot open";
        return nullptr;
    }
    auto font = std::make_unique<TrueType>();
    unsigned char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        font->data.insert(font->data.end(), chunk, chunk + got);
    bool failed = std::ferror(f) != 0;
    int readErrno = errno;
    std::fclose(f);
    if (failed) {
        reason = readErrno ? std::strerror(readErrno) : "read error";
        return nullptr;
    }
    if (!plausibleFont(font->data)) {
        reason = "not a TrueType font";
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
        reason = "not a TrueType font";
        return nullptr;
    }
    return font;
}

} // namespace plat::glyphs
