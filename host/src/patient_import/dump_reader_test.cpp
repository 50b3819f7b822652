/*
 * Tests parse_patient_dump by handing it whole dump texts, built inline or read from fixture files
 * under testdata, and comparing either the patients it returns or its refusal message word for
 * word. Most tests are tables of cases run in one loop, each case carrying a label that is printed
 * on failure, and EXPECT rather than ASSERT lets every case report in one run. A success is
 * reduced to names joined by "|", with "<absent>" for an empty field, so a single string compare
 * covers both outcomes. Expected messages are the reader's French texts verbatim, kept in shared
 * constants where several tests use them, so a wording change in the reader must be copied here.
 */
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

// The refusal given when no statement into the patients' table is found, whether the text is
// empty, too short, or holds only other tables.
const std::string kNoPatient =
    "Aucun patient trouvé. Le fichier doit être un dump pg_dump contenant la table e2_pat.";
// The refusal for bytes that are not UTF-8 in a dump that declares no other encoding, or declares
// its encoding only after the patients.
const std::string kNotUtf8 =
    "Le dump n'est pas en UTF-8 et n'annonce pas d'autre encodage. Refaites-le avec pg_dump "
    "--column-inserts, sans option -E, et importez le fichier tel quel.";
// A shared tail that is appended to the two messages asking for a dump with named columns.
const std::string kAdvice = " Refaites le dump avec pg_dump --column-inserts.";
// Given only when the COPY block belongs to the patients' table; a COPY of another table is passed
// over and ends in kNoPatient instead.
const std::string kCopyForm =
    "Les patients du dump sont au format COPY (la forme par défaut de pg_dump), que l'import ne "
    "lit pas." + kAdvice;
// Given for an INSERT into the patients' table that has no column list, with or without an
// OVERRIDING clause before VALUES.
const std::string kNoColumnNames =
    "Les INSERT du dump ne nomment pas leurs colonnes (pg_dump --inserts)." + kAdvice;
// A shared tail for the three pg_dump archive forms, which must be restored before a text dump can
// be made.
const std::string kRestoreAdvice =
    " Restaurez ce dump dans une base PostgreSQL avec pg_restore, puis refaites-le avec pg_dump "
    "--column-inserts.";
const std::string kCustomArchive =
    "Le fichier est une archive pg_dump au format personnalisé (-Fc), et non un dump SQL en "
    "texte." + kRestoreAdvice;
const std::string kDirectoryToc =
    "Le fichier est le sommaire (toc.dat) d'un dump pg_dump au format répertoire (-Fd), et non un "
    "dump SQL en texte." + kRestoreAdvice;
const std::string kTarArchive =
    "Le fichier est une archive pg_dump au format tar (-Ft), et non un dump SQL en texte." +
    kRestoreAdvice;
// Given when the first bytes are the gzip magic; the reader refuses the file instead of
// decompressing it.
const std::string kCompressed =
    "Le fichier est compressé (gzip). Décompressez-le (par exemple avec gunzip), puis choisissez "
    "le fichier .sql obtenu.";
// Given when a dump opened with pg_dump's title line lacks its closing line, or has statements
// after it, or has the closing words only inside a value.
const std::string kIncomplete =
    "Le dump est incomplet : il s'arrête avant la fin écrite par pg_dump. Refaites le dump, ou "
    "copiez à nouveau le fichier en entier.";

// One statement with the two required columns.
std::string names_insert(const std::string& tuples) {
  // `tuples` is spliced in as SQL text, so callers write the parentheses and quoting themselves;
  // "('T', 'A')" yields one tuple whose first name is A.
  return "INSERT INTO public.e2_pat (pat_lastname, pat_firstname) VALUES " + tuples + ";\n";
}

// An empty first name stands for one the reader left absent (NULL, 'NULL', blank or empty), so it
// is written as "<absent>" to tell it apart in the joined string.
std::string first_names(const PatientDump& dump) {
  std::string out;
  for (const LegacyPatient& p : dump.patients) {
    if (!out.empty()) out += "|";
    out += p.first_name.empty() ? "<absent>" : std::string(p.first_name);
  }
  return out;
}

