// The argument reader the dispatcher uses, beside simdjson (its DOM reader,
// turned into the host's JSON value with the same rules: two equal keys
// refused, non-negative integers unsigned), on the arguments the page really
// sends: small records, a profile with its logo and a 100 MiB import dump.
//
// Both sides end with the host's JSON value, since every command reads its
// arguments from it; "its DOM alone" is simdjson's own parse, the floor of a
// host that would read every record from simdjson's values instead. Times are
// the thread's CPU time per call, the fastest of nine alternating rounds;
// simdjson's include copying the text into its padded buffer, as the request
// body would have to be. Reports only: no target.
#include <simdjson.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <expected>
#include <string>
#include <vector>

#include "lib/json.h"
#include "lib/json_parse.h"
#include "tools/dump_generator.h"

namespace velmora {
namespace {

std::expected<Json, std::string> from_dom(simdjson::dom::element e) {
  using simdjson::dom::element_type;
  switch (e.type()) {
    case element_type::OBJECT: {
      Json out = Json::object();
      Json::object_t& members = out.get_ref<Json::object_t&>();
      for (auto [key, value] : simdjson::dom::object(e)) {
        auto v = from_dom(value);
        if (!v) return v;
        if (!members.emplace(std::string(key), std::move(*v)).second) {
          return std::unexpected(std::string("duplicate key"));
        }
      }
      return out;
    }
    case element_type::ARRAY: {
      Json out = Json::array();
      for (simdjson::dom::element value : simdjson::dom::array(e)) {
        auto v = from_dom(value);
        if (!v) return v;
        out.push_back(std::move(*v));
      }
      return out;
    }
    case element_type::STRING: return Json(std::string(std::string_view(e)));
    case element_type::INT64: {
      const int64_t v = int64_t(e);
      return v >= 0 ? Json(uint64_t(v)) : Json(v);
    }
    case element_type::UINT64: return Json(uint64_t(e));
    case element_type::DOUBLE: return Json(double(e));
    case element_type::BOOL: return Json(bool(e));
    case element_type::NULL_VALUE: return Json(nullptr);
  }
  return std::unexpected(std::string("unknown element"));
}

std::expected<Json, std::string> simdjson_read(simdjson::dom::parser& parser,
                                               const std::string& text) {
  simdjson::padded_string padded(text);
  simdjson::dom::element root;
  if (auto error = parser.parse(padded).get(root)) {
    return std::unexpected(std::string(simdjson::error_message(error)));
  }
  return from_dom(root);
}

// CPU time of this thread: the machine is shared, and descheduling would
// otherwise weigh more than the readers.
double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <class F>
double one_round(int repeat, F&& f) {
  const double start = thread_seconds();
  for (int i = 0; i < repeat; ++i) f();
  return (thread_seconds() - start) / repeat;
}

std::string prescription_args() {
  Json snapshot = {{"doctorName", "Dr Amel Trabelsi"},     {"specialty", "Médecine générale"},
                   {"clinic", "Cabinet El Menzah"},        {"address", "12 rue de la Liberté, Tunis"},
                   {"phone", "+216 71 123 456"},           {"email", "cabinet@example.tn"},
                   {"license", "TN-12345"},                {"logo", nullptr},
                   {"footer", "Ordonnance valable pour la durée indiquée."},
                   {"paperSize", "A4"},                    {"accentColor", "#0f766e"},
                   {"showPrices", false},                  {"defaultInstructions", "Boire de l'eau."}};
  Json items = Json::array();
  for (int i = 0; i < 6; ++i) {
    items.push_back({{"medicationId", 1000 + i}, {"medicationName", "Doliprane 1000 mg"},
                     {"dci", "Paracétamol"}, {"dosage", "1000 mg"},
                     {"posology", "1 comprimé 3 fois par jour"}, {"duration", "5 jours"},
                     {"quantity", "1 boîte"}, {"instructions", "Après les repas"}});
  }
  Json input = {{"id", nullptr},       {"patientId", 4242},          {"date", "2026-03-14"},
                {"diagnosis", "Angine"}, {"notes", "Revoir dans 7 jours."}, {"status", "final"},
                {"doctorSnapshot", to_compact_text(snapshot)},          {"items", items}};
  return to_compact_text(Json{{"input", input}});
}

std::string profile_args(size_t logo_bytes) {
  std::string logo = "data:image/png;base64,";
  for (size_t i = 0; logo.size() < logo_bytes; ++i) logo += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef+/"[i % 34];
  Json profile = {{"doctorName", "Dr Amel Trabelsi"}, {"specialty", "Médecine générale"},
                  {"logo", logo}, {"paperSize", "A5"}, {"showPrices", false}};
  return to_compact_text(Json{{"profile", profile}});
}

void compare(const char* what, const std::string& text, int repeat) {
  simdjson::dom::parser parser;
  auto ours_value = parse_json_arguments(text);
  auto theirs_value = simdjson_read(parser, text);
  if (!ours_value || !theirs_value || *ours_value != *theirs_value) {
    std::printf("%-36s the two readers disagree\n", what);
    return;
  }
  // Rounds of the three alternate, and the fastest round of each stands: on
  // a loaded machine it is the one least disturbed.
  double ours = 1e9, theirs = 1e9, dom_only = 1e9;
  for (int round = 0; round < 9; ++round) {
    ours = std::min(ours, one_round(repeat, [&] {
      if (!parse_json_arguments(text)) std::abort();
    }));
    theirs = std::min(theirs, one_round(repeat, [&] {
      if (!simdjson_read(parser, text)) std::abort();
    }));
    dom_only = std::min(dom_only, one_round(repeat, [&] {
      simdjson::padded_string padded(text);
      simdjson::dom::element root;
      if (parser.parse(padded).get(root)) std::abort();
    }));
  }
  const bool small = text.size() < 100000;
  const double scale = small ? 1e6 : 1e3;
  const char* unit = small ? "us" : "ms";
  std::printf("%-36s %10zu B  ours %8.3f %s  simdjson %8.3f %s (%.2f x ours)  "
              "its DOM alone %8.3f %s\n",
              what, text.size(), ours * scale, unit, theirs * scale, unit, theirs / ours,
              dom_only * scale, unit);
}

}  // namespace
}  // namespace velmora

