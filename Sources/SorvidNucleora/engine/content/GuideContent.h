#pragma once
// The beginner's guide of a data file: six short answers to six fixed questions (what is it, why is it
// useful, how is it made, what can I do with it, what can it not tell me, privacy), per guide topic and
// language (Resources/texts/guides.json). The topic is given by its raw value ("autosomal", "ystr"…); the
// typed GuideTopic of the intake floor forwards here.
//
// Built once on first use and immutable afterwards: safe from any thread (the family report reads it in
// the background).

#include "engine/content/Localization.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

#include <array>
#include <string_view>

namespace sorvid::GuideContent {

/// The localisation keys of the six questions, in answer order.
inline constexpr std::array<std::string_view, 6> questionKeys{"guide.what", "guide.why",    "guide.origin",
                                                              "guide.can",  "guide.cannot", "guide.privacy"};
/// The symbol shown beside each answer, in the same order.
inline constexpr std::array<std::string_view, 6> questionIcons{
    "questionmark.circle.fill",      "lightbulb.fill",  "gearshape.2.fill", "hand.thumbsup.fill",
    "exclamationmark.triangle.fill", "lock.shield.fill"};

/// The answer tables: per language, per topic, the answers. "base" holds every topic but ystr, the
/// "extraTopics" hold ystr.
class Tables {
public:
    /// From {"base": {language: {topic: [answers]}}, "extraTopics": {…}}; unknown languages are ignored.
    static Tables parse(const QJsonObject& root);

    /// The answers for topic in language, from the first of: the extra topics of the language, the extra
    /// topics of English, the language's base table for the topic, the language's base table for
    /// "unknown". Empty only when all of these lack it.
    QStringList answers(std::string_view topic, AppLanguage language) const;

private:
    using PerLanguage = std::array<QHash<QString, QStringList>, 4>;
    PerLanguage m_base;
    PerLanguage m_extraTopics;
};

/// The answers of the application's own tables.
QStringList answers(std::string_view topic, AppLanguage language);

} // namespace sorvid::GuideContent
