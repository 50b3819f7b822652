#include "medications/medication_input.h"

#include "lib/record_reader.h"

namespace velmora {

std::expected<MedicationInput, std::string> read_medication_input(const Json& value) {
  RecordReader r(value, "MedicationInput", 7);
  MedicationInput in;
  in.code = r.nullable_text(0, "code");
  in.name = r.text(1, "name");
  in.dci = r.nullable_text(2, "dci");
  in.category = r.nullable_text(3, "category");
  in.price = r.nullable_number(4, "price");
  in.ref_price = r.nullable_number(5, "refPrice");
  in.ap = r.nullable_text(6, "ap");
  if (r.error()) return std::unexpected(*r.error());
  return in;
}

}  // namespace velmora
