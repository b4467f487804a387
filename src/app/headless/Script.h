#pragma once

#include "platform/Inspect.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// What a script line can ask to read.
struct Expr {
    enum class Kind {
        Scene,
        Store,
        Exists,
        Shown,
        Text,
        CountTag,
        CountName,
        TimeScale,
        Sounds,
        Music,
        Log,
        Ad,
        Position,
        Frame,
        Time,
        Objects,
        Bodies,
        Memory,
        Field
    };
    Kind kind = Kind::Scene;
    std::string arg;   // key, name, tag or class
    std::string field; // for Field
    // For Field, its getter, found as the script is read rather than at every frame of an `until`.
    plat::FieldTable::Getter read;
    std::string source; // as written, for messages
};

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Near, Has };

// One more way for an `until` to be met: "until A or B within S".
struct Condition {
    Expr expr;
    Op op = Op::Eq;
    plat::Value expected;
    std::string expectedSource;
};

struct Command {
    enum class Kind {
        Store,
        Frames,
        Seconds,
        Press,
        Move,
        Release,
        Click,
        TimeScale,
        Print,
        Expect,
        Until,
        AdClose,
        AdFinish,
        Screenshot,
        Autoplay,
        Soak
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string text;          // key, button name, file
    long long integer = 0;     // store value, frame count, autoplay on (1), novice (2) or off (0), soak's KiB
    double number = 0;         // seconds, time scale, until's limit
    double x = 0, y = 0;       // pointer position in world units
    int width = 0, height = 0; // screenshot size, 0 for the default
    Expr expr;
    Op op = Op::Eq;
    plat::Value expected;
    std::string expectedSource;
    std::vector<Condition> orElse; // until only
};

struct ParseError {
    int line;
    std::string message;
};

// Checks the whole script before anything runs: a bad line is reported, and nothing is run.
// `fields` answers whether Class.field is exposed; `frameTime` is the runner's, so that times can be
// checked as the frames they will run.
struct ParseResult {
    std::vector<Command> commands;
    std::optional<ParseError> error;
};
ParseResult parseScript(std::istream& in, const plat::FieldTable& fields, double frameTime = 1.0 / 60.0);

// The most frames one command may run: far more than any level needs, and few enough that a time
// given by mistake in the wrong unit fails at once rather than running for days.
inline constexpr long long kMostFramesACommandRuns = 100'000'000;
// How far from the world's origin a script may put the pointer: well beyond any screen's edge.
inline constexpr double kFarthestPointer = 1000.0;

// A value written as the runner prints it: "text", none, true/false, integers, reals, (x, y).
std::optional<plat::Value> parseValue(const std::string& text);

const char* opName(Op op);

} // namespace sim
