// A deterministic generator of legacy dumps, written the way PostgreSQL's
// pg_dump --column-inserts writes them: header comments, SET lines, CREATE
// TABLE statements, then the rows of the legacy patient table `e2_pat` mixed
// with rows of two other tables, one tuple per INSERT or several.
//
// The values go through every case that the import's reader must handle:
// doubled quotes, E'' strings, NULLs, blanks, U+FEFF, accented and Arabic
// names, every spelling of the sex, ages and social security numbers, phone
// and mobile combinations, multi-line addresses and unreadable dates. The
// same options always give the same bytes. Header-only, so the benchmark, the
// command-line tool and the tests share it without a library of their own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::dumpgen {

struct DumpOptions {
  int64_t rows = 100;            // patient rows, when target_bytes is 0
  uint64_t target_bytes = 0;     // else: patient rows until the text is this long
  int rows_per_insert = 1;       // 1: one INSERT per row (pg_dump's default)
  uint64_t seed = 1;
  bool other_tables = true;      // rows of e2_visit and e2_pathology between patients
  int64_t first_id = 1;          // pat_id of the first row; ids then go up by one
};

struct GeneratedDump {
  std::string text;
  int64_t patient_rows = 0;
};

namespace detail {

// splitmix64: small, fast and the same on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
  bool chance(uint32_t percent) { return below(100) < percent; }

 private:
  uint64_t state_;
};

template <size_t N>
std::string_view pick(Random& r, const std::string_view (&list)[N]) {
  return list[r.below(N)];
}

inline constexpr std::string_view kLastNames[] = {
    "Trabelsi", "Ben Salah", "Gharbi", "Jlassi", "Hammami", "Bouazizi", "Mejri", "Chaabane",
    "O''Brien", "Lefèvre", "Dupré", "Ben Youssef", "Ayadi", "Khelifi", "Saïdi", "Zouari",
    "بن علي", "الطرابلسي", "Ferchichi", "Belhadj", "D''Amico", "Müller", "Ćosić", "Rekik"};
inline constexpr std::string_view kFirstNames[] = {
    "Amel", "Sami", "Nour", "Mohamed", "Fatma", "Yassine", "Séverine", "Hélène", "Zeineb",
    "Ahmed", "Leïla", "Rym", "Skander", "Inès", "Olfa", "Walid", "محمد", "فاطمة", "Anis",
    "Maïssa", "Chloé", "Ridha", "Sarra", "Bilel"};
inline constexpr std::string_view kGenders[] = {
    "'F'", "'f'", "'Femme'", "'FEMME'", "'woman'", "'female'", "'feminin'", "'H'", "'h'",
    "'M'", "'m'", "'Homme'", "'man'", "'male'", "'Masculin'", "'féminin'", "'x'", "'2'",
    "NULL", "''", "' F '"};
inline constexpr std::string_view kStreets[] = {
    "rue de Marseille", "avenue Habib Bourguiba", "rue Ibn Khaldoun", "cité El Khadra",
    "rue du Lac Léman", "route de la Marsa", "impasse des Oliviers", "شارع الحرية"};
inline constexpr std::string_view kCities[] = {"1002", "2080", "1053", "4000", "3000", ""};

inline void append_int(std::string& out, int64_t v) { out += std::to_string(v); }

