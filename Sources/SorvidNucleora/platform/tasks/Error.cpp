#include "platform/tasks/Error.h"

namespace sorvid {

Error::Error(const QString& description)
    : std::runtime_error(description.toStdString())
    , m_description(description)
{
}

Error::~Error() = default;

TaskCancelled::TaskCancelled()
    : Error(QStringLiteral("Cancelled"))
{
}

} // namespace sorvid
