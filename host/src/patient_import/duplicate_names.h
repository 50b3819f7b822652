// How many legacy patients of one dump repeat the name and birth date of an
// earlier one (stored patients play no part), and the one way names are
// compared for it, which the import's matching shares.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "patient_import/legacy_patient.h"

namespace velmora {

// Patients with a first name, a last name and a birth date whose lower-cased
// names and date were already seen earlier in the list (three alike count 2).
int64_t count_duplicate_names(std::span<const LegacyPatient> patients);

// Appends to `key` a text that two pairs of names give alike exactly when
// their first names and their last names, each lower-cased, are equal.
void append_name_key(std::string_view first_name, std::string_view last_name, std::string& key);

}  // namespace velmora
