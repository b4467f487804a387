/*
 * Draws the world into memory with SDL's software renderer and can write the result as a PNG.
 * renderFrame lays the world out at the requested size, builds a draw list with any advertisement
 * on top, draws it enlarged where the size allows, and averages it down into RGBA bytes.
 * writeScreenshot encodes those bytes in memory and opens the file only after that has worked.
 * Both report failure by returning false with a reason in the optional error string.
 */
#include "headless/Screenshot.h"

#include "scenes/Pictures.h"

#include "host/AdOverlay.h"
#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/SceneDraw.h"
#include "platform/World.h"
#include "sdl/SdlDraw.h"

#include <SDL.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {

constexpr int kMaxSide = 16384;
constexpr int kSupersample = 2;

// Baking fonts takes a moment; every screenshot shares one atlas.
const plat::GlyphAtlas& sharedAtlas() {
    // Built at the first call and kept until the program ends; the language makes sure that
    // threads arriving together build it once.
    static const plat::GlyphAtlas atlas;
    return atlas;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Lays the frame out for the picture's size, and puts the game's size back whatever happens.
class ScreenSizeScope {
  public:
    ScreenSizeScope(plat::World& world, plat::Vec2 size) : world_(world), saved_(world.screenSize()) {
        world_.setScreenSize(size);
    }
    // Not copyable, since each copy would put the saved size back at its own time.
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;
    ~ScreenSizeScope() { world_.setScreenSize(saved_); }

  private:
    plat::World& world_;
    plat::Vec2 saved_;
};

// The PNG encoder may hand over its output in several pieces, so each is added to the end of the
// vector passed as context.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool renderFrame(plat::World& world, int width, int height, std::vector<std::uint8_t>& rgba,
                 std::string* error, const plat::AdScreenState* ad) {
    // Checked before any multiplication, so the sizes computed below stay within range.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return fail(error, "screenshot size " + std::to_string(width) + "x" + std::to_string(height) +
                               " is out of range (1 to " + std::to_string(kMaxSide) + ")");
    const plat::GlyphAtlas& atlas = sharedAtlas();
    // The software renderer has no sub-pixel precision, so edges come out jagged; drawing at twice
    // the size and averaging down gives the smooth edges a GPU draws.
    const int ss = std::max(width, height) <= kMaxSide / 2 ? kSupersample : 1;
    // 1280x720 is drawn at 2560x1440. Once a side is over 8192 the factor is 1, which keeps the
    // surface within kMaxSide.
    const int sw = width * ss, sh = height * ss;

    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, the order the encoder
    // reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(error, std::string("cannot make the screenshot surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return fail(error, std::string("cannot make the screenshot renderer: ") + SDL_GetError());
    }

    bool ok = true;
    std::string why;
    {
        // The inner block ends this object before the renderer and surface it works with are
        // destroyed.
        sdl::SdlDraw draw(renderer, surface);
        thread_local plat::DrawList list;
        {
            // The world is laid out at the picture's size while the list is built for the enlarged
            // pixels, so supersampling does not change the layout. The old size is back before
            // drawing starts.
            ScreenSizeScope size(world, {static_cast<float>(width), static_cast<float>(height)});
            const plat::Vec2 pixels{static_cast<float>(sw), static_cast<float>(sh)};
            plat::buildDrawList(world, pixels, atlas, list);
            if (ad) {
                // Set up once for each thread and then reused by its later screenshots.
                thread_local host::AdOverlay overlay = [] {
                    host::AdOverlay o;
                    o.setBannerIcons(game::pictures::shopItemIcon);
                    return o;
                }();
                overlay.draw(*ad, pixels, world.ui().scale(pixels), atlas, list);
            }
        }
        sdl::SdlDraw::clearBehind(renderer, list);
        ok = draw.draw(list, atlas, &why);
        // SDL may hold back queued drawing; the pixels are read straight from the surface below,
        // so it must be finished first.
        SDL_RenderFlush(renderer);
    }
    if (ok) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        // A row of the surface can be longer than its pixels need, so rows are stepped by pitch
        // and not by width.
        const auto pitch = static_cast<std::size_t>(surface->pitch);
        const int n = ss * ss;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 4; ++k) {
                    int sum = 0;
                    for (int dy = 0; dy < ss; ++dy)
                        for (int dx = 0; dx < ss; ++dx)
                            sum += pixels[pitch * static_cast<std::size_t>(y * ss + dy) +
                                          static_cast<std::size_t>((x * ss + dx) * 4 + k)];
                    // Adding n / 2 rounds to the nearest: samples 255, 255, 0 and 0 give (510 + 2)
                    // / 4 = 128. With a factor of 1 the byte is copied unchanged.
                    rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                             4 +
                         static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((sum + n / 2) / n);
                }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    // The renderer goes first because it draws on the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return ok ? true : fail(error, why);
}

bool writeScreenshot(plat::World& world, const std::string& file, int width, int height, std::string* error,
                     const plat::AdScreenState* ad) {
    std::vector<std::uint8_t> rgba;
    if (!renderFrame(world, width, height, rgba, error, ad)) return false;
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba.data(), width * 4))
        return fail(error, "cannot encode screenshot " + file);

    // The C standard does not require fopen to set errno, so an old value must not be taken for
    // the reason.
    errno = 0;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return fail(error, "cannot write screenshot " + file + ": " +
                               (errno ? std::strerror(errno) : "cannot open"));
    bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Kept now, because fclose may change errno.
    int writeErrno = errno;
    // Buffered bytes may reach the disk only here, so a full disk can first show at closing. An
    // earlier write error keeps its own reason.
    if (std::fclose(f) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        // A half-written picture is removed so that it is not taken for a whole one.
        std::remove(file.c_str());
        return fail(error, "cannot write screenshot " + file + ": " +
                               (writeErrno ? std::strerror(writeErrno) : "write failed"));
    }
    return true;
}

} // namespace sim
