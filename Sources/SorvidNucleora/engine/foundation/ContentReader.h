#pragma once
// DNAContentReader: the one interface of the five file readers. A read runs synchronously inside a
// background job, reports non-decreasing progress from 0 to 1, polls isCancelled and the job's own
// cancellation, and either returns the whole content or throws a FileStreamingError; never a part.
// The caller holds whatever access the file needs; readers keep no state and may run side by side.

#include "engine/foundation/LoadedContent.h"
#include "platform/tasks/Cancellation.h"

#include <filesystem>

namespace sorvid {

class DNAContentReader {
public:
    virtual ~DNAContentReader() = default;
    virtual LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                               const CancelCheck& isCancelled) const = 0;
};

} // namespace sorvid
