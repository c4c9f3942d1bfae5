#pragma once
// Reading and checking the inputs of the converter. Every failure is a ConversionError whose text names
// the file and what is wrong; the converter then writes nothing.

#include <QByteArray>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sorvid::embed {

struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The whole file, after its SHA-256 (lower-case hex) has been found equal to expectedSha256.
QByteArray readVerified(const std::filesystem::path& file, std::string_view expectedSha256);

/// Refuses a field of an output line that is empty or holds a tab or a line break, which would shift
/// every later field or line of the text.
void requireField(std::string_view field, std::string_view what);

/// Refuses a list item that holds any blank or control character: lists are separated by spaces.
void requireItem(std::string_view item, std::string_view what);

/// Writes bytes to file through a temporary file renamed into place.
void writeOutput(const std::filesystem::path& file, const QByteArray& bytes);

} // namespace sorvid::embed
