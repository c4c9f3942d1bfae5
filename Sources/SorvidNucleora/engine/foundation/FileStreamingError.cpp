#include "engine/foundation/FileStreamingError.h"

namespace sorvid {

FileStreamingError::FileStreamingError(Kind kind, const QString& detail)
    : Error(describe(kind, detail))
    , m_kind(kind)
    , m_detail(kind == Kind::invalidFormat ? detail : QString())
{
}

FileStreamingError FileStreamingError::keptTooMuch(std::size_t largestBytes)
{
    return invalidFormat(QStringLiteral("zu viele Datensätze für eine Datei (mehr als %1 MiB im Speicher)")
                             .arg(qulonglong(largestBytes >> 20)));
}

QString FileStreamingError::describe(Kind kind, const QString& detail)
{
    switch (kind) {
    case Kind::invalidFormat: return QStringLiteral("Ungültiges Dateiformat: ") + detail;
    case Kind::fileNotFound: return QStringLiteral("Datei nicht gefunden");
    case Kind::cannotOpenFile: return QStringLiteral("Datei konnte nicht geöffnet werden");
    case Kind::cancelled: return QStringLiteral("Ladevorgang abgebrochen");
    case Kind::emptyFile: return QStringLiteral("Datei ist leer");
    }
    return {};
}

} // namespace sorvid
