#pragma once

#include <string>
#include <utility>
#include <variant>

// The error side of a Result: a text for the debug output or a message box.
struct ResultError {
    std::string message;
};

// Builds the error side; converts to any Result<T>.
[[nodiscard]] inline ResultError Fail(std::string message) {
    return ResultError{std::move(message)};
}

// A value or an error, for parsing and I/O. Reading value() of an error result is a programming
// error (it throws std::bad_variant_access), so callers test ok() first.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(ResultError error) : m_state(std::move(error)) {}

    [[nodiscard]] bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] const T& value() const& { return std::get<0>(m_state); }
    [[nodiscard]] T& value() & { return std::get<0>(m_state); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(m_state)); }

    // Empty for a success.
    [[nodiscard]] const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(m_state).message;
    }

private:
    std::variant<T, ResultError> m_state;
};

// Success or an error, with no value.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(ResultError error) : m_error(std::move(error.message)), m_failed(true) {}

    [[nodiscard]] bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    std::string m_error;
    bool m_failed = false;
};

using Status = Result<void>;
