#include "state/multicomparison/ChromosomeMapTransfer.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"

namespace sorvid {

namespace {
PhasedSegmentSink* installedSink = nullptr;
}

PhasedSegmentSink* PhasedSegmentSink::installed()
{
    return installedSink;
}

void PhasedSegmentSink::install(PhasedSegmentSink* sink)
{
    installedSink = sink;
}

ShownText transferToChromosomeMap(const PhasingResult& result, TestedParent testedParent, PhasedSegmentSink* sink)
{
    if (!sink)
        return ShownText::of("phase.toPainter.unavailable");
    const QString owner = personName(result.child.file);
    try {
        sink->append(owner, result, testedParent);
    } catch (const Error& error) {
        return ShownText::failure(error.description());
    } catch (const std::exception& error) {
        return ShownText::failure(QString::fromUtf8(error.what()));
    }
    return ShownText([owner] { return formatText(t("phase.savedToPainter"), {owner}); });
}

} // namespace sorvid
