#pragma once
// PersonProfile: what the user tells about one person of the data folder (an owner, the name of a first
// folder below it), and the file "people.json" that keeps the profiles of all owners. The file is one JSON
// object from owner name to profile object; fields that are empty are left out, and unknown fields of a
// profile are dropped on the next save. A plain value and pure functions; the store lives in state/.

#include "engine/genealogy/GedcomTree.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

namespace sorvid {

struct PersonProfile {
    QString displayName;
    PersonSex sex = PersonSex::unknown;
    QString relation; ///< free text, "grandmother of Anna"
    QString birthYear; ///< text as typed; empty when not given
    QString notes;
    QString gedcomID; ///< the linked individual of the family tree; empty when not linked

    bool operator==(const PersonProfile&) const = default;
    /// Nothing given at all: such a profile is not stored.
    bool isEmpty() const { return *this == PersonProfile{}; }
};

namespace PersonProfilesFile {

/// Owner name to profile, in code-point order of the names.
using Profiles = std::map<QString, PersonProfile>;

/// Largest profiles file read or written. A profile is a name, a relation, a year and notes, typed for each
/// person of the family's folder: a thousand people with a page of notes each are some 3 MB.
constexpr std::int64_t largestFileBytes = std::int64_t(4) << 20;

/// Throws Error ("Die Personendatei ist beschädigt.") for anything but an object of profile objects whose
/// fields are texts; an unknown sex text reads as unknown.
Profiles decode(const QByteArray& bytes);
/// Empty profiles are left out.
QByteArray encode(const Profiles& profiles);

} // namespace PersonProfilesFile

} // namespace sorvid
