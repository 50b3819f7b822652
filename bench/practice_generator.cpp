/*
 * Fills an empty database with a generated medical practice: patients, prescriptions with one to
 * six lines each taken from the medications table, and rest or presence certificates, all inside
 * one transaction. Every value comes from one mt19937_64 seeded by the caller. The draws happen in
 * a fixed order: patients, then prescription dates and patients, prescriptions, certificate dates
 * and patients, and certificates. So the same seed, sizes and catalogue give the same rows, and
 * changing any one draw shifts every draw after it. Documents are dated over `years` years up to
 * `last_day` and numbered per calendar year, and one chosen patient receives exactly a set count
 * of them. make_practice refuses a folder that already has a database, generates through a first
 * connection, sets user_version to 0, then opens the file once more before returning the facts a
 * benchmark searches for.
 */
#include "bench/practice_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "db/statement.h"
#include "lib/clock.h"

namespace velmora::bench {
namespace {

// Names as a French or Maghrebi practice's charts hold them. "Ben" begins or
// sits inside many, "zz" in a handful; none carries an accent near either, so
// a search for them finds the same rows with or without accent folding.
const char* const kFrenchFirstNames[] = {
    "Élodie",  "Camille", "Léa",      "Manon",   "Chloé",    "Sarah",    "Julie",  "Marie",
    "Hélène",  "Inès",    "Zoé",      "Lucie",   "Emma",     "Anaïs",    "Céline", "Nathalie",
    "Isabelle", "Sophie", "Claire",   "Margaux", "Benoît",   "Benjamin", "Hugo",   "Lucas",
    "Thomas",  "Nicolas", "Julien",   "Antoine", "Maxime",   "Pierre",   "Jérôme", "François",
    "Stéphane", "Mathieu", "Théo",    "Louis",   "Gaël",     "Yann",     "Cédric", "Olivier"};
// Half of the patients draw their first name from this list and half from the French one; the last
// name is drawn separately, so mixed pairs occur.
const char* const kMaghrebiFirstNames[] = {
    "Mohamed", "Ahmed",   "Ali",     "Karim",   "Mehdi",  "Youssef", "Hamza",   "Amine",
    "Nabil",   "Omar",    "Bilel",   "Mourad",  "Sofiane", "Rachid", "Khaled",  "Walid",
    "Fatima",  "Amel",    "Leïla",   "Samira",  "Nadia",  "Yasmine", "Salma",   "Rania",
    "Nour",    "Asma",    "Imane",   "Khadija", "Meriem", "Soumaya", "Houda",   "Aïcha"};
const char* const kFrenchLastNames[] = {
    "Martin",   "Bernard",  "Dubois",   "Thomas",   "Robert",   "Richard",  "Petit",
    "Durand",   "Leroy",    "Moreau",   "Simon",    "Laurent",  "Lefèvre",  "Michel",
    "Garcia",   "David",    "Bertrand", "Roux",     "Vincent",  "Fournier", "Morel",
    "Girard",   "André",    "Mercier",  "Dupont",   "Lambert",  "Bonnet",   "François",
    "Martinez", "Legrand",  "Garnier",  "Faure",    "Rousseau", "Blanc",    "Guérin",
    "Muller",   "Henry",    "Roussel",  "Nicolas",  "Perrin",   "Morin",    "Mathieu",
    "Clément",  "Gauthier", "Dumont",   "Lopez",    "Fontaine", "Chevalier", "Robin",
    "Masson"};
const char* const kMaghrebiLastNames[] = {
    "Ben Ali",   "Benali",    "Ben Salah", "Bensaid",  "Ben Amor",  "Benyahia", "Bennani",
    "Trabelsi",  "Haddad",    "Mansouri",  "Bouaziz",  "Gharbi",    "Hammami",  "Khelifi",
    "Jebali",    "Mejri",     "Saidi",     "Belhadj",  "Cherif",    "Amrani",   "El Idrissi",
    "Alaoui",    "Benjelloun", "Tazi",     "Chraibi",  "Berrada",   "Ziani",    "Boukhari",
    "Meziane",   "Brahimi",   "Hadj Ali",  "Kaddour",  "Ouali",     "Belkacem", "Rahmani",
    "Slimani",   "Ferhat",    "Yahiaoui",  "Toumi",    "Lahlou"};
// One patient in a few thousand: the "zz" search's few rows.
const char* const kScarceLastNames[] = {"Azzouz", "Mezzouar", "Bozzi"};
// Each patient has a one in 2,500 chance of a scarce last name, drawn after the ordinary one, so
// 100,000 patients give about 40 such rows.
constexpr uint64_t kScarceOneIn = 2500;
// Given only to the patient whose id is patients / 3, so a search for it expects exactly one row;
// rare_name reports the last name.
constexpr const char* kRareFirstName = "Ombeline";
constexpr const char* kRareLastName = "Kerjean";

// Every list below is drawn from uniformly by pick, so the order of its entries decides which
// value a given seed yields.
const char* const kCities[] = {"Paris",  "Lyon",   "Marseille", "Lille",      "Nantes",
                               "Tunis",  "Sfax",   "Sousse",    "Casablanca", "Oran",
                               "Rennes", "Nancy",  "Toulouse",  "Alger",      "Rabat"};
const char* const kStreets[] = {"rue de la République", "avenue Habib Bourguiba",
                                "boulevard Voltaire", "rue des Lilas", "place du Marché",
                                "rue Ibn Khaldoun", "chemin des Vignes", "avenue de Carthage"};
const char* const kInsurers[] = {"CNAM", "CPAM", "MGEN", "CNSS", "Harmonie Mutuelle"};
const char* const kAllergies[] = {"Pénicilline", "Aspirine", "Sulfamides", "Iode",
                                  "Arachide", "Latex", "AINS"};
const char* const kNotes[] = {"Diabète de type 2", "Hypertension artérielle", "Asthme",
                              "Hypothyroïdie traitée", "Grossesse en cours",
                              "Antécédent d'appendicectomie", "Tabagisme actif"};
const char* const kDiagnoses[] = {"Angine",   "Rhinopharyngite", "Bronchite aiguë",
                                  "Grippe",   "Gastro-entérite", "Lombalgie",
                                  "Otite moyenne", "Sinusite", "Infection urinaire",
                                  "Hypertension artérielle", "Diabète de type 2",
                                  "Conjonctivite", "Eczéma", "Migraine", "Contrôle"};
const char* const kPosologies[] = {"1 comprimé matin et soir", "1 comprimé 3 fois par jour",
                                   "1 gélule le soir", "2 bouffées si besoin",
                                   "1 sachet 2 fois par jour", "10 gouttes 3 fois par jour",
                                   "1 application le soir"};
const char* const kDurations[] = {"5 jours", "7 jours", "10 jours", "15 jours", "1 mois",
                                  "3 mois"};
const char* const kQuantities[] = {"1 boîte", "2 boîtes", "1 flacon", "3 boîtes"};
const char* const kInstructions[] = {"Pendant les repas", "À jeun", "Ne pas dépasser la dose",
                                     "Arrêter en cas d'éruption"};
const char* const kPresenceReasons[] = {"Consultation médicale", "Accompagnement d'un enfant",
                                        "Examen de contrôle", "Bilan sanguin"};

// The doctor's letterhead as the page stores it with every document.
constexpr const char* kDoctorSnapshot =
    R"({"doctorName":"Dr Samia Haddad","specialty":"Médecine générale","clinic":"Cabinet )"
    R"(médical des Lilas","address":"12 rue des Lilas, 69003 Lyon","phone":"04 78 12 34 56",)"
    R"("email":"cabinet.haddad@example.fr","license":"10003456789","footer":"Ordonnance )"
    R"(valable trois mois. En cas d'urgence, appelez le 15.","paperSize":"A4",)"
    R"("accentColor":"#0f766e","showPrices":false,"defaultInstructions":"Respecter les doses )"
    R"(prescrites."})";

