/*
 * Tests of the two-way patient sync. Each test loads a first dump, changes records in Velmora as
 * the doctor would, then previews and imports a later dump. The fixture's helpers run SQL on the
 * test connection and reduce a preview's or an import's answer to its sync keys. The checks are
 * that the preview and the import report the same counts, that the doctor's corrections and
 * clinical fields survive, that a row joins a record created in Velmora only when the names fold
 * alike, and that repeating an import changes nothing.
 */
#include "patient_import/patient_sync.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/import_test_fixture.h"

namespace velmora {
namespace {

using testing::args_of;
using testing::call_ok;
using testing::dump_of;
using testing::read_testdata;

class PatientSync : public testing::ImportTest {
 protected:
  // An ASSERT in a void helper leaves only the helper on failure, so the calling test goes on and
  // reports the failure there.
  void exec(const std::string& sql) {
    auto done = exec_batch(db_->conn, sql.c_str());
    ASSERT_TRUE(done) << done.error().message;
  }
  // query gives rows that each end in a newline, so "7\n" becomes "7". The result is empty when no
  // record holds that legacy id, and callers paste it into SQL as it is.
  std::string id_of(const char* legacy_id) {
    const std::string id =
        query(std::string("SELECT id FROM patients WHERE legacy_id = '") + legacy_id + "'");
    return id.empty() ? id : id.substr(0, id.size() - 1);
  }
  // The sync keys of a preview or an import; the counts alone, which the
  // two must give alike, without `with_notes`.
  static std::string sync_of(const Json& answer, bool with_notes = true) {
    // Only these keys are copied, so the extra fields of an answer, such as inserted or newCount,
    // do not affect the comparison.
    Json sync = Json::object();
    for (const char* key : {"keptEdits", "conflicts", "linkedByIdentity", "toReview", "notes"}) {
      if (with_notes || std::string_view(key) != "notes") sync[key] = answer[key];
    }
    // Compact text turns the comparison into a single string check, and a failure prints every key
    // at once.
    return to_compact_text(sync);
  }
};

// Both programs in use for weeks: the doctor corrects four patients and
// enters two people that the old program's desk enters again.
TEST_F(PatientSync, KeepsTheDoctorsCorrectionsAndTakesTheOldProgramsChanges) {
  // The first import records each patient's base, and later changes are judged against it as the
  // doctor's.
  call_ok(*db_, "import_patients_sql", args_of(read_testdata("two_way_v1.sql")));
  // Allergies and notes are Velmora's own fields; the phone is a correction the dump must not
  // overwrite.
  exec(
      "UPDATE patients SET phone = '01 11 11 11 12', allergies = 'Pénicilline', "
      "notes = 'Suivi tensionnel' WHERE legacy_id = '1'");
  // In the expected notes, only the address of record 2 appears, as a conflict: it changed in both
  // programs.
  exec(
      "UPDATE patients SET email = 'luc.bernard@exemple.fr', "
      "address = 'Route de Lyon, bât. C (69003)' WHERE legacy_id = '2'");
  exec("UPDATE patients SET last_name = 'Durand-Moreau' WHERE legacy_id = '3'");
  exec("UPDATE patients SET birth_date = '1990-06-16' WHERE legacy_id = '4'");
  // Two people created in Velmora with no legacy id; v2 holds them under spellings that fold to
  // the same names, so they are linked rather than added.
  exec(
      "INSERT INTO patients (first_name, last_name, birth_date, phone, allergies, created_at, "
      "updated_at) VALUES ('Mohamed', 'Benali', '1975-02-03', '06 12 34 56 78', 'Aspirine', "
      "'2025-01-10T10:00:00+01:00', '2025-01-10T10:00:00+01:00'), ('Hélène', 'Géraud', "
      "'1968-08-08', NULL, NULL, '2025-01-11T10:00:00+01:00', '2025-01-11T10:00:00+01:00')");
  const std::string v2 = read_testdata("two_way_v2.sql");

  const Json preview = call_ok(*db_, "preview_patients_sql", args_of(v2));
  EXPECT_EQ(preview["newCount"], 0);
  // Six updates: the four imported patients plus the two linked by identity; newCount 0 shows no
  // duplicate was created.
  EXPECT_EQ(preview["updateCount"], 6);
  EXPECT_EQ(
      sync_of(preview),
      R"({"keptEdits":3,"conflicts":1,"linkedByIdentity":2,"toReview":0,"notes":[)"
      R"("Mohammed Benali (ancien logiciel) est rattaché à la fiche Mohamed Benali créée )"
      R"(dans Velmora.","Helene Geraud (ancien logiciel) est rattaché à la fiche Hélène )"
      R"(Géraud créée dans Velmora.","Jeanne Martin : le téléphone corrigé dans Velmora est )"
      R"(gardé.","Luc Bernard : l'adresse a changé dans les deux logiciels ; celle de )"
      R"(Velmora est gardée.","Claire Durand-Moreau : le nom corrigé dans Velmora est )"
      R"(gardé.","Élodie Lefèvre : la date de naissance corrigée dans Velmora est gardée."]})");
  const Json result = call_ok(*db_, "import_patients_sql", args_of(v2));
  EXPECT_EQ(result["inserted"], 0);
  EXPECT_EQ(result["updated"], 6);
  // The counts and the notes must match between the preview and the import, word for word.
  EXPECT_EQ(sync_of(result), sync_of(preview));

  // Records 5 and 6 keep Velmora's spelling and allergies but now carry the dump's legacy ids and
  // file numbers.
  EXPECT_EQ(patients_with("legacy_id, clinical_record, first_name, last_name, birth_date, phone, "
                          "email, address, allergies, notes"),
            "1|D-001|Jeanne|Martin|1950-01-02|01 11 11 11 12|jeanne.martin@exemple.fr|"
            "14 rue de la Roquette (75011)|Pénicilline|Suivi tensionnel\n"
            "2|D-002|Luc|Bernard|1961-07-14|02 22 22 22 99|luc.bernard@exemple.fr|"
            "Route de Lyon, bât. C (69003)|<null>|N° sécurité sociale : 1 61 07 69 123 456 78\n"
            "3|D-003|Claire|Durand-Moreau|1982-04-04|03 33 33 33 33|c.durand@exemple.fr|"
            "5 place Bellecour (69002)|<null>|<null>\n"
            "4|D-004|Élodie|Lefèvre|1990-06-16|04 44 44 44 44|<null>|Rue B|<null>|<null>\n"
            "5|D-005|Mohamed|Benali|1975-02-03|06 12 34 56 78|<null>|<null>|Aspirine|<null>\n"
            "6|D-006|Hélène|Géraud|1968-08-08|<null>|<null>|<null>|<null>|<null>\n");

  const std::string once = all_patients();
  // Once linked, the pairs are no longer counted as new links or conflicts.
  const Json again_preview = call_ok(*db_, "preview_patients_sql", args_of(v2));
  EXPECT_EQ(again_preview["linkedByIdentity"], 0);
  EXPECT_EQ(again_preview["conflicts"], 0);
  const Json again = call_ok(*db_, "import_patients_sql", args_of(v2));
  EXPECT_EQ(again["inserted"], 0);
  EXPECT_EQ(sync_of(again), sync_of(again_preview));
  // The second import leaves every patient as it was.
  EXPECT_EQ(all_patients(), once);
}

