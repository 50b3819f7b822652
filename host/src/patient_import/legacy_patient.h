// The patients that a legacy dump holds, as the import writes them.
//
// A reading of a dump gives one `LegacyPatient` per tuple of the legacy patient
// table, in dump order, with its values cleaned and mapped to this program's
// patient fields. The texts are views: most point straight into the dump text,
// the rest into the storage of the `PatientDump` that holds them, so a
// `PatientDump` is valid only while the dump text it was read from lives.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "patient_import/big_memory.h"

namespace velmora {

// Every text field is absent when empty: the reader never gives a present
// value that is empty. The field names are those of the patients columns.
struct LegacyPatient {
  std::string_view legacy_id;
  std::string_view clinical_record;
  std::string_view first_name;
  std::string_view last_name;
  std::string_view birth_date;  // "YYYY-MM-DD"
  std::string_view sex;         // "M" or "F"
  std::string_view phone;
  std::string_view email;
  std::string_view address;
  std::string_view notes;       // generated lines joined by "\n"
  std::string_view created_at;  // "YYYY-MM-DDTHH:MM:SS+01:00"
  std::string_view updated_at;
  bool invalid_birth_date = false;
  bool incomplete_name = false;
};

// A field that the import writes as the dump gives it, under its column.
struct LegacyPatientColumn {
  const char* column;
  std::string_view LegacyPatient::*member;
};

// The fields that the import stores as they are read: a value replaces the
// stored one and an absent one keeps it. The names, the notes and the times
// have rules of their own.
inline constexpr LegacyPatientColumn kLegacyPatientColumns[] = {
    {"legacy_id", &LegacyPatient::legacy_id},
    {"clinical_record", &LegacyPatient::clinical_record},
    {"birth_date", &LegacyPatient::birth_date},
    {"sex", &LegacyPatient::sex},
    {"phone", &LegacyPatient::phone},
    {"email", &LegacyPatient::email},
    {"address", &LegacyPatient::address},
};

// Append-only storage for texts that the dump does not hold as they are
// (unescaped strings, rebuilt dates, notes). Stored texts never move.
class TextArena {
 public:
  TextArena() = default;
  TextArena(TextArena&& other) noexcept;
  TextArena& operator=(TextArena&&) = delete;
  ~TextArena();

  std::string_view store(std::string_view text);

 private:
  struct Chunk {
    char* data;
    size_t size;
  };
  std::vector<Chunk> chunks_;
  size_t used_ = 0;      // bytes taken in the last regular chunk
  size_t capacity_ = 0;  // size of the last regular chunk
  char* current_ = nullptr;
};

using LegacyPatients = std::vector<LegacyPatient, BigBlockAllocator<LegacyPatient>>;

struct PatientDump {
  LegacyPatients patients;
  TextArena storage;
  // The file converted to UTF-8, when it was in another encoding: the texts
  // point into it.
  std::unique_ptr<const std::string> converted_text;
  // A sentence for the preview on how the file was read, or empty.
  std::string_view reading_note;
};

}  // namespace velmora
