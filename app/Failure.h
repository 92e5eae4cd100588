#pragma once
// The one shape of a failure at the layers' edges: what the system was asked for did not happen,
// for a reason a person reads.
//
// - A call that can fail and leaves telling the user to its caller returns a Result: the value, or
//   the Failure. No out-parameter and no null-or-message pointer carries a reason.
// - The level text's reader returns its own ReadError in place of a Failure, since a line and a
//   column belong to it (leveltext/LevelReader.h).
// - A command that tells the user itself (a "Save Error" box, say) returns only whether it did
//   what it was asked: true, or a value, when done; false or nothing when it told the user why not.
// - The model throws only on a broken contract (a cell off the board where the caller had to
//   check), never on anything a user or a file can give it.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kivo {

struct Failure {
    std::string path;    // the file or folder concerned, as it was given; empty when none
    std::string reason;  // the system's own words, or the program's where the system gave none
};

// A value, or the failure that stopped it. Result<> carries no value: done, or why not.
template <class T = std::monostate>
class Result {
public:
    Result() requires std::is_same_v<T, std::monostate>
    = default;
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    bool Ok() const { return std::holds_alternative<T>(state_); }
    // Not for a Result<bool>, where it would read as the value: ask Ok() and Value() there.
    explicit operator bool() const requires(!std::is_same_v<T, bool>) { return Ok(); }
    const T& Value() const& { return std::get<T>(state_); }
    T&& Value() && { return std::get<T>(std::move(state_)); }
    T ValueOr(T otherwise) const& { return Ok() ? Value() : std::move(otherwise); }
    const T& operator*() const& { return Value(); }
    const T* operator->() const { return &Value(); }
    const Failure& Error() const { return std::get<Failure>(state_); }

private:
    std::variant<T, Failure> state_;
};

}  // namespace kivo
