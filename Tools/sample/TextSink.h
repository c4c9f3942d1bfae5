#pragma once
// Buffered output for the large text files: appends bytes and decimal numbers without allocating per line
// and without the C locale, and writes them in large blocks. Without a file it keeps everything in memory
// (for the content of a ZIP entry).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace sorvid::sample {

class TextSink {
public:
    TextSink() = default; // in memory
    explicit TextSink(const std::filesystem::path& path); // throws std::runtime_error when it cannot be created
    ~TextSink();
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    TextSink& operator<<(std::string_view text);
    TextSink& operator<<(char c);
    TextSink& number(std::int64_t value);

    /// Writes what is left and closes the file; throws std::runtime_error on a failed write.
    void close();
    /// The content of an in-memory sink.
    const std::string& text() const { return m_buffer; }

private:
    void spill();

    std::string m_buffer;
    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
};

/// Writes bytes to a new file; throws std::runtime_error on failure.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace sorvid::sample
