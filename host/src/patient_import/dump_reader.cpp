#include "patient_import/dump_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/text_rules.h"
#include "lib/ascii_text.h"
#include "lib/utf8_decode.h"
#include "patient_import/dump_encoding.h"
#include "patient_import/patient_fields.h"

namespace velmora {
namespace {

constexpr const char* kNoPatient =
    "Aucun patient trouvé. Le fichier doit être un dump pg_dump contenant la table "
    "e2_pat.";
constexpr const char* kColumnListExpected =
    "liste de colonnes attendue après INSERT INTO e2_pat.";
constexpr const char* kColumnListUnterminated = "liste de colonnes non terminée.";
constexpr const char* kNoLastname = "Le dump ne contient pas la colonne pat_lastname.";
constexpr const char* kNoFirstname = "Le dump ne contient pas la colonne pat_firstname.";
constexpr const char* kColumnsDiffer =
    "les INSERT du dump n'utilisent pas les mêmes colonnes.";
constexpr const char* kValuesExpected = "mot-clé VALUES attendu.";
constexpr const char* kEndInInsert = "fin de fichier dans un INSERT.";
constexpr const char* kTupleExpected = "tuple VALUES attendu";
constexpr const char* kEndInTuple = "fin de fichier dans un tuple VALUES";
constexpr const char* kUnterminatedString = "chaîne SQL non terminée";
constexpr const char* kBadEscape = "échappement SQL invalide";
constexpr const char* kBadValueSeparator = "séparateur inattendu dans un tuple VALUES";
constexpr const char* kBadTupleSeparator = "séparateur inattendu après un tuple VALUES.";
// A dump read as UTF-8 while written in another encoding would import names
// with their accented letters silently replaced: it must be made again. Each
// advice works: pg_dump without -E writes the database's own encoding and
// says so, which is read for UTF8, WIN1252, LATIN1, LATIN9 and SQL_ASCII;
// -E UTF8 converts any other real encoding, but fails on a SQL_ASCII
// database holding other bytes than UTF-8.
constexpr const char* kNotUtf8 =
    "Le dump n'est pas en UTF-8 et n'annonce pas d'autre encodage. Refaites-le avec pg_dump "
    "--column-inserts, sans option -E, et importez le fichier tel quel.";
constexpr const char* kNeitherUtf8NorWindows1252 =
    "Le dump n'indique pas d'encodage et son texte n'est ni en UTF-8 ni en Windows-1252 : "
    "convertissez-le en UTF-8 (par exemple avec iconv) avant de l'importer.";
constexpr const char* kSeveralEncodings =
    "Le fichier contient des parties dans plusieurs encodages. Faites le dump de la seule base "
    "du cabinet avec pg_dump --column-inserts.";
constexpr const char* kReadAsWindows1252 =
    "Le dump n'indique pas d'encodage : il a été lu en Windows-1252.";

// What pg_dump writes in other forms than the one read, and how to dump again.
constexpr const char* kRedumpAdvice = " Refaites le dump avec pg_dump --column-inserts.";
// pg_dump's other forms, which only pg_restore reads, and a compressed file.
constexpr const char* kCustomArchive =
    "Le fichier est une archive pg_dump au format personnalisé (-Fc), et non un dump SQL en texte.";
constexpr const char* kDirectoryToc =
    "Le fichier est le sommaire (toc.dat) d'un dump pg_dump au format répertoire (-Fd), et non "
    "un dump SQL en texte.";
constexpr const char* kTarArchive =
    "Le fichier est une archive pg_dump au format tar (-Ft), et non un dump SQL en texte.";
constexpr const char* kRestoreAdvice =
    " Restaurez ce dump dans une base PostgreSQL avec pg_restore, puis refaites-le avec pg_dump "
    "--column-inserts.";
constexpr const char* kCompressed =
    "Le fichier est compressé (gzip). Décompressez-le (par exemple avec gunzip), puis choisissez "
    "le fichier .sql obtenu.";
constexpr const char* kCopyForm =
    "Les patients du dump sont au format COPY (la forme par défaut de pg_dump), que "
    "l'import ne lit pas.";
constexpr const char* kNoColumnNames =
    "Les INSERT du dump ne nomment pas leurs colonnes (pg_dump --inserts).";
constexpr const char* kIncomplete =
    "Le dump est incomplet : il s'arrête avant la fin écrite par pg_dump. "
    "Refaites le dump, ou copiez à nouveau le fichier en entier.";

// pg_dump's first and last comment lines in a plain dump, and pg_dumpall's
// around the dumps of all a server's databases.
constexpr std::string_view kDumpHeader = "-- PostgreSQL database dump";
constexpr std::string_view kDumpComplete = "-- PostgreSQL database dump complete";
constexpr std::string_view kClusterHeader = "-- PostgreSQL database cluster dump";
constexpr std::string_view kClusterComplete = "-- PostgreSQL database cluster dump complete";

std::string with_advice(const char* message) { return std::string(message) + kRedumpAdvice; }

// pg_dumpall writes every database of a server into one file: the practice's
// patients and those of a training or test copy would be mixed.
std::string several_databases(std::string_view first, std::string_view second) {
  return "Le fichier contient la table e2_pat de plusieurs bases de données (" +
         std::string(first) + ", " + std::string(second) +
         ") : c'est une sauvegarde pg_dumpall de tout le serveur. Faites le dump de la seule base "
         "du cabinet avec pg_dump --column-inserts -d NOM (NOM : le nom de cette base).";
}

// An encoding name as a message shows it: the letters, digits, "-" and "_"
// of the declared value, in upper case.
std::string shown_encoding(std::string_view value) {
  std::string name;
  for (const char c : value) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_') {
      name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
  }
  return name;
}

std::string other_encoding(std::string_view value) {
  return "Le dump est en " + shown_encoding(value) +
         ", un encodage que l'import ne lit pas. Refaites-le avec pg_dump --column-inserts -E "
         "UTF8 (sans option -E si la base est en SQL_ASCII).";
}

// A text that declares a one-byte encoding but holds UTF-8 beyond ASCII was
// decoded once already (the `sql` argument, a file converted after pg_dump):
// converting it again would change every accented letter.
std::string already_decoded(std::string_view value) {
  return "Le dump annonce l'encodage " + shown_encoding(value) +
         " mais son texte est déjà en UTF-8. Refaites-le avec pg_dump "
         "--column-inserts, sans option -E, et importez le fichier tel quel.";
}

std::string not_as_declared(DumpEncoding encoding, std::string_view value) {
  if (encoding == DumpEncoding::sql_ascii) return kNeitherUtf8NorWindows1252;
  return "Le texte du dump n'est pas en " + shown_encoding(value) +
         " comme il l'annonce. Refaites-le avec pg_dump --column-inserts -E UTF8.";
}

std::string two_patient_tables(std::string_view first, std::string_view second) {
  return "Le dump contient deux tables de patients (" + std::string(first) + " et " +
         std::string(second) +
         ") : gardez-en une seule dans l'ancien logiciel avant de refaire le dump.";
}

bool has_non_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

std::string other_schema(std::string_view table) {
  return "Le dump contient la table " + std::string(table) +
         ", mais seule la table public.e2_pat est lue.";
}

std::string wrong_value_count(size_t values, size_t columns) {
  return "nombre de valeurs incorrect : " + std::to_string(values) + " au lieu de " +
         std::to_string(columns) + ".";
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// True when the text at `p` begins with `word`, ASCII letters in any case.
bool starts_with_ci(const char* p, const char* end, std::string_view word) {
  return starts_with_ignoring_ascii_case(std::string_view(p, static_cast<size_t>(end - p)), word);
}

// A character that would go on with a table name in PostgreSQL's grammar.
bool continues_identifier(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' ||
         b == '$' || b >= 0x80;
}

bool starts_identifier(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b >= 0x80;
}

// From just after an opening `quote` to just after the one that closes it (a
// doubled quote stands for itself); with `escapes`, a backslash takes the
// next byte. An unclosed literal runs to the end of the text.
void skip_quoted(const char*& p, const char* end, char quote, bool escapes) {
  while (p < end) {
    const char c = *p++;
    if (escapes && c == '\\') {
      if (p < end) ++p;
    } else if (c == quote) {
      if (p < end && *p == quote) {
        ++p;
      } else {
        return;
      }
    }
  }
}

// To just past the next line feed (a -- comment, a psql command, a line of
// COPY data), or to the end.
void skip_line(const char*& p, const char* end) {
  const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
  p = nl ? static_cast<const char*>(nl) + 1 : end;
}

// A /* */ comment, nested ones included.
void skip_block_comment(const char*& p, const char* end) {
  int depth = 0;
  while (p < end) {
    if (p + 1 < end && p[0] == '/' && p[1] == '*') {
      ++depth;
      p += 2;
    } else if (p + 1 < end && p[0] == '*' && p[1] == '/') {
      p += 2;
      if (--depth == 0) return;
    } else {
      ++p;
    }
  }
}

// A dollar-quoted body ($$...$$ or $tag$...$tag$) starting at `p`: moves past
// its closing delimiter (or to the end of the text) and gives true; false,
// with `p` unchanged, when the dollar sign starts none ($1, a lone $).
bool skip_dollar_quoted(const char*& p, const char* end) {
  const char* q = p + 1;
  if (q < end && *q != '$') {
    if (!starts_identifier(*q)) return false;
    while (q < end && *q != '$' && continues_identifier(*q)) ++q;
    if (q >= end || *q != '$') return false;
  }
  if (q >= end) return false;
  const std::string_view delimiter(p, static_cast<size_t>(q + 1 - p));
  const std::string_view rest(q + 1, static_cast<size_t>(end - q - 1));
  const size_t close = rest.find(delimiter);
  p = close == std::string_view::npos ? end : rest.data() + close + delimiter.size();
  return true;
}

// U+FEFF begins with the byte EF, which most values lack.
bool has_ef_byte(std::string_view raw) {
  return std::memchr(raw.data(), 0xEF, raw.size()) != nullptr;
}

// What a file that is no text says it is, by its first bytes, whatever the
// rest holds: pg_dump's archives (custom; the table of contents of a
// directory dump, whose header names another format; tar) and gzip'd files.
// Empty for any other file.
std::string binary_file_refusal(std::string_view dump) {
  if (dump.starts_with("PGDMP")) {
    constexpr size_t kFormatByte = 10;  // after the version and the integer sizes
    const bool custom = dump.size() > kFormatByte && dump[kFormatByte] == 1;
    return std::string(custom ? kCustomArchive : kDirectoryToc) + kRestoreAdvice;
  }
  if (dump.starts_with("\x1F\x8B")) return kCompressed;
  if (dump.size() >= 262 && dump.substr(257, 5) == "ustar") {
    return std::string(kTarArchive) + kRestoreAdvice;
  }
  return {};
}

// The line of `text` that starts at `from` (without its line feed, nor a
// carriage return before it), and `from` moved to the next line.
std::string_view next_line(std::string_view text, size_t& from) {
  const size_t end = std::min(text.find('\n', from), text.size());
  std::string_view line = text.substr(from, end - from);
  from = end + 1;
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

bool is_space_only(std::string_view line) {
  for (const char c : line) {
    if (!is_space(c)) return false;
  }
  return true;
}

// The first line that is neither blank nor a bare "--" is the title of
// pg_dump or of pg_dumpall; the closing line that the file must then have, or
// empty when it has neither title.
std::string_view expected_closing(std::string_view text) {
  for (size_t from = 0; from < text.size();) {
    const std::string_view line = next_line(text, from);
    if (is_space_only(line) || line == "--") continue;
    if (line == kDumpHeader) return kDumpComplete;
    if (line == kClusterHeader) return kClusterComplete;
    return {};
  }
  return {};
}

// The `closing` line, followed by nothing but blank lines, comments and psql
// commands (\unrestrict).
bool ends_with_closing(std::string_view text, std::string_view closing) {
  for (size_t at = text.rfind(closing); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : text.rfind(closing, at - 1)) {
    if (at > 0 && text[at - 1] != '\n') continue;
    size_t from = at;
    if (!is_space_only(next_line(text, from).substr(closing.size()))) continue;
    bool rest_is_closing = true;
    while (from < text.size() && rest_is_closing) {
      const std::string_view line = next_line(text, from);
      rest_is_closing = is_space_only(line) || line.starts_with("--") || line.starts_with('\\');
    }
    return rest_is_closing;
  }
  return false;
}

// The database that a psql \connect line (`line`, from its backslash) moves
// to, as pg_dump writes it: a bare name, a name in double quotes, or
// -reuse-previous=on "dbname='...'" for other names. Empty for another command.
std::string connected_database(std::string_view line) {
  std::string_view rest;
  if (line.starts_with("\\connect ")) {
    rest = line.substr(9);
  } else if (line.starts_with("\\c ")) {
    rest = line.substr(3);
  } else {
    return {};
  }
  rest = trim_view(rest);
  if (rest.starts_with("-reuse-previous=")) {
    const size_t space = rest.find_first_of(" \t");
    rest = space == std::string_view::npos ? std::string_view() : trim_view(rest.substr(space));
  }
  std::string word;
  if (rest.starts_with('"')) {
    for (size_t i = 1; i < rest.size(); ++i) {
      if (rest[i] == '"') {
        if (i + 1 < rest.size() && rest[i + 1] == '"') {
          word += '"';
          ++i;
          continue;
        }
        break;
      }
      word += rest[i];
    }
  } else {
    word = rest.substr(0, rest.find_first_of(" \t"));
  }
  // A connection string: the value of its dbname, in single quotes with
  // backslash escapes when it holds spaces or quotes.
  if (std::string_view(word).starts_with("dbname=")) {
    std::string name;
    const std::string_view value = std::string_view(word).substr(7);
    if (value.starts_with('\'')) {
      for (size_t i = 1; i < value.size() && value[i] != '\''; ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        name += value[i];
      }
    } else {
      name = value.substr(0, value.find(' '));
    }
    word = std::move(name);
  }
  // PostgreSQL's names are at most 63 bytes: a longer word is no name to show
  // whole, and is cut where a character begins.
  constexpr size_t kLongestShown = 64;
  if (word.size() > kLongestShown) {
    size_t cut = kLongestShown;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    word.resize(cut);
  }
  return word;
}

// Moves `p` past `lower_word` (ASCII letters in any case) when the text there
// is that whole word, and past the white space after it.
bool take_word(const char*& p, const char* end, std::string_view lower_word) {
  if (!starts_with_ci(p, end, lower_word)) return false;
  const char* q = p + lower_word.size();
  if (q < end && continues_identifier(*q)) return false;
  while (q < end && is_space(*q)) ++q;
  p = q;
  return true;
}

// A table name as a statement writes it: [schema.]table, each part bare or in
// double quotes.
struct TableName {
  std::string_view written;  // the whole name as it stands
  std::string_view table;    // its last part, without quotes
  bool table_quoted = false;
  bool is_patients = false;  // the table is e2_pat, "E2_PAT" or another case of it
  bool in_public = false;    // no schema, or public
};

// PostgreSQL folds a bare name to lower case and keeps a quoted one as it
// stands: e2_pat and "E2_PAT" are two tables.
bool same_table(const TableName& a, const TableName& b) {
  auto folded = [](const TableName& t) {
    return t.table_quoted ? std::string(t.table) : ascii_lowered(t.table);
  };
  return folded(a) == folded(b);
}

// Reads one part of a name at `p`: its text (quotes off) and whether quoted.
bool read_name_part(const char*& p, const char* end, std::string_view& part, bool& quoted) {
  // Longer than PostgreSQL's names (63 bytes) is no name of a table to read.
  constexpr size_t kLongest = 63;
  const char* start = p;
  if (p < end && *p == '"') {
    const char* close = static_cast<const char*>(std::memchr(p + 1, '"', end - p - 1));
    if (!close || close - p - 1 > static_cast<ptrdiff_t>(kLongest)) return false;
    part = std::string_view(p + 1, static_cast<size_t>(close - p - 1));
    quoted = true;
    p = close + 1;
    return true;
  }
  if (p >= end || !starts_identifier(*p)) return false;
  while (p < end && continues_identifier(*p)) ++p;
  if (static_cast<size_t>(p - start) > kLongest) return false;
  part = std::string_view(start, static_cast<size_t>(p - start));
  quoted = false;
  return true;
}

std::optional<TableName> read_table_name(const char* p, const char* end) {
  const char* start = p;
  std::string_view first, second;
  bool first_quoted = false, second_quoted = false;
  if (!read_name_part(p, end, first, first_quoted)) return std::nullopt;
  const bool has_schema = p < end && *p == '.';
  if (has_schema) {
    ++p;
    if (!read_name_part(p, end, second, second_quoted)) return std::nullopt;
  }
  auto names = [](std::string_view part, bool quoted, std::string_view lower) {
    return quoted ? part == lower : equals_ignoring_ascii_case(part, lower);
  };
  TableName name;
  name.written = std::string_view(start, static_cast<size_t>(p - start));
  name.table = has_schema ? second : first;
  name.table_quoted = has_schema ? second_quoted : first_quoted;
  // The old program's table was created in upper case in double quotes by
  // some installations, and pg_dump --quote-all-identifiers quotes every
  // name: either is its patients' table.
  name.is_patients = equals_ignoring_ascii_case(name.table, "e2_pat");
  name.in_public = !has_schema || names(first, first_quoted, "public");
  return name;
}

// The position of the first `wanted` character in `list` from `from` that
// stands outside double quotes (a doubled quote inside stands for one), or npos.
size_t find_unquoted(std::string_view list, char wanted, size_t from) {
  bool quoted = false;
  for (size_t i = from; i < list.size(); ++i) {
    if (list[i] == '"') {
      quoted = !quoted;
    } else if (list[i] == wanted && !quoted) {
      return i;
    }
  }
  return std::string_view::npos;
}

// A column name as the statement writes it: trimmed, outer double quotes off.
std::string_view column_name(std::string_view piece) {
  std::string_view name = trim_view(piece);
  while (!name.empty() && name.front() == '"') name.remove_prefix(1);
  while (!name.empty() && name.back() == '"') name.remove_suffix(1);
  return name;
}

class Reader {
 public:
  // `converted_from`: the encoding that `dump` was converted from, or utf8
  // for a text read as it is.
  explicit Reader(std::string_view dump, DumpEncoding converted_from = DumpEncoding::utf8)
      : dump_(dump), p_(dump.data()), end_(dump.data() + dump.size()),
        mapper_(dump, result_.storage), converted_from_(converted_from) {}

  Result<PatientDump> run();

  // The encoding to convert the text from and read it again, once a reading
  // stopped for that.
  std::optional<DumpEncoding> conversion() const { return convert_from_; }

 private:
  void skip_between_statements();
  void pass_over_statement(bool starts_with_copy);
  void pass_over_copy_data();
  std::string set_value(const char* q) const;
  Result<void> check_encoding(const char* q);
  void note_other_form(const char* name, bool copy);
  std::string no_patient_message() const;
  void skip_overriding();
  Result<void> read_statement();
  Result<void> read_columns(const char* open);
  Result<void> read_tuple();
  Result<void> read_value(size_t index);
  Result<void> read_string(bool escapes, int slot);

  void skip_space() {
    while (p_ < end_ && is_space(*p_)) ++p_;
  }

  std::string_view dump_;
  const char* p_;
  const char* end_;
  PatientDump result_;
  PatientMapper mapper_;

  // After SET standard_conforming_strings = off, a backslash in a plain
  // literal escapes the next character, as in E'...'.
  bool plain_escapes_ = false;
  // What the text holds of the patients' table in forms not read, to say
  // why no patient was found.
  bool saw_copy_ = false;
  std::string_view table_elsewhere_;
  // The table whose rows were read first.
  std::optional<TableName> patients_table_;

  DumpEncoding converted_from_;
  bool text_is_utf8_ = true;
  std::optional<DumpEncoding> convert_from_;

  // The database that the last \connect moved to (pg_dumpall, pg_dump
  // --create), and the one whose patients were read.
  std::string database_;
  std::optional<std::string> patients_database_;
  bool crlf_lines_ = false;

  bool have_columns_ = false;
  std::vector<std::string> columns_;  // the first statement's column list
  std::vector<int> slot_of_position_; // legacy column read at each position, or -1
  std::array<DumpValue, kLegacyColumnCount> values_;
  std::array<std::string, kLegacyColumnCount> unescaped_;
};

// Passes over white space and comments (-- to the end of the line, and
// /* */, which nest) up to the first character of the next statement.
void Reader::skip_between_statements() {
  for (;;) {
    skip_space();
    if (end_ - p_ >= 2 && p_[0] == '-' && p_[1] == '-') {
      skip_line(p_, end_);
    } else if (end_ - p_ >= 2 && p_[0] == '/' && p_[1] == '*') {
      skip_block_comment(p_, end_);
    } else {
      return;
    }
  }
}

// Passes over one statement that is not read, from its first character to
// just after the semicolon that ends it, or to the end of the text. Its
// literals, quoted names, dollar-quoted bodies and comments are passed over
// whole, so nothing inside them is taken for the end of the statement or for
// the start of another; a semicolon inside parentheses, or inside the
// BEGIN ... END body of a function written in SQL, does not end it either.
// In such a body BEGIN opens a block only where a statement starts: after a
// point, or further in a statement, it is a column's name (SELECT t.begin).
void Reader::pass_over_statement(bool starts_with_copy) {
  int parens = 0;
  int begins = 0;
  bool body_statement_starts = false;  // the next word starts a statement of the body
  int words = 0;
  bool defines_routine = false;  // CREATE [OR REPLACE] FUNCTION|PROCEDURE
  bool after_create = false, after_or = false, after_replace = false;
  std::string_view last_word;
  char before = ' ';  // the character before `p_`, for what may start a token
  while (p_ < end_) {
    const char c = *p_;
    if (c == ';' && parens == 0 && begins == 0) {
      ++p_;
      if (starts_with_copy && equals_ignoring_ascii_case(last_word, "stdin")) pass_over_copy_data();
      return;
    }
    if (c == '\'') {
      ++p_;
      skip_quoted(p_, end_, '\'', plain_escapes_);
      body_statement_starts = false;
    } else if (c == '"') {
      ++p_;
      skip_quoted(p_, end_, '"', false);
    } else if (c == '-' && p_ + 1 < end_ && p_[1] == '-') {
      skip_line(p_, end_);
    } else if (c == '/' && p_ + 1 < end_ && p_[1] == '*') {
      skip_block_comment(p_, end_);
    } else if (c == '$' && !continues_identifier(before) && skip_dollar_quoted(p_, end_)) {
      // passed over whole
    } else if (starts_identifier(c) && !continues_identifier(before)) {
      const char* word_start = p_;
      while (p_ < end_ && continues_identifier(*p_)) ++p_;
      const std::string_view word(word_start, static_cast<size_t>(p_ - word_start));
      if (word.size() == 1 && (c == 'E' || c == 'e') && p_ < end_ && *p_ == '\'') {
        ++p_;
        skip_quoted(p_, end_, '\'', true);
      } else {
        last_word = word;
        ++words;
        if (words == 1) {
          after_create = equals_ignoring_ascii_case(word, "create");
        } else if (after_create && !defines_routine) {
          if (words == 2 && equals_ignoring_ascii_case(word, "or")) {
            after_or = true;
          } else if (words == 3 && after_or && equals_ignoring_ascii_case(word, "replace")) {
            after_replace = true;
          } else if ((words == 2 || (words == 4 && after_replace)) &&
                     (equals_ignoring_ascii_case(word, "function") ||
                      equals_ignoring_ascii_case(word, "procedure"))) {
            defines_routine = true;
          } else {
            after_create = false;
          }
        } else if (defines_routine && parens == 0) {
          const bool starts = begins == 0 || body_statement_starts;
          body_statement_starts = false;
          if (equals_ignoring_ascii_case(word, "begin")) {
            if (starts && before != '.') {
              ++begins;
              body_statement_starts = true;
            }
          } else if (equals_ignoring_ascii_case(word, "atomic")) {
            body_statement_starts = starts;  // BEGIN ATOMIC
          } else if (equals_ignoring_ascii_case(word, "case")) {
            if (begins > 0) ++begins;  // a CASE inside the body ends with END too
          } else if (equals_ignoring_ascii_case(word, "end")) {
            if (begins > 0) --begins;
          }
        }
      }
    } else {
      if (c == '(') ++parens;
      if (c == ')' && parens > 0) --parens;
      if (!is_space(c)) body_statement_starts = c == ';' && parens == 0 && begins > 0;
      ++p_;
    }
    before = p_[-1];
  }
}

// The rows of a COPY ... FROM stdin statement: every line up to the one that
// reads "\." alone.
void Reader::pass_over_copy_data() {
  skip_line(p_, end_);
  while (p_ < end_) {
    const void* nl = std::memchr(p_, '\n', static_cast<size_t>(end_ - p_));
    const char* line_end = nl ? static_cast<const char*>(nl) : end_;
    std::string_view line(p_, static_cast<size_t>(line_end - p_));
    if (line.ends_with('\r')) line.remove_suffix(1);
    p_ = nl ? line_end + 1 : end_;
    if (line == "\\.") return;
  }
}

// The value a SET statement gives (`q` is just after the parameter's name),
// lower-cased, without its quotes; empty when it reads as none.
std::string Reader::set_value(const char* q) const {
  while (q < end_ && is_space(*q)) ++q;
  if (q < end_ && *q == '=') {
    ++q;
  } else if (starts_with_ci(q, end_, "to") && q + 2 < end_ && is_space(q[2])) {
    q += 2;
  } else {
    return {};
  }
  while (q < end_ && is_space(*q)) ++q;
  const bool quoted = q < end_ && *q == '\'';
  if (quoted) ++q;
  std::string value;
  while (q < end_ && value.size() < 32) {
    const char c = *q;
    if (quoted ? c == '\'' : (c == ';' || is_space(c))) break;
    value += ascii_lower(c);
    ++q;
  }
  return value;
}

// pg_dump names the dump's encoding near its top (`q` is just after
// "set client_encoding"). A file in Windows-1252, Latin-1 or Latin-9 stops
// the reading, to be converted and read again; so does a SQL_ASCII one whose
// bytes are not UTF-8, read as Windows-1252, what the old Windows program
// wrote. Any other encoding is refused.
Result<void> Reader::check_encoding(const char* q) {
  const std::string value = set_value(q);
  const DumpEncoding declared = dump_encoding_named(value);
  if (converted_from_ != DumpEncoding::utf8) {
    if (declared == converted_from_) return {};
    return fail(kSeveralEncodings);
  }
  switch (declared) {
    case DumpEncoding::utf8:
      if (!text_is_utf8_) return fail(kNotUtf8);
      return {};
    case DumpEncoding::windows1252:
    case DumpEncoding::latin1:
    case DumpEncoding::latin9:
      if (text_is_utf8_) {
        if (has_non_ascii(dump_)) return fail(already_decoded(value));
        return {};  // ASCII reads the same in every one of them
      }
      convert_from_ = declared;
      return fail(not_as_declared(declared, value));
    case DumpEncoding::sql_ascii:
      if (text_is_utf8_) return {};
      convert_from_ = declared;
      return fail(not_as_declared(declared, value));
    case DumpEncoding::other:
      break;
  }
  return fail(other_encoding(value));
}

// Remembers a statement on the patients' table in a form that is not read
// (`name` just after INSERT INTO or COPY), to say why nothing was found.
void Reader::note_other_form(const char* name, bool copy) {
  const auto table = read_table_name(name, end_);
  if (!table || !table->is_patients) return;
  if (!table->in_public) {
    if (table_elsewhere_.empty()) table_elsewhere_ = table->written;
  } else if (copy) {
    saw_copy_ = true;
  }
}

std::string Reader::no_patient_message() const {
  if (saw_copy_) return with_advice(kCopyForm);
  if (!table_elsewhere_.empty()) return other_schema(table_elsewhere_);
  return kNoPatient;
}

Result<PatientDump> Reader::run() {
  if (std::string refusal = binary_file_refusal(dump_); !refusal.empty()) return fail(refusal);
  while (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
  if (end_ - p_ < 11) return fail(kNoPatient);
  // A file cut short (a copy that stopped, a full disk) may end just after a
  // complete statement and would read as a smaller dump: the closing line of
  // pg_dump or pg_dumpall tells. Files that lack their title are read as they
  // are.
  const std::string_view text(p_, static_cast<size_t>(end_ - p_));
  const std::string_view closing = expected_closing(text);
  if (!closing.empty() && !ends_with_closing(text, closing)) return fail(kIncomplete);
  // A file whose lines went through Windows: its line breaks inside values
  // are CR LF too, and stand for a line feed.
  const size_t first_feed = text.find('\n');
  crlf_lines_ =
      first_feed != std::string_view::npos && first_feed > 0 && text[first_feed - 1] == '\r';
  // The file's bytes as they are: another encoding shows as malformed UTF-8,
  // which the dump's SET client_encoding then accounts for, or not.
  text_is_utf8_ = is_well_formed_utf8(text);
  // Room for the patients up front: pg_dump's rows take 190 bytes and more,
  // and growing a vector of half a million records would copy them all again.
  result_.patients.reserve(dump_.size() / 160);
  // Statement by statement: only a statement that begins with the words
  // INSERT INTO is read, so the same words inside a function's body, a
  // string or a comment are never taken for one.
  for (;;) {
    skip_between_statements();
    if (p_ >= end_) break;
    const char* statement = p_;
    if (*p_ == '\\') {
      // A psql command (\connect, \restrict) runs to the end of its line.
      const char* line = p_;
      skip_line(p_, end_);
      std::string_view command(line, static_cast<size_t>(p_ - line));
      while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) {
        command.remove_suffix(1);
      }
      if (std::string database = connected_database(command); !database.empty()) {
        database_ = std::move(database);
      }
      continue;
    }
    if (starts_with_ci(p_, end_, "set client_encoding")) {
      if (auto r = check_encoding(p_ + 19); !r) return std::unexpected(r.error());
      pass_over_statement(false);
      continue;
    }
    if (starts_with_ci(p_, end_, "set standard_conforming_strings")) {
      const std::string value = set_value(p_ + 31);
      if (value == "off" || value == "false") plain_escapes_ = true;
      if (value == "on" || value == "true" || value == "default") plain_escapes_ = false;
      pass_over_statement(false);
      continue;
    }
    if (!starts_with_ci(p_, end_, "insert into")) {
      const bool copy = take_word(p_, end_, "copy");
      if (copy) note_other_form(p_, true);
      p_ = statement;
      pass_over_statement(copy);
      continue;
    }
    p_ += 11;
    skip_space();
    const char* name = p_;
    // Any other table, including one whose name only begins like the
    // patients' table (e2_pathology), is passed over.
    // Most statements name the table as the first one read did: that name,
    // and nothing that goes on with it, stands here.
    const size_t known = patients_table_ ? patients_table_->written.size() : 0;
    const bool as_before = known > 0 && static_cast<size_t>(end_ - name) > known &&
                           std::memcmp(name, patients_table_->written.data(), known) == 0 &&
                           !continues_identifier(name[known]) && name[known] != '.' &&
                           name[known] != '"';
    const std::optional<TableName> table = as_before ? patients_table_ : read_table_name(name, end_);
    if (!table || !table->is_patients || !table->in_public) {
      note_other_form(name, false);
      p_ = statement;
      pass_over_statement(false);
      continue;
    }
    if (!text_is_utf8_ && converted_from_ == DumpEncoding::utf8) return fail(kNotUtf8);
    if (patients_table_ && table->written != patients_table_->written &&
        *patients_database_ == database_ && !same_table(*patients_table_, *table)) {
      return fail(two_patient_tables(patients_table_->written, table->written));
    }
    p_ = name + table->written.size();
    const size_t rows_before = result_.patients.size();
    if (auto r = read_statement(); !r) return std::unexpected(r.error());
    if (result_.patients.size() > rows_before) {
      if (!patients_database_) {
        patients_database_ = database_;
        patients_table_ = table;
      } else if (*patients_database_ != database_) {
        return fail(several_databases(*patients_database_, database_));
      }
    }
  }
  if (!text_is_utf8_ && converted_from_ == DumpEncoding::utf8) return fail(kNotUtf8);
  if (result_.patients.empty()) return fail(no_patient_message());
  return std::move(result_);
}

// A key GENERATED ALWAYS AS IDENTITY makes pg_dump write OVERRIDING SYSTEM
// VALUE before VALUES; moves past that clause when `p_` is at it.
void Reader::skip_overriding() {
  const char* q = p_;
  if (take_word(q, end_, "overriding") &&
      (take_word(q, end_, "system") || take_word(q, end_, "user")) &&
      take_word(q, end_, "value")) {
    p_ = q;
  }
}

Result<void> Reader::read_statement() {
  skip_space();
  if (p_ >= end_ || *p_ != '(') {
    // pg_dump --inserts writes no column list: say how to dump again.
    skip_overriding();
    if (starts_with_ci(p_, end_, "values")) return fail(with_advice(kNoColumnNames));
    return fail(kColumnListExpected);
  }
  if (auto r = read_columns(p_); !r) return r;
  skip_space();
  skip_overriding();
  if (!starts_with_ci(p_, end_, "values")) return fail(kValuesExpected);
  p_ += 6;
  for (;;) {
    skip_space();
    if (p_ >= end_) return fail(kEndInInsert);
    if (*p_ == ',') {
      ++p_;
      continue;
    }
    if (*p_ == ';') {
      ++p_;
      return {};
    }
    if (*p_ != '(') return fail(kTupleExpected);
    ++p_;
    if (auto r = read_tuple(); !r) return r;
    skip_space();
    if (p_ < end_ && *p_ == ',') {
      ++p_;
      continue;
    }
    if (p_ < end_ && *p_ == ';') {
      ++p_;
      return {};
    }
    // pg_dump --on-conflict-do-nothing ends every statement so.
    const char* q = p_;
    if (take_word(q, end_, "on") && take_word(q, end_, "conflict") && take_word(q, end_, "do") &&
        take_word(q, end_, "nothing") && q < end_ && *q == ';') {
      p_ = q + 1;
      return {};
    }
    return fail(kBadTupleSeparator);
  }
}

Result<void> Reader::read_columns(const char* open) {
  // A quoted name may hold parentheses and commas of its own.
  const char* close = nullptr;
  int depth = 0;
  bool quoted = false;
  for (const char* q = open; q < end_; ++q) {
    if (*q == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (*q == '(') {
      ++depth;
    } else if (*q == ')' && --depth == 0) {
      close = q;
      break;
    }
  }
  if (!close) return fail(kColumnListUnterminated);
  const std::string_view list(open + 1, static_cast<size_t>(close - open - 1));
  p_ = close + 1;

  if (have_columns_) {
    // Later statements are compared with the first in place, never stored.
    size_t index = 0;
    size_t from = 0;
    for (;;) {
      const size_t comma = find_unquoted(list, ',', from);
      const std::string_view piece = list.substr(from, comma - from);
      if (index >= columns_.size() || column_name(piece) != columns_[index]) {
        return fail(kColumnsDiffer);
      }
      ++index;
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    if (index != columns_.size()) return fail(kColumnsDiffer);
    return {};
  }

  size_t from = 0;
  for (;;) {
    const size_t comma = find_unquoted(list, ',', from);
    columns_.emplace_back(column_name(list.substr(from, comma - from)));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  slot_of_position_.assign(columns_.size(), -1);
  for (int c = 0; c < kLegacyColumnCount; ++c) {
    const std::string_view name = legacy_column_name(static_cast<LegacyColumn>(c));
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (columns_[i] == name) {
        slot_of_position_[i] = c;  // the first occurrence of a repeated name wins
        break;
      }
    }
  }
  auto has = [this](LegacyColumn c) {
    for (int slot : slot_of_position_) {
      if (slot == c) return true;
    }
    return false;
  };
  if (!has(kPatLastname)) return fail(kNoLastname);
  if (!has(kPatFirstname)) return fail(kNoFirstname);
  have_columns_ = true;
  return {};
}

Result<void> Reader::read_tuple() {
  values_.fill(DumpValue{});
  size_t count = 0;
  for (;;) {
    skip_space();
    if (p_ >= end_) return fail(kEndInTuple);
    if (auto r = read_value(count); !r) return r;
    ++count;
    skip_space();
    if (p_ < end_ && *p_ == ')') {
      ++p_;
      break;
    }
    if (p_ < end_ && *p_ == ',') {
      ++p_;
      continue;
    }
    return fail(kBadValueSeparator);
  }
  if (count != columns_.size()) return fail(wrong_value_count(count, columns_.size()));
  mapper_.map(values_, result_.patients.emplace_back());
  return {};
}

Result<void> Reader::read_value(size_t index) {
  const int slot = index < slot_of_position_.size() ? slot_of_position_[index] : -1;
  if (*p_ == '\'') {
    ++p_;
    return read_string(plain_escapes_, slot);
  }
  if ((*p_ == 'E' || *p_ == 'e') && p_ + 1 < end_ && p_[1] == '\'') {
    p_ += 2;
    return read_string(true, slot);
  }
  const char* start = p_;
  while (p_ < end_ && *p_ != ',' && *p_ != ')') ++p_;
  const std::string_view token = trim_view(std::string_view(start, p_ - start));
  const bool ef = has_ef_byte(token);
  if (slot >= 0) {
    const bool is_null = token.size() == 4 && starts_with_ci(token.data(), token.data() + 4, "null");
    values_[slot] = is_null ? DumpValue{} : DumpValue{false, token, ef};
  }
  return {};
}

// Reads a string literal from just after its opening quote. The value is a
// view of the dump unless quotes or escapes had to be resolved.
Result<void> Reader::read_string(bool escapes, int slot) {
  const char* start = p_;
  bool resolved = false;  // the raw bytes differ from the value
  if (!escapes) {
    for (;;) {
      const void* hit = std::memchr(p_, '\'', end_ - p_);
      if (!hit) return fail(kUnterminatedString);
      p_ = static_cast<const char*>(hit) + 1;
      if (p_ < end_ && *p_ == '\'') {
        resolved = true;
        ++p_;
        continue;
      }
      break;
    }
  } else {
    for (;;) {
      if (p_ >= end_) return fail(kUnterminatedString);
      const char c = *p_++;
      if (c == '\\') {
        if (p_ >= end_) return fail(kBadEscape);
        resolved = true;
        ++p_;
      } else if (c == '\'') {
        if (p_ < end_ && *p_ == '\'') {
          resolved = true;
          ++p_;
          continue;
        }
        break;
      }
    }
  }
  const std::string_view raw(start, static_cast<size_t>(p_ - 1 - start));
  const bool ef = has_ef_byte(raw);
  if (slot < 0) return {};
  if (crlf_lines_ && std::memchr(raw.data(), '\r', raw.size())) resolved = true;
  if (!resolved) {
    values_[slot] = DumpValue{false, raw, ef};
    return {};
  }
  std::string& out = unescaped_[slot];
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\'') {
      ++i;  // the second quote of a doubled pair
    } else if (c == '\r' && crlf_lines_ && i + 1 < raw.size() && raw[i + 1] == '\n') {
      continue;
    } else if (escapes && c == '\\') {
      c = raw[++i];
      switch (c) {
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        default: break;
      }
    }
    out += c;
  }
  values_[slot] = DumpValue{false, out, ef};
  return {};
}

}  // namespace

Result<PatientDump> parse_patient_dump(std::string_view dump) {
  Reader reader(dump);
  Result<PatientDump> read = reader.run();
  const std::optional<DumpEncoding> from = reader.conversion();
  if (!from) return read;
  // The whole file is converted, then read again from its first byte: the
  // encoding's line stands near the top, so little was read before.
  const DumpEncoding bytes_in = *from == DumpEncoding::sql_ascii ? DumpEncoding::windows1252 : *from;
  auto text = std::make_unique<std::string>();
  if (!append_as_utf8(dump, bytes_in, *text)) return read;
  Reader again(*text, *from);
  Result<PatientDump> converted = again.run();
  if (!converted) return converted;
  converted->converted_text = std::move(text);
  if (*from == DumpEncoding::sql_ascii) converted->reading_note = kReadAsWindows1252;
  return converted;
}

}  // namespace velmora
