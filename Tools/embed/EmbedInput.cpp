#include "EmbedInput.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

namespace sorvid::embed {

namespace {

std::string quoted(const std::filesystem::path& file)
{
    return "'" + file.string() + "'";
}

} // namespace

QByteArray readVerified(const std::filesystem::path& file, std::string_view expectedSha256)
{
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly))
        throw ConversionError("cannot read " + quoted(file));
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        throw ConversionError("cannot read " + quoted(file));
    const QByteArray actual = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    if (actual.toStdString() != expectedSha256)
        throw ConversionError(quoted(file) + " has SHA-256 " + actual.toStdString() + ", expected "
                              + std::string(expectedSha256));
    return bytes;
}

void requireField(std::string_view field, std::string_view what)
{
    if (field.empty())
        throw ConversionError("empty " + std::string(what));
    if (field.find_first_of("\t\r\n") != std::string_view::npos)
        throw ConversionError(std::string(what) + " '" + std::string(field) + "' holds a tab or a line break");
}

void requireItem(std::string_view item, std::string_view what)
{
    requireField(item, what);
    for (const char c : item)
        if (static_cast<unsigned char>(c) <= 32 || c == 127)
            throw ConversionError(std::string(what) + " '" + std::string(item)
                                  + "' holds a blank or control character");
}

void writeOutput(const std::filesystem::path& file, const QByteArray& bytes)
{
    QSaveFile output(QString::fromStdString(file.string()));
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit())
        throw ConversionError("cannot write " + quoted(file));
}

} // namespace sorvid::embed
