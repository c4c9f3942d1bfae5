#include "SorvidSupport/BundleInfo.h"

#include <QXmlStreamReader>

namespace sorvid::BundleInfo {

std::optional<std::map<QString, QString>> parse(const QByteArray& plist)
{
    QXmlStreamReader xml(plist);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist"))
        return std::nullopt;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("dict"))
        return std::nullopt;
    std::map<QString, QString> values;
    std::optional<QString> key;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("key")) {
            if (key)
                return std::nullopt;
            key = xml.readElementText();
        } else {
            if (!key)
                return std::nullopt;
            if (xml.name() == QLatin1String("string"))
                values[*key] = xml.readElementText();
            else
                xml.skipCurrentElement();
            key.reset();
        }
    }
    if (key || xml.hasError())
        return std::nullopt;
    // Nothing may follow the dictionary but the end of the property list.
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement())
            return std::nullopt;
    }
    if (xml.hasError())
        return std::nullopt;
    return values;
}

std::filesystem::path plistFile(const std::filesystem::path& bundle)
{
    return bundle / "Contents" / "Info.plist";
}

} // namespace sorvid::BundleInfo
