// Texts in one Unicode form, so that what the doctor types finds what was
// pasted (and the reverse): "é" typed is one code point, "é" pasted from some
// PDF readers or a Mac is "e" and a combining accent.
//
// `nfc_text` gives the canonical composition (NFC). A text already in NFC
// comes back byte for byte, and so does one that is not well-formed UTF-8,
// which has no normal form.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

std::string nfc_text(std::string_view text);

// The first `count` characters (code points) of a well-formed `text`, or the
// whole of it when it has no more; never cuts inside a character.
std::string_view first_characters(std::string_view text, size_t count);

}  // namespace velmora
