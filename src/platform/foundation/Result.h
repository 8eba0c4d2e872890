#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace tendril::platform {

// A failure the user or caller can meet: a readable message, never an exception.
struct Error {
    std::string message;
};

// Either a value or an Error. Callers test `ok()` (or the bool conversion) before
// reading `value()`; reading the wrong side is a programming error and asserts.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<T>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<T>(state_);
    }
    // By value, so `for (auto& x : make().value())` does not outlive the temporary Result.
    T value() && {
        assert(ok());
        return std::get<T>(std::move(state_));
    }
    const Error& error() const {
        assert(!ok());
        return std::get<Error>(state_);
    }

private:
    std::variant<T, Error> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const {
        assert(failed_);
        return error_;
    }

private:
    Error error_;
    bool failed_ = false;
};

} // namespace tendril::platform
