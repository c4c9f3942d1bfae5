#include "SorvidSupport/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrl>

#include <cmath>

namespace sorvid::UpdateFeed {

namespace {

/// Largest integer that a JSON number carries exactly.
constexpr double largestExactInteger = 9007199254740992.0;

QString missing(const char* key)
{
    return QStringLiteral("The update feed has no valid \"%1\".").arg(QLatin1String(key));
}

QString requiredText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().trimmed().isEmpty())
        throw Failure(missing(key));
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw Failure(missing(key));
    return value.toString();
}

bool isHexDigest(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

} // namespace

Failure::Failure(const QString& description)
    : std::runtime_error(description.toStdString())
    , m_description(description)
{
}

QString signatureURL(const QString& feedURL)
{
    QUrl url(feedURL);
    url.setPath(url.path() + QStringLiteral(".sig"));
    return url.toString();
}

UpdateInfo read(const QByteArray& feed, const QByteArray& signatureFile, const std::optional<QByteArray>& key)
{
    if (!key || key->size() != Ed25519::keySize)
        throw Failure(QStringLiteral("No update feed key is configured, so no update feed is trusted."));
    QByteArray text = signatureFile;
    if (text.endsWith('\n'))
        text.chop(1);
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != Ed25519::signatureSize)
        throw Failure(QStringLiteral("The signature of the update feed is malformed."));
    if (!Ed25519::verify(*key, feed, decoded.decoded))
        throw Failure(QStringLiteral("The signature of the update feed is invalid."));
    return parse(feed);
}

UpdateInfo parse(const QByteArray& feed)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(feed, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw Failure(QStringLiteral("The update feed is not a JSON object."));
    const QJsonObject object = document.object();

    UpdateInfo info;
    info.version = requiredText(object, "version");
    info.build = optionalText(object, "build");
    const QJsonValue size = object.value(QLatin1String("size"));
    const double bytes = size.toDouble(-1);
    if (!size.isDouble() || bytes < 0 || bytes > largestExactInteger || std::floor(bytes) != bytes)
        throw Failure(missing("size"));
    info.size = std::int64_t(bytes);
    info.sha256 = requiredText(object, "sha256").toLower();
    if (!isHexDigest(info.sha256))
        throw Failure(missing("sha256"));
    info.downloadURL = requiredText(object, "download_url");
    const QUrl url(info.downloadURL, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        throw Failure(missing("download_url"));
    info.releaseNotes = optionalText(object, "release_notes");
    info.publishedAt = optionalText(object, "published_at");
    return info;
}

QByteArray encode(const UpdateInfo& info)
{
    QJsonObject object{{QStringLiteral("version"), info.version},
                       {QStringLiteral("size"), double(info.size)},
                       {QStringLiteral("sha256"), info.sha256},
                       {QStringLiteral("download_url"), info.downloadURL}};
    if (info.build)
        object.insert(QStringLiteral("build"), *info.build);
    if (info.releaseNotes)
        object.insert(QStringLiteral("release_notes"), *info.releaseNotes);
    if (info.publishedAt)
        object.insert(QStringLiteral("published_at"), *info.publishedAt);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray signatureFile(const QByteArray& feed, const QByteArray& privateKey)
{
    return Ed25519::sign(privateKey, feed).toBase64() + '\n';
}

} // namespace sorvid::UpdateFeed
