/*
 * Turns the program's arguments into a ParsedCommandLine, and holds the help text. A flag reader
 * steps through the arguments in order, and each one either sets a field of the options or ends
 * the parse with an error, or with a request for help or the version. Values are checked as they
 * are met, while conflicts between flags wait until the loop is over, so the order in which flags
 * were typed doesn't matter there. The options are meant for use only when the action is still Run
 * at the end.
 */
#include "desktop/Options.h"

#include "host/Flags.h"

#include <charconv>
#include <vector>

namespace desktop {

namespace {

// Both limits are inclusive and hold for each side of the window; the error message for --window
// is built from them too.
constexpr int kMinWindow = 64;
constexpr int kMaxWindow = 16384;

// Succeeds only if the whole text is one number that fits T: empty text, spaces, a leading plus or
// trailing characters all fail. A minus sign does pass for a signed T, so callers check the range
// themselves.
template <class T> bool parseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x of either case: "1920x1080" gives 1920 and 1080, while "1280x720x2" fails
// because "720x2" is not wholly a number. The range is tested only once both sides have parsed. On
// failure w and h may already have been written, so use them only after true.
bool parseWindowSize(std::string_view text, int& w, int& h) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= kMinWindow &&
           h >= kMinWindow && w <= kMaxWindow && h <= kMaxWindow;
}

} // namespace

// Every flag with an example; the manual page (data/man/longshot.6) says the same.
const char* usageText() {
    return "usage: longshot [options]\n"
           "Longshot, an archery game, in a window. Mouse or touch: press, drag and let go to shoot.\n"
           "Keys: Esc back or pause, Enter or Space the screen's main button (or the button the\n"
           "arrow keys highlight), M sound, F11 or Alt+Enter full screen. A gamepad aims with a\n"
           "stick and shoots with A or the right trigger; its d-pad highlights a button for A.\n"
           "\n"
           "  --help               show this and quit\n"
           "                         longshot --help\n"
           "  --version            show the version and quit\n"
           "                         longshot --version\n"
           "  --data-dir DIR       keep the settings in DIR (default: $XDG_DATA_HOME/longshot,\n"
           "                       else ~/.local/share/longshot)\n"
           "                         longshot --data-dir ~/longshot-trial\n"
           "  --seed N             start the game's chance from N (default: from the clock)\n"
           "                         longshot --seed 42\n"
           "  --mute               no sound\n"
           "                         longshot --mute\n"
           "  --window WxH         window size (default: the last one, else 1280x720)\n"
           "                         longshot --window 1920x1080\n"
           "  --fullscreen         start in full screen (F11 switches)\n"
           "                         longshot --fullscreen\n"
           "  --ads MODE           advertisements: ready, empty or failing (default ready)\n"
           "                         longshot --ads failing\n"
           "  --autoplay [novice]  the game plays itself (as a first-time player: novice); a touch,\n"
           "                       click, key or gamepad takes over\n"
           "                         longshot --autoplay novice\n"
           "  --record FILE        write this run to FILE, to be played again with --replay\n"
           "                         longshot --record run.replay\n"
           "  --replay FILE        play a recorded run again; it uses the recorded seed,\n"
           "                       advertising mode and settings, and changes no saved progress\n"
           "                         longshot --replay run.replay\n";
}