// Ids are bound explicitly, from 1 to the patient count, so documents can name patients by number
// without reading the rows back.
constexpr char kInsertPatient[] =
    "INSERT INTO patients (id, first_name, last_name, clinical_record, birth_date, sex, phone, "
    "email, address, insurance, allergies, notes, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
// ?9 fills both created_at and updated_at, so the two stamps are equal.
constexpr char kInsertPrescription[] =
    "INSERT INTO prescriptions (id, number, patient_id, date, diagnosis, notes, status, "
    "doctor_snapshot, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)";
// sort_order takes the line's position within its prescription, 0 for the first.
constexpr char kInsertLine[] =
    "INSERT INTO prescription_items (prescription_id, medication_id, medication_name, dci, "
    "dosage, posology, duration, quantity, instructions, sort_order) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
// Notes are always NULL, and ?11 sets both stamps.
constexpr char kInsertCertificate[] =
    "INSERT INTO certificates (id, number, patient_id, kind, date, start_date, end_date, days, "
    "reason, notes, doctor_snapshot, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, NULL, ?10, ?11, ?11)";
// Ordered by id so that an index drawn from the seed picks the same medication on every run, given
// the same table.
constexpr char kCatalogue[] = "SELECT id, name, dci FROM medications ORDER BY id";
// Written after the generation; make_practice explains why.
constexpr char kForgetVersion[] = "PRAGMA user_version = 0";