// One row of a table test: the label printed on failure, the whole dump text, and the single
// string expected back.
struct StatementCase {
  const char* what;
  std::string dump;
  std::string expected;  // first names joined by "|", or the error message
};

// Covers how an INSERT is recognised (keyword case, schema, quoting, table name) and every
// structural fault the reader reports, plus encodings, archive headers and pg_dump's title and
// closing lines.
TEST(ParsePatientDump, ReadsOrRefusesStatementsAsWritten) {
  const std::string ok = names_insert("('Trabelsi', 'Amel')");
  // `ok` is appended after a text that should be passed over, so that getting "Amel" alone shows
  // the earlier statement added nothing and raised no fault; a different result means it was read.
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
      {"a quoted table name is read",
       "INSERT INTO public.\"e2_pat\" (pat_lastname, pat_firstname) VALUES ('T', 'Amel');", "Amel"},
      {"a table created in upper case in quotes is read",
       "INSERT INTO public.\"E2_PAT\" (pat_lastname, pat_firstname) VALUES ('T', 'Amel');", "Amel"},
      {"two tables that differ by quoting are two tables",
       "INSERT INTO \"E2_PAT\" (pat_lastname, pat_firstname) VALUES ('T', 'A');\n" + ok,
       "Le dump contient deux tables de patients (\"E2_PAT\" et public.e2_pat) : gardez-en une "
       "seule dans l'ancien logiciel avant de refaire le dump."},
      {"one table written bare and quoted in lower case",
       "INSERT INTO \"e2_pat\" (pat_lastname, pat_firstname) VALUES ('T', 'A');\n" + ok, "A|Amel"},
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
      {"COPY blocks are not read, and the dump must be made again",
       "COPY public.e2_pat (pat_lastname, pat_firstname) FROM stdin;\nT\tA\n\\.\n", kCopyForm},
      {"COPY blocks of another table say nothing",
       "COPY public.e2_visit (note) FROM stdin;\nx\n\\.\n", kNoPatient},
      {"every name quoted (pg_dump --quote-all-identifiers)",
       "INSERT INTO \"public\".\"e2_pat\" (\"pat_lastname\", \"pat_firstname\") VALUES ('T', 'A');",
       "A"},
      {"a quoted schema in another case is another schema",
       "INSERT INTO \"Public\".e2_pat (pat_lastname) VALUES ('T');",
       "Le dump contient la table \"Public\".e2_pat, mais seule la table public.e2_pat est lue."},
      {"the patients' table in another schema only",
       "INSERT INTO e2.e2_pat (pat_lastname) VALUES ('T');",
       "Le dump contient la table e2.e2_pat, mais seule la table public.e2_pat est lue."},
      {"a text shorter than 11 bytes", "\xEF\xBB\xBFINSERT IN", kNoPatient},
      {"an empty tuple list only",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ;", kNoPatient},
      {"no column list (pg_dump --inserts)", "INSERT INTO public.e2_pat VALUES ('T', 'A');",
       kNoColumnNames},
      {"no column list, with OVERRIDING SYSTEM VALUE",
       "INSERT INTO public.e2_pat OVERRIDING SYSTEM VALUE VALUES ('T', 'A');", kNoColumnNames},
      {"something else after the table name", "INSERT INTO public.e2_pat SELECT 'T', 'A';",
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
      {"a one-byte encoding declared over text that is ASCII",
       "SET client_encoding = 'LATIN1';\n" + ok, "Amel"},
      {"a one-byte encoding declared over text already in UTF-8",
       "SET client_encoding = 'WIN1252';\n" + names_insert("('T', 'Zoé')"),
       "Le dump annonce l'encodage WIN1252 mais son texte est déjà en UTF-8. Refaites-le avec "
       "pg_dump --column-inserts, sans option -E, et importez le fichier tel quel."},
      {"an encoding that is not read",
       "SET client_encoding = 'LATIN2';\n" + ok,
       "Le dump est en LATIN2, un encodage que l'import ne lit pas. Refaites-le avec pg_dump "
       "--column-inserts -E UTF8 (sans option -E si la base est en SQL_ASCII)."},
      {"SQL_ASCII over UTF-8 text", "SET client_encoding = 'SQL_ASCII';\n" + names_insert("('T', 'Zoé')"),
       "Zoé"},
      {"UTF-8 declared over other bytes",
       "SET client_encoding = 'UTF8';\n" + names_insert("('T', 'Ga\xEFl')"), kNotUtf8},
      {"UTF-8 declared in another spelling", "SET client_encoding TO 'utf-8';\n" + ok, "Amel"},
      {"a replacement character is a character",
       names_insert("('T', 'Ben \xEF\xBF\xBD" "li')"), "Ben \xEF\xBF\xBD" "li"},
      {"a replacement character in a column that is not read",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname, other) VALUES ('T', 'A', '\xEF\xBF\xBD');",
       "A"},
      {"a Latin-1 byte in a value", names_insert("('T', 'Ga\xEFl')"), kNotUtf8},
      {"a Latin-1 byte in a comment", "-- caf\xE9\n" + ok, kNotUtf8},
      {"a cut UTF-8 sequence at the end", ok + "\xC3", kNotUtf8},
      {"an overlong form of a form feed around a name", names_insert("('T', '\xC0\x8CSami\xC0\x8C')"),
       kNotUtf8},
      {"OVERRIDING SYSTEM VALUE before VALUES",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) OVERRIDING SYSTEM VALUE VALUES ('T', 'A');",
       "A"},
      {"overriding user value before VALUES, on several lines",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) overriding user value\nVALUES\n\t('T', 'A'),\n"
       "\t('U', 'B');",
       "A|B"},
      {"OVERRIDING without its words", 
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) OVERRIDING VALUES ('T', 'A');",
       "mot-clé VALUES attendu."},
      {"ON CONFLICT DO NOTHING before the semicolon",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A') ON CONFLICT DO NOTHING;\n"
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('U', 'B'), ('V', 'C')\n"
       "  on conflict do nothing ;",
       "A|B|C"},
      {"another ON CONFLICT action",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A') ON CONFLICT DO UPDATE "
       "SET x = 1;",
       "séparateur inattendu après un tuple VALUES."},
      {"ON CONFLICT DO NOTHING without the semicolon",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('T', 'A') ON CONFLICT DO NOTHING",
       "séparateur inattendu après un tuple VALUES."},
      {"plain literals are escape strings while standard_conforming_strings is off",
       "SET standard_conforming_strings = off;\n" + names_insert("('T', 'C:\\\\x O''N')") +
           "SET standard_conforming_strings TO 'on';\n" + names_insert("('T', 'C:\\\\x')"),
       "C:\\x O'N|C:\\\\x"},
      {"a custom archive", std::string("PGDMP\x01\x0e\x00\x04\x08\x01\x01", 12) + ok,
       kCustomArchive},
      {"a gzip file", "\x1F\x8B\x08\x00" + ok, kCompressed},
      {"a tar archive", std::string(257, '\0') + "ustar\x00" + "00" + ok, kTarArchive},
      {"pg_dump's title and closing line",
       "--\n-- PostgreSQL database dump\n--\n\n" + ok +
           "\n--\n-- PostgreSQL database dump complete\n--\n\n\\unrestrict K\n\n",
       "Amel"},
      {"pg_dump's title without the closing line",
       "--\n-- PostgreSQL database dump\n--\n\n" + ok, kIncomplete},
      {"pg_dump's title, Windows line ends",
       "--\r\n-- PostgreSQL database dump\r\n--\r\n" + ok +
           "--\r\n-- PostgreSQL database dump complete\r\n--\r\n",
       "Amel"},
      {"the closing line with statements after it",
       "--\n-- PostgreSQL database dump\n--\n" + ok + "-- PostgreSQL database dump complete\n" + ok,
       kIncomplete},
      {"the closing line only inside a value",
       "--\n-- PostgreSQL database dump\n--\n" +
           names_insert("('T', '\n-- PostgreSQL database dump complete')"),
       kIncomplete},
      {"a file without pg_dump's title needs no closing line", "-- mon export\n" + ok, "Amel"},
  };
  // Every case is checked even after one fails, and `c.what` names the case in the failure output.
  for (const StatementCase& c : cases) {
    auto dump = parse_patient_dump(c.dump);
    // A success and a refusal are compared through one string, so a case that unexpectedly fails
    // shows its message as the value got.
    const std::string got = dump ? first_names(*dump) : dump.error().message;
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// Every statement that is not read is passed over whole: the words INSERT INTO
// e2_pat, a semicolon or an encoding inside it are never taken for a statement.
TEST(ParsePatientDump, PassesOverEveryOtherStatementWhole) {
  // Each case below hides INSERT text inside some lexical context and ends with `ok`; only "Amel"
  // coming out shows the hidden text was skipped.
  const std::string ok = names_insert("('Trabelsi', 'Amel')");
  // Its columns come in another order than `ok`'s, so had it been read it would either add a
  // patient before Amel or trigger the column-mismatch fault against `ok`.
  const std::string inner =
      "INSERT INTO e2_pat (pat_id, pat_firstname, pat_lastname) VALUES (99, NEW.prenom, NEW.nom);";
  // Each case puts the words, a semicolon or a quote inside one context the reader must skip:
  // string, escape string, dollar quote, quoted name, line or nested block comment, parentheses,
  // BEGIN ATOMIC body, COPY rows or a psql line.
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
      {"a body in SQL naming a column begin",
       "CREATE FUNCTION public.f() RETURNS timestamp LANGUAGE sql\n    BEGIN ATOMIC\n"
       " SELECT e2_slot.begin\n    FROM public.e2_slot\n   ORDER BY e2_slot.begin\n  LIMIT 1;\n"
       "END;\n" + ok,
       "Amel"},
      {"a column begin further in a body's statement, and a second statement",
       "CREATE PROCEDURE p() LANGUAGE sql BEGIN ATOMIC\n SELECT begin FROM s;\n " + inner +
           "\n SELECT CASE WHEN true THEN 1 END;\nEND;\n" + ok,
       "Amel"},
      {"an unterminated string in another statement hides what follows",
       "INSERT INTO public.e2_journal (q) VALUES ('x);\n" + ok, kNoPatient},
  };
  // Run exactly as the previous table, one string compared per case.
  for (const StatementCase& c : cases) {
    auto dump = parse_patient_dump(c.dump);
    const std::string got = dump ? first_names(*dump) : dump.error().message;
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// Fourteen columns are named but the tuple holds thirteen values, the last column having no value;
// the message gives both counts.
TEST(ParsePatientDump, CountsThirteenValuesUnderFourteenColumns) {
  const std::string dump =
      "INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_gender, "
      "pat_birthdate, pat_email, pat_socialid, pat_registered_datetime, pat_phone, pat_zipcode, "
      "pat_address, pat_mobile, pat_last_access) VALUES (1, '12', 'T', 'A', 'F', '1980-01-01', "
      "NULL, NULL, NULL, NULL, NULL, NULL, NULL);";
  auto read = parse_patient_dump(dump);
  // A short tuple must fail the whole read rather than yield a patient with a missing field.
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "nombre de valeurs incorrect : 13 au lieu de 14.");
}

// The value is placed as the second of a two-value tuple, so it lands in pat_firstname.
struct ValueCase {
  const char* sql;       // the value as the dump writes it, for the first name
  const char* expected;  // the first name read, or "<absent>"
};

// Plain literals keep their backslashes; escape strings decode \n, \b, \f, \r, \t and \\, but \x41
// comes out as x41 because the backslash is dropped and the digits are left undecoded. The text
// NULL in any case, the string 'NULL', blanks and '' all read as absent; bare tokens read as text;
// byte order marks are removed anywhere in a value; no-break and ideographic spaces are trimmed at
// the ends.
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
  };
  for (const ValueCase& c : cases) {
    // For the case "'O''Brien'" this builds VALUES ('T', 'O''Brien'), whose first name must come
    // back as O'Brien.
    const std::string dump = names_insert(std::string("('T', ") + c.sql + ")");
    auto read = parse_patient_dump(dump);
    // ASSERT stops this test at the first value that fails to read, since its error message is the
    // only useful output.
    ASSERT_TRUE(read) << c.sql << ": " << read.error().message;
    EXPECT_EQ(first_names(*read), c.expected) << c.sql;
  }
}