inline void append_two(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

inline void append_date(std::string& out, int y, int m, int d) {
  append_int(out, y);
  out += '-';
  append_two(out, m);
  out += '-';
  append_two(out, d);
}

inline void append_time(std::string& out, Random& r) {
  append_two(out, static_cast<int>(r.below(24)));
  out += ':';
  append_two(out, static_cast<int>(r.below(60)));
  out += ':';
  append_two(out, static_cast<int>(r.below(60)));
}

inline void append_name(std::string& out, Random& r, std::string_view name) {
  const uint32_t form = r.below(100);
  if (form < 3) {
    out += "'\xEF\xBB\xBF";  // a byte order mark pasted into the legacy field
    out += name;
    out += '\'';
  } else if (form < 5) {
    // pg_dump writes no E'' strings itself, but hand-edited dumps do.
    out += "E'";
    for (char c : name) {
      if (c == '\'') {
        out += "\\";
      } else {
        out += c;
      }
    }
    out += "\\t'";
  } else if (form < 7) {
    out += "'  ";
    out += name;
    out += " '";
  } else {
    out += '\'';
    out += name;
    out += '\'';
  }
}

inline void append_birth_date(std::string& out, Random& r) {
  const uint32_t form = r.below(100);
  const int y = 1930 + static_cast<int>(r.below(90));
  const int m = 1 + static_cast<int>(r.below(12));
  const int d = 1 + static_cast<int>(r.below(28));
  if (form < 6) {
    out += "NULL";
  } else if (form < 8) {
    out += "''";
  } else if (form < 11) {
    out += '\'';  // typed by hand in the legacy program
    append_two(out, d);
    out += '/';
    append_two(out, m);
    out += '/';
    append_int(out, y);
    out += '\'';
  } else if (form < 30) {
    out += '\'';
    append_date(out, y, m, d);
    out += " 00:00:00'";
  } else {
    out += '\'';
    append_date(out, y, m, d);
    out += '\'';
  }
}

inline void append_datetime(std::string& out, Random& r, uint32_t null_percent) {
  const uint32_t form = r.below(100);
  if (form < null_percent) {
    out += "NULL";
    return;
  }
  out += '\'';
  append_date(out, 2005 + static_cast<int>(r.below(20)), 1 + static_cast<int>(r.below(12)),
              1 + static_cast<int>(r.below(28)));
  out += ' ';
  append_time(out, r);
  if (form > 96) out += ".5";  // a fraction, which the reader drops (whole seconds kept)
  out += '\'';
}

inline void append_phone(std::string& out, Random& r, char lead) {
  out += '\'';
  out += lead;
  append_int(out, r.below(10));
  out += ' ';
  append_int(out, 100 + r.below(900));
  out += ' ';
  append_int(out, 100 + r.below(900));
  out += '\'';
}

inline void append_patient_tuple(std::string& out, Random& r, int64_t id) {
  out += '(';
  append_int(out, id);
  out += ", ";
  // pat_chartno
  const uint32_t chart = r.below(100);
  if (chart < 10) {
    out += "NULL";
  } else if (chart < 12) {
    out += "'   '";
  } else {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "'%06lld'", static_cast<long long>(id));
    out += buffer;
  }
  out += ", ";
  // pat_lastname, pat_firstname
  if (r.chance(1)) {
    out += "NULL";
  } else {
    append_name(out, r, pick(r, kLastNames));
  }
  out += ", ";
  const uint32_t first = r.below(100);
  if (first < 1) {
    out += "NULL";
  } else if (first < 2) {
    out += "''";
  } else if (first < 3) {
    out += "'null'";
  } else {
    append_name(out, r, pick(r, kFirstNames));
  }
  out += ", ";
  out += pick(r, kGenders);
  out += ", ";
  append_birth_date(out, r);
  out += ", ";
  // pat_email
  if (r.chance(60)) {
    out += "NULL";
  } else {
    out += "'patient";
    append_int(out, id);
    out += "@example.tn'";
  }
  out += ", ";
  // pat_socialid: an age, a number, or nothing
  const uint32_t social = r.below(100);
  if (social < 50) {
    out += "NULL";
  } else if (social < 65) {
    out += '\'';
    append_int(out, 1 + r.below(95));
    out += social < 60 ? " ans'" : " ANS'";
  } else {
    out += '\'';
    append_int(out, 1000 + r.below(9000));
    out += ' ';
    append_int(out, 10000 + r.below(90000));
    out += '\'';
  }
  out += ", ";
  append_datetime(out, r, 8);  // pat_registered_datetime
  out += ", ";
  // pat_phone and pat_mobile: none, one, both equal, both different
  const uint32_t phones = r.below(5);
  std::string phone;
  if (phones == 0 || phones == 2) {
    out += "NULL";
  } else {
    append_phone(phone, r, '7');
    out += phone;
  }
  out += ", ";
  // pat_zipcode, pat_address
  const std::string_view zip = pick(r, kCities);
  if (zip.empty()) {
    out += "NULL";
  } else {
    out += '\'';
    out += zip;
    out += '\'';
  }
  out += ", ";
  const uint32_t address = r.below(100);
  if (address < 20) {
    out += "NULL";
  } else {
    out += '\'';
    append_int(out, 1 + r.below(200));
    out += ' ';
    out += pick(r, kStreets);
    if (address > 90) out += "\nApt 3";  // pg_dump keeps line breaks inside the quotes
    out += '\'';
  }
  out += ", ";
  if (phones <= 1) {
    out += "NULL";
  } else if (phones == 3) {
    out += phone;  // the mobile number is the phone number again
  } else {
    append_phone(out, r, '9');
  }
  out += ", ";
  append_datetime(out, r, 40);  // pat_last_access
  out += ", ";
  // two columns that the import does not read
  append_int(out, r.below(200));
  out += '.';
  append_int(out, 100 + r.below(900));
  out += r.chance(50) ? ", true" : ", false";
  out += ')';
}