// Uniform choice by remainder, returning a reference into the static list.
template <typename T, size_t N>
const T& pick(std::mt19937_64& rng, const T (&list)[N]) {
  return list[rng() % N];
}

// rng() % 100 lies in 0 to 99, so percent 0 never holds, 100 always holds, and 12 holds about 12
// times in 100.
bool chance(std::mt19937_64& rng, int percent) { return int(rng() % 100) < percent; }

// Turns a day count into YYYY-MM-DD through civil_from_days; the year is printed with at least
// four digits.
std::string day_text(int64_t day) {
  const CivilTime c = civil_from_days(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(c.year), c.month,
                c.day);
  return text;
}

// A stored time on that day, written as the program writes its own.
std::string stamp_on(std::mt19937_64& rng, const std::string& day) {
  // Hours run from 8 to 18, and the fraction has nine digits before a fixed +01:00 offset; the
  // result is 35 characters, well inside the 48-byte buffer.
  char text[48];
  std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d.%09d+01:00", day.c_str(),
                8 + int(rng() % 11), int(rng() % 60), int(rng() % 60),
                int(rng() % 1000000000));
  return text;
}

// Takes the day's first four characters as the year: ORD, a day in 2021 and counter 7 give
// ORD-2021-0007; counters past 9999 print more digits.
std::string numbered(const char* prefix, const std::string& day, int counter) {
  char text[32];
  std::snprintf(text, sizeof text, "%s-%s-%04d", prefix, day.substr(0, 4).c_str(), counter);
  return text;
}

// day is a day count as days_from_civil gives it; patient is a patient id.
struct Document {
  int64_t day;
  int64_t patient;
};

// `count` documents dated over the period, most patients seen a few times
// and some often: a patient is drawn with a skew, through a fixed shuffle of
// the ids so that frequent patients are spread over the file. The long
// history's patient has `own` of them. Sorted by date, as they were written.
std::vector<Document> documents(std::mt19937_64& rng, int count, int own, int64_t first_day,
                                int64_t last_day, int patients, int64_t own_patient) {
  std::vector<Document> out;
  out.reserve(size_t(count));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const uint64_t spread = 7919;  // prime: i -> i * 7919 mod n is a shuffle
  // Number of days in the period, both ends included.
  const int64_t span = last_day - first_day + 1;
  // The first `own` documents go to own_patient because the while loop is skipped for them; every
  // later one redraws until it gets another patient, so that patient has exactly `own`.
  for (int i = 0; i < count; ++i) {
    int64_t patient = own_patient;
    while (i >= own && patient == own_patient) {
      // A uniform value raised to 1.6 leans toward 0, so low ranks come up most often, and the
      // remainder maps an edge value of 1.0 back into range; with 10 patients, u = 0.5 gives 0.33
      // × 10, so rank 3.
      const auto rank = uint64_t(std::pow(unit(rng), 1.6) * patients) % uint64_t(patients);
      // Rank 3 of 10 patients gives 3 × 7919 = 23757, remainder 7, so patient 8, since ids start
      // at 1.
      patient = int64_t((rank * spread) % uint64_t(patients)) + 1;
    }
    // Busier in later years, as a practice grows.
    const double when = std::sqrt(unit(rng));
    // The square root of a uniform value puts three quarters of the documents in the period's
    // second half, because when > 0.5 needs u > 0.25; min keeps the day at most last_day.
    out.push_back({first_day + std::min<int64_t>(int64_t(when * double(span)), span - 1), patient});
  }
  // Stable, so on a shared day the long history's documents, made first, stay ahead; callers give
  // ids in this order, so ids and numbers rise with the date.
  std::stable_sort(out.begin(), out.end(),
                   [](const Document& a, const Document& b) { return a.day < b.day; });
  return out;
}