// The same "<absent>" marker as first_names, for one field of one patient.
std::string shown(std::string_view field) {
  return field.empty() ? "<absent>" : std::string(field);
}

// The path is taken from this source file's location through __FILE__, not from the working
// directory. Binary mode keeps CR LF and non-ASCII bytes exactly as stored, which the encoding and
// line-end tests depend on. A missing file yields an empty string, which each caller checks before
// parsing.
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
  // Both fixtures hold the same four patients, so one set of expectations covers the one-row and
  // the multi-row INSERT form.
  for (const char* name : {"e2_pat_column_inserts.sql", "e2_pat_rows_per_insert.sql"}) {
    const std::string text = read_fixture(name);
    ASSERT_FALSE(text.empty()) << name;
    auto read = parse_patient_dump(text);
    ASSERT_TRUE(read) << name << ": " << read.error().message;
    // ASSERT_EQ guards the indexing below; with fewer patients, patients[3] would be read out of
    // range.
    ASSERT_EQ(read->patients.size(), 4u) << name;
    const LegacyPatient& a = read->patients[0];
    EXPECT_EQ(a.legacy_id, "1");
    EXPECT_EQ(a.clinical_record, "0042");
    EXPECT_EQ(a.last_name, "O'Brien");
    EXPECT_EQ(a.first_name, "Séverine");
    EXPECT_EQ(a.sex, "F");
    EXPECT_EQ(a.birth_date, "1975-04-02");
    // A line break inside a quoted value is kept as part of the address.
    EXPECT_EQ(a.address, "12 rue de Marseille\nApt 3 (1002)");
    EXPECT_EQ(a.phone, "71 222 333");
    // Values that have no field of their own in LegacyPatient reach notes, each behind a French
    // label and on its own line.
    EXPECT_EQ(a.notes, "N° sécurité sociale : 1 234 567 89\nTéléphone mobile : 98 111 222");
    // Timestamps come back in ISO 8601 with a T between date and time and their UTC offset kept.
    EXPECT_EQ(a.created_at, "2015-03-12T08:00:00+01:00");
    EXPECT_EQ(a.updated_at, "2023-11-05T17:45:10+01:00");

    const LegacyPatient& b = read->patients[1];
    EXPECT_EQ(b.last_name, "بن علي");
    EXPECT_EQ(b.sex, "M");
    EXPECT_EQ(b.phone, "55 444 333");
    EXPECT_EQ(b.notes, "Âge indiqué dans l'ancien logiciel : 45 ans");
    EXPECT_EQ(b.created_at, "2016-07-01T09:30:00+01:00");  // its fraction dropped

    const LegacyPatient& c = read->patients[2];
    // Backslashes in the dump come through as single backslashes in the last name.
    EXPECT_EQ(c.last_name, "C:\\dossiers\\x");
    EXPECT_EQ(shown(c.first_name), "<absent>");
    // A missing first name is flagged on the patient, and a note about it is written into notes.
    EXPECT_TRUE(c.incomplete_name);
    EXPECT_EQ(shown(c.email), "<absent>");
    EXPECT_EQ(shown(c.address), "<absent>");
    EXPECT_EQ(c.notes, "Prénom manquant dans l'ancien logiciel.");

    // The fourth patient checks that an absent sex stays empty rather than taking a default.
    EXPECT_EQ(shown(read->patients[3].sex), "<absent>");
  }
}

