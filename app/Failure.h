#pragma once
// The one shape of a failure at the layers' edges: what the system was asked for did not happen,
// for a reason a person reads. Calls that can fail for a reason of the system return a Result.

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