// Two women named Marie Dupont, whose ids the reinstalled old program
// swapped: each keeps her own record, and her id follows her.
TEST_F(PatientSync, RenumberedHomonymsKeepTheirOwnRecords) {
  call_ok(*db_, "import_patients_sql", args_of(read_testdata("homonym_v1.sql")));
  // The record first holding legacy id 1, captured before the swap so it can be followed
  // afterwards.
  const std::string older = id_of("1");
  exec(
      "UPDATE patients SET allergies = 'Pénicilline', notes = 'Insuffisance rénale : adapter les "
      "doses' WHERE id = " +
      older +
      "; INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) VALUES "
      "('ORD-2025-0001', " +
      older + ", '2025-03-01', '2025-03-01T10:00:00+01:00', '2025-03-01T10:00:00+01:00')");
  call_ok(*db_, "import_patients_sql", args_of(read_testdata("homonym_v2.sql")));

  // The record now carries legacy id 2 but keeps file number D-1 and its own birth date, so the
  // file number, not the renumbered id, identifies her.
  EXPECT_EQ(query("SELECT legacy_id, clinical_record, birth_date, phone, address, allergies FROM "
                  "patients WHERE id = " +
                  older),
            "2|D-1|1950-03-01|01 50 50 50 50|1 rue des Lilas|Pénicilline\n");
  EXPECT_EQ(query("SELECT notes FROM patients WHERE id = " + older),
            "Insuffisance rénale : adapter les doses\n");
  EXPECT_EQ(query("SELECT legacy_id, clinical_record, birth_date, phone, address, allergies, notes "
                  "FROM patients WHERE id <> " +
                  older),
            "1|D-2|1985-09-09|06 85 85 85 85|9 avenue Foch|<null>|<null>\n");
  // The prescription is still attached to the same record; no data moved to the other woman.
  EXPECT_EQ(query("SELECT patient_id FROM prescriptions"), older + "\n");
}

