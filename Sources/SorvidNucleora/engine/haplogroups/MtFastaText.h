#pragma once
// The sequences of a FASTA text as the mt aligner takes them: records split at header lines (">"),
// lines split at every Unicode line end, lower case made upper, bytes of 32 or below dropped, every
// byte other than A, C, G, T made N. Records without any base are left out.

#include <string>
#include <string_view>
#include <vector>

namespace sorvid::MtFastaText {

/// The sequences of a UTF-8 text, in file order. A leading byte-order mark is not part of the text.
std::vector<std::string> sequences(std::string_view text);

} // namespace sorvid::MtFastaText
