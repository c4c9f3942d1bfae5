#include "SorvidSupport/TrustSettings.h"
#include "SorvidSupport/UpdateFeed.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

UpdateInfo release()
{
    UpdateInfo info;
    info.version = QStringLiteral("1.4.0");
    info.build = QStringLiteral("140");
    info.size = 7340032;
    info.sha256 = QString(64, u'a');
    info.downloadURL = QStringLiteral("https://updates.example.org/Sorvid-1.4.0.iso");
    info.releaseNotes = QStringLiteral("Faster “triangulation”.");
    return info;
}

QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const UpdateFeed::Failure& failure) {
        return failure.description();
    }
    return QStringLiteral("no failure");
}

} // namespace

TEST(UpdateFeed, SignedFeedReadsBackWithItsKey)
{
    const auto keys = Ed25519::generate();
    const QByteArray feed = UpdateFeed::encode(release());
    const QByteArray signature = UpdateFeed::signatureFile(feed, keys.privateKey);
    EXPECT_EQ(UpdateFeed::read(feed, signature, keys.publicKey), release());
    // Without the line feed the signature file is just as good.
    EXPECT_EQ(UpdateFeed::read(feed, signature.trimmed(), keys.publicKey), release());
}

TEST(UpdateFeed, NothingIsTrustedWithoutTheRightKey)
{
    const auto keys = Ed25519::generate();
    const auto other = Ed25519::generate();
    const QByteArray feed = UpdateFeed::encode(release());
    const QByteArray signature = UpdateFeed::signatureFile(feed, keys.privateKey);
    QByteArray changed = feed;
    changed.replace("1.4.0", "1.5.0");

    const QString invalid = QStringLiteral("The signature of the update feed is invalid.");
    EXPECT_EQ(failureOf([&] { UpdateFeed::read(changed, signature, keys.publicKey); }), invalid);
    EXPECT_EQ(failureOf([&] { UpdateFeed::read(feed, signature, other.publicKey); }), invalid);
    EXPECT_EQ(
        failureOf([&] { UpdateFeed::read(feed, UpdateFeed::signatureFile(feed, other.privateKey), keys.publicKey); }),
        invalid);
    EXPECT_EQ(failureOf([&] { UpdateFeed::read(feed, signature, std::nullopt); }),
              QStringLiteral("No update feed key is configured, so no update feed is trusted."));
    EXPECT_EQ(failureOf([&] { UpdateFeed::read(feed, "not base64!", keys.publicKey); }),
              QStringLiteral("The signature of the update feed is malformed."));
    EXPECT_EQ(failureOf([&] { UpdateFeed::read(feed, signature.left(40), keys.publicKey); }),
              QStringLiteral("The signature of the update feed is malformed."));
}

TEST(UpdateFeed, MembersOfTheWrongShapeAreRefused)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"size":1,"sha256":"%H","download_url":"https://h.org/a"})", "version"},
        {R"({"version":"  ","size":1,"sha256":"%H","download_url":"https://h.org/a"})", "version"},
        {R"({"version":"1","build":140,"size":1,"sha256":"%H","download_url":"https://h.org/a"})", "build"},
        {R"({"version":"1","size":"1","sha256":"%H","download_url":"https://h.org/a"})", "size"},
        {R"({"version":"1","size":-1,"sha256":"%H","download_url":"https://h.org/a"})", "size"},
        {R"({"version":"1","size":1.5,"sha256":"%H","download_url":"https://h.org/a"})", "size"},
        {R"({"version":"1","size":1,"sha256":"abc","download_url":"https://h.org/a"})", "sha256"},
        {R"({"version":"1","size":1,"sha256":"%H","download_url":"file:///etc/passwd"})", "download_url"},
        {R"({"version":"1","size":1,"sha256":"%H","download_url":"https://h.org/a","release_notes":[]})",
         "release_notes"},
    };
    for (const auto& [json, key] : cases) {
        QByteArray feed(json);
        feed.replace("%H", QByteArray(64, 'F'));
        EXPECT_EQ(failureOf([&] { UpdateFeed::parse(feed); }),
                  QStringLiteral("The update feed has no valid \"%1\".").arg(QLatin1String(key)))
            << json;
    }
    EXPECT_EQ(failureOf([&] { UpdateFeed::parse("[1,2]"); }), QStringLiteral("The update feed is not a JSON object."));

    QByteArray upper = R"({"version":"2","size":0,"sha256":"%H","download_url":"http://h.org/a","extra":1})";
    upper.replace("%H", QByteArray(64, 'F'));
    const UpdateInfo info = UpdateFeed::parse(upper);
    EXPECT_EQ(info.sha256, QString(64, u'f'));
    EXPECT_FALSE(info.build.has_value());
}

TEST(UpdateFeed, SignatureSitsBesideTheFeed)
{
    EXPECT_EQ(UpdateFeed::signatureURL(QStringLiteral("https://h.org/updates/appcast.json")),
              QStringLiteral("https://h.org/updates/appcast.json.sig"));
    EXPECT_EQ(UpdateFeed::signatureURL(QStringLiteral("https://h.org/feed.json?channel=beta")),
              QStringLiteral("https://h.org/feed.json.sig?channel=beta"));
}

TEST(TrustSettings, KeysComeFromTheBundleAndOnlyWhenWellFormed)
{
    test::TempDir dir;
    const auto bundle = dir / "Sorvid Nucleora.app";
    EXPECT_FALSE(TrustSettings::signingRoot(bundle));
    const auto keys = Ed25519::generate();
    test::writeBytes(TrustSettings::signingRootFile(bundle), Ed25519::keyText(keys.publicKey) + '\n');
    EXPECT_EQ(TrustSettings::signingRoot(bundle), keys.publicKey);
    EXPECT_FALSE(TrustSettings::feedKey(bundle));
    test::writeBytes(TrustSettings::feedKeyFile(bundle), "");
    EXPECT_FALSE(TrustSettings::feedKey(bundle));
    test::writeBytes(TrustSettings::feedKeyFile(bundle), Ed25519::keyText(keys.publicKey).left(62) + "zz");
    EXPECT_FALSE(TrustSettings::feedKey(bundle));
}