// What pg_dump 15 wrote in its other forms, and a plain dump put through gzip:
// each is named, with what to do.
TEST(ParsePatientDump, SaysWhatAFileThatIsNoTextIs) {
  // `expected` refers to the namespace constants, which live as long as the program, so the
  // reference stays valid through the loop.
  const struct {
    const char* file;
    const std::string& expected;
  } cases[] = {
      {"e2_pat_custom.dump", kCustomArchive},
      // The first KiB of a -Fc archive whose header holds the byte 0x22 (").
      {"bin_custom_Fc_minute34.sql", kCustomArchive},
      {"directory_format/toc.dat", kDirectoryToc},
      {"e2_pat_tar_Ft_head.tar", kTarArchive},
      {"e2_pat_upper_quoted.sql.gz", kCompressed},
  };
  // Each file must be recognised from its bytes and refused with its own message, not read as text
  // that holds no patients.
  for (const auto& c : cases) {
    const std::string bytes = read_fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    auto read = parse_patient_dump(bytes);
    ASSERT_FALSE(read) << c.file;
    EXPECT_EQ(read.error().message, c.expected) << c.file;
  }
}

// A table that the old program created as "E2_PAT": pg_dump quotes its name.
TEST(ParsePatientDump, ReadsATableCreatedInUpperCase) {
  // The fixture names the table "E2_PAT" in quotes, as pg_dump writes a name created in upper
  // case, and both rows must be read.
  auto read = parse_patient_dump(read_fixture("e2_pat_upper_quoted.sql"));
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->patients.size(), 2u);
  EXPECT_EQ(read->patients[0].clinical_record, "U-1");
  EXPECT_EQ(read->patients[1].first_name, "Luc");
}

