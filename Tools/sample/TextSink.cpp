#include "TextSink.h"

#include <charconv>
#include <stdexcept>

namespace sorvid::sample {

namespace {

constexpr std::size_t spillSize = 1 << 20;

[[noreturn]] void fail(const std::filesystem::path& path, const char* what)
{
    throw std::runtime_error(std::string(what) + " " + path.string());
}

} // namespace

TextSink::TextSink(const std::filesystem::path& path)
    : m_path(path)
{
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        fail(path, "cannot create");
    m_buffer.reserve(spillSize + 4096);
}

TextSink::~TextSink()
{
    if (m_file)
        std::fclose(m_file);
}

TextSink& TextSink::operator<<(std::string_view text)
{
    m_buffer.append(text);
    if (m_file && m_buffer.size() >= spillSize)
        spill();
    return *this;
}

TextSink& TextSink::operator<<(char c)
{
    m_buffer.push_back(c);
    return *this;
}

TextSink& TextSink::number(std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return *this << std::string_view(digits, std::size_t(end - digits));
}

void TextSink::spill()
{
    if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
        fail(m_path, "cannot write");
    m_buffer.clear();
}

void TextSink::close()
{
    if (!m_file)
        return;
    spill();
    std::FILE* file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0)
        fail(m_path, "cannot write");
}

void writeWholeFile(const std::filesystem::path& path, std::string_view bytes)
{
    TextSink sink(path);
    sink << bytes;
    sink.close();
}

} // namespace sorvid::sample