// A row that no key finds, beside a patient created in Velmora, born the
// same day: the same names once folded join them; names one letter apart
// or two equal candidates leave them apart and listed, and a file number
// entered in the Velmora record joins them at the next import.
TEST_F(PatientSync, JoinsAPatientCreatedInVelmoraOnlyWhenTheNamesFoldAlike) {
  // linked and to_review are the preview's linkedByIdentity and toReview counts expected for each
  // case.
  const struct {
    const char* what;
    const char* stored;  // first and last names of the patients created in Velmora
    const char* row;     // the row's tuple
    int linked;
    int to_review;
  } cases[] = {
      {"accents, case and a doubled letter", "('Hélène', 'Géraud'), ('Zoé', 'Roux')",
       "(6, 'D-6', 'GERAUD', 'Helene', '1968-08-08', NULL, NULL, NULL)", 1, 0},
      {"a hyphen and spaces", "('Jean Paul', 'Le-Goff')",
       "(6, 'D-6', 'Le Goff', 'Jean-Paul', '1968-08-08', NULL, NULL, NULL)", 1, 0},
      {"one letter apart", "('Mohamed', 'Benali')",
       "(6, 'D-6', 'Benali', 'Mohamad', '1968-08-08', NULL, NULL, NULL)", 0, 1},
      {"another birth date", "('Mohamed', 'Benali')",
       "(6, 'D-6', 'Benali', 'Mohamed', '1968-08-09', NULL, NULL, NULL)", 0, 0},
      {"two equal candidates", "('Marie', 'Dupont'), ('Marie', 'Dupont')",
       "(6, 'D-6', 'Dupont', 'Marie', '1968-08-08', NULL, NULL, NULL)", 0, 2},
      {"two equal rows", "('Marie', 'Dupont')",
       "(6, 'D-6', 'Dupont', 'Marie', '1968-08-08', NULL, NULL, NULL), "
       "(7, 'D-7', 'Dupont', 'Marie', '1968-08-08', NULL, NULL, NULL)",
       0, 2},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty patients table; rows left by the previous case would add
    // candidates.
    exec("DELETE FROM patients");
    std::string people = c.stored;
    // SQLite names the columns of a VALUES list column1, column2. Every stored patient gets the
    // row's birth date and created_at 'c', which marks records created in Velmora.
    std::string insert =
        "INSERT INTO patients (first_name, last_name, birth_date, created_at, "
        "updated_at) SELECT column1, column2, '1968-08-08', 'c', 'u' FROM (VALUES " +
        people + ")";
    exec(insert);
    // Stored before the import, so that linking is seen to add no record and only inserts raise
    // the count.
    const int64_t stored = count_patients();
    const std::string dump = dump_of(c.row);
    const Json preview = call_ok(*db_, "preview_patients_sql", args_of(dump));
    EXPECT_EQ(preview["linkedByIdentity"], c.linked) << c.what;
    EXPECT_EQ(preview["toReview"], c.to_review) << c.what;
    const Json result = call_ok(*db_, "import_patients_sql", args_of(dump));
    // Notes are left out because the preview and the import may word them differently; only the
    // counts must agree.
    EXPECT_EQ(sync_of(result, false), sync_of(preview, false)) << c.what;
    EXPECT_EQ(count_patients(), stored + result["inserted"].get<int64_t>()) << c.what;
    EXPECT_EQ(result["inserted"], preview["newCount"]) << c.what;
    if (c.linked) {
      // created_at 'c' shows the Velmora record was completed with the legacy id and file number,
      // not replaced by a new one.
      EXPECT_EQ(query("SELECT COUNT(*) FROM patients WHERE legacy_id = '6' AND clinical_record = "
                      "'D-6' AND created_at = 'c'"),
                "1\n")
          << c.what;
    }
  }
}

