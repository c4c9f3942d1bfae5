#pragma once
// GzipLineSplitter turns a sequence of byte chunks, gzip-compressed or plain, into lines. Concatenated
// gzip members (block-compressed VCF) read as one stream of lines. A line ends at a line feed, a carriage
// return and line feed, or a carriage return alone, and is handed on without them, as a view valid only
// during the call. Used by one thread at a time; each stream has its own splitter.
//
// finish() fails when a gzip member was begun but not ended, or when gzip input never had a byte (a
// cut-off download or file), and feed()
// fails on a line longer than maximumLineBytes, so that memory stays bounded whatever the input.

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

class GzipLineSplitter {
public:
    using LineHandler = std::function<void(std::string_view line)>;

    /// Far longer than any line of the reference tables (a VCF line of thousands of samples is some
    /// hundred kilobytes), and small enough that a file without line feeds cannot exhaust memory.
    static constexpr std::size_t maximumLineBytes = std::size_t(64) << 20;
    /// Size of the inflate output buffer, in bytes.
    static constexpr std::size_t bufferBytes = 256 * 1024;

    GzipLineSplitter(bool gzip, LineHandler onLine);
    ~GzipLineSplitter();
    GzipLineSplitter(const GzipLineSplitter&) = delete;
    GzipLineSplitter& operator=(const GzipLineSplitter&) = delete;

    /// Takes the next chunk (any size, possibly empty). Throws FileStreamingError::invalidFormat on data
    /// that is not gzip ("zlib error <code>"), on an absurd line, and whatever onLine throws.
    void feed(std::string_view chunk);

    /// Hands on the last, unterminated line as it is. Throws
    /// invalidFormat when a gzip member is unfinished or the gzip input was empty.
    void finish();

private:
    void split(std::string_view bytes);
    void emit(std::string_view line);

    z_stream m_stream{};
    bool m_active = false;
    bool m_memberOpen = false;
    bool m_sawInput = false;
    bool m_afterCarriageReturn = false; ///< the last line ended at a CR: a line feed right after it belongs to it
    bool m_gzip;
    std::string m_pending;
    std::vector<unsigned char> m_buffer;
    LineHandler m_onLine;
};

} // namespace sorvid