// pg_dumpall writes every database of a server, each after a \connect line.
TEST(ParsePatientDump, RefusesPatientsOfSeveralDatabases) {
  // `expected` holds either the whole refusal or the last names joined by "|", compared through
  // one string.
  const struct {
    const char* file;
    std::string expected;  // the refusal, or the last names read
  } cases[] = {
      {"dumpall_ci.sql",
       "Le fichier contient la table e2_pat de plusieurs bases de données (e2, e2_formation) : "
       "c'est une sauvegarde pg_dumpall de tout le serveur. Faites le dump de la seule base du "
       "cabinet avec pg_dump --column-inserts -d NOM (NOM : le nom de cette base)."},
      // Names that pg_dump quotes, one of them as a connection string.
      {"dumpall_quoted_names.sql",
       "Le fichier contient la table e2_pat de plusieurs bases de données (Cabinet Dr O'Neil, "
       "E2) : c'est une sauvegarde pg_dumpall de tout le serveur. Faites le dump de la seule base "
       "du cabinet avec pg_dump --column-inserts -d NOM (NOM : le nom de cette base)."},
      // One database with patients, others with none (a text in one of them
      // reads INSERT INTO e2_pat).
      {"dumpall_single.sql", "Martin|Bernard|Nguyen|O'Brien|Lefèvre|Backslash"},
  };
  // The same joining as first_names, done on last names because the expected strings here list
  // those.
  for (const auto& c : cases) {
    auto read = parse_patient_dump(read_fixture(c.file));
    std::string got;
    if (!read) {
      got = read.error().message;
    } else {
      for (const LegacyPatient& p : read->patients) {
        got += (got.empty() ? "" : "|") + std::string(p.last_name);
      }
    }
    EXPECT_EQ(got, c.expected) << c.file;
  }
}

