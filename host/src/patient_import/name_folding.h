// Names as two programs that typed them apart still write them alike.
//
// The desk of the legacy program and the doctor in Velmora enter the same
// person independently: one writes "Mohammed", the other "Mohamed"; one
// "Hélène Géraud", the other "HELENE GERAUD" or "Helene-Geraud". A folded name
// drops what they differ on: case, accents, hyphens and white space, and a
// letter written twice in a row counts once.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The folded first and last names, apart: two people's folded names are
// equal when both their folded first names and folded last names are.
// Bytes that are not UTF-8 are kept, lower-cased where ASCII.
std::u32string folded_names(std::string_view first_name, std::string_view last_name);

// True when one letter inserted, removed or replaced makes `a` into `b`.
bool one_letter_apart(std::u32string_view a, std::u32string_view b);

}  // namespace velmora
