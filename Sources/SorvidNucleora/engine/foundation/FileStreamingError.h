#pragma once
// The common error of every file reader and of many reference stores. Its descriptions are fixed German
// texts in every interface language, not localisation keys.

#include "platform/tasks/Error.h"

#include <QString>

#include <cstddef>

namespace sorvid {

class FileStreamingError : public Error {
public:
    enum class Kind { invalidFormat, fileNotFound, cannotOpenFile, cancelled, emptyFile };

    static FileStreamingError invalidFormat(const QString& detail) { return {Kind::invalidFormat, detail}; }
    /// invalidFormat for a file whose records would keep more than largestBytes in memory.
    static FileStreamingError keptTooMuch(std::size_t largestBytes);
    static FileStreamingError fileNotFound() { return {Kind::fileNotFound, {}}; }
    static FileStreamingError cannotOpenFile() { return {Kind::cannotOpenFile, {}}; }
    static FileStreamingError cancelled() { return {Kind::cancelled, {}}; }
    static FileStreamingError emptyFile() { return {Kind::emptyFile, {}}; }

    Kind kind() const { return m_kind; }
    /// The detail of invalidFormat; empty for the other cases.
    const QString& detail() const { return m_detail; }
    bool isCancellation() const override { return m_kind == Kind::cancelled; }

    bool operator==(const FileStreamingError& other) const
    {
        return m_kind == other.m_kind && m_detail == other.m_detail;
    }

private:
    FileStreamingError(Kind kind, const QString& detail);
    static QString describe(Kind kind, const QString& detail);

    Kind m_kind;
    QString m_detail;
};

} // namespace sorvid