// A pg_dumpall file cut anywhere before its closing line would read as a
// smaller dump: it is refused as pg_dump's own file is.
TEST(ParsePatientDump, RefusesEveryCutOfAPgDumpallFile) {
  // The reference text for the cuts; its full read must succeed, which the last line checks.
  const std::string text = read_fixture("dumpall_single.sql");
  // Cuts are made only before this line, since a text that reaches it is complete.
  const size_t closing = text.find("-- PostgreSQL database cluster dump complete");
  ASSERT_NE(closing, std::string::npos);
  // Counted so that the test fails if the loops below end up making few or no cuts.
  int cuts = 0;
  // Cuts at irregular offsets: the step is 1 + (at * 7919) % 211, between 1 and 211 bytes; from 0
  // it goes to 1, then to 1 + 1 + 112 = 114. The bound closing + 30 stops inside the closing line,
  // before its last words, so no cut holds it whole.
  for (size_t at = 0; at < closing + 30; at = at + 1 + (at * 7919) % 211) {
    auto read = parse_patient_dump(std::string_view(text).substr(0, at));
    ASSERT_FALSE(read) << "cut at " << at;
    // The shortest cuts hold too little to be taken for any dump.
    if (at > 60) {
      EXPECT_EQ(read.error().message, kIncomplete) << "cut at " << at;
    }
    ++cuts;
  }
  // Cuts right after each line break, from the first one at or after byte 60 up to the closing
  // line, so every prefix ends on a whole line and looks like a finished file.
  for (size_t at = text.find('\n', 60); at < closing; at = text.find('\n', at + 1)) {
    // at + 1 keeps the line break in the prefix.
    auto read = parse_patient_dump(std::string_view(text).substr(0, at + 1));
    ASSERT_FALSE(read) << "cut after the line ending at " << at;
    EXPECT_EQ(read.error().message, kIncomplete) << "cut after the line ending at " << at;
    ++cuts;
  }
  // Shows both loops actually ran over the file, so a change in the fixture cannot silently empty
  // this test.
  EXPECT_GT(cuts, 100);
  // The uncut text must read, so the refusals above come from the cut and not from the fixture.
  EXPECT_TRUE(parse_patient_dump(text));
}

