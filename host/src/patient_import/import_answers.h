// The answers of the import commands (the preview and the import), written as JSON objects with their
// keys in the order the page reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/json.h"

namespace velmora {

// What a re-import does besides adding and updating, alike in the preview
// and the import: the counts and, for the first few patients concerned, one
// French sentence each.
struct SyncReport {
  static constexpr size_t kMostNotes = 20;

  int64_t kept_edits = 0;          // fields changed in Velmora since the last import, kept
  int64_t conflicts = 0;           // fields changed on both sides, Velmora's value kept
  int64_t linked_by_identity = 0;  // rows joined to a patient created in Velmora
  int64_t to_review = 0;           // close pairs left apart
  std::vector<std::string> notes;

  // Adds a sentence, unless the list already holds kMostNotes.
  void add_note(std::string sentence);
};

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
  SyncReport sync;
};

struct ImportResult {
  int64_t total = 0;
  int64_t inserted = 0;
  int64_t updated = 0;
  int64_t duplicate_names = 0;
  int64_t incomplete_names = 0;
  int64_t invalid_dates = 0;
  std::string backup_path;
  SyncReport sync;
};

void to_json(Json& j, const ImportPreview& p);
void to_json(Json& j, const ImportResult& r);

}  // namespace velmora