// Every patient makes the same name draws whatever its id, so overwriting one patient's name with
// the rare one afterwards leaves the stream unchanged for the patients that follow.
Result<int64_t> fill_patients(sqlite3* conn, std::mt19937_64& rng, const PracticeSizes& sizes,
                              int64_t first_day, int64_t rare_patient, int64_t long_patient) {
  auto st = Statement::prepare(conn, kInsertPatient);
  if (!st) return std::unexpected(st.error());
  for (int id = 1; id <= sizes.patients; ++id) {
    const bool maghrebi = chance(rng, 50);
    std::string first = maghrebi ? pick(rng, kMaghrebiFirstNames) : pick(rng, kFrenchFirstNames);
    std::string last = chance(rng, 50) ? pick(rng, kMaghrebiLastNames) : pick(rng, kFrenchLastNames);
    if (rng() % kScarceOneIn == 0) last = pick(rng, kScarceLastNames);
    if (id == rare_patient) {
      first = kRareFirstName;
      last = kRareLastName;
    }
    char record[16], phone[24], birth[16];
    // Id 42, for example, gives D-000042.
    std::snprintf(record, sizeof record, "D-%06d", id);
    // Sixty percent get a French-style mobile number starting 06 or 07, the others a +216 number;
    // either one is bound for only 85% of patients.
    if (chance(rng, 60)) {
      std::snprintf(phone, sizeof phone, "0%d %02d %02d %02d %02d", 6 + int(rng() % 2),
                    int(rng() % 100), int(rng() % 100), int(rng() % 100), int(rng() % 100));
    } else {
      std::snprintf(phone, sizeof phone, "+216 %02d %03d %03d", 20 + int(rng() % 80),
                    int(rng() % 1000), int(rng() % 1000));
    }
    // Birth years run from 1935 to 2022 and days stop at 28, so every month gives a real date.
    std::snprintf(birth, sizeof birth, "%04d-%02d-%02d", 1935 + int(rng() % 88),
                  1 + int(rng() % 12), 1 + int(rng() % 28));
    // Patients are created within the first 365 days of the period, before most of their
    // documents.
    const std::string created = stamp_on(rng, day_text(first_day + int64_t(rng() % 365)));
    st->reset();
    // Optional columns are drawn after these binds in a fixed order; for the long history's
    // patient the file-number draw is skipped by the short circuit, and its record is always
    // bound.
    st->bind(1, int64_t(id)).bind(2, first).bind(3, last);
    // The long history's patient is found by its file number.
    if (id == long_patient || chance(rng, 75)) st->bind(4, record);
    if (chance(rng, 90)) st->bind(5, birth);
    st->bind(6, (rng() & 1) ? "M" : "F");
    if (chance(rng, 85)) st->bind(7, phone);
    if (chance(rng, 30)) {
      st->bind(8, "patient" + std::to_string(id) + "@example.fr");
    }
    if (chance(rng, 70)) {
      st->bind(9, std::to_string(1 + rng() % 120) + " " + pick(rng, kStreets) + ", " +
                      pick(rng, kCities));
    }
    if (chance(rng, 60)) st->bind(10, std::string(pick(rng, kInsurers)) + " " +
                                         std::to_string(100000 + rng() % 900000));
    if (chance(rng, 12)) st->bind(11, pick(rng, kAllergies));
    if (chance(rng, 20)) st->bind(12, pick(rng, kNotes));
    st->bind(13, created).bind(14, created);
    if (auto r = st->run(); !r) return std::unexpected(r.error());
  }
  // Returns the count, which generate_practice only checks for failure.
  return sizes.patients;
}

struct CatalogueEntry {
  int64_t id;
  std::string name;
  std::string dci;
};

// Reads the whole medications table into memory; step yields false after the last row, which ends
// the loop.
Result<std::vector<CatalogueEntry>> catalogue(sqlite3* conn) {
  auto st = Statement::prepare(conn, kCatalogue);
  if (!st) return std::unexpected(st.error());
  std::vector<CatalogueEntry> out;
  for (;;) {
    auto row = st->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    out.push_back({st->int64(0), st->text(1), st->text(2)});
  }
  return out;
}

