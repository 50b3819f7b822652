// The answers of the two import commands, written as JSON objects with their
// keys in the order the page reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/json.h"

namespace velmora {

struct ImportPreview {
  int64_t total = 0;
  int64_t new_count = 0;
  int64_t update_count = 0;
  int64_t duplicate_names = 0;
  int64_t incomplete_names = 0;
  int64_t invalid_dates = 0;
  // Rows whose legacy id a stored patient holds who is someone else: they
  // leave that patient as it is.
  int64_t reused_legacy_ids = 0;
  // At most 20 French sentences on what the import will do, for the dialog.
  std::vector<std::string> notes;
};

struct ImportResult {
  int64_t total = 0;
  int64_t inserted = 0;
  int64_t updated = 0;
  int64_t duplicate_names = 0;
  int64_t incomplete_names = 0;
  int64_t invalid_dates = 0;
  std::string backup_path;
  // As in `ImportPreview`: what the import did.
  std::vector<std::string> notes;
};

void to_json(Json& j, const ImportPreview& p);
void to_json(Json& j, const ImportResult& r);

}  // namespace velmora
