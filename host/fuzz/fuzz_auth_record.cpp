// Round trips of the protection file's parts: a record that reads writes back
// to a text that reads as the same record and is written the same again; a
// PHC string's B64 decodes to bytes that encode to the same text; a written
// UTC time reads back as the same instant.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "auth/auth_record.h"
#include "auth/phc_string.h"
#include "auth/utc_timestamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto record = parse_auth_record(text)) {
    auto written = record->to_json();
    if (written) {
      auto again = parse_auth_record(*written);
      check(again.has_value() && *again == *record);
      auto rewritten = again->to_json();
      check(rewritten.has_value() && *rewritten == *written);
    }
  }

  if (auto phc = parse_phc_string(text)) {
    if (phc->output) {
      check(phc->output->size() >= 10 && phc->output->size() <= 64);
      check(text.ends_with("$" + encode_b64(phc->output->data(), phc->output->size())));
    }
  }
  if (auto bytes = decode_b64(text)) {
    check(encode_b64(bytes->data(), bytes->size()) == text);
  }
  {
    const std::string encoded = encode_b64(data, size);
    auto decoded = decode_b64(encoded);
    check(decoded.has_value() && decoded->size() == size &&
          (size == 0 || std::memcmp(decoded->data(), data, size) == 0));
  }

  if (size >= 8) {
    int64_t seconds;
    std::memcpy(&seconds, data, 8);
    // Years 0001 to 9999, the range the written form can hold.
    constexpr int64_t kFirst = -62135596800, kLast = 253402300799;
    seconds = kFirst + static_cast<int64_t>(static_cast<uint64_t>(seconds) %
                                            static_cast<uint64_t>(kLast - kFirst + 1));
    const UtcTimestamp stamp = format_utc_timestamp(seconds);
    auto instant = parse_rfc3339(stamp);
    check(instant.has_value() && instant->seconds == seconds && instant->nanos == 0);
  }
  (void)parse_rfc3339(text);
  return 0;
}
