#pragma once
// ZlibInflate: a whole compressed buffer in memory to its whole output, or an error; never a part.
// gzip mode reads concatenated gzip members (a BGZF file is one) and only gzip; zlib mode reads one
// zlib-wrapped stream and ignores what follows it. Raw deflate is accepted by neither.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

namespace sorvid::ZlibInflate {

/// The output a call gives before it fails: far above any table, tree or block the system inflates,
/// and far below what a small hostile input could make a process allocate.
constexpr std::int64_t defaultMaximumOutput = std::int64_t(2) << 30;

/// Throws FileStreamingError::invalidFormat: "zlib inflateInit fehlgeschlagen.", "zlib-Fehler <code>",
/// "zlib inflateReset fehlgeschlagen." or "zlib-Ausgabe zu groß." when the output would pass
/// maximumOutput bytes. Input of any length is handed to zlib in pieces of at most 4 GiB - 1.
QByteArray inflate(std::string_view compressed, bool gzip, std::int64_t maximumOutput = defaultMaximumOutput);
inline QByteArray inflate(const QByteArray& compressed, bool gzip, std::int64_t maximumOutput = defaultMaximumOutput)
{
    return inflate(std::string_view(compressed.constData(), std::size_t(compressed.size())), gzip, maximumOutput);
}

/// Base64 (characters outside its alphabet skipped) of a zlib stream of UTF-8 text, as text; invalid UTF-8
/// becomes U+FFFD. The empty text on any failure.
QString text(const QString& fromBase64);

} // namespace sorvid::ZlibInflate
