#pragma once
// ShownText: a text that a model keeps for a view to show later (a status line, a failure), written anew
// in the current language each time it is read. It holds how the text is made (a key and its arguments, a
// failure description for localizedFailure) instead of the finished words, so a view that reads it again
// after a change of language shows it in the new language, figures included.
//
// The writing runs on the thread that reads the text; it must own what it reads (capture by value).

#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace sorvid {

class ShownText {
public:
    /// No text; text() is empty.
    ShownText() = default;
    /// A text that write makes whenever it is read.
    explicit ShownText(std::function<QString()> write)
        : m_write(std::move(write))
    {
    }

    /// The text of key.
    static ShownText of(std::string_view key);
    /// A failure description as the engine or a store wrote it, translated when read.
    static ShownText failure(const QString& description);

    /// The text in the current language.
    QString text() const { return m_write ? m_write() : QString(); }
    bool isEmpty() const { return !m_write; }

private:
    std::function<QString()> m_write;
};

} // namespace sorvid
