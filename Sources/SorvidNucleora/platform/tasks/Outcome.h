#pragma once
// The result of a background run as it reaches the main thread: a value or a failure.

#include "platform/tasks/Error.h"

#include <QString>

#include <exception>
#include <utility>
#include <variant>

namespace sorvid {

struct Failure {
    QString message; ///< finished text for the user (may be a localisation key such as "cancelled")
    bool cancelled = false; ///< the run was stopped on request

    bool operator==(const Failure&) const = default;
};

/// Turns whatever a job threw into a failure: our Error keeps its description, anything else its what().
Failure failureFrom(std::exception_ptr error);

template <class T>
class Outcome {
public:
    Outcome(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Outcome(Failure failure)
        : m_state(std::in_place_index<1>, std::move(failure))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    bool cancelled() const { return !ok() && failure().cancelled; }
    const T& value() const { return std::get<0>(m_state); }
    T& value() { return std::get<0>(m_state); }
    const Failure& failure() const { return std::get<1>(m_state); }

private:
    std::variant<T, Failure> m_state;
};

} // namespace sorvid