// A quoted column name may hold commas, parentheses and doubled quotes.
TEST(ParsePatientDump, SplitsTheColumnListOutsideQuotedNames) {
  // The first and third column names hold commas, parentheses and a doubled quote; a split that
  // ignored the quotes would count more columns and shift pat_lastname and pat_firstname onto the
  // wrong values.
  auto read = parse_patient_dump(
      "INSERT INTO public.e2_pat (\"nom, prénom (ancien)\", pat_lastname, \"a \"\"b)\"\", c\", "
      "pat_firstname) VALUES ('Martin, Jeanne', 'Martin', 'x', 'Jeanne');");
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->patients.size(), 1u);
  EXPECT_EQ(read->patients[0].last_name, "Martin");
  EXPECT_EQ(read->patients[0].first_name, "Jeanne");

  // A fixture from pg_dump with such a column, expected to read as two patients.
  auto real = parse_patient_dump(read_fixture("misc_comma_column.sql"));
  ASSERT_TRUE(real) << real.error().message;
  EXPECT_EQ(real->patients.size(), 2u);
}

// A file whose lines end in CR LF has its line breaks inside values so too.
TEST(ParsePatientDump, ReadsALineBreakOfACrLfFileAsALineFeed) {
  // Each address ends with a line break that the expected values lack, so trailing line breaks are
  // trimmed. The E'' literal holds escaped \r\n, which must stay CR LF whatever the file's line
  // ends.
  const std::string row =
      "INSERT INTO e2_pat (pat_lastname, pat_firstname, pat_address) VALUES "
      "('Martin', 'Jeanne', '12 rue X\r\nBât. B\r\n'), ('Luc', 'O''Brien', E'a\\r\\nb\r\nc');";
  const struct {
    std::string dump;
    const char* first;
    const char* second;
  } cases[] = {
      {"--\r\n" + row + "\r\n", "12 rue X\nBât. B", "a\r\nb\nc"},
      {"--\n" + row + "\n", "12 rue X\r\nBât. B", "a\r\nb\r\nc"},
  };
  for (const auto& c : cases) {
    auto read = parse_patient_dump(c.dump);
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read->patients.size(), 2u);
    EXPECT_EQ(read->patients[0].address, c.first);
    EXPECT_EQ(read->patients[1].address, c.second);
  }
}

// pg_dump of a database in a one-byte encoding, without -E, declares it and
// writes its bytes; a SQL_ASCII database declares none and holds what the old
// Windows program stored. Each is read as the text it stands for.
TEST(ParsePatientDump, ReadsADumpInTheEncodingItDeclares) {
  // Given only when a SQL_ASCII dump was read as Windows-1252; the other encodings are declared,
  // so they leave reading_note empty.
  const std::string note = "Le dump n'indique pas d'encodage : il a été lu en Windows-1252.";
  const struct {
    const char* file;
    std::string last_names;
    std::string address;  // of the first patient
    std::string reading_note;
  } cases[] = {
      {"e2_pat_latin1.sql", "Lefèvre", "", ""},
      {"e2_pat_latin9.sql", "Lefèvre|Œuvray", "Prix : 5 €", ""},
      {"e2_pat_win1252.sql", "Lefèvre|Œuvray|Naïm", "Rue du Château – bât. B", ""},
      {"e2_pat_sql_ascii.sql", "Lefèvre|Œuvray|Naïm", "Rue du Château – bât. B", note},
  };
  for (const auto& c : cases) {
    auto read = parse_patient_dump(read_fixture(c.file));
    ASSERT_TRUE(read) << c.file << ": " << read.error().message;
    std::string last_names;
    for (const LegacyPatient& p : read->patients) {
      last_names += (last_names.empty() ? "" : "|") + std::string(p.last_name);
    }
    EXPECT_EQ(last_names, c.last_names) << c.file;
    // Indexing patients[0] relies on each fixture yielding at least one patient, which a
    // successful read guarantees.
    EXPECT_EQ(read->patients[0].address, c.address) << c.file;
    EXPECT_EQ(read->reading_note, c.reading_note) << c.file;
  }
}

