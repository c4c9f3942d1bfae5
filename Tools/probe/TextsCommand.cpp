// texts LANGUAGE: every translation key with its text in one language, as the windows would show it.

#include "Probe.h"
#include "engine/content/Localization.h"

#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue textsCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one language: de, en, fr or nl")};
    const std::optional<AppLanguage> language = appLanguageFromRaw(arguments[0]);
    if (!language)
        throw UsageError{QStringLiteral("unknown language “%1”").arg(arguments[0])};
    QJsonObject texts;
    for (const QString& key : Localization::allKeys()) {
        const QByteArray utf8 = key.toUtf8();
        texts.insert(key, Localization::t(std::string_view(utf8.constData(), std::size_t(utf8.size())), *language));
    }
    return texts;
}

SORVID_PROBE_COMMAND("texts", "de|en|fr|nl", textsCommand);

} // namespace sorvid::probe
