// Writes the program's icon as a PNG: make-icon FILE SIZE. Run by the build.

#include "desktop/Icon.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    int size = 0;
    std::string_view s = argc == 3 ? argv[2] : "";
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), size);
    // from_chars stops at the first character that is no digit, so "64px" gives 64 with end short
    // of the text, and the comparison with the text's end refuses it.
    if (argc != 3 || ec != std::errc() || end != s.data() + s.size() || size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: make-icon FILE SIZE (16 to 1024)\n");
        return 2;
    }
    std::vector<std::uint8_t> rgba = desktop::drawIcon(size);
    // The rows lie packed without padding, so each is four bytes times the width.
    if (!stbi_write_png(argv[1], size, size, 4, rgba.data(), size * 4)) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
