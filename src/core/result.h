#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace kelvaro {

// What went wrong, so that the window can pick the right box.
enum class ErrorKind {
    Database,       // the database refused a query or could not be opened
    Conversion,     // a text or stored value that is not a number
    Index,          // a row or column that is not there
    DivisionByZero, // a divisor that is zero
    Input,          // an input outside what the calculation accepts
    NotFound,       // a keyed row that is missing
    NoMethod,       // a choice for which the method has no data: nothing is computed
    NotFinite,      // a computed value that is infinite or not a number
    Unexpected,
};

struct Error {
    ErrorKind kind = ErrorKind::Unexpected;
    QString detail;
};

// A value or the error that prevented it. The core never throws across its API.
template <typename T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<T>(m_state); }
    T &value() & { return std::get<T>(m_state); }
    T &&value() && { return std::get<T>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &std::get<T>(m_state); }
    T *operator->() { return &std::get<T>(m_state); }

    const Error &error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

inline Error makeError(ErrorKind kind, QString detail)
{
    return Error{kind, std::move(detail)};
}

} // namespace kelvaro