// Stops at the first problem, so one error is reported even if several arguments are wrong. A flag
// given twice is no error: the later value replaces the earlier one, as with "--seed 1 --seed 2",
// which leaves 2.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> args) {
    ParsedCommandLine out;
    Options& o = out.options;
    // Returns a copy of the result, so a branch can record the error and leave the parser in one
    // statement. Options read before the error stay in that copy, which is why the action must be
    // looked at first.
    auto error = [&](std::string message) {
        out.action = ParsedCommandLine::Action::Error;
        out.error = std::move(message);
        return out;
    };

    host::FlagReader flags(args);
    while (flags.next()) {
        const std::string_view arg = flags.argument();
        const std::string_view flag = flags.flag();
        auto value = [&] { return flags.value(); };
        // Lets the flags that are plain switches refuse an attached value, rather than silently
        // ignore what was typed.
        auto noValue = [&] { return !flags.hasInlineValue(); };

        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return error(std::string(flag) + " takes no value");
            out.action = ParsedCommandLine::Action::Help;
            // Leaves at once, so nothing after it is checked: "--help --bogus" shows the help, but
            // "--bogus --help" is an error.
            return out;
        } else if (flag == "--version") {
            if (!noValue()) return error("--version takes no value");
            out.action = ParsedCommandLine::Action::Version;
            return out;
        } else if (flag == "--mute") {
            if (!noValue()) return error("--mute takes no value");
            o.mute = true;
        } else if (flag == "--autoplay") {
            // An optional word: "novice" plays as a first-time player does.
            std::optional<std::string_view> skill = flags.optionalValue("novice");
            if (skill && *skill != "novice") return error("--autoplay takes nothing, or novice");
            o.autoplay = true;
            // Assigned each time, so a later plain --autoplay turns an earlier novice off again.
            o.autoplayNovice = skill.has_value();
        } else if (flag == "--fullscreen") {
            if (!noValue()) return error("--fullscreen takes no value");
            o.fullscreen = true;
        } else if (flag == "--data-dir") {
            auto v = value();
            if (!v) return error("--data-dir needs a folder");
            o.dataDir = std::filesystem::path(std::string(*v));
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            // The result is empty on success and otherwise holds the message. The seed goes
            // through a local, so the option stays unset unless reading succeeded.
            if (auto wrong = host::readSeed(value(), seed)) return error(*wrong);
            o.seed = seed;
        } else if (flag == "--window") {
            auto v = value();
            if (!v) return error("--window needs a size such as 1280x720");
            int w = 0, h = 0;
            // Width and height are stored together or not at all, since both are parsed into
            // locals first.
            if (!parseWindowSize(*v, w, h))
                return error("--window needs a size such as 1280x720, each side " +
                             std::to_string(kMinWindow) + " to " + std::to_string(kMaxWindow) + ", not " +
                             host::quoted(*v));
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (flag == "--ads") {
            AdMode mode = AdMode::Ready;
            if (auto wrong = host::readAdMode(value(), mode)) return error(*wrong);
            // Set only when the flag was given, so that the replay check below can tell an
            // explicit "--ads ready" from the default.
            o.ads = mode;
        } else if (flag == "--record") {
            auto v = value();
            if (!v) return error("--record needs a file");
            o.recordFile = std::filesystem::path(std::string(*v));
        } else if (flag == "--replay") {
            auto v = value();
            if (!v) return error("--replay needs a file");
            o.replayFile = std::filesystem::path(std::string(*v));
        } else if (arg.starts_with("-")) {
            // Has to come after the known flags, which start with a dash as well. It quotes the
            // argument as typed, not just the flag part.
            return error("unknown flag " + host::quoted(arg));
        } else {
            return error("unexpected argument " + host::quoted(arg));
        }
    }

    // Names only the first clash in this order: with both --seed and --ads it asks to drop --seed.
    // The seed and ads tests ask whether a value is present, so "--seed 0" counts too. --mute,
    // --window and --fullscreen are not tested and may go with a replay.
    if (!o.replayFile.empty()) {
        // The recording holds all of these; a second source would only contradict it.
        const char* clash = !o.recordFile.empty() ? "--record"
                            : o.seed              ? "--seed"
                            : o.ads               ? "--ads"
                            : !o.dataDir.empty()  ? "--data-dir"
                            : o.autoplay          ? "--autoplay"
                                                  : nullptr;
        if (clash)
            return error(std::string("--replay plays the run with its recorded seed, advertising mode and "
                                     "settings: drop ") +
                         clash);
    }
    return out;
}

} // namespace desktop
