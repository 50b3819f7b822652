#include "medications/medication.h"

namespace velmora {

Medication Medication::from_row(const Statement& row) {
  Medication m;
  m.id = row.int64(row.column("id"));
  m.code = row.text(row.column("code"));
  m.name = row.text(row.column("name"));
  m.dci = row.text(row.column("dci"));
  m.category = row.text(row.column("category"));
  m.price = row.real(row.column("price"));
  m.ref_price = row.real(row.column("ref_price"));
  m.ap = row.text(row.column("ap"));
  m.is_custom = row.int64(row.column("is_custom")) != 0;
  return m;
}

void to_json(Json& j, const Medication& m) {
  j = Json::object();
  j["id"] = m.id;
  j["code"] = m.code;
  j["name"] = m.name;
  j["dci"] = m.dci;
  j["category"] = m.category;
  j["price"] = m.price;
  j["refPrice"] = m.ref_price;
  j["ap"] = m.ap;
  j["isCustom"] = m.is_custom;
}

}  // namespace velmora