Result<int64_t> fill_prescriptions(sqlite3* conn, std::mt19937_64& rng,
                                   const std::vector<Document>& docs) {
  auto medications = catalogue(conn);
  if (!medications) return std::unexpected(medications.error());
  // An empty catalogue is refused because the line choice below takes a remainder by the
  // catalogue's size.
  if (medications->empty()) return fail("the catalogue is empty");
  auto head = Statement::prepare(conn, kInsertPrescription);
  if (!head) return std::unexpected(head.error());
  auto line = Statement::prepare(conn, kInsertLine);
  if (!line) return std::unexpected(line.error());
  int64_t lines = 0;
  int counter = 0;
  std::string year;
  for (size_t i = 0; i < docs.size(); ++i) {
    // Ids follow the date-sorted order, 1 for the earliest prescription.
    const int64_t id = int64_t(i) + 1;
    const std::string day = day_text(docs[i].day);
    // docs is sorted by day, so each year's documents are contiguous; the counter restarts at the
    // first document of every year, including the very first, where year is still empty and the
    // comparison differs.
    if (day.compare(0, 4, year) != 0) {
      year = day.substr(0, 4);
      counter = 0;
    }
    head->reset();
    head->bind(1, id).bind(2, numbered("ORD", day, ++counter)).bind(3, docs[i].patient).bind(4, day);
    if (chance(rng, 70)) head->bind(5, pick(rng, kDiagnoses));
    if (chance(rng, 10)) head->bind(6, "Revoir dans un mois.");
    // About 8% of the prescriptions stay drafts.
    head->bind(7, chance(rng, 8) ? "draft" : "final");
    head->bind(8, kDoctorSnapshot).bind(9, stamp_on(rng, day));
    if (auto r = head->run(); !r) return std::unexpected(r.error());
    // One to six lines, each a medication drawn uniformly, so the same one can appear twice in a
    // prescription.
    const int count = 1 + int(rng() % 6);
    for (int n = 0; n < count; ++n) {
      const CatalogueEntry& m = (*medications)[rng() % medications->size()];
      line->reset();
      line->bind(1, id).bind(2, m.id).bind(3, m.name);
      // An empty dci is left unbound.
      if (!m.dci.empty()) line->bind(4, m.dci);
      line->bind(5, "1 comprimé")
          .bind(6, pick(rng, kPosologies))
          .bind(7, pick(rng, kDurations))
          .bind(8, pick(rng, kQuantities));
      if (chance(rng, 25)) line->bind(9, pick(rng, kInstructions));
      line->bind(10, int64_t(n));
      if (auto r = line->run(); !r) return std::unexpected(r.error());
    }
    // The running total of lines becomes prescription_lines.
    lines += count;
  }
  return lines;
}

Result<void> fill_certificates(sqlite3* conn, std::mt19937_64& rng,
                               const std::vector<Document>& docs) {
  auto st = Statement::prepare(conn, kInsertCertificate);
  if (!st) return std::unexpected(st.error());
  int counter = 0;
  std::string year;
  for (size_t i = 0; i < docs.size(); ++i) {
    const std::string day = day_text(docs[i].day);
    if (day.compare(0, 4, year) != 0) {
      year = day.substr(0, 4);
      counter = 0;
    }
    st->reset();
    st->bind(1, int64_t(i) + 1).bind(2, numbered("CERT", day, ++counter)).bind(3, docs[i].patient);
    // Three quarters are rest certificates of 1 to 15 days ending on start + days − 1, so 3 days
    // from the 4th end on the 6th and 1 day ends the same day.
    if (chance(rng, 75)) {
      const int days = 1 + int(rng() % 15);
      st->bind(4, "repos").bind(5, day).bind(6, day).bind(7, day_text(docs[i].day + days - 1));
      st->bind(8, int64_t(days));
      if (chance(rng, 40)) st->bind(9, pick(rng, kDiagnoses));
    } else {
      // Presence certificates store 0 days and no period.
      st->bind(4, "presence").bind(5, day).bind(8, int64_t(0));
      if (chance(rng, 70)) st->bind(9, pick(rng, kPresenceReasons));
    }
    st->bind(10, kDoctorSnapshot).bind(11, stamp_on(rng, day));
    if (auto r = st->run(); !r) return std::unexpected(r.error());
  }
  return {};
}

