// The notes of a patient after an import: the lines a person wrote stay, in
// their order, and the lines that imports generate are replaced by the new ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The lines that imports write into a patient's notes: a label, a space and
// the old program's value, or a whole sentence. Stored: the notes of every
// imported patient hold them, and the next import recognises its own lines by
// them, so a changed text would leave the old lines standing as the doctor's.
inline constexpr std::string_view kAgeLabel = "Âge indiqué dans l'ancien logiciel :";
inline constexpr std::string_view kSocialNumberLabel = "N° sécurité sociale :";
inline constexpr std::string_view kMobileLabel = "Téléphone mobile :";
// Written by earlier versions only; still recognised.
inline constexpr std::string_view kLandlineLabel = "Téléphone fixe :";
inline constexpr std::string_view kNoFirstNameLine = "Prénom manquant dans l'ancien logiciel.";
inline constexpr std::string_view kNoLastNameLine = "Nom manquant dans l'ancien logiciel.";

// The lines of `notes` (split at each line feed, a carriage return before it
// dropped) that are not generated lines, each as it stands, blank ones included.
std::vector<std::string_view> manual_note_lines(std::string_view notes);

// The manual lines of `existing`, then `generated` when it is not blank, joined
// by line feeds and trimmed as a whole; empty means the notes are NULL.
std::string rebuilt_notes(std::string_view existing, std::string_view generated);

}  // namespace velmora
