// Random histories of a practice that keeps its old program for weeks beside
// Velmora, checked against what a small model knows of each real person.
//
// Each history runs a few rounds: the old program's desk and the doctor each
// change their records (edits, new people, people entered in both programs,
// deletions, reused and renumbered ids, rows repeated in the dump), then the
// dump is previewed and imported. After every import:
// - no record that holds a person's documents, allergies and notes carries
//   another person's legacy id (it would then take that person's data);
// - every field that the doctor changed on an imported record since the
//   last import still holds the doctor's value;
// - no person who had a record in Velmora gets a second one, unless the
//   preview listed the pair;
// - the preview counted what the import did, and a second import of the
//   same dump changes nothing.
// VELMORA_SYNC_HISTORIES sets how many histories run (a dozen by
// default; `make fuzz` runs many more), VELMORA_SYNC_SEED the first seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "patient_import/name_folding.h"
#include "testing/import_test_fixture.h"

namespace velmora {
namespace {

using testing::args_of;
using testing::call_ok;

// Homonyms come from the small pools; a birth date tells them apart.
constexpr const char* kFirstNames[] = {"Marie", "Jean", "Mohamed", "Hélène", "Luc", "Claire"};
constexpr const char* kLastNames[] = {"Dupont", "Benali", "Géraud", "Martin"};
constexpr const char* kEditedFields[] = {"phone", "address", "email", "last_name", "birth_date"};

struct Person {
  std::string first, last, birth;
};

struct LegacyRow {
  int person;
  int pat_id;
  std::string chartno, first, last, birth, phone, address, email;
};

std::string sql_text(const std::string& v) {
  if (v.empty()) return "NULL";
  std::string out = "'";
  for (char c : v) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// A date `days` after "YYYY-MM-DD", for days under 28 (the model's dates
// fall on the 1st to the 28th).
std::string shifted(const std::string& date, int days) {
  const int day = std::stoi(date.substr(8)) + days;
  return date.substr(0, 8) + (day < 10 ? "0" : "") + std::to_string(day);
}

class History {
 public:
  History(sqlite3* conn, uint64_t seed) : conn_(conn), random_(seed) {}

  std::mt19937_64& random() { return random_; }
  int below(int n) { return static_cast<int>(random_() % static_cast<uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }

  // A new person whose folded names and birth date no other has, so that
  // the model never holds two people whom nothing tells apart.
  int new_person() {
    for (;;) {
      Person p{kFirstNames[below(std::size(kFirstNames))], kLastNames[below(std::size(kLastNames))],
               std::to_string(1940 + below(70)) + "-0" + std::to_string(1 + below(9)) + "-0" +
                   std::to_string(1 + below(9))};
      const std::u32string folded = folded_names(p.first, p.last);
      bool clash = false;
      for (const Person& other : persons_) {
        // Close dates too: a corrected birth date moves by a few days.
        clash |= folded_names(other.first, other.last) == folded &&
                 other.birth.substr(0, 7) == p.birth.substr(0, 7);
      }
      if (clash) continue;
      persons_.push_back(p);
      return static_cast<int>(persons_.size()) - 1;
    }
  }

  void legacy_add(int person) {
    const Person& p = persons_[static_cast<size_t>(person)];
    legacy_.push_back(LegacyRow{person, next_pat_id_++, "D-" + std::to_string(next_chart_++),
                                p.first, p.last, p.birth, "0" + std::to_string(below(1000)), "",
                                ""});
  }

  // The old program's desk at work.
  void legacy_step() {
    const int what = below(10);
    if (what <= 1 || legacy_.empty()) {
      legacy_add(new_person());
    } else if (what <= 5) {
      LegacyRow& row = legacy_[static_cast<size_t>(below(static_cast<int>(legacy_.size())))];
      switch (below(5)) {
        case 0:
          row.phone = "0" + std::to_string(below(1000));
          break;
        case 1:
          row.address = std::to_string(below(99)) + " rue " + std::to_string(below(9));
          break;
        case 2:
          row.email = chance(30) ? "" : "p" + std::to_string(below(99)) + "@x.fr";
          break;
        // Only once the person was imported: a person entered apart in the
        // two programs is recognised by the names and birth date alone.
        case 3:
          if (imported_.contains(row.person)) row.last = row.last + "-Roux";
          break;
        case 4:
          if (imported_.contains(row.person)) row.birth = shifted(row.birth, 1 + below(3));
          break;
      }
    } else if (what == 6) {
      legacy_.erase(legacy_.begin() + below(static_cast<int>(legacy_.size())));
    } else if (what == 7) {
      // A deleted person's id given to someone new.
      const size_t at = static_cast<size_t>(below(static_cast<int>(legacy_.size())));
      const int id = legacy_[at].pat_id;
      legacy_.erase(legacy_.begin() + static_cast<long>(at));
      legacy_add(new_person());
      legacy_.back().pat_id = id;
    } else if (what == 8 && legacy_.size() >= 2) {
      // Reinstalled: the ids dealt out anew, the file numbers kept.
      std::vector<int> ids;
      for (const LegacyRow& r : legacy_) ids.push_back(r.pat_id);
      std::shuffle(ids.begin(), ids.end(), random_);
      for (size_t i = 0; i < ids.size(); ++i) legacy_[i].pat_id = ids[i];
    } else {
      both_programs();
    }
  }

  // One person entered at the old program's desk and by the doctor, who
  // writes the names alike once folded, or one letter apart.
  void both_programs() {
    const int person = new_person();
    legacy_add(person);
    const Person& p = persons_[static_cast<size_t>(person)];
    std::string first = p.first, last = p.last;
    switch (below(4)) {
      case 0:
        break;
      case 1:
        for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
      case 2:
        first += first.back();
        break;  // a doubled letter
      case 3:
        first.back() = first.back() == 'x' ? 'y' : 'x';
        break;  // one letter apart
    }
    create_in_velmora(person, first, last, p.birth);
  }

  void create_in_velmora(int person, const std::string& first, const std::string& last,
                         const std::string& birth) {
    exec(
        "INSERT INTO patients (first_name, last_name, birth_date, allergies, notes, created_at, "
        "updated_at) VALUES (" +
        sql_text(first) + ", " + sql_text(last) + ", " + sql_text(birth) + ", 'A" +
        std::to_string(person) + "', 'N" + std::to_string(person) + "', 'c', 'u')");
    owner_[sqlite3_last_insert_rowid(conn_)] = person;
  }

  // The doctor at work.
  void velmora_step() {
    const int what = below(10);
    if (what <= 4 && !owner_.empty()) {
      const int64_t id = any_patient();
      std::string field = kEditedFields[below(std::size(kEditedFields))];
      // A record not linked yet keeps the names and birth date by which the
      // import recognises it.
      const bool imported = has_base(id);
      if (!imported && (field == "last_name" || field == "birth_date")) field = "phone";
      std::string value;
      if (field == "birth_date") {
        value = shifted(column(id, "birth_date").value_or("2000-01-01"), 1 + below(3));
      } else if (field == "last_name") {
        value = column(id, "last_name").value_or("X") + "-Moreau";
      } else if (!chance(15)) {
        value = field + " " + std::to_string(below(1000));  // else erased
      }
      const std::string previous = column(id, field.c_str()).value_or("");
      exec("UPDATE patients SET " + field + " = " + sql_text(value) +
           " WHERE id = " + std::to_string(id));
      if (imported) {
        // A change undone is no change.
        auto [edit, added] = edits_[id].try_emplace(field, Edit{previous, value});
        edit->second.value = value;
        if (edit->second.value == edit->second.before) edits_[id].erase(edit);
      }
    } else if (what == 5 && !owner_.empty()) {
      const int64_t id = any_patient();
      if (documents_.insert(id).second) {
        exec(
            "INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) VALUES "
            "('ORD-2025-" +
            std::to_string(id) + "', " + std::to_string(id) + ", '2025-01-01', 'c', 'u')");
      }
    } else if (what == 6 && !owner_.empty()) {
      const int64_t id = any_patient();
      if (!documents_.contains(id)) {
        exec("DELETE FROM patients WHERE id = " + std::to_string(id));
        owner_.erase(id);
        edits_.erase(id);
      }
    } else if (what == 7) {
      const int person = new_person();
      const Person& p = persons_[static_cast<size_t>(person)];
      create_in_velmora(person, p.first, p.last, p.birth);
    } else {
      both_programs();
    }
  }

  std::string dump() {
    std::string sql =
        "INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, "
        "pat_birthdate, pat_phone, pat_address, pat_email) VALUES\n";
    bool first = true;
    for (const LegacyRow& r : legacy_) {
      const std::string tuple = "(" + std::to_string(r.pat_id) + ", " + sql_text(r.chartno) + ", " +
                                sql_text(r.last) + ", " + sql_text(r.first) + ", " +
                                sql_text(r.birth) + ", " + sql_text(r.phone) + ", " +
                                sql_text(r.address) + ", " + sql_text(r.email) + ")";
      for (int copies = chance(10) ? 2 : 1; copies > 0; --copies) {
        sql += (first ? "" : ",\n") + tuple;
        first = false;
      }
    }
    return sql + ";\n";
  }

  // Imports the current dump and checks what the import promises.
  void import_and_check(DbState& db) {
    if (legacy_.empty()) return;
    const std::string dump_text = dump();
    const std::string args = args_of(dump_text);
    const std::map<int64_t, int> owners_before = owner_;
    const std::string before = snapshot();
    const Json preview = call_ok(db, "preview_patients_sql", args);
    const Json result = call_ok(db, "import_patients_sql", args);
    ASSERT_FALSE(result.is_null());

    // The preview's counts are the import's.
    EXPECT_EQ(preview["newCount"], result["inserted"]);
    EXPECT_EQ(preview["updateCount"], result["updated"]);
    for (const char* key : {"keptEdits", "conflicts", "linkedByIdentity", "toReview"}) {
      EXPECT_EQ(preview[key], result[key]) << key;
    }

    std::map<int, const LegacyRow*> row_of_id;
    for (const LegacyRow& r : legacy_) row_of_id[r.pat_id] = &r;
    auto stmt = Statement::prepare(
        conn_, "SELECT id, legacy_id, allergies, notes FROM patients ORDER BY id");
    ASSERT_TRUE(stmt);
    while (stmt->step().value_or(false)) {
      const int64_t id = stmt->int64(0);
      const std::optional<std::string> legacy_id = stmt->optional_text(1);
      // The doctor wrote each record's allergies and notes for its person.
      if (const std::optional<std::string> allergies = stmt->optional_text(2)) {
        ASSERT_TRUE(owner_.contains(id));
        const std::string mark = std::to_string(owner_[id]);
        EXPECT_EQ(*allergies, "A" + mark) << "record " << id;
        EXPECT_EQ(stmt->optional_text(3).value_or("").substr(0, mark.size() + 1), "N" + mark)
            << "record " << id;
      }
      const LegacyRow* row = legacy_id ? row_of_id[std::stoi(*legacy_id)] : nullptr;
      const auto known = owner_.find(id);
      if (known == owner_.end()) {
        // Added by this import: the person of its row, who must not have
        // had a record already unless the preview listed the pair.
        ASSERT_NE(row, nullptr) << "an added record without a legacy id";
        owner_[id] = row->person;
        imported_.insert(row->person);
        bool had_one = false;
        for (const auto& [other, person] : owners_before) had_one |= person == row->person;
        // Once listed, the pair is the doctor's to settle.
        if (had_one && !listed_.insert(row->person).second) had_one = false;
        if (had_one) {
          EXPECT_GT(preview["toReview"].get<int64_t>(), 0)
              << row->first << " " << row->last << " split without a word\n"
              << trail_ << "dump:\n"
              << dump_text << "before:\n"
              << before << "after:\n"
              << snapshot();
        }
      } else if (row) {
        imported_.insert(row->person);
        EXPECT_EQ(row->person, known->second)
            << "record " << id << " of " << person_name(known->second) << " took the legacy id of "
            << person_name(row->person);
      }
    }
    // The doctor's changes stay.
    for (const auto& [id, fields] : edits_) {
      for (const auto& [field, edit] : fields) {
        EXPECT_EQ(column(id, field.c_str()).value_or(""), edit.value)
            << field << " of record " << id << " (" << person_name(owner_[id]) << ")\n"
            << trail_ << "dump:\n"
            << dump_text << "before:\n"
            << before << "after:\n"
            << snapshot();
      }
    }

    // What the doctor changes next is checked at the next import.
    edits_.clear();

    // The same dump again changes nothing.
    const std::string once = snapshot();
    const Json again = call_ok(db, "import_patients_sql", args);
    EXPECT_EQ(again["inserted"], 0);
    EXPECT_EQ(snapshot(), once);
  }

 private:
  void exec(const std::string& sql) {
    trail_ += sql + "\n";
    auto done = exec_batch(conn_, sql.c_str());
    ASSERT_TRUE(done) << done.error().message << "\n" << sql;
  }

  int64_t any_patient() {
    auto at = owner_.begin();
    std::advance(at, below(static_cast<int>(owner_.size())));
    return at->first;
  }

  std::optional<std::string> column(int64_t id, const char* name) {
    auto stmt =
        Statement::prepare(conn_, std::string("SELECT ") + name + " FROM patients WHERE id = ?1");
    stmt->bind(1, id);
    if (!stmt->step().value_or(false)) return std::nullopt;
    return stmt->optional_text(0);
  }

  bool has_base(int64_t id) {
    auto stmt =
        Statement::prepare(conn_, "SELECT COUNT(*) FROM import_bases WHERE patient_id = ?1");
    stmt->bind(1, id);
    return stmt->step().value_or(false) && stmt->int64(0) > 0;
  }

  std::string snapshot() {
    std::string out;
    for (const char* sql :
         {"SELECT * FROM patients ORDER BY id", "SELECT * FROM import_bases ORDER BY patient_id"}) {
      auto stmt = Statement::prepare(conn_, sql);
      while (stmt->step().value_or(false)) {
        for (int c = 0; c < sqlite3_column_count(stmt->raw()); ++c) {
          out += stmt->is_null(c) ? "<null>" : stmt->text(c);
          out += '|';
        }
        out += '\n';
      }
    }
    return out;
  }

  std::string person_name(int person) const {
    const Person& p = persons_[static_cast<size_t>(person)];
    return p.first + " " + p.last + " (" + p.birth + ")";
  }

  sqlite3* conn_;
  std::mt19937_64 random_;
  std::vector<Person> persons_;
  std::vector<LegacyRow> legacy_;
  int next_pat_id_ = 1;
  int next_chart_ = 1;
  std::map<int64_t, int> owner_;  // stored patient -> person
  std::set<int64_t> documents_;   // patients with a prescription
  std::set<int> imported_;        // people that an import linked to a record
  std::set<int> listed_;          // people whose second record a preview listed
  struct Edit {
    std::string before;  // the value the doctor changed first
    std::string value;
  };
  std::map<int64_t, std::map<std::string, Edit>> edits_;  // the doctor's, on imported records
  std::string trail_;  // the doctor's statements, for a failure's message
};

uint64_t from_environment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

class PatientSyncModel : public testing::ImportTest {};

TEST_F(PatientSyncModel, TwoProgramsInUseNeverLoseOrMixUpAPerson) {
  const uint64_t histories = from_environment("VELMORA_SYNC_HISTORIES", 12);
  const uint64_t first_seed = from_environment("VELMORA_SYNC_SEED", 1);
  for (uint64_t seed = first_seed; seed < first_seed + histories; ++seed) {
    SCOPED_TRACE("VELMORA_SYNC_SEED=" + std::to_string(seed));
    ASSERT_TRUE(exec_batch(db_->conn, "DELETE FROM prescriptions; DELETE FROM patients"));
    std::filesystem::remove_all(db_->backup_dir);
    History history(db_->conn, seed);
    for (int i = 0; i < 4; ++i) history.legacy_step();
    history.import_and_check(*db_);
    for (int round = 0; round < 6; ++round) {
      for (int i = history.below(4); i >= 0; --i) history.legacy_step();
      for (int i = history.below(4); i >= 0; --i) history.velmora_step();
      history.import_and_check(*db_);
      if (HasFailure()) return;  // one history's failures, with its seed
    }
  }
}

}  // namespace
}  // namespace velmora
