#pragma once

// Inputs built to cost, alongside the random mutations: what a small file in the data folder can ask of a
// reader of lines. Each kind is made from a target's own seed, so it reaches every reader, importer and
// stored file that reads text: line ends of a CR alone, a last record cut short, and one line past every
// bound of line length; for the VCF readers also calls that spell a long REF once per piece and calls of
// many pieces among many ALT alleles.

#include "Targets.h"

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

namespace sorvid::robustness {

struct HostileInput {
    std::string target; ///< the name of the target that reads it
    std::string kind; ///< what the input asks, for the report of a failure
    /// Makes the input as written to the target's file, wrapped where the target wraps; made when it is run,
    /// so that only one large input is held at a time.
    std::function<QByteArray()> bytes;
};

/// Every hostile input of the text targets among targets, in a fixed order.
std::vector<HostileInput> hostileInputs(const std::vector<Target>& targets);

/// The hostile inputs of one kind of text: the seed with its line ends turned into a CR alone; the seed
/// without its final line break and cut in the middle of its last record.
QByteArray withCarriageReturnsOnly(const QByteArray& text);
QByteArray cutInLastRecord(const QByteArray& text);

} // namespace sorvid::robustness
