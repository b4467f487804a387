#pragma once

#include "host/AdMode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

// Walks a command line the way both programs read theirs: flags as "--name value" or "--name=value",
// and plain arguments. A value is never taken from a following argument that starts with '-' (that is
// a forgotten value, not a file named "-x"); "--name=-x" still gives one.
class FlagReader {
  public:
    explicit FlagReader(std::span<const std::string_view> args) : args_(args) {}

    // Moves to the next argument; false when none is left.
    bool next();
    // The argument as written.
    std::string_view argument() const { return argument_; }
    // The flag without any "=value" ("--seed" of "--seed=3"); other arguments as written.
    std::string_view flag() const { return flag_; }
    // The flag's value: what follows '=', else the next argument, which it uses up. nullopt when
    // there is none or it is empty.
    std::optional<std::string_view> value();
    // For a flag whose value may be left out: what follows '=', else the next argument only when it
    // is `word`, which it then uses up.
    std::optional<std::string_view> optionalValue(std::string_view word);
    // For flags that take no value: whether one was written after '='.
    bool hasInlineValue() const { return inline_.has_value(); }

  private:
    std::span<const std::string_view> args_;
    std::size_t next_ = 0;
    std::string_view argument_, flag_;
    std::optional<std::string_view> inline_;
};

// The values of the flags both programs take, read and refused in the same words. Each gives the
// error as a sentence, or nullopt when the value was read into its place.
std::optional<std::string> readSeed(std::optional<std::string_view> value, std::uint64_t& seed);
std::optional<std::string> readAdMode(std::optional<std::string_view> value, AdMode& mode);

std::string quoted(std::string_view s);

} // namespace host
