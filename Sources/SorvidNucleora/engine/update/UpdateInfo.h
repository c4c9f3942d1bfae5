#pragma once
// One release as the signed update feed describes it.

#include <QString>

#include <cstdint>
#include <optional>

namespace sorvid {

struct UpdateInfo {
    QString version;
    std::optional<QString> build;
    std::int64_t size = 0;
    /// Lower-case hexadecimal.
    QString sha256;
    QString downloadURL;
    std::optional<QString> releaseNotes;
    std::optional<QString> publishedAt;

    bool operator==(const UpdateInfo&) const = default;
};

} // namespace sorvid
