// sorvid-sign: makes the keys of a release, seals a bundle, and writes its disk image with the signed feed.
// Private keys are files of 64 hexadecimal digits, written with mode 0600; docs/releasing.md tells the order.

#include "SorvidSupport/BundleInfo.h"
#include "SorvidSupport/CodeSignature.h"
#include "SorvidSupport/Crypto.h"
#include "SorvidSupport/DiskImage.h"
#include "SorvidSupport/UpdateFeed.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

const char* usage = R"(usage:
  sorvid-sign keygen KEYFILE
      make an Ed25519 key; prints its public key
  sorvid-sign certificate --root ROOTKEY --team TEAM --key TEAMKEY --out CERTIFICATE
      the root certifies that TEAMKEY signs for TEAM
  sorvid-sign bundle BUNDLE --key TEAMKEY --certificate CERTIFICATE
      seals BUNDLE under the identifier of its Info.plist
  sorvid-sign release BUNDLE --feed-key FEEDKEY --url DOWNLOAD_URL --out FOLDER [--notes FILE]
      writes the disk image, appcast.json and appcast.json.sig of a sealed BUNDLE into FOLDER
)";

struct Failure {
    QString text;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString()};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes, bool secret = false)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Failure{QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString()};
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit())
        throw Failure{QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString()};
}

QByteArray privateKey(const QString& path)
{
    const auto key = Ed25519::keyFromText(readAll(path));
    if (!key)
        throw Failure{path + QStringLiteral(" holds no key")};
    return *key;
}

/// The options after the command: "--name value" pairs, and the positional arguments.
struct Options {
    std::map<QString, QString> named;
    QStringList positional;

    QString need(const char* name) const
    {
        const auto found = named.find(QLatin1String(name));
        if (found == named.end())
            throw Failure{QStringLiteral("missing --") + QLatin1String(name)};
        return found->second;
    }
    std::optional<QString> maybe(const char* name) const
    {
        const auto found = named.find(QLatin1String(name));
        return found == named.end() ? std::nullopt : std::optional(found->second);
    }
};

Options options(const QStringList& arguments)
{
    Options result;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QLatin1String("--"))) {
            if (i + 1 >= arguments.size())
                throw Failure{arguments[i] + QStringLiteral(" needs a value")};
            result.named[arguments[i].mid(2)] = arguments[i + 1];
            ++i;
        } else {
            result.positional.append(arguments[i]);
        }
    }
    return result;
}

std::map<QString, QString> bundleInfo(const fs::path& bundle)
{
    const auto info = BundleInfo::parse(readAll(QString::fromStdString(BundleInfo::plistFile(bundle).string())));
    if (!info || !info->contains(QStringLiteral("CFBundleIdentifier"))
        || !info->contains(QStringLiteral("CFBundleShortVersionString")))
        throw Failure{QStringLiteral("the bundle's Info.plist is missing or incomplete")};
    return *info;
}

int run(const QStringList& arguments)
{
    if (arguments.size() < 2)
        throw Failure{QString::fromLatin1(usage)};
    const QString command = arguments[1];
    const Options opts = options(arguments);

    if (command == QLatin1String("keygen") && opts.positional.size() == 1) {
        const auto keys = Ed25519::generate();
        writeAll(opts.positional[0], Ed25519::keyText(keys.privateKey) + '\n', true);
        std::printf("%s\n", Ed25519::keyText(keys.publicKey).constData());
        return 0;
    }
    if (command == QLatin1String("certificate")) {
        const QString team = opts.need("team");
        if (!CodeSignature::developerIDRequirement(QStringLiteral("x"), team))
            throw Failure{QStringLiteral("a team is upper-case letters and digits")};
        const QByteArray teamKey = Ed25519::publicKeyOf(privateKey(opts.need("key")));
        writeAll(opts.need("out"), CodeSignature::issueCertificate(privateKey(opts.need("root")), team, teamKey));
        return 0;
    }
    if (command == QLatin1String("bundle") && opts.positional.size() == 1) {
        const fs::path bundle = opts.positional[0].toStdString();
        const QString identifier = bundleInfo(bundle).at(QStringLiteral("CFBundleIdentifier"));
        CodeSignature::sign(bundle, identifier, privateKey(opts.need("key")), readAll(opts.need("certificate")));
        const auto info = CodeSignature::validate(bundle, std::nullopt, std::nullopt);
        std::printf("sealed %s for team %s\n", qPrintable(identifier),
                    qPrintable(info.teamIdentifier.value_or(QStringLiteral("(ad hoc)"))));
        return 0;
    }
    if (command == QLatin1String("release") && opts.positional.size() == 1) {
        const fs::path bundle = fs::absolute(opts.positional[0].toStdString()).lexically_normal();
        const auto info = bundleInfo(bundle);
        // The seal must be intact before anything is published.
        CodeSignature::validate(bundle, std::nullopt, std::nullopt);
        const fs::path out = opts.need("out").toStdString();
        fs::create_directories(out);
        const QString version = info.at(QStringLiteral("CFBundleShortVersionString"));
        const fs::path image = out / ("SorvidNucleora-" + version.toStdString() + ".iso");

        const fs::path staging = out / ".image-contents";
        fs::remove_all(staging);
        fs::create_directories(staging);
        fs::copy(bundle, staging / bundle.filename(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        DiskImage::create(staging, image, QStringLiteral("SORVID_NUCLEORA"));
        fs::remove_all(staging);

        UpdateInfo entry;
        entry.version = version;
        if (const auto build = info.find(QStringLiteral("CFBundleVersion")); build != info.end())
            entry.build = build->second;
        entry.size = std::int64_t(fs::file_size(image));
        entry.sha256 = Sha256::ofFile(image);
        entry.downloadURL = opts.need("url");
        if (const auto notes = opts.maybe("notes"))
            entry.releaseNotes = QString::fromUtf8(readAll(*notes)).trimmed();
        entry.publishedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        const QByteArray feed = UpdateFeed::encode(entry);
        UpdateFeed::parse(feed); // the tool writes nothing that the reader would refuse
        writeAll(QString::fromStdString((out / "appcast.json").string()), feed);
        writeAll(QString::fromStdString((out / "appcast.json.sig").string()),
                 UpdateFeed::signatureFile(feed, privateKey(opts.need("feed-key"))));
        std::printf("%s\n%s\n", image.c_str(), feed.constData());
        return 0;
    }
    throw Failure{QString::fromLatin1(usage)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    try {
        return run(application.arguments());
    } catch (const Failure& failure) {
        std::fprintf(stderr, "sorvid-sign: %s\n", qPrintable(failure.text));
    } catch (const CodeSignature::Failure& failure) {
        std::fprintf(stderr, "sorvid-sign: %s\n", qPrintable(failure.description()));
    } catch (const UpdateFeed::Failure& failure) {
        std::fprintf(stderr, "sorvid-sign: %s\n", qPrintable(failure.description()));
    } catch (const DiskImage::Failure& failure) {
        std::fprintf(stderr, "sorvid-sign: %s\n", qPrintable(failure.description()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sorvid-sign: %s\n", error.what());
    }
    return 1;
}
