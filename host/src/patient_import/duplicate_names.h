// How many legacy patients of one dump repeat the name and birth date of an
// earlier one (stored patients play no part).
#pragma once

#include <cstdint>
#include <span>

#include "patient_import/legacy_patient.h"

namespace velmora {

// Patients with a first name, a last name and a birth date whose lower-cased
// names and date were already seen earlier in the list (three alike count 2).
int64_t count_duplicate_names(std::span<const LegacyPatient> patients);

}  // namespace velmora
