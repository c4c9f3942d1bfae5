#include "platform/tasks/Outcome.h"

namespace sorvid {

Failure failureFrom(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return {e.description(), e.isCancellation()};
    } catch (const std::bad_alloc&) {
        return {QStringLiteral("Not enough memory"), false};
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), false};
    } catch (...) {
        return {QStringLiteral("Unknown error"), false};
    }
}

} // namespace sorvid
