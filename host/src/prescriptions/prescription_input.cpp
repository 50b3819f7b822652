/*
 * Reads the editor's JSON into a PrescriptionInput and its lines, letting the field tables drive a
 * RecordReader; the first refusal stops the read and its text is returned.
 */
#include "prescriptions/prescription_input.h"

#include "lib/json_record_reader.h"

namespace velmora {

std::expected<PrescriptionItemInput, std::string> read_prescription_item_input(const Json& value) {
  RecordReader r(value, "PrescriptionItemInput", kPrescriptionItemInputFields.size());
  PrescriptionItemInput item;
  read_fields(r, item, kPrescriptionItemInputFields);
  if (r.error()) return std::unexpected(*r.error());
  return item;
}

std::expected<PrescriptionInput, std::string> read_prescription_input(const Json& value) {
  // items sits just after the seven table fields, at index 7, so the array form holds eight
  // values.
  constexpr size_t kItemsAt = kPrescriptionInputFields.size();
  RecordReader r(value, "PrescriptionInput", kItemsAt + 1);
  PrescriptionInput input;
  read_fields(r, input, kPrescriptionInputFields);
  const Json* items = r.array(kItemsAt, "items");
  if (r.error()) return std::unexpected(*r.error());
  // items is used only once the reader reports no error.
  for (const Json& element : *items) {
    auto item = read_prescription_item_input(element);
    // The first bad line's refusal is returned; lines read before it are dropped.
    if (!item) return std::unexpected(item.error());
    input.items.push_back(std::move(*item));
  }
  return input;
}

}  // namespace velmora
