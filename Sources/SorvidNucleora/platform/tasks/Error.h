#pragma once
// The one error type that crosses the floors. Every failure that a user may see carries its finished
// description; cancellation is a failure that views show as "cancelled" or not at all.

#include <QString>

#include <stdexcept>

namespace sorvid {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& description);
    ~Error() override;

    /// The text shown to the user, as written by the code that failed.
    const QString& description() const { return m_description; }

    /// True when the work stopped because somebody asked it to.
    virtual bool isCancellation() const { return false; }

private:
    QString m_description;
};

/// Thrown by engines between steps when their job has been cancelled.
class TaskCancelled : public Error {
public:
    TaskCancelled();
    bool isCancellation() const override { return true; }
};

} // namespace sorvid