inline constexpr std::string_view kHeader =
    "--\n-- PostgreSQL database dump\n--\n\n"
    "\\restrict 3bC9kQx0Zr1mVhTn8WfLpYd2uEsGaJoK\n\n"
    "-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)\n"
    "-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)\n\n"
    "SET statement_timeout = 0;\nSET lock_timeout = 0;\n"
    "SET idle_in_transaction_session_timeout = 0;\nSET client_encoding = 'UTF8';\n"
    "SET standard_conforming_strings = on;\n"
    "SELECT pg_catalog.set_config('search_path', '', false);\n"
    "SET check_function_bodies = false;\nSET xmloption = content;\n"
    "SET client_min_messages = warning;\nSET row_security = off;\n\n"
    "SET default_tablespace = '';\n\nSET default_table_access_method = heap;\n\n"
    "--\n-- Name: e2_pat; Type: TABLE; Schema: public; Owner: postgres\n--\n\n"
    "CREATE TABLE public.e2_pat (\n    pat_id integer NOT NULL,\n"
    "    pat_chartno character varying(20),\n    pat_lastname character varying(80),\n"
    "    pat_firstname character varying(80),\n    pat_gender character varying(10),\n"
    "    pat_birthdate character varying(20),\n    pat_email character varying(120),\n"
    "    pat_socialid character varying(40),\n"
    "    pat_registered_datetime timestamp without time zone,\n"
    "    pat_phone character varying(30),\n    pat_zipcode character varying(10),\n"
    "    pat_address text,\n    pat_mobile character varying(30),\n"
    "    pat_last_access timestamp without time zone,\n    pat_balance numeric(10,3),\n"
    "    pat_active boolean\n);\n\n\nALTER TABLE public.e2_pat OWNER TO postgres;\n\n"
    "CREATE TABLE public.e2_pathology (\n    path_id integer NOT NULL,\n    path_label text\n);\n\n"
    "CREATE TABLE public.e2_visit (\n    vis_id integer NOT NULL,\n    pat_id integer,\n"
    "    vis_note text\n);\n\n"
    "--\n-- Data for Name: e2_pat; Type: TABLE DATA; Schema: public; Owner: postgres\n--\n\n";

inline constexpr std::string_view kInsertHead =
    "INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_gender, "
    "pat_birthdate, pat_email, pat_socialid, pat_registered_datetime, pat_phone, pat_zipcode, "
    "pat_address, pat_mobile, pat_last_access, pat_balance, pat_active) VALUES ";

inline void append_other_tables(std::string& out, Random& r, int64_t id) {
  out += "INSERT INTO public.e2_visit (vis_id, pat_id, vis_note) VALUES (";
  append_int(out, id);
  out += ", ";
  append_int(out, id);
  out += ", 'Contrôle; tension 12/8, l''examen (normal)');\n";
  if (r.chance(30)) {
    out += "INSERT INTO public.e2_pathology (path_id, path_label) VALUES (";
    append_int(out, id);
    out += ", 'Diabète de type 2');\n";
  }
}

}  // namespace detail

inline GeneratedDump make_dump(const DumpOptions& options) {
  using namespace detail;
  Random r(options.seed);
  GeneratedDump dump;
  std::string& out = dump.text;
  if (options.target_bytes) out.reserve(options.target_bytes + 64 * 1024);
  out += kHeader;
  const int per_insert = options.rows_per_insert < 1 ? 1 : options.rows_per_insert;
  auto more = [&] {
    return options.target_bytes ? out.size() < options.target_bytes
                                : dump.patient_rows < options.rows;
  };
  int64_t id = options.first_id;
  while (more()) {
    out += kInsertHead;
    if (per_insert > 1) out += '\n';
    // A statement once begun gets its first row, even when its head alone
    // reached the size asked for: "VALUES ;" is no statement.
    for (int k = 0; k < per_insert && (k == 0 || more()); ++k) {
      if (k) out += ",\n";
      if (per_insert > 1) out += '\t';
      append_patient_tuple(out, r, id++);
      ++dump.patient_rows;
    }
    out += ";\n";
    if (options.other_tables && r.chance(5)) append_other_tables(out, r, id);
  }
  out += "\n--\n-- PostgreSQL database dump complete\n--\n\n"
         "\\unrestrict 3bC9kQx0Zr1mVhTn8WfLpYd2uEsGaJoK\n\n";
  return dump;
}

}  // namespace velmora::dumpgen
