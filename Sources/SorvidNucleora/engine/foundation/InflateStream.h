#pragma once
// InflateStream: one zlib inflate state, ended when it goes out of scope. The callers keep their own
// loops (a file streamed to disk, a buffer in memory) and their own messages; this only owns the state.

#include <zlib.h>

namespace sorvid {

/// Window bits 15 plus 16: the gzip wrapper only, no raw deflate or zlib streams.
constexpr int gzipWindowBits = 31;
/// Window bits 15: the zlib wrapper only.
constexpr int zlibWindowBits = 15;

class InflateStream {
public:
    /// Throws initFailure() when zlib cannot set the state up.
    template <typename MakeError>
    InflateStream(int windowBits, MakeError&& initFailure)
    {
        if (inflateInit2(&m_stream, windowBits) != Z_OK)
            throw initFailure();
    }
    ~InflateStream() { inflateEnd(&m_stream); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    z_stream* operator->() { return &m_stream; }
    z_stream* get() { return &m_stream; }

private:
    z_stream m_stream{};
};

} // namespace sorvid