Result<int64_t> parse_day(const std::string& text) {
  int y = 0, m = 0, d = 0;
  // Refused unless sscanf reads all three numbers and is_valid_date accepts them; any text after
  // the day is not looked at.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || !is_valid_date(y, m, d)) {
    return fail("not a day: " + text);
  }
  return days_from_civil(y, m, d);
}

}  // namespace

// At least 2 patients keep the long history's id, patients / 2, at 1 or more; the long history's
// counts may not exceed the totals, and the period must cover at least one year.
Result<PracticeFacts> generate_practice(sqlite3* conn, uint64_t seed, const PracticeSizes& sizes) {
  if (sizes.patients < 2 || sizes.prescriptions < sizes.long_history_prescriptions ||
      sizes.certificates < sizes.long_history_certificates || sizes.years < 1) {
    return fail("sizes that no practice has");
  }
  auto last_day = parse_day(sizes.last_day);
  if (!last_day) return std::unexpected(last_day.error());
  const CivilTime last = civil_from_days(*last_day);
  // The first day is the 15th of last_day's month, `years` years earlier: with years = 10 and a
  // last day in month M of year Y, it is the 15th of M in year Y − 10.
  const int64_t first_day = days_from_civil(last.year - sizes.years, last.month, 1) + 14;

  std::mt19937_64 rng(seed);
  PracticeFacts facts;
  // For 10,000 patients the long history belongs to patient 5000 and the rare name to patient
  // 3333.
  facts.long_history_patient = sizes.patients / 2;
  facts.rare_name = kRareLastName;
  const int64_t rare_patient = sizes.patients / 3;

  // IMMEDIATE takes the write lock at once, and every row goes into a single commit.
  auto tx = Transaction::begin(conn, "BEGIN IMMEDIATE");
  if (!tx) return std::unexpected(tx.error());
  if (auto r = fill_patients(conn, rng, sizes, first_day, rare_patient, facts.long_history_patient); !r) {
    return std::unexpected(r.error());
  }
  // Drawn after the patients, so the order of the stream stays fixed.
  const auto prescriptions =
      documents(rng, sizes.prescriptions, sizes.long_history_prescriptions, first_day, *last_day,
                sizes.patients, facts.long_history_patient);
  auto lines = fill_prescriptions(conn, rng, prescriptions);
  if (!lines) return std::unexpected(lines.error());
  facts.prescription_lines = *lines;
  // Certificates get their own dates and patients, drawn independently of the prescriptions.
  const auto certificates =
      documents(rng, sizes.certificates, sizes.long_history_certificates, first_day, *last_day,
                sizes.patients, facts.long_history_patient);
  if (auto r = fill_certificates(conn, rng, certificates); !r) return std::unexpected(r.error());
  if (auto r = tx->commit(); !r) return std::unexpected(r.error());
  return facts;
}

Result<PracticeFacts> make_practice(const std::filesystem::path& data_dir, uint64_t seed,
                                    const PracticeSizes& sizes) {
  // A practice is written only into a folder without a database, so generated rows never mix with
  // existing ones.
  if (std::filesystem::exists(data_dir / kDatabaseFileName)) {
    return fail("a database is already there: " + data_dir.string());
  }
  PracticeFacts facts;
  {
    // This first connection is closed at the end of the block, before the second open.
    auto db = open_database(data_dir);
    if (!db) return fail(db.error().message);
    auto made = generate_practice((*db)->conn, seed, sizes);
    if (!made) return std::unexpected(made.error());
    facts = *made;
    // Stamped as older than any layout, the file gets at its next opening
    // what the program derives from rows it did not write itself.
    if (auto r = exec_batch((*db)->conn, kForgetVersion); !r) return std::unexpected(r.error());
    // Closed explicitly so that a failure to close is reported.
    if (auto r = close_database(**db); !r) return std::unexpected(r.error());
  }
  // Opening once more does now the work that the version reset sets up, and closing at once leaves
  // the folder ready for a benchmark.
  auto db = open_database(data_dir);
  if (!db) return fail(db.error().message);
  if (auto r = close_database(**db); !r) return std::unexpected(r.error());
  return facts;
}

}  // namespace velmora::bench
