/*
 * Walks the argument list one step at a time. next() splits a flag from a value written after '=';
 * value() and optionalValue() then work on that flag and may use up the following argument, so
 * they are for calling after next(), once per flag. The readers below turn the result into its
 * type and leave the target untouched on error.
 */
#include "host/Flags.h"

#include <charconv>

namespace host {

bool FlagReader::next() {
    if (next_ >= args_.size()) return false;
    argument_ = flag_ = args_[next_++];
    // Without this the value of an earlier "--a=1" would pass for that of the flag after it.
    inline_.reset();
    if (argument_.starts_with("--"))
        if (std::size_t eq = argument_.find('='); eq != std::string_view::npos) {
            flag_ = argument_.substr(0, eq);
            inline_ = argument_.substr(eq + 1);
        }
    return true;
}

std::optional<std::string_view> FlagReader::value() {
    // An empty value, as in "--seed=", ends here and does not fall through to the next argument.
    if (inline_) {
        if (inline_->empty()) return std::nullopt;
        return inline_;
    }
    if (next_ >= args_.size() || args_[next_].empty() || args_[next_].starts_with("-")) return std::nullopt;
    return args_[next_++];
}

std::optional<std::string_view> FlagReader::optionalValue(std::string_view word) {
    if (inline_) return inline_;
    if (next_ < args_.size() && args_[next_] == word) return args_[next_++];
    return std::nullopt;
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::optional<std::string> readSeed(std::optional<std::string_view> value, std::uint64_t& seed) {
    if (!value) return "--seed needs a number";
    std::uint64_t read = 0;
    auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), read);
    // Reading must reach the end of the text: "12x" stops at the 'x' and is refused.
    if (ec != std::errc() || end != value->data() + value->size())
        return "--seed needs a whole number from 0 to 18446744073709551615, not " + quoted(*value);
    seed = read;
    return std::nullopt;
}

std::optional<std::string> readAdMode(std::optional<std::string_view> value, AdMode& mode) {
    std::optional<AdMode> named = value ? adModeNamed(*value) : std::nullopt;
    if (!named) return "--ads must be ready, empty or failing";
    mode = *named;
    return std::nullopt;
}

} // namespace host
