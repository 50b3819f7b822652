/*
 * Runs the `import_patients_sql` and `preview_patients_sql` commands through the ImportTest
 * fixture. The dumps are either built with `dump_of` or read from test data, and the stored rows
 * are checked with the fixture's column and query helpers. The cases cover the counters in the
 * answer, the backup file, the values and defaults given to inserted patients, and how known
 * patients are found by legacy id or file number. They also cover refusals that must leave no
 * patient and no backup, and rollback when a write fails. Most cases end by importing the same
 * dump again and checking that every stored row is unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "db/statement.h"
#include "testing/import_test_fixture.h"

namespace velmora {
namespace {

using testing::args_of;
using testing::call;
using testing::call_ok;
using testing::dump_of;
using testing::read_testdata;
using testing::three_new_two_known;

// An empty subclass, so these tests get the fixture's database and helpers under their own suite
// name.
class ImportPatientsSql : public testing::ImportTest {};

TEST_F(ImportPatientsSql, InsertsNewPatientsAndUpdatesKnownOnes) {
  // This patient has no legacy id, and its notes end with a line naming its old file. The checks
  // below show that the dump row with legacy id 3 finds it through that file number.
  const int64_t nour = store("Nour", "Gharbi", std::nullopt, std::nullopt,
                             "Allergie pénicilline\nAncien dossier : F7");
  // Stored with legacy id 2, so the dump row with id 2 updates this patient. Its only notes line
  // is an old-file line.
  const int64_t sami = store("Sami", "Ben Salah", "2", std::nullopt, "Ancien dossier : 12");

  // The counters count rows of the dump: one name appears twice, one name is incomplete and one
  // date can't be read.
  const Json result = call_ok(*db_, "import_patients_sql", args_of(three_new_two_known()));
  EXPECT_EQ(result["total"], 5);
  EXPECT_EQ(result["inserted"], 3);
  EXPECT_EQ(result["updated"], 2);
  EXPECT_EQ(result["duplicateNames"], 1);
  EXPECT_EQ(result["incompleteNames"], 1);
  EXPECT_EQ(result["invalidDates"], 1);
  // The backup name is built from the fixture's fixed clock, so the file name can be compared
  // exactly.
  const std::filesystem::path backup = result["backupPath"].get<std::string>();
  EXPECT_EQ(backup.filename(), "velmora-import-20250303-090507.db");
  EXPECT_TRUE(std::filesystem::exists(backup));
  EXPECT_EQ(count_patients(), 5);

  // Matched by its old file number: the hand-written line stays first.
  EXPECT_EQ(column_of(nour, "legacy_id"), "3");
  // The old-file line left the notes and became `clinical_record`; only the hand-written line is
  // kept in notes.
  EXPECT_EQ(column_of(nour, "clinical_record"), "F7");
  EXPECT_EQ(column_of(nour, "notes"), "Allergie pénicilline");
  // An update keeps what the dump lacks and never touches these columns.
  EXPECT_EQ(column_of(sami, "phone"), "71 000 000");
  EXPECT_EQ(column_of(sami, "insurance"), "CNAM 9");
  EXPECT_EQ(column_of(sami, "allergies"), "Iode");
  EXPECT_EQ(column_of(sami, "created_at"), "2020-01-01T00:00:00+01:00");
  EXPECT_EQ(column_of(sami, "updated_at"), "2020-01-01T00:00:00+01:00");
  // The notes held nothing but the old-file line, so once that line is taken out the column reads
  // as NULL.
  EXPECT_EQ(column_of(sami, "notes"), "<null>");
}

TEST_F(ImportPatientsSql, InsertedPatientsGetTheDumpsValuesOrDefaults) {
  // As the checks below show, each tuple holds: legacy id, file number, last name, first name,
  // birth date, age text, creation time, phone.
  call_ok(*db_, "import_patients_sql",
          args_of(dump_of("(1, 'C1', 'Trabelsi', 'Amel', '1980-05-03 00:00:00', '45 ans', "
                          "'2015-03-12 10:22:33', '71 1'),\n"
                          "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL)")));
  const int64_t amel = first_patient_id();
  // Assumes that rows are inserted in dump order with consecutive ids.
  const int64_t unnamed = amel + 1;

  EXPECT_EQ(column_of(amel, "first_name"), "Amel");
  // The time part of the legacy birth date is dropped.
  EXPECT_EQ(column_of(amel, "birth_date"), "1980-05-03");
  EXPECT_EQ(column_of(amel, "phone"), "71 1");
  // The legacy age text is not a column of its own: it becomes a generated notes line.
  EXPECT_EQ(column_of(amel, "notes"), "Âge indiqué dans l'ancien logiciel : 45 ans");
  // A legacy time without a zone is written in ISO form with +01:00, and `updated_at` takes the
  // same value as `created_at`.
  EXPECT_EQ(column_of(amel, "created_at"), "2015-03-12T10:22:33+01:00");
  EXPECT_EQ(column_of(amel, "updated_at"), "2015-03-12T10:22:33+01:00");
  // A column the dump gives no value for stays NULL on insert.
  EXPECT_EQ(column_of(amel, "insurance"), "<null>");

  // Each missing name gets a placeholder and its own notes line, the first name's line before the
  // last name's.
  EXPECT_EQ(column_of(unnamed, "first_name"), "Prénom inconnu");
  EXPECT_EQ(column_of(unnamed, "last_name"), "Nom inconnu");
  EXPECT_EQ(column_of(unnamed, "notes"),
            "Prénom manquant dans l'ancien logiciel.\nNom manquant dans l'ancien logiciel.");
  // A row without a creation time gets the fixed clock's time, the same one that names the backup.
  EXPECT_EQ(column_of(unnamed, "created_at"), "2025-03-03T09:05:07+01:00");
  EXPECT_EQ(column_of(unnamed, "updated_at"), "2025-03-03T09:05:07+01:00");
}

// A legacy table without a key: a row copied twice is one patient; two people
// under one id can't be told apart, and the file is refused before anything
// is written.
TEST_F(ImportPatientsSql, ReadsARepeatedRowOnceAndRefusesTwoPeopleUnderOneId) {
  // Both lines are the same tuple with id 8, so they are read as one patient.
  const std::string twice = dump_of(
      "(8, 'R8', 'Mejri', 'Olfa', '1990-01-02', '1 2', NULL, '71 2'),\n"
      "(8, 'R8', 'Mejri', 'Olfa', '1990-01-02', '1 2', NULL, '71 2')");
  // The preview counts the repeated row once as well.
  const Json preview = call_ok(*db_, "preview_patients_sql", args_of(twice));
  EXPECT_EQ(preview["total"], 1);
  EXPECT_EQ(preview["newCount"], 1);
  const Json result = call_ok(*db_, "import_patients_sql", args_of(twice));
  EXPECT_EQ(result["total"], 1);
  EXPECT_EQ(result["inserted"], 1);
  EXPECT_EQ(result["updated"], 0);
  EXPECT_EQ(patients_with("legacy_id, clinical_record, first_name, birth_date, phone"),
            "8|R8|Olfa|1990-01-02|71 2\n");
  // The second import finds the stored patient by its legacy id, so the row counts as an update
  // and no patient is added.
  const Json again = call_ok(*db_, "import_patients_sql", args_of(twice));
  EXPECT_EQ(again["updated"], 1);
  EXPECT_EQ(count_patients(), 1);

  // Start again from an empty table and no backup folder, so `backup_files()` below counts only
  // what the refused calls might have made.
  ASSERT_TRUE(exec_batch(db_->conn, "DELETE FROM patients"));
  std::filesystem::remove_all(db_->backup_dir);
  // Two different people share id 7, and the second one's row is repeated; the refusal still names
  // each person once.
  const std::string two_people = dump_of(
      "(7, 'R7', 'Roux', 'Paul', '1950-01-01', NULL, NULL, '01 01'),\n"
      "(7, 'R7', 'Roux', 'Marie', '1952-02-02', NULL, NULL, '02 02'),\n"
      "(7, 'R7', 'Roux', 'Marie', '1952-02-02', NULL, NULL, '02 02')");
  // The preview and the import must both refuse, with the same sentence.
  for (const char* command : {"preview_patients_sql", "import_patients_sql"}) {
    const Answer answer = call(*db_, command, args_of(two_people));
    ASSERT_FALSE(answer) << command;
    EXPECT_EQ(answer.error(),
              "Le dump contient deux patients différents sous l'identifiant 7 (Paul Roux, Marie "
              "Roux) : corrigez l'ancien logiciel avant d'importer.");
  }
  // The refusal comes before the backup is made: no patient is written and no backup file exists.
  EXPECT_EQ(count_patients(), 0);
  EXPECT_EQ(backup_files(), 0);
}

TEST_F(ImportPatientsSql, AFailingRowRollsEveryWriteBackAndKeepsTheBackup) {
  const int64_t known = store("Sami", "Ben Salah", "2", std::nullopt, "Suivi");
  // The trigger makes the third row fail. By then the first row has updated the known patient (id
  // 2) and the second has been inserted.
  ASSERT_TRUE(exec_batch(db_->conn,
                         "CREATE TRIGGER refuse BEFORE INSERT ON patients "
                         "WHEN NEW.last_name = 'Refus' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const Answer answer = call(
      *db_, "import_patients_sql",
      args_of(dump_of("(2, NULL, 'Ben Salah', 'Sami', NULL, '3 ans', NULL, NULL),\n"
                      "(7, NULL, 'Accepte', 'A', NULL, NULL, NULL, NULL),\n"
                      "(9, NULL, 'Refus', 'B', NULL, NULL, NULL, NULL)")));
  // The error text is SQLite's RAISE message, passed through unchanged.
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "refused");
  // The insert of the second row and whatever the update wrote to the known patient's notes are
  // both undone.
  EXPECT_EQ(count_patients(), 1);
  EXPECT_EQ(column_of(known, "notes"), "Suivi");
  // The backup was made before any write, so it stays after the rollback.
  EXPECT_EQ(backup_files(), 1);
}

// A text longer than SQLite takes stops the import at its row with SQLite's own
// message, whether the row would insert a patient or update one.
TEST_F(ImportPatientsSql, ATextOverSqlitesLengthLimitStopsTheImportWithSqlitesMessage) {
  const int64_t known = store("Sami", "Ben Salah", "2", std::nullopt, "Suivi");
  // The connection's text limit is lowered so that a phone text one character longer than it is
  // too big.
  constexpr int kLimit = 100000;
  sqlite3_limit(db_->conn, SQLITE_LIMIT_LENGTH, kLimit);
  const std::string phone(kLimit + 1, '7');
  // Id 2 matches the known patient and takes the update path; id 9 matches nobody and takes the
  // insert path.
  for (const char* legacy_id : {"2", "9"}) {
    const Answer answer = call(*db_, "import_patients_sql",
                               args_of(dump_of(std::string("(") + legacy_id +
                                               ", NULL, 'Ben Salah', 'Sami', NULL, NULL, NULL, '" +
                                               phone + "')")));
    ASSERT_FALSE(answer) << legacy_id;
    // The error is SQLite's own message on both paths.
    EXPECT_EQ(answer.error(), "string or blob too big") << legacy_id;
    EXPECT_EQ(count_patients(), 1) << legacy_id;
    // The known patient's phone is still the value it was stored with.
    EXPECT_EQ(column_of(known, "phone"), "71 000 000") << legacy_id;
  }
}

TEST_F(ImportPatientsSql, AFailedBackupWritesNothing) {
  // This path lies under an `unplugged` folder that does not exist, so a link to it leads nowhere.
  const std::filesystem::path unplugged = db_->backup_dir.parent_path() / "unplugged" / "backups";
  const struct {
    const char* what;
    bool as_link;  // else a plain file
    std::string refusal;  // empty: any
  } cases[] = {
      {"a plain file where the backups folder should be", false, ""},
      {"a link to a backup disk not plugged in", true,
       "Le dossier des sauvegardes " + db_->backup_dir.string() + " est introuvable : il mène à " +
           unplugged.string() + ", qui n'existe pas. Le disque qui le contient est-il branché ?"},
  };
  for (const auto& c : cases) {
    // Each case puts something in place of the backup folder that the backup can't write into.
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(db_->backup_dir);
    if (c.as_link) {
      std::filesystem::create_symlink(unplugged, db_->backup_dir);
    } else {
      std::ofstream(db_->backup_dir) << "x";
    }
    const Answer answer =
        call(*db_, "import_patients_sql",
             args_of(dump_of("(1, NULL, 'Trabelsi', 'Amel', NULL, NULL, NULL, NULL)")));
    ASSERT_FALSE(answer);
    // The plain-file case only checks that the import fails, whatever its message.
    if (!c.refusal.empty()) {
      EXPECT_EQ(answer.error(), c.refusal);
    }
    // No patient is written once the backup fails.
    EXPECT_EQ(count_patients(), 0);
  }
}

TEST_F(ImportPatientsSql, ReimportingTheSameDumpChangesNothing) {
  struct Case {
    const char* what;
    std::string dump;
  };
  // The first dump has values with line breaks: a literal one in a plain string, and an escaped CR
  // LF in an `E''` string.
  const Case cases[] = {
      {"generated lines of values that span lines",
       dump_of("(1, 'C1', 'Trabelsi', 'Amel', NULL, '1\n2', NULL, NULL),\n"
               "(2, 'C2', 'Gharbi', 'Sami', NULL, E'45\\r\\nans', NULL, NULL)")},
      // Patient 7's row, repeated, shares the record R with rows without a
      // legacy id: each must find the same patient again.
      {"rows without a legacy id sharing a clinical record with one that has it",
       dump_of("(7, 'R', 'Trabelsi', 'Amel', NULL, NULL, NULL, NULL),\n"
               "(NULL, 'R', 'Gharbi', 'Sami', NULL, NULL, NULL, '71 1'),\n"
               "(7, 'R', 'Trabelsi', 'Amel', NULL, NULL, NULL, NULL),\n"
               "(NULL, 'R', 'Gharbi', 'Sami', NULL, NULL, NULL, '71 1')")},
      {"a row without a legacy id before the patient whose clinical record it shares",
       dump_of("(NULL, 'A', 'Gharbi', 'Sami', NULL, NULL, NULL, NULL),\n"
               "(3, 'A', 'Trabelsi', 'Amel', NULL, NULL, NULL, NULL)")},
  };
  // For each dump: the preview's `newCount` must equal the first import's `inserted`, and a second
  // import must leave every row exactly as `all_patients()` printed it.
  for (const Case& c : cases) {
    ASSERT_TRUE(exec_batch(db_->conn, "DELETE FROM patients"));
    const Json preview = call_ok(*db_, "preview_patients_sql", args_of(c.dump));
    const Json first = call_ok(*db_, "import_patients_sql", args_of(c.dump));
    EXPECT_EQ(preview["newCount"], first["inserted"]) << c.what;
    const std::string once = all_patients();
    call_ok(*db_, "import_patients_sql", args_of(c.dump));
    EXPECT_EQ(all_patients(), once) << c.what;
  }
}

// The real pg_dump output, imported once and then again in its other form.
TEST_F(ImportPatientsSql, ImportsARealPgDumpAndFindsItsPatientsAgain) {
  // The same legacy data is written twice: once as column inserts here, and once as multi-row
  // INSERTs below.
  const Json first = call_ok(*db_, "import_patients_sql",
                             args_of(read_testdata("e2_pat_column_inserts.sql")));
  EXPECT_EQ(first["inserted"], 4);
  EXPECT_EQ(first["updated"], 0);
  EXPECT_EQ(first["incompleteNames"], 1);
  // `first_patient_id()` is the first inserted row; ids follow dump order, so `obrien + 2` is the
  // third patient of the dump.
  const int64_t obrien = first_patient_id();
  EXPECT_EQ(column_of(obrien, "last_name"), "O'Brien");
  // Line breaks and parentheses inside a quoted value are kept as they are.
  EXPECT_EQ(column_of(obrien, "address"), "12 rue de Marseille\nApt 3 (1002)");
  EXPECT_EQ(column_of(obrien, "created_at"), "2015-03-12T08:00:00+01:00");
  EXPECT_EQ(column_of(obrien + 2, "first_name"), "Prénom inconnu");

  // The second form holds the same four patients, and each is found again: four updates and no
  // insert.
  const Json again = call_ok(*db_, "import_patients_sql",
                             args_of(read_testdata("e2_pat_rows_per_insert.sql")));
  EXPECT_EQ(again["inserted"], 0);
  EXPECT_EQ(again["updated"], 4);
  EXPECT_EQ(count_patients(), 4);
  // After the second import, the notes hold two generated lines joined by `\n`.
  EXPECT_EQ(column_of(obrien, "notes"),
            "N° sécurité sociale : 1 234 567 89\nTéléphone mobile : 98 111 222");
}

// The legacy program deleted Seán O'Brien (legacy id 4) and gave his id to
// Hugo Petit, after the doctor had written a prescription, an allergy and a
// note for O'Brien; it also renamed Thi Nguyen (Tran). O'Brien keeps all
// that is his, Hugo is a new patient, and the preview says so first.
TEST_F(ImportPatientsSql, AReusedLegacyIdLeavesThePatientWhoHeldItAsHeWas) {
  call_ok(*db_, "import_patients_sql", args_of(read_testdata("reimport_v1.sql")));
  // The patient holding legacy id 4 after the first version is looked up so it can be followed
  // after id 4 is given to someone else.
  const std::string obrien_id = query("SELECT id FROM patients WHERE legacy_id = '4'");
  ASSERT_FALSE(obrien_id.empty());
  const int64_t obrien = std::stoll(obrien_id);
  // Give that patient data only this program holds: an allergy, a note and a prescription that
  // points at its row.
  ASSERT_TRUE(exec_batch(
      db_->conn,
      ("UPDATE patients SET allergies = 'Pénicilline', notes = 'Asthme : suivi annuel' WHERE id = " +
       std::to_string(obrien) +
       "; INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) VALUES "
       "('ORD-2025-0001', " + std::to_string(obrien) +
       ", '2025-03-01', '2025-03-01T10:00:00+01:00', '2025-03-01T10:00:00+01:00')")
          .c_str()));
  const std::string v2 = read_testdata("reimport_v2.sql");

  // The preview already counts the reused id. It reports one new patient and four updates.
  const Json preview = call_ok(*db_, "preview_patients_sql", args_of(v2));
  EXPECT_EQ(preview["newCount"], 1);
  EXPECT_EQ(preview["updateCount"], 4);
  EXPECT_EQ(preview["reusedLegacyIds"], 1);
  const Json result = call_ok(*db_, "import_patients_sql", args_of(v2));
  EXPECT_EQ(result["inserted"], 1);
  EXPECT_EQ(result["updated"], 4);

  // The patient who held id 4 loses its `legacy_id`, keeps its names, file number, allergy and
  // note, and gets a notes line saying why the id was removed.
  EXPECT_EQ(query("SELECT first_name, last_name, birth_date, clinical_record, legacy_id, "
                          "allergies, notes FROM patients WHERE id = " +
                          std::to_string(obrien)),
            "Seán|O'Brien|1988-12-31|D-004|<null>|Pénicilline|Asthme : suivi annuel\n"
            "Identifiant 4 de l'ancien logiciel retiré de cette fiche : il désigne désormais une "
            "autre personne.\n");
  // The prescription still points at the same row.
  EXPECT_EQ(query("SELECT patient_id FROM prescriptions"), std::to_string(obrien) + "\n");
  // The new holder of id 4 is a separate row, without the first holder's allergy.
  EXPECT_EQ(query("SELECT first_name, last_name, birth_date, clinical_record, allergies FROM "
                          "patients WHERE legacy_id = '4'"),
            "Hugo|Petit|2010-02-02|D-104|<null>\n");
  // The patient matched by id 3 takes the new last name from the dump.
  EXPECT_EQ(query("SELECT first_name, last_name FROM patients WHERE legacy_id = '3'"),
            "Thi|Tran\n");

  const std::string once = all_patients();
  const Json again_preview = call_ok(*db_, "preview_patients_sql", args_of(v2));
  // On the second run, id 4 belongs to the row inserted above, so no reused id is reported and the
  // import changes nothing.
  EXPECT_EQ(again_preview["reusedLegacyIds"], 0);
  const Json again = call_ok(*db_, "import_patients_sql", args_of(v2));
  EXPECT_EQ(again["inserted"], 0);
  EXPECT_EQ(all_patients(), once);
}

// The legacy program reinstalled: every patient has a new legacy id, the file
// numbers stayed. Each patient with a file number is found by it and keeps
// their own names; Anne Petit, who has none, is added again.
TEST_F(ImportPatientsSql, ARenumberedLegacyProgramKeepsEveryoneTheirOwnRecord) {
  call_ok(*db_, "import_patients_sql", args_of(read_testdata("reimport_v1.sql")));
  const std::string before =
      query("SELECT id, clinical_record, first_name, last_name, birth_date FROM patients ORDER BY id");
  const std::string renumbered = read_testdata("reimport_v1_renumbered.sql");

  const Json preview = call_ok(*db_, "preview_patients_sql", args_of(renumbered));
  // All seven rows carry a legacy id that a stored patient holds as someone else. Six are found by
  // their file number; the one without a file number is inserted.
  EXPECT_EQ(preview["reusedLegacyIds"], 7);
  EXPECT_EQ(preview["newCount"], 1);
  EXPECT_EQ(preview["updateCount"], 6);
  const Json result = call_ok(*db_, "import_patients_sql", args_of(renumbered));
  EXPECT_EQ(result["inserted"], 1);
  EXPECT_EQ(result["updated"], 6);
  // Rows with ids up to 7 must match `before` exactly, which assumes the first import stored
  // exactly those ids.
  EXPECT_EQ(query("SELECT id, clinical_record, first_name, last_name, birth_date FROM patients "
                          "WHERE id <= 7 ORDER BY id"),
            before);
  // Each file now carries its new legacy id.
  EXPECT_EQ(query("SELECT clinical_record, legacy_id FROM patients WHERE clinical_record IS NOT "
                          "NULL ORDER BY clinical_record"),
            "D-001|2\nD-002|3\nD-003|4\nD-004|5\nD-005|6\nD-006|7\n");

  const std::string once = all_patients();
  call_ok(*db_, "import_patients_sql", args_of(renumbered));
  EXPECT_EQ(all_patients(), once);
}

// Appended to the refusals whose remedy is a new dump made with column inserts.
const std::string kAdvice = " Refaites le dump avec pg_dump --column-inserts.";

// Dumps that PostgreSQL's own pg_dump wrote from small legacy databases, each
// imported into an empty database and then again: the patients that it must
// give (the second import finds each of them and changes nothing), or the
// refusal that must say what the file is.
TEST_F(ImportPatientsSql, ImportsEachRealPgDumpOrSaysWhatItIs) {
  // The expected rows for the family dumps, in the order of `family_columns`: fields joined by
  // `|`, NULL shown as `<null>`, and one line per patient. Only the patients with a legacy id have
  // one.
  const std::string family =
      "101|F-1|Jean|Dupont|1950-01-01|01 00 00 00 01\n"
      "<null>|F-1|Lucas|Dupont|2012-02-02|<null>\n"
      "<null>|F-2|Paul|Martin|1960-03-03|02 00 00 00 02\n"
      "<null>|F-2|Julie|Martin|1962-04-04|03 00 00 00 03\n"
      "102|F-3|Anne|Petit|1970-05-05|04 00 00 00 04\n";
  const char* family_columns = "legacy_id, clinical_record, first_name, last_name, birth_date, phone";
  const char* names = "legacy_id, first_name, last_name";
  const struct {
    const char* file;
    const char* columns;
    std::string expected;  // the patients' columns, or the refusal
    // The number of rows whose birth date can't be read, as the first import reports it.
    int invalid_dates = 0;
  } cases[] = {
      {"fam_column_inserts.sql", family_columns, family},
      {"fam_on_conflict.sql", family_columns, family},
      {"fam2_no_pat_id.sql", "clinical_record, first_name, last_name, sex",
       "F-10|Jean|Dupont|M\nF-10|Marie|Dupont|F\nF-10|Lucas|Dupont|M\nF-11|Paul|Martin|M\n"},
      {"bs_scs_off.sql", "address, email",
       "C:\\Dossiers\\Martin|<null>\nBât. A \\ escalier 2|ann\\neil@example.fr\n"
       "Rue simple|<null>\n"},
      {"ident_column_inserts.sql", "legacy_id, clinical_record, first_name, birth_date",
       "1|I-1|Claire|1971-01-01\n2|I-2|Hugo|1982-02-02\n"},
      {"begin_column.sql", names, "1|Claire|Roux\n2|Hugo|Blanc\n"},
      {"fffd_in_memo.sql", names, "1|Claire|Roux\n2|Hugo|Blanc\n"},
      {"dates_1.sql", "legacy_id, birth_date, created_at, updated_at",
       "1|<null>|2016-03-08T08:03:00+01:00|2016-03-08T08:03:00+01:00\n"
       "2|1971-01-01|2015-03-12T10:22:33+01:00|2023-11-02T09:15:00+01:00\n"
       "3|1982-02-02|2012-05-06T10:11:12+01:00|2012-05-06T10:11:12+01:00\n",
       1},
      {"dates_2.sql", "legacy_id, updated_at",
       "1|2016-03-08T08:03:00+01:00\n3|2012-05-06T10:11:12+01:00\n"
       "2|2026-12-16T16:45:45+01:00\n",
       1},
      {"trunc_at_statement_end.sql", nullptr,
       "Le dump est incomplet : il s'arrête avant la fin écrite par pg_dump. Refaites le dump, ou "
       "copiez à nouveau le fichier en entier."},
      {"small_copy_default.sql", nullptr,
       "Les patients du dump sont au format COPY (la forme par défaut de pg_dump), que l'import "
       "ne lit pas." + kAdvice},
      {"small_inserts.sql", nullptr,
       "Les INSERT du dump ne nomment pas leurs colonnes (pg_dump --inserts)." + kAdvice},
      {"small_quote_all.sql", "clinical_record, first_name, last_name",
       "L-1|Hélène|Lefèvre\nL-2|François|Garçon\nL-3|Zoé|Naïm\n"},
      {"schema_e2.sql", nullptr,
       "Le dump contient la table e2.e2_pat, mais seule la table public.e2_pat est lue."},
      // The first KiB of a -Fc archive whose header holds the byte 0x22 (").
      {"bin_custom_Fc_minute34.sql", nullptr,
       "Le fichier est une archive pg_dump au format personnalisé (-Fc), et non un dump SQL en "
       "texte. Restaurez ce dump dans une base PostgreSQL avec pg_restore, puis refaites-le avec "
       "pg_dump --column-inserts."},
      // Sent as text, a file in another encoding was decoded already.
      {"e2_pat_latin1.sql", nullptr,
       "Le dump annonce l'encodage LATIN1 mais son texte est déjà en UTF-8. Refaites-le avec "
       "pg_dump --column-inserts, sans option -E, et importez le fichier tel quel."},
      // pg_dumpall: the practice's database and a training copy, both with
      // the patients' table; and a server with one such database.
      {"dumpall_ci.sql", nullptr,
       "Le fichier contient la table e2_pat de plusieurs bases de données (e2, e2_formation) : "
       "c'est une sauvegarde pg_dumpall de tout le serveur. Faites le dump de la seule base du "
       "cabinet avec pg_dump --column-inserts -d NOM (NOM : le nom de cette base)."},
      {"dumpall_single.sql", "legacy_id, first_name, last_name, birth_date, address",
       "1|Jeanne|Martin|1950-01-02|12 rue de la Roquette\nBât. B, 3e étage (75011)\n"
       "2|Luc|Bernard|1961-07-14|Route de Lyon\n3|Thi|Nguyen|1975-03-30|<null>\n"
       "4|Seán|O'Brien|1988-12-31|Chemin des Écoliers;\r\nCase postale 12 (1000)\n"
       "5|Zoé|Lefèvre|2001-09-11|Rue A\n\nRue B\n6|C:\\Temp|Backslash|<null>|C:\\Users\\x\\\n"},
      // Dumped under Europe/Paris: timestamptz values in winter and summer time.
      {"awk_paris.sql", "legacy_id, first_name, last_name, created_at, updated_at",
       "10|Ward|Awk|2015-03-12T10:22:33+01:00|2020-06-01T11:00:00+01:00\n"
       "11|Width|Zero|2016-07-02T00:30:00+01:00|2016-07-02T00:30:00+01:00\n"
       "12|Close)|Paren(|2017-01-01T00:30:00+01:00|2017-01-01T00:30:00+01:00\n"},
      {"misc_comma_column.sql", "legacy_id, clinical_record, first_name, last_name, birth_date",
       "1|M-1|Jeanne|Martin|1980-05-03\n2|M-2|Luc|Durand|1975-01-01\n"},
      // Every line ends in CR LF: so do the line breaks inside values.
      {"base_ci_crlf_bom.sql", "legacy_id, first_name, last_name, address",
       "1|Jeanne|Martin|12 rue de la Roquette\nBât. B, 3e étage (75011)\n"
       "2|Luc|Bernard|Route de Lyon\n3|Thi|Nguyen|<null>\n"
       "4|Seán|O'Brien|Chemin des Écoliers;\nCase postale 12 (1000)\n"
       "5|Zoé|Lefèvre|Rue A\n\nRue B\n6|C:\\Temp|Backslash|C:\\Users\\x\\\n"},
  };
  for (const auto& c : cases) {
    // Each file starts from an empty table and no backup folder, so the counts and backups below
    // belong to this file alone.
    ASSERT_TRUE(exec_batch(db_->conn, "DELETE FROM patients"));
    std::filesystem::remove_all(db_->backup_dir);
    const std::string dump = read_testdata(c.file);
    ASSERT_FALSE(dump.empty()) << c.file;
    // A null column list marks a refusal. Both commands must give exactly the expected sentence
    // and must leave no patient and no backup.
    if (!c.columns) {
      for (const char* command : {"preview_patients_sql", "import_patients_sql"}) {
        const Answer answer = call(*db_, command, args_of(dump));
        ASSERT_FALSE(answer) << c.file;
        EXPECT_EQ(answer.error(), c.expected) << c.file << " " << command;
      }
      EXPECT_EQ(count_patients(), 0) << c.file;
      EXPECT_EQ(backup_files(), 0) << c.file;
      continue;
    }
    // For a readable dump, the first import into an empty table inserts every row and updates
    // none, and the preview agrees with it.
    const Json preview = call_ok(*db_, "preview_patients_sql", args_of(dump));
    const Json first = call_ok(*db_, "import_patients_sql", args_of(dump));
    EXPECT_EQ(patients_with(c.columns), c.expected) << c.file;
    EXPECT_EQ(first["inserted"], count_patients()) << c.file;
    EXPECT_EQ(first["updated"], 0) << c.file;
    EXPECT_EQ(preview["newCount"], first["inserted"]) << c.file;
    EXPECT_EQ(first["invalidDates"], c.invalid_dates) << c.file;

    // On the second round, the preview and the import find every patient, nothing is inserted and
    // no row changes.
    const std::string once = all_patients();
    const Json again_preview = call_ok(*db_, "preview_patients_sql", args_of(dump));
    const Json again = call_ok(*db_, "import_patients_sql", args_of(dump));
    EXPECT_EQ(again_preview["newCount"], 0) << c.file;
    EXPECT_EQ(again["inserted"], 0) << c.file;
    EXPECT_EQ(all_patients(), once) << c.file;
  }
}

}  // namespace
}  // namespace velmora
