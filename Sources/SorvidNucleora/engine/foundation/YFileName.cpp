#include "engine/foundation/YFileName.h"

#include "platform/text/TextUtil.h"

#include <QString>

namespace sorvid {

bool fileNameMarksChrY(const std::filesystem::path& file)
{
    const QString name = decodeUtf8(file.filename().string()).toLower();
    const QString marker = QStringLiteral("chry");
    for (qsizetype at = name.indexOf(marker); at >= 0; at = name.indexOf(marker, at + 1)) {
        const qsizetype next = at + marker.size();
        if (next >= name.size() || !name.at(next).isLetter())
            return true;
    }
    return false;
}

} // namespace sorvid
