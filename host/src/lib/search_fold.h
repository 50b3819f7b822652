// The form in which the lists compare a search with the texts they search:
// without regard to case or accents, so that "elodie", "ÉLODIE" and "Elodie"
// all find "Élodie", and "coeur" finds "Cœur".
//
// `search_fold` decomposes the text (NFD), drops its combining marks, folds
// its case (full Unicode folding: "ß" becomes "ss") and spells out "œ" and
// "æ" as "oe" and "ae". Letters without marks, Arabic among them, keep their
// form apart from their case. Bytes that are not well-formed UTF-8 have no
// decomposition: such a text only has its ASCII letters lowered. The same
// text always folds to the same bytes, so a key stored once stays valid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

std::string search_fold(std::string_view text);

// The folded words of a search, split at White_Space, each once, in the
// order typed. A blank search has none.
std::vector<std::string> search_words(std::string_view query);

}  // namespace velmora