int main() {
  using namespace velmora;
  std::printf("simdjson %d.%d.%d, implementation %s\n", int(simdjson::SIMDJSON_VERSION_MAJOR),
              int(simdjson::SIMDJSON_VERSION_MINOR), int(simdjson::SIMDJSON_VERSION_REVISION),
              simdjson::get_active_implementation()->name().c_str());
  compare("get_patient {id}", R"({"id":1234})", 200000);
  compare("list_patients {query,limit,offset}", R"({"query":"ma","limit":50,"offset":0})", 200000);
  compare("create_patient {input}",
          R"({"input":{"firstName":"Amel","lastName":"Trabelsi","clinicalRecord":"DM-2024-0042",)"
          R"("birthDate":"1984-03-12","sex":"F","phone":"+216 98 123 456",)"
          R"("email":"amel.trabelsi@example.tn","address":"12 rue de la Liberté\n1002 Tunis",)"
          R"("insurance":"CNAM 123456789","allergies":"Pénicilline",)"
          R"("notes":"Suivi HTA.\nContrôle dans 3 mois."}})",
          100000);
  compare("create_medication {input}",
          R"({"input":{"code":"1234567","name":"Doliprane 1000 mg","dci":"Paracétamol",)"
          R"("category":"Antalgique","price":12.5,"refPrice":0.75,"ap":"N"}})",
          100000);
  compare("save_prescription, 6 lines", prescription_args(), 20000);
  compare("save_profile, 64 KiB logo", profile_args(64 * 1024), 500);
  compare("save_profile, 2 MiB logo", profile_args(2 * 1024 * 1024), 20);

  dumpgen::DumpOptions options;
  options.target_bytes = 100ull * 1024 * 1024;
  options.seed = 20250303;
  Json args = Json::object();
  args["sql"] = dumpgen::make_dump(options).text;
  compare("import_patients_sql, 100 MiB dump", to_compact_text(args), 1);
  return 0;
}
