// Whether a row of a legacy dump and a stored patient found by its legacy id
// or its file number are one person.
//
// The legacy program reuses the id of a deleted patient, and a reinstalled one
// numbers its patients anew, so a key alone may point at someone else. The
// names, the birth date and the file number decide, by one table of cases
// (patient_identity.cpp): a renamed patient (a new last name, the same birth
// date) and a corrected birth date (the same names) are one person; a birth
// date and a file number that both differ are another person whatever the
// names, and so is a key whose row has other names and another birth date or
// another file number. The one rule serves every match of the import, so the
// preview and the import agree.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The names that the import stores for a missing one.
inline constexpr std::string_view kUnknownFirstName = "Prénom inconnu";
inline constexpr std::string_view kUnknownLastName = "Nom inconnu";

// What identifies a person, as cleaned texts; empty means unknown. Names are
// compared lower-cased; a stored name that only stands for a missing one
// ("Prénom inconnu", "Nom inconnu") is unknown.
struct PersonIdentity {
  std::string_view first_name;
  std::string_view last_name;
  std::string_view birth_date;  // "YYYY-MM-DD"
  std::string_view clinical_record;
};

// False when what is known of the two plainly tells two people apart; true
// otherwise, also when nothing can be compared.
bool same_person(const PersonIdentity& stored, const PersonIdentity& row);

}  // namespace velmora

namespace velmora {

// A person's name as the import's messages write it: "Paul Roux", with the
// stored placeholder for a missing name.
std::string person_name(std::string_view first_name, std::string_view last_name);

}  // namespace velmora
