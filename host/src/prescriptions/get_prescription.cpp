/*
 * Answers a prescription detail through load_prescription_detail.
 */
#include "prescriptions/prescription_commands.h"

namespace velmora {

Result<PrescriptionDetail> get_prescription(DbState& db, int64_t id) {
  return load_prescription_detail(db, id);
}

}  // namespace velmora
