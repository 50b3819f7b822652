#include "patient_import/dump_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The generator of the benchmark, shared so that its dumps are known to read.
#include "../../../tools/dump_generator.h"

namespace velmora {
namespace {

const std::string kNoPatient =
    "Aucun patient trouvé. Le fichier doit être un dump pg_dump contenant la table e2_pat.";
const std::string kNotUtf8 = "Le dump n'est pas en UTF-8. Refaites-le en UTF-8 (pg_dump -E UTF8).";

// One statement with the two required columns.
std::string names_insert(const std::string& tuples) {
  return "INSERT INTO public.e2_pat (pat_lastname, pat_firstname) VALUES " + tuples + ";\n";
}

std::string first_names(const PatientDump& dump) {
  std::string out;
  for (const LegacyPatient& p : dump.patients) {
    if (!out.empty()) out += "|";
    out += p.first_name.empty() ? "<absent>" : std::string(p.first_name);
  }
  return out;
}

struct StatementCase {
  const char* what;
  std::string dump;
  std::string expected;  // first names joined by "|", or the error message
};

TEST(ParsePatientDump, ReadsOrRefusesStatementsAsWritten) {
  const std::string ok = names_insert("('Trabelsi', 'Amel')");
  const StatementCase cases[] = {
      {"a plain statement", ok, "Amel"},
      {"byte order marks before the text", "\xEF\xBB\xBF\xEF\xBB\xBF" + ok, "Amel"},
      {"keywords, schema and table in any case",
       "insert into PUBLIC.E2_PAT (pat_lastname, pat_firstname) values ('T', 'Amel');", "Amel"},
      {"no schema prefix", "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A');",
       "A"},
      {"several tuples, stray commas, newlines",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES\n\t('T', 'A'),\n\t('U', 'B'),,\n"
       "\t('V', 'C');",
       "A|B|C"},
      {"two spaces between INSERT and INTO are passed over",
       "INSERT  INTO e2_pat (pat_lastname) VALUES (1);\n" + ok, "Amel"},
      {"a quoted table name is passed over",
       "INSERT INTO public.\"e2_pat\" (x) VALUES (1);\n" + ok, "Amel"},
      {"another schema is passed over", "INSERT INTO old.e2_pat (x) VALUES (1);\n" + ok, "Amel"},
      {"a table whose name begins like the patients' table is passed over",
       "INSERT INTO public.e2_patient (pat_id) VALUES (1);\n"
       "INSERT INTO public.e2_pathology VALUES (1);\nINSERT INTO e2_pat$x VALUES (1);\n" + ok,
       "Amel"},
      {"other tables' statements and comments",
       "-- INSERT INTO other\nINSERT INTO public.e2_visit (note) VALUES ('x');\n" + ok, "Amel"},
      {"quoted column names", "INSERT INTO e2_pat (\"pat_lastname\", \"pat_firstname\") VALUES ('T', 'A');",
       "A"},
      {"a repeated column: the first occurrence wins",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname, pat_firstname) VALUES ('T', 'A', 'B');",
       "A"},
      {"two statements with the same columns", ok + names_insert("('X', 'Bilel')"), "Amel|Bilel"},
      {"a statement with no tuple adds nothing",
       names_insert("('T', 'A')") + "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES;", "A"},
      {"COPY blocks are not read",
       "COPY public.e2_pat (pat_lastname, pat_firstname) FROM stdin;\nT\tA\n\\.\n", kNoPatient},
      {"a text shorter than 11 bytes", "\xEF\xBB\xBFINSERT IN", kNoPatient},
      {"an empty tuple list only",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ;", kNoPatient},
      {"no column list", "INSERT INTO public.e2_pat VALUES ('T', 'A');",
       "liste de colonnes attendue après INSERT INTO e2_pat."},
      {"the text ends after the table name", "INSERT INTO public.e2_pat  ",
       "liste de colonnes attendue après INSERT INTO e2_pat."},
      {"an unterminated column list", "INSERT INTO e2_pat (pat_lastname, (pat_firstname) VALUES",
       "liste de colonnes non terminée."},
      {"upper-case column names are other columns",
       "INSERT INTO e2_pat (PAT_LASTNAME, pat_firstname) VALUES ('T', 'A');",
       "Le dump ne contient pas la colonne pat_lastname."},
      {"both names missing: the last name is reported",
       "INSERT INTO e2_pat (pat_id) VALUES (1);", "Le dump ne contient pas la colonne pat_lastname."},
      {"the first name missing", "INSERT INTO e2_pat (pat_lastname) VALUES ('T');",
       "Le dump ne contient pas la colonne pat_firstname."},
      {"two statements with the columns in another order",
       ok + "INSERT INTO e2_pat (pat_firstname, pat_lastname) VALUES ('A', 'T');",
       "les INSERT du dump n'utilisent pas les mêmes colonnes."},
      {"a later statement with one column more",
       ok + "INSERT INTO e2_pat (pat_lastname, pat_firstname, pat_id) VALUES ('A', 'T', 1);",
       "les INSERT du dump n'utilisent pas les mêmes colonnes."},
      {"another keyword after the columns",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) SELECT 'T', 'A';", "mot-clé VALUES attendu."},
      {"the text ends in the tuple list",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A'),\n",
       "fin de fichier dans un INSERT."},
      {"something other than a tuple",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A'), x;",
       "tuple VALUES attendu"},
      {"the text ends inside a tuple",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', ", "fin de fichier dans un tuple VALUES"},
      {"an unterminated string",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A);", "chaîne SQL non terminée"},
      {"an escape string whose backslash ends the text",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', E'A\\", "échappement SQL invalide"},
      {"a cast after a value",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A'::text);",
       "séparateur inattendu dans un tuple VALUES"},
      {"a tuple with too few values",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname, pat_id) VALUES ('T', 'A');",
       "nombre de valeurs incorrect : 2 au lieu de 3."},
      {"the last statement without its semicolon",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A')\n",
       "séparateur inattendu après un tuple VALUES."},
      {"a declared encoding other than UTF-8",
       "SET client_encoding = 'LATIN1';\n" + ok, kNotUtf8},
      {"UTF-8 declared in another spelling", "SET client_encoding TO 'utf-8';\n" + ok, "Amel"},
      {"a replacement character in a value", names_insert("('Ben \xEF\xBF\xBD" "li', 'A')"),
       kNotUtf8},
      {"a replacement character in a column that is not read",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname, other) VALUES ('T', 'A', '\xEF\xBF\xBD');",
       kNotUtf8},
  };
  for (const StatementCase& c : cases) {
    auto dump = parse_patient_dump(c.dump);
    const std::string got = dump ? first_names(*dump) : dump.error().message;
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// Every statement that is not read is passed over whole: the words INSERT INTO
// e2_pat, a semicolon or an encoding inside it are never taken for a statement.
TEST(ParsePatientDump, PassesOverEveryOtherStatementWhole) {
  const std::string ok = names_insert("('Trabelsi', 'Amel')");
  const std::string inner =
      "INSERT INTO e2_pat (pat_id, pat_firstname, pat_lastname) VALUES (99, NEW.prenom, NEW.nom);";
  const StatementCase cases[] = {
      {"a trigger function's body holding an INSERT into the patients' table",
       "CREATE FUNCTION public.copie() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n"
       "  INSERT INTO e2_pat (pat_id, pat_lastname) VALUES (OLD.pat_id, OLD.pat_lastname);\n"
       "  RETURN NEW;\nEND;\n$$;\n" + ok,
       "Amel"},
      {"the same words inside another table's string",
       "INSERT INTO public.e2_journal (id, q) VALUES (99, '" + inner + "');\n" + ok, "Amel"},
      {"an encoding named inside a string",
       "INSERT INTO public.e2_journal (id, q) VALUES (1, 'set client_encoding to latin1');\n" + ok,
       "Amel"},
      {"a doubled quote inside a string",
       "INSERT INTO public.e2_journal (q) VALUES ('l''ancien; " + inner + "');\n" + ok, "Amel"},
      {"an escaped quote inside an escape string",
       "INSERT INTO public.e2_journal (q) VALUES (E'l\\'ancien; " + inner + "');\n" + ok, "Amel"},
      {"a backslash ending an escape string",
       "INSERT INTO public.e2_journal (q) VALUES (E'C:\\\\', 'x');\n" + ok, "Amel"},
      {"a tagged dollar-quoted body holding $$",
       "CREATE FUNCTION f() RETURNS text LANGUAGE sql AS $body$ SELECT $$;" + inner +
           "$$ $body$;\n" + ok,
       "Amel"},
      {"a parameter reference is no dollar quote",
       "PREPARE p AS SELECT $1;\n" + ok, "Amel"},
      {"a quoted identifier holding a quote and a semicolon",
       "CREATE TABLE \"l'e2;\"\"x\" (a int);\n" + ok, "Amel"},
      {"a line comment holding a quote",
       "-- l'ancien logiciel\n" + ok, "Amel"},
      {"a line comment holding the words", "-- " + inner + "\n" + ok, "Amel"},
      {"nested block comments holding the words and a quote",
       "/* l'ancien /* " + inner + " */ " + inner + " */\n" + ok, "Amel"},
      {"a comment inside another statement",
       "CREATE TABLE t ( -- l'id;\n a int /* ; */);\n" + ok, "Amel"},
      {"a semicolon inside parentheses (a rule with two actions)",
       "CREATE RULE r AS ON INSERT TO t DO INSTEAD (" + inner + " " + inner + ");\n" + ok, "Amel"},
      {"a function body in SQL between BEGIN ATOMIC and END",
       "CREATE OR REPLACE FUNCTION f() RETURNS void LANGUAGE sql BEGIN ATOMIC\n"
       " SELECT CASE WHEN true THEN 1 END;\n " + inner + "\nEND;\n" + ok,
       "Amel"},
      {"COPY rows holding quotes and the words",
       "COPY public.e2_journal (q) FROM stdin;\nl'ancien\n" + inner + "\n\\.\n" + ok, "Amel"},
      {"a psql command line", "\\connect velmora\n" + ok, "Amel"},
      {"an unterminated string in another statement hides what follows",
       "INSERT INTO public.e2_journal (q) VALUES ('x);\n" + ok, kNoPatient},
  };
  for (const StatementCase& c : cases) {
    auto dump = parse_patient_dump(c.dump);
    const std::string got = dump ? first_names(*dump) : dump.error().message;
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(ParsePatientDump, CountsThirteenValuesUnderFourteenColumns) {
  const std::string dump =
      "INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_gender, "
      "pat_birthdate, pat_email, pat_socialid, pat_registered_datetime, pat_phone, pat_zipcode, "
      "pat_address, pat_mobile, pat_last_access) VALUES (1, '12', 'T', 'A', 'F', '1980-01-01', "
      "NULL, NULL, NULL, NULL, NULL, NULL, NULL);";
  auto read = parse_patient_dump(dump);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "nombre de valeurs incorrect : 13 au lieu de 14.");
}

struct ValueCase {
  const char* sql;       // the value as the dump writes it, for the first name
  const char* expected;  // the first name read, or "<absent>"
};

TEST(ParsePatientDump, ReadsStringsTokensAndNulls) {
  const ValueCase cases[] = {
      {"'O''Brien'", "O'Brien"},
      {"E'ligne\\nsuite'", "ligne\nsuite"},
      {"e'a\\'b'", "a'b"},
      {"E'\\b\\f\\r\\t\\\\\\x41'", "\b\f\r\t\\x41"},
      {"E'it''s'", "it's"},
      {"'ligne\\nsuite'", "ligne\\nsuite"},
      {"'C:\\'", "C:\\"},
      {"'multi\nline'", "multi\nline"},
      {"NULL", "<absent>"},
      {"null", "<absent>"},
      {"Null", "<absent>"},
      {"'NULL'", "<absent>"},
      {"'   '", "<absent>"},
      {"''", "<absent>"},
      {"123", "123"},
      {"  true  ", "true"},
      {"Eva", "Eva"},
      {"'\xEF\xBB\xBFSa\xEF\xBB\xBFmi '", "Sami"},
      {"'\xC2\xA0 Élodie\xE3\x80\x80'", "Élodie"},
      {"'محمد'", "محمد"},
      // An overlong form of a form feed is not white space.
      {"'\xC0\x8CSami\xC0\x8C'", "\xC0\x8CSami\xC0\x8C"},
  };
  for (const ValueCase& c : cases) {
    const std::string dump = names_insert(std::string("('T', ") + c.sql + ")");
    auto read = parse_patient_dump(dump);
    ASSERT_TRUE(read) << c.sql << ": " << read.error().message;
    EXPECT_EQ(first_names(*read), c.expected) << c.sql;
  }
}


std::string row_with(const std::string& columns, const std::string& values) {
  return "INSERT INTO e2_pat (pat_lastname, pat_firstname, " + columns +
         ") VALUES ('Ben Salah', 'Amel', " + values + ");";
}

std::string shown(std::string_view field) {
  return field.empty() ? "<absent>" : std::string(field);
}

struct FieldCase {
  const char* columns;
  const char* values;
  std::string_view LegacyPatient::*field;
  std::string expected;
};

TEST(ParsePatientDump, MapsLegacyColumnsToPatientFields) {
  const FieldCase cases[] = {
      {"pat_id", "17", &LegacyPatient::legacy_id, "17"},
      {"pat_chartno", "' 0042 '", &LegacyPatient::clinical_record, "0042"},
      {"pat_email", "'a@b.tn'", &LegacyPatient::email, "a@b.tn"},
      {"pat_birthdate", "'1980-05-03 00:00:00'", &LegacyPatient::birth_date, "1980-05-03"},
      {"pat_birthdate", "'1980-05-03T00:00:00'", &LegacyPatient::birth_date, "1980-05-03"},
      {"pat_birthdate", "'1980-5-3'", &LegacyPatient::birth_date, "1980-05-03"},
      {"pat_birthdate", "'03/05/1980'", &LegacyPatient::birth_date, "<absent>"},
      {"pat_birthdate", "'1980-02-30'", &LegacyPatient::birth_date, "<absent>"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33'", &LegacyPatient::created_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime", "'2015-03-12T10:22:33'", &LegacyPatient::created_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33.5'", &LegacyPatient::created_at,
       "<absent>"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33+01'", &LegacyPatient::created_at,
       "<absent>"},
      {"pat_registered_datetime", "'2015-03-12'", &LegacyPatient::created_at, "<absent>"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33'", &LegacyPatient::updated_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime, pat_last_access", "'2015-03-12 10:22:33', '2020-01-02 03:04:05'",
       &LegacyPatient::updated_at, "2020-01-02T03:04:05+01:00"},
      {"pat_registered_datetime, pat_last_access", "'2015-03-12 10:22:33', 'jamais'",
       &LegacyPatient::updated_at, "2015-03-12T10:22:33+01:00"},
      {"pat_gender", "'Femme'", &LegacyPatient::sex, "F"},
      {"pat_gender", "'F'", &LegacyPatient::sex, "F"},
      {"pat_gender", "' female '", &LegacyPatient::sex, "F"},
      {"pat_gender", "'WOMAN'", &LegacyPatient::sex, "F"},
      {"pat_gender", "'feminin'", &LegacyPatient::sex, "F"},
      {"pat_gender", "'Homme'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'M'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'H'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'Masculin'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'male'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'man'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'féminin'", &LegacyPatient::sex, "<absent>"},
      {"pat_gender", "2", &LegacyPatient::sex, "<absent>"},
      {"pat_gender", "'x'", &LegacyPatient::sex, "<absent>"},
      {"pat_phone", "'71 000 000'", &LegacyPatient::phone, "71 000 000"},
      {"pat_phone, pat_mobile", "NULL, '98 111 222'", &LegacyPatient::phone, "98 111 222"},
      {"pat_phone, pat_mobile", "'71 000 000', '98 111 222'", &LegacyPatient::phone,
       "71 000 000"},
      {"pat_address, pat_zipcode", "'12 rue X', '1002'", &LegacyPatient::address,
       "12 rue X (1002)"},
      {"pat_address", "'12 rue X'", &LegacyPatient::address, "12 rue X"},
      {"pat_address, pat_zipcode", "'  ', '1002'", &LegacyPatient::address, "<absent>"},
      {"pat_address, pat_zipcode", "'12 rue X', 'null'", &LegacyPatient::address, "12 rue X"},
      {"pat_socialid", "'45 ANS'", &LegacyPatient::notes,
       "Âge indiqué dans l'ancien logiciel : 45 ANS"},
      {"pat_socialid", "'1 234 567 89'", &LegacyPatient::notes,
       "N° sécurité sociale : 1 234 567 89"},
      {"pat_phone, pat_mobile", "'71 000 000', '98 111 222'", &LegacyPatient::notes,
       "Téléphone mobile : 98 111 222"},
      {"pat_phone, pat_mobile", "'71 000 000', ' 71 000 000'", &LegacyPatient::notes, "<absent>"},
      {"pat_phone, pat_mobile", "NULL, '98 111 222'", &LegacyPatient::notes, "<absent>"},
      {"pat_socialid, pat_phone, pat_mobile", "'2 ans', '1', '2'", &LegacyPatient::notes,
       "Âge indiqué dans l'ancien logiciel : 2 ans\nTéléphone mobile : 2"},
      // A generated line never spans lines: the value's line breaks become spaces.
      {"pat_socialid", "'1\n2'", &LegacyPatient::notes, "N° sécurité sociale : 1 2"},
      {"pat_socialid", "E'1\\r\\n2\\r3\\n\\n4'", &LegacyPatient::notes,
       "N° sécurité sociale : 1 2 3  4"},
      {"pat_phone, pat_mobile", "'71', '98\n111'", &LegacyPatient::notes,
       "Téléphone mobile : 98 111"},
      {"pat_phone, pat_mobile", "NULL, '98\n111'", &LegacyPatient::phone, "98\n111"},
  };
  for (const FieldCase& c : cases) {
    const std::string dump = row_with(c.columns, c.values);
    auto read = parse_patient_dump(dump);
    ASSERT_TRUE(read) << c.columns << " = " << c.values << ": " << read.error().message;
    ASSERT_EQ(read->patients.size(), 1u);
    EXPECT_EQ(shown(read->patients[0].*(c.field)), c.expected) << c.columns << " = " << c.values;
  }
}

TEST(ParsePatientDump, FlagsUnreadableBirthDatesAndMissingNames) {
  struct Case {
    const char* values;  // last name, first name, birth date
    bool invalid_birth_date;
    bool incomplete_name;
    const char* notes;
  };
  const Case cases[] = {
      {"'T', 'A', '03/05/1980'", true, false, "<absent>"},
      {"'T', 'A', ''", false, false, "<absent>"},
      {"'T', 'A', NULL", false, false, "<absent>"},
      {"'T', NULL, NULL", false, true, "Prénom manquant dans l'ancien logiciel."},
      {"'', 'A', NULL", false, true, "Nom manquant dans l'ancien logiciel."},
      {"NULL, 'null', '1980-01-01'", false, true,
       "Prénom manquant dans l'ancien logiciel.\nNom manquant dans l'ancien logiciel."},
  };
  for (const Case& c : cases) {
    const std::string dump = std::string("INSERT INTO e2_pat (pat_lastname, pat_firstname, "
                                         "pat_birthdate) VALUES (") + c.values + ");";
    auto read = parse_patient_dump(dump);
    ASSERT_TRUE(read) << c.values;
    const LegacyPatient& p = read->patients[0];
    EXPECT_EQ(p.invalid_birth_date, c.invalid_birth_date) << c.values;
    EXPECT_EQ(p.incomplete_name, c.incomplete_name) << c.values;
    EXPECT_EQ(shown(p.notes), c.notes) << c.values;
  }
}

std::string read_fixture(const char* name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "testdata" / name;
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Dumps made by PostgreSQL's own pg_dump of a small legacy database, kept
// beside the code: one row per INSERT, and three rows per INSERT.
TEST(ParsePatientDump, ReadsRealPgDumps) {
  for (const char* name : {"e2_pat_column_inserts.sql", "e2_pat_rows_per_insert.sql"}) {
    const std::string text = read_fixture(name);
    ASSERT_FALSE(text.empty()) << name;
    auto read = parse_patient_dump(text);
    ASSERT_TRUE(read) << name << ": " << read.error().message;
    ASSERT_EQ(read->patients.size(), 4u) << name;
    const LegacyPatient& a = read->patients[0];
    EXPECT_EQ(a.legacy_id, "1");
    EXPECT_EQ(a.clinical_record, "0042");
    EXPECT_EQ(a.last_name, "O'Brien");
    EXPECT_EQ(a.first_name, "Séverine");
    EXPECT_EQ(a.sex, "F");
    EXPECT_EQ(a.birth_date, "1975-04-02");
    EXPECT_EQ(a.address, "12 rue de Marseille\nApt 3 (1002)");
    EXPECT_EQ(a.phone, "71 222 333");
    EXPECT_EQ(a.notes, "N° sécurité sociale : 1 234 567 89\nTéléphone mobile : 98 111 222");
    EXPECT_EQ(a.created_at, "2015-03-12T08:00:00+01:00");
    EXPECT_EQ(a.updated_at, "2023-11-05T17:45:10+01:00");

    const LegacyPatient& b = read->patients[1];
    EXPECT_EQ(b.last_name, "بن علي");
    EXPECT_EQ(b.sex, "M");
    EXPECT_EQ(b.phone, "55 444 333");
    EXPECT_EQ(b.notes, "Âge indiqué dans l'ancien logiciel : 45 ans");
    EXPECT_EQ(shown(b.created_at), "<absent>");  // the time has a fraction

    const LegacyPatient& c = read->patients[2];
    EXPECT_EQ(c.last_name, "C:\\dossiers\\x");
    EXPECT_EQ(shown(c.first_name), "<absent>");
    EXPECT_TRUE(c.incomplete_name);
    EXPECT_EQ(shown(c.email), "<absent>");
    EXPECT_EQ(shown(c.address), "<absent>");
    EXPECT_EQ(c.notes, "Prénom manquant dans l'ancien logiciel.");

    EXPECT_EQ(shown(read->patients[3].sex), "<absent>");
  }
}

// pg_dump of a LATIN1 database without -E UTF8 declares it and writes its bytes.
TEST(ParsePatientDump, RefusesADumpInAnotherEncoding) {
  auto read = parse_patient_dump(read_fixture("e2_pat_latin1.sql"));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, kNotUtf8);
}

// Generated dumps hold every kind of value in every mix: each of their rows
// must come out as one patient, in one-row and in multi-row statements.
TEST(ParsePatientDump, ReadsEveryRowOfGeneratedDumps) {
  for (int per_insert : {1, 7, 1000}) {
    dumpgen::DumpOptions options;
    options.rows = 3000;
    options.rows_per_insert = per_insert;
    options.seed = 42 + per_insert;
    const dumpgen::GeneratedDump generated = dumpgen::make_dump(options);
    auto read = parse_patient_dump(generated.text);
    ASSERT_TRUE(read) << per_insert << ": " << read.error().message;
    ASSERT_EQ(static_cast<int64_t>(read->patients.size()), generated.patient_rows);
    int women = 0, men = 0, invalid = 0, incomplete = 0, ages = 0;
    for (size_t i = 0; i < read->patients.size(); ++i) {
      const LegacyPatient& p = read->patients[i];
      EXPECT_EQ(p.legacy_id, std::to_string(i + 1));
      women += p.sex == "F";
      men += p.sex == "M";
      invalid += p.invalid_birth_date;
      incomplete += p.incomplete_name;
      ages += p.notes.starts_with("Âge indiqué");
      EXPECT_EQ(p.last_name.find('\t'), std::string_view::npos);
      EXPECT_FALSE(p.first_name.starts_with("\xEF\xBB\xBF"));
    }
    EXPECT_GT(women, 0);
    EXPECT_GT(men, 0);
    EXPECT_GT(invalid, 0);
    EXPECT_GT(incomplete, 0);
    EXPECT_GT(ages, 0);
  }
}

}  // namespace
}  // namespace velmora