TEST_F(PatientSync, AFileNumberEnteredInVelmoraLinksAClosePairForGood) {
  // Velmora's spelling differs by one letter from the row's, so the preview lists the pair instead
  // of linking it.
  exec(
      "INSERT INTO patients (first_name, last_name, birth_date, allergies, created_at, "
      "updated_at) VALUES ('Mohamed', 'Benali', '1975-02-03', 'Aspirine', 'c', 'u')");
  const std::string dump =
      dump_of("(5, 'D-005', 'Benali', 'Mohammad', '1975-02-03', NULL, NULL, '06 12')");
  const Json preview = call_ok(*db_, "preview_patients_sql", args_of(dump));
  EXPECT_EQ(preview["toReview"], 1);
  EXPECT_EQ(preview["notes"][0],
            "Mohammad Benali (ancien logiciel) ressemble à Mohamed Benali (Velmora), né le même "
            "jour : vérifiez s'il s'agit de la même personne. Si oui, saisissez le numéro de "
            "dossier D-005 dans la fiche Velmora avant d'importer : l'import la complétera au lieu "
            "d'ajouter une fiche.");

  // Before importing, as the preview says.
  exec("UPDATE patients SET clinical_record = 'D-005'");
  // The file number entered in the record links the row: nothing is added, Velmora's first name
  // and allergies stay, and the dump's phone fills the record.
  const Json linked = call_ok(*db_, "import_patients_sql", args_of(dump));
  EXPECT_EQ(linked["inserted"], 0);
  EXPECT_EQ(linked["toReview"], 0);
  EXPECT_EQ(patients_with("legacy_id, clinical_record, first_name, phone, allergies"),
            "5|D-005|Mohamed|06 12|Aspirine\n");

  // After importing, as the result says: the added record deleted.
  exec(
      "DELETE FROM patients; INSERT INTO patients (first_name, last_name, birth_date, "
      "allergies, created_at, updated_at) VALUES ('Mohamed', 'Benali', '1975-02-03', "
      "'Aspirine', 'c', 'u')");
  // With no file number entered, the import adds a separate record, and its note tells the doctor
  // to delete that record.
  const Json apart = call_ok(*db_, "import_patients_sql", args_of(dump));
  EXPECT_EQ(apart["inserted"], 1);
  EXPECT_NE(apart["notes"][0].get<std::string>().find("et supprimez la fiche ajoutée"),
            std::string::npos);
  // Doing as the note says: the added record deleted and the file number entered.
  exec("DELETE FROM patients WHERE legacy_id = '5'; UPDATE patients SET clinical_record = 'D-005'");
  // The next import links by file number and adds no record.
  const Json next = call_ok(*db_, "import_patients_sql", args_of(dump));
  EXPECT_EQ(next["inserted"], 0);
  EXPECT_EQ(patients_with("legacy_id, clinical_record, first_name, phone, allergies"),
            "5|D-005|Mohamed|06 12|Aspirine\n");
}

// Patients imported before bases were kept: the first import after takes
// the dump's values as imports did, and says which.
TEST_F(PatientSync, APatientImportedBeforeBasesTakesTheDumpAndIsNamed) {
  const std::string v1 = dump_of("(1, 'C1', 'Trabelsi', 'Amel', '1980-05-03', NULL, NULL, '71 1')");
  call_ok(*db_, "import_patients_sql", args_of(v1));
  // Deleting every base makes the record look as if it was imported before bases were kept, so the
  // phone and birth-date edits count as no correction.
  exec("DELETE FROM import_bases; UPDATE patients SET phone = '71 9', birth_date = '1980-05-04'");
  const std::string v2 = dump_of("(1, 'C1', 'Trabelsi', 'Amel', '1980-05-03', NULL, NULL, '71 1')");
  const Json preview = call_ok(*db_, "preview_patients_sql", args_of(v2));
  // No kept edit or conflict is counted; a note names the record and the fields the dump replaces.
  EXPECT_EQ(sync_of(preview),
            R"({"keptEdits":0,"conflicts":0,"linkedByIdentity":0,"toReview":0,"notes":[)"
            R"("Amel Trabelsi (fiche importée avant le suivi des corrections) : l'ancien logiciel )"
            R"(remplace la date de naissance et le téléphone."]})");
  call_ok(*db_, "import_patients_sql", args_of(v2));
  EXPECT_EQ(patients_with("birth_date, phone"), "1980-05-03|71 1\n");
  // From now on a correction is kept.
  exec("UPDATE patients SET phone = '71 9'");
  // The import just before stored a base, so this phone edit is now a kept correction: keptEdits
  // 1.
  const Json kept = call_ok(*db_, "import_patients_sql", args_of(v2));
  EXPECT_EQ(kept["keptEdits"], 1);
  EXPECT_EQ(patients_with("phone"), "71 9\n");
}

TEST_F(PatientSync, ABaseGoesWithItsPatient) {
  call_ok(*db_, "import_patients_sql",
          args_of(dump_of("(1, 'C1', 'Trabelsi', 'Amel', NULL, NULL, NULL, NULL)")));
  // One import_bases row per imported patient; deleting the patient removes it too.
  EXPECT_EQ(query("SELECT COUNT(*) FROM import_bases"), "1\n");
  exec("DELETE FROM patients");
  EXPECT_EQ(query("SELECT COUNT(*) FROM import_bases"), "0\n");
}

}  // namespace
}  // namespace velmora
