// The command argument reader against the general JSON library on the same
// text: both accept or both refuse, and what both accept is the same value.
// The one rule the library lacks is the refusal of a key given twice in one
// object, which a SAX pass of the library's own tells apart.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json.h"
#include "lib/json_parse.h"

namespace {

// Accepts everything the library accepts, noting whether some object holds a
// key twice.
struct DuplicateKeys : nlohmann::json_sax<velmora::Json> {
  std::vector<std::set<std::string>> open;
  bool found = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    open.emplace_back();
    return true;
  }
  bool key(string_t& k) override {
    if (!open.back().insert(k).second) found = true;
    return true;
  }
  bool end_object() override {
    open.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

bool has_duplicate_key(std::string_view text) {
  DuplicateKeys sax;
  velmora::Json::sax_parse(text, &sax);
  return sax.found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The library stops reading at a NUL byte and takes what stood before it;
  // the reader refuses the byte, as JSON does.
  if (text.find('\0') != std::string_view::npos) return 0;
  const std::expected<velmora::Json, std::string> ours = velmora::parse_json_arguments(text);
  const velmora::Json theirs = velmora::Json::parse(text, nullptr, false);
  const bool they_accept = !theirs.is_discarded() && !has_duplicate_key(text);
  if (ours.has_value() != they_accept) {
    std::fprintf(stderr, "argument reader %s what the library %s%s\n", ours ? "accepts" : "refuses",
                 they_accept ? "accepts" : "refuses", ours ? "" : (": " + ours.error()).c_str());
    std::abort();
  }
  if (ours && *ours != theirs) {
    std::fprintf(stderr, "different values: %s / %s\n", velmora::to_compact_text(*ours).c_str(),
                 velmora::to_compact_text(theirs).c_str());
    std::abort();
  }
  return 0;
}
