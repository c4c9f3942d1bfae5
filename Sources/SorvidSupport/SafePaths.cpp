#include "SorvidSupport/SafePaths.h"

#include <system_error>
#include <vector>

namespace sorvid::SafePaths {

namespace fs = std::filesystem;

namespace {

std::vector<std::string_view> components(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::size_t stop = end == std::string_view::npos ? path.size() : end;
        parts.push_back(path.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

} // namespace

bool isPlainRelative(std::string_view path)
{
    if (path.starts_with("./"))
        path.remove_prefix(2);
    while (path.ends_with('/'))
        path.remove_suffix(1);
    if (path.empty() || path.front() == '/')
        return false;
    for (std::string_view part : components(path))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

bool linkStaysInside(std::string_view linkPath, std::string_view target)
{
    if (target.empty() || target.front() == '/')
        return false;
    std::vector<std::string_view> position = components(linkPath);
    position.pop_back(); // the link itself; its target is read from the folder that holds it
    for (std::string_view part : components(target)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (position.empty())
                return false;
            position.pop_back();
        } else {
            position.push_back(part);
        }
    }
    return true;
}

bool resolvesInside(const fs::path& root, const fs::path& link)
{
    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    if (error)
        return false;
    const fs::path resolved = fs::weakly_canonical(link, error);
    if (error)
        return false;
    auto b = base.begin();
    auto r = resolved.begin();
    for (; b != base.end(); ++b, ++r)
        if (r == resolved.end() || *r != *b)
            return false;
    return true;
}

} // namespace sorvid::SafePaths
