/*
 * Reads a test script line by line into commands, and stops at the first line it cannot accept
 * with that line's number and a message. Each line loses its comment, is split into tokens and is
 * then handled by its first word. Expressions go through parseExpr, which binds object fields to
 * getters at once, and expected values through parseValue, so unknown fields and malformed values
 * are found before the game starts. Limits on frames, coordinates and sizes are checked here too,
 * as the runner converts and loops over these numbers without checking them again.
 */
#include "headless/Script.h"

#include "platform/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <sstream>

namespace sim {

namespace {

// The characters pass through unsigned char because isspace is undefined for negative values,
// which bytes outside ASCII can be in a plain char.
std::string trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    while (!s.empty() && !notSpace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && !notSpace(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// Splits on blanks, keeping "quoted text" and (x, y) together.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::size_t start = i;
        // The quotes stay in the token, so parseValue can tell the text "5" from the number 5. A
        // quote or bracket groups only at the start of a token, and an unclosed one runs to the
        // end of the line.
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"')
                ++i;
            if (i < line.size()) ++i;
        } else if (line[i] == '(') {
            while (i < line.size() && line[i] != ')')
                ++i;
            if (i < line.size()) ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
        }
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole string must be used up, so "1.5s" is refused, as are a leading plus sign or blank.
// from_chars accepts "inf" and "nan"; the last test turns them away.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}

// Refuses "12.0" and numbers too large for long long, besides anything with characters left over.
bool parseInteger(const std::string& s, long long& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

std::optional<Op> parseOp(const std::string& s) {
    if (s == "==") return Op::Eq;
    if (s == "!=") return Op::Ne;
    if (s == "<") return Op::Lt;
    if (s == "<=") return Op::Le;
    if (s == ">") return Op::Gt;
    if (s == ">=") return Op::Ge;
    if (s == "~=") return Op::Near;
    if (s == "has") return Op::Has;
    return std::nullopt;
}

// Joins tokens from up to but not including to with single blanks, so the blanks between tokens in
// messages may differ from those in the script.
std::string join(const std::vector<std::string>& t, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) s += ' ';
        s += t[i];
    }
    return s;
}

// Reads EXPR from tokens [from, to); an error message on failure.
std::optional<std::string> parseExpr(const std::vector<std::string>& t, std::size_t from, std::size_t to,
                                     const plat::FieldTable& fields, Expr& e) {
    // from must not be past to, or this unsigned difference would wrap.
    std::size_t n = to - from;
    if (n == 0) return "missing expression";
    // Kept for printing: the runner shows it before the value in print lines and in failure
    // messages.
    e.source = join(t, from, to);
    const std::string& head = t[from];
    // Accepts a word that stands alone, and sets the kind only when nothing follows it.
    auto one = [&](Expr::Kind k) -> std::optional<std::string> {
        if (n != 1) return "\"" + head + "\" takes nothing after it";
        e.kind = k;
        return std::nullopt;
    };
    // Accepts a word with exactly one token after it, which becomes the name to look up.
    auto named = [&](Expr::Kind k) -> std::optional<std::string> {
        if (n != 2) return "\"" + head + "\" needs one name";
        e.kind = k;
        e.arg = t[from + 1];
        return std::nullopt;
    };
    if (head == "scene") return one(Expr::Kind::Scene);
    if (head == "timescale") return one(Expr::Kind::TimeScale);
    if (head == "sounds") return one(Expr::Kind::Sounds);
    if (head == "music") return one(Expr::Kind::Music);
    if (head == "log") return one(Expr::Kind::Log);
    if (head == "ad") return one(Expr::Kind::Ad);
    if (head == "frame") return one(Expr::Kind::Frame);
    if (head == "time") return one(Expr::Kind::Time);
    if (head == "objects") return one(Expr::Kind::Objects);
    if (head == "bodies") return one(Expr::Kind::Bodies);
    if (head == "memory") return one(Expr::Kind::Memory);
    if (head == "exists") return named(Expr::Kind::Exists);
    if (head == "shown") return named(Expr::Kind::Shown);
    if (head == "text") return named(Expr::Kind::Text);
    if (head == "position") return named(Expr::Kind::Position);
    if (head == "count") {
        if (n != 3 || (t[from + 1] != "tag" && t[from + 1] != "name"))
            return "write \"count tag TAG\" or \"count name NAME\"";
        e.kind = t[from + 1] == "tag" ? Expr::Kind::CountTag : Expr::Kind::CountName;
        e.arg = t[from + 2];
        return std::nullopt;
    }
    // Tested before the general dotted form, which would take "store" for an object. The prefix is
    // 6 characters long, so "store.a.b" reads the key "a.b", while "store." alone ends as an
    // unknown expression.
    if (n == 1 && head.rfind("store.", 0) == 0 && head.size() > 6) {
        e.kind = Expr::Kind::Store;
        e.arg = head.substr(6);
        return std::nullopt;
    }
    if (n == 1) {
        auto dot = head.find('.');
        // Split at the first dot, with something needed on both sides: "A.b.c" is the field "b.c"
        // of "A".
        if (dot != std::string::npos && dot > 0 && dot + 1 < head.size()) {
            e.kind = Expr::Kind::Field;
            e.arg = head.substr(0, dot);
            e.field = head.substr(dot + 1);
            // Finding the getter now reports a misspelt field before the run, and spares the
            // runner a search by name at each evaluation.
            e.read = fields.getter(e.arg, e.field);
            if (!e.read) return "unknown field \"" + head + "\"";
            return std::nullopt;
        }
    }
    return "unknown expression \"" + e.source + "\"";
}

} // namespace

// The reverse of parseOp, for messages; a new operator needs its spelling in both.
const char* opName(Op op) {
    switch (op) {
    case Op::Eq:
        return "==";
    case Op::Ne:
        return "!=";
    case Op::Lt:
        return "<";
    case Op::Le:
        return "<=";
    case Op::Gt:
        return ">";
    case Op::Ge:
        return ">=";
    case Op::Near:
        return "~=";
    case Op::Has:
        return "has";
    }
    return "?";
}

// Tries the forms from the most particular to the most general. Nothing comes back for text that
// fits none, which is different from "none", a real value that is empty.
std::optional<plat::Value> parseValue(const std::string& raw) {
    std::string s = trim(raw);
    if (s.empty()) return std::nullopt;
    if (s == "none") return plat::Value{};
    if (s == "true") return plat::Value{true};
    if (s == "false") return plat::Value{false};
    // The length test matters for a lone quote character, which is both first and last.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return plat::Value{s.substr(1, s.size() - 2)};
    if (s.front() == '(' && s.back() == ')') {
        std::string inner = s.substr(1, s.size() - 2);
        // Split at the first comma, so "(1, 2, 3)" fails because "2, 3" is not a number.
        auto comma = inner.find(',');
        if (comma == std::string::npos) return std::nullopt;
        double x, y;
        if (!parseNumber(trim(inner.substr(0, comma)), x) || !parseNumber(trim(inner.substr(comma + 1)), y))
            return std::nullopt;
        return plat::Value{plat::Vec2{static_cast<float>(x), static_cast<float>(y)}};
    }
    // Whole numbers are tried first and stay integers. "3.5", or a whole number too long for 64
    // bits, goes on to be read as a double.
    long long i;
    if (parseInteger(s, i)) return plat::Value{static_cast<std::int64_t>(i)};
    double d;
    if (parseNumber(s, d)) return plat::Value{d};
    return std::nullopt;
}

// On failure the result still holds the commands of the lines before, so a caller must look at
// error before running anything.
ParseResult parseScript(std::istream& in, const plat::FieldTable& fields, double frameTime) {
    ParseResult result;
    std::string raw;
    int lineNo = 0;
    // Set by each command that can run frames, even "frames 0". It makes store lines stand at the
    // top, since the runner applies them all before the start scene whatever their place.
    bool framesRun = false;
    auto fail = [&](std::string message) {
        result.error = ParseError{lineNo, std::move(message)};
        return result;
    };
    // A time as the frames it runs must be no more than one command may run: past that, counting
    // its frames would overflow or never end.
    auto countable = [&](double seconds) {
        // The division is compared as a double, before any conversion to an integer could
        // overflow. At 1/60 s, "seconds 2" counts as 120 frames.
        return seconds / frameTime <= static_cast<double>(kMostFramesACommandRuns);
    };
    auto tooMany = [&](const std::string& what, bool timed) {
        return fail("\"" + what + "\" is more than " + std::to_string(kMostFramesACommandRuns) +
                    " frames, the most one command runs" +
                    (timed ? " (at the frame time of " + plat::formatValue(plat::Value{frameTime}) + " s)"
                           : std::string()));
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) {
            // A # inside quotes is text, not a comment.
            bool quoted = false;
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '"') quoted = !quoted;
                if (raw[i] == '#' && !quoted) {
                    // Cutting the line itself also keeps the comment out of the messages that
                    // quote it.
                    raw.resize(i);
                    break;
                }
            }
        }
        std::vector<std::string> t = tokens(raw);
        if (t.empty()) continue;
        Command c;
        // The runner puts this number before its own messages when the command fails.
        c.line = lineNo;
        const std::string& verb = t[0];
        const std::size_t n = t.size();
        if (verb == "store") {
            if (n != 3) return fail("write \"store KEY VALUE\"");
            if (framesRun) return fail("\"store\" must come before the first frame");
            long long v;
            // Read at the wider type first, so a value just past 32 bits is refused here instead
            // of being changed by the runner's cast.
            if (!parseInteger(t[2], v) || v < INT32_MIN || v > INT32_MAX)
                return fail("\"" + t[2] + "\" is not a 32-bit integer");
            if (!plat::SettingsStore::validKey(t[1]))
                return fail("\"" + t[1] + "\" is not a key the store takes: letters, digits and _.- only");
            c.kind = Command::Kind::Store;
            c.text = t[1];
            c.integer = v;
        } else if (verb == "frames") {
            long long v;
            if (n != 2 || !parseInteger(t[1], v) || v < 0)
                return fail("write \"frames N\" with N a whole number of 0 or more");
            if (v > kMostFramesACommandRuns) return tooMany(trim(raw), false);
            c.kind = Command::Kind::Frames;
            c.integer = v;
            framesRun = true;
        } else if (verb == "seconds") {
            double v;
            if (n != 2 || !parseNumber(t[1], v) || v < 0)
                return fail("write \"seconds S\" with S of 0 or more");
            if (!countable(v)) return tooMany(trim(raw), true);
            c.kind = Command::Kind::Seconds;
            c.number = v;
            framesRun = true;
        } else if (verb == "press" || verb == "move") {
            if (n != 3 || !parseNumber(t[1], c.x) || !parseNumber(t[2], c.y))
                return fail("write \"" + verb + " X Y\"");
            // Kept in bounds before the runner narrows the coordinates to float and converts them
            // to screen points.
            if (std::abs(c.x) > kFarthestPointer || std::abs(c.y) > kFarthestPointer)
                return fail("\"" + trim(raw) + "\" is too far outside the world: X and Y from -" +
                            plat::formatValue(plat::Value{kFarthestPointer}) + " to " +
                            plat::formatValue(plat::Value{kFarthestPointer}));
            c.kind = verb == "press" ? Command::Kind::Press : Command::Kind::Move;
            framesRun = true;
        } else if (verb == "release") {
            if (n != 1) return fail("\"release\" takes nothing after it");
            c.kind = Command::Kind::Release;
            framesRun = true;
        } else if (verb == "click") {
            if (n != 2) return fail("write \"click NAME\"");
            c.kind = Command::Kind::Click;
            c.text = t[1];
            framesRun = true;
        } else if (verb == "timescale") {
            if (n != 2 || !parseNumber(t[1], c.number) || c.number < 0)
                return fail("write \"timescale T\" with T of 0 or more");
            c.kind = Command::Kind::TimeScale;
        } else if (verb == "print") {
            c.kind = Command::Kind::Print;
            if (auto err = parseExpr(t, 1, n, fields, c.expr)) return fail(*err);
        } else if (verb == "expect" || verb == "until") {
            // One past the last token of the conditions; for an until the closing "within S" is
            // left outside.
            std::size_t valueEnd = n;
            if (verb == "until") {
                // Six tokens is the shortest form: the verb, a one-word expression, an operator, a
                // value, "within" and the time.
                if (n < 6 || t[n - 2] != "within" || !parseNumber(t[n - 1], c.number) || c.number < 0)
                    return fail("write \"until EXPR OP VALUE within S\"");
                if (!countable(c.number)) return tooMany(trim(raw), true);
                valueEnd = n - 2;
                c.kind = Command::Kind::Until;
                framesRun = true;
            } else {
                c.kind = Command::Kind::Expect;
            }
            // "A or B or ...": each part is EXPR OP VALUE.
            std::vector<std::pair<std::size_t, std::size_t>> parts;
            // For "until A.x == 1 or shown B == true within 5" valueEnd is 9, and the parts are
            // tokens 1 to 3 and 5 to 8. A quoted "or" keeps its quotes and so does not split.
            std::size_t from = 1;
            for (std::size_t i = 1; i < valueEnd; ++i)
                if (t[i] == "or") {
                    parts.push_back({from, i});
                    from = i + 1;
                }
            // The last part is added even when empty, so a trailing "or" is refused below for
            // having no operator.
            parts.push_back({from, valueEnd});
            if (parts.size() > 1 && c.kind != Command::Kind::Until)
                return fail("\"or\" joins the conditions of an \"until\" only");
            std::vector<Condition> conditions;
            for (auto [begin, end] : parts) {
                // Zero can mean "not found" because token 0 is the verb and never belongs to a
                // part.
                std::size_t opAt = 0;
                for (std::size_t i = begin; i < end; ++i)
                    if (parseOp(t[i])) {
                        opAt = i;
                        break;
                    }
                if (opAt == 0) return fail("\"" + verb + "\" needs an operator: == != < <= > >= ~= has");
                Condition k;
                if (auto err = parseExpr(t, begin, opAt, fields, k.expr)) return fail(*err);
                k.op = *parseOp(t[opAt]);
                // The value may span several tokens; with none after the operator it is empty,
                // which parseValue refuses.
                k.expectedSource = join(t, opAt + 1, end);
                auto v = parseValue(k.expectedSource);
                if (!v)
                    return fail("\"" + k.expectedSource + "\" is not a value (write text in double quotes)");
                k.expected = *v;
                conditions.push_back(std::move(k));
            }
            // The first condition fills the command's own fields, which an expect uses too. The
            // others move to orElse, which stays empty without an "or".
            c.expr = conditions.front().expr;
            c.op = conditions.front().op;
            c.expected = conditions.front().expected;
            c.expectedSource = conditions.front().expectedSource;
            c.orElse.assign(std::make_move_iterator(conditions.begin() + 1),
                            std::make_move_iterator(conditions.end()));
        } else if (verb == "ad") {
            if (n != 2 || (t[1] != "close" && t[1] != "finish"))
                return fail("write \"ad close\" or \"ad finish\"");
            c.kind = t[1] == "close" ? Command::Kind::AdClose : Command::Kind::AdFinish;
        } else if (verb == "autoplay") {
            if (n != 2 || (t[1] != "on" && t[1] != "off" && t[1] != "novice"))
                return fail("write \"autoplay on\", \"autoplay novice\" or \"autoplay off\"");
            c.kind = Command::Kind::Autoplay;
            // The runner reads these numbers back: 0 stops the bot, 2 asks for the novice and 1
            // for the expert.
            c.integer = t[1] == "on" ? 1 : t[1] == "novice" ? 2 : 0;
        } else if (verb == "soak") {
            long long v;
            if (n != 2 || !parseInteger(t[1], v) || v < 0)
                return fail("write \"soak KIB\" with KIB the memory growth allowed, 0 or more");
            c.kind = Command::Kind::Soak;
            c.integer = v;
        } else if (verb == "screenshot") {
            if (n < 2 || n > 3) return fail("write \"screenshot FILE.png [WxH]\"");
            c.kind = Command::Kind::Screenshot;
            c.text = t[1];
            // The length is tested first: it demands a character before ".png" and keeps the
            // subtraction from wrapping on shorter names.
            if (c.text.size() < 5 || c.text.substr(c.text.size() - 4) != ".png")
                return fail("the screenshot file must end in .png");
            if (n == 3) {
                // "640x480" splits at the x into 640 and 480; a second x would be left in the
                // height and make it fail.
                auto x = t[2].find('x');
                long long w, h;
                if (x == std::string::npos || !parseInteger(t[2].substr(0, x), w) ||
                    !parseInteger(t[2].substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192)
                    return fail("the size must be WxH, each from 16 to 8192");
                c.width = static_cast<int>(w);
                c.height = static_cast<int>(h);
            }
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        // Reached only when the whole line was accepted, so no half-filled command gets into the
        // list.
        result.commands.push_back(std::move(c));
    }
    return result;
}

} // namespace sim
