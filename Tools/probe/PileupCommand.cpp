// pileup BAM CHROM POS: the base counts at one position, in total and per strand, as the pile-up window
// shows them.

#include "Probe.h"
#include "engine/foundation/BAMPileup.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/Numbers.h"

#include <QJsonObject>

namespace sorvid::probe {

static QJsonObject countsObject(const std::map<char, std::int64_t>& counts)
{
    QJsonObject object;
    for (const auto& [base, count] : counts)
        object.insert(QString(QChar::fromLatin1(base)), qint64(count));
    return object;
}

static QJsonValue pileupCommand(const QStringList& arguments)
{
    if (arguments.size() != 3)
        throw UsageError{QStringLiteral("a BAM file, a chromosome and a 1-based position")};
    const QByteArray digits = arguments[2].toUtf8();
    const auto position = parseInt64(std::string_view(digits.constData(), std::size_t(digits.size())));
    if (!position)
        throw UsageError{QStringLiteral("the position is not a whole number")};
    const PileupResult result = BAMPileup::pileup(toPath(arguments[0]), arguments[1], *position);
    return QJsonObject{{QStringLiteral("counts"), countsObject(result.counts)},
                       {QStringLiteral("forward"), countsObject(result.forward)},
                       {QStringLiteral("reverse"), countsObject(result.reverse)}};
}

SORVID_PROBE_COMMAND("pileup", "BAM CHROM POS", pileupCommand);

} // namespace sorvid::probe