// Byte 0x81 has no character in Windows-1252, so neither a SQL_ASCII dump nor a declared WIN1252
// dump can be read with it; a file switching encodings midway, or declaring LATIN1 only after the
// patients, is refused as well.
TEST(ParsePatientDump, RefusesBytesThatNoDeclaredEncodingAccountsFor) {
  // Only the first name holds the byte; the second value is plain ASCII.
  const std::string row = names_insert("('Ga\x81l', 'B')");
  const struct {
    const char* what;
    std::string dump;
    std::string expected;
  } cases[] = {
      {"SQL_ASCII holding a byte that Windows-1252 leaves undefined",
       "SET client_encoding = 'SQL_ASCII';\n" + row,
       "Le dump n'indique pas d'encodage et son texte n'est ni en UTF-8 ni en Windows-1252 : "
       "convertissez-le en UTF-8 (par exemple avec iconv) avant de l'importer."},
      {"WIN1252 holding such a byte", "SET client_encoding = 'WIN1252';\n" + row,
       "Le texte du dump n'est pas en WIN1252 comme il l'annonce. Refaites-le avec pg_dump "
       "--column-inserts -E UTF8."},
      {"a second part in another encoding",
       "SET client_encoding = 'LATIN1';\n" + names_insert("('Ga\xEFl', 'B')") +
           "SET client_encoding = 'UTF8';\n" + names_insert("('T', 'A')"),
       "Le fichier contient des parties dans plusieurs encodages. Faites le dump de la seule base "
       "du cabinet avec pg_dump --column-inserts."},
      {"no declaration before the patients", names_insert("('Ga\xEFl', 'B')") +
           "SET client_encoding = 'LATIN1';\n", kNotUtf8},
  };
  for (const auto& c : cases) {
    auto read = parse_patient_dump(c.dump);
    ASSERT_FALSE(read) << c.what;
    EXPECT_EQ(read.error().message, c.expected) << c.what;
  }
}

// Generated dumps hold every kind of value in every mix: each of their rows
// must come out as one patient, in one-row and in multi-row statements.
TEST(ParsePatientDump, ReadsEveryRowOfGeneratedDumps) {
  // One row per INSERT, several rows per INSERT, and many rows per INSERT; the seed differs per
  // run, so each run builds a different but reproducible dump.
  for (int per_insert : {1, 7, 1000}) {
    dumpgen::DumpOptions options;
    options.rows = 3000;
    options.rows_per_insert = per_insert;
    options.seed = 42 + per_insert;
    const dumpgen::GeneratedDump generated = dumpgen::make_dump(options);
    auto read = parse_patient_dump(generated.text);
    ASSERT_TRUE(read) << per_insert << ": " << read.error().message;
    // The count must match the generator's own count of patient rows exactly, so no row is lost,
    // merged or doubled.
    ASSERT_EQ(static_cast<int64_t>(read->patients.size()), generated.patient_rows);
    int women = 0, men = 0, invalid = 0, incomplete = 0, ages = 0;
    for (size_t i = 0; i < read->patients.size(); ++i) {
      const LegacyPatient& p = read->patients[i];
      // The legacy id must equal the row's 1-based position, which checks that dump order is kept
      // and no row is skipped.
      EXPECT_EQ(p.legacy_id, std::to_string(i + 1));
      // These counters only require each kind of value to occur at least once, so the generated
      // mix actually exercises every reading path.
      women += p.sex == "F";
      men += p.sex == "M";
      invalid += p.invalid_birth_date;
      incomplete += p.incomplete_name;
      ages += p.notes.starts_with("Âge indiqué");
      // No tab may be left inside a last name read from the generated dumps.
      EXPECT_EQ(p.last_name.find('\t'), std::string_view::npos);
      // No byte order mark may be left at the start of a first name.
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
