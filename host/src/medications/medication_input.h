// What the medication form sends to add or change a catalogue row.
//
// The reader checks JSON shapes only; trimming, the defaults of absent fields
// and the blank-name refusal belong to the commands.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "lib/field_table.h"
#include "lib/json.h"

namespace velmora {

struct MedicationInput {
  std::optional<std::string> code;
  std::string name;
  std::optional<std::string> dci;
  std::optional<std::string> category;
  std::optional<double> price;
  std::optional<double> ref_price;
  std::optional<std::string> ap;
};

// In the form's key order, which an input given as an array follows. The
// columns are those of the catalogue row that the commands write.
inline constexpr Fields<MedicationInput, 7> kMedicationInputFields{{
    {"code", "code", &MedicationInput::code},
    {"name", "name", &MedicationInput::name},
    {"dci", "dci", &MedicationInput::dci},
    {"category", "category", &MedicationInput::category},
    {"price", "price", &MedicationInput::price},
    {"refPrice", "ref_price", &MedicationInput::ref_price},
    {"ap", "ap", &MedicationInput::ap},
}};

// Reads an object by key (unknown keys ignored) or an array of its values
// in field order; absent or null optional fields give std::nullopt. The refusal
// reason begins with "struct MedicationInput: ".
std::expected<MedicationInput, std::string> read_medication_input(const Json& value);

}  // namespace velmora
