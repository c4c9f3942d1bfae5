#include "engine/content/ShownText.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"

namespace sorvid {

ShownText ShownText::of(std::string_view key)
{
    return ShownText([key = std::string(key)] { return Localization::t(key); });
}

ShownText ShownText::failure(const QString& description)
{
    return ShownText([description] { return localizedFailure(description); });
}

} // namespace sorvid
