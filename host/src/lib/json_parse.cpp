#include "lib/json_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "lib/utf8_decode.h"

namespace velmora {
namespace {

// Deeper nesting than any command's arguments is refused rather than risking
// the stack on hostile input.
constexpr int kMaxDepth = 256;

class Reader {
 public:
  explicit Reader(std::string_view text)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  std::expected<Json, std::string> document() {
    Json value;
    skip_space();
    if (!parse_value(value, 0)) return std::unexpected(reason());
    skip_space();
    if (p_ != end_) return std::unexpected(reason());
    return value;
  }

 private:
  // The first specific fault found, or where the text stopped being JSON.
  std::string reason() const {
    if (!error_.empty()) return error_;
    return "Texte JSON illisible à l'octet " + std::to_string(p_ - begin_) + ".";
  }

  bool refuse(std::string why) {
    if (error_.empty()) error_ = "Texte JSON illisible : " + std::move(why);
    return false;
  }

  void skip_space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  bool literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()))
      return false;
    p_ += word.size();
    return true;
  }

  bool parse_value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return parse_object(out, depth + 1);
      case '[': return parse_array(out, depth + 1);
      case '"': {
        std::string s;
        if (!parse_string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': out = true; return literal("true");
      case 'f': out = false; return literal("false");
      case 'n': out = nullptr; return literal("null");
      default: return parse_number(out);
    }
  }

  bool parse_object(Json& out, int depth) {
    if (depth > kMaxDepth) return refuse("imbrication trop profonde.");
    ++p_;
    out = Json::object();
    Json::object_t& members = out.get_ref<Json::object_t&>();
    skip_space();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      skip_space();
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!parse_string(key)) return false;
      skip_space();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skip_space();
      Json value;
      if (!parse_value(value, depth)) return false;
      // Of two equal keys neither value can be trusted (a draft sent as
      // final), so the whole text is refused, at any depth.
      auto [member, added] = members.emplace(std::move(key), std::move(value));
      if (!added) return refuse("la clé « " + member->first + " » est donnée deux fois.");
      skip_space();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      return false;
    }
  }

  bool parse_array(Json& out, int depth) {
    if (depth > kMaxDepth) return refuse("imbrication trop profonde.");
    ++p_;
    out = Json::array();
    skip_space();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      skip_space();
      Json value;
      if (!parse_value(value, depth)) return false;
      out.push_back(std::move(value));
      skip_space();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      return false;
    }
  }

  static bool is_plain(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; }

  // Length of the run of plain bytes from p (8 at a time while they are
  // printable ASCII), with their UTF-8 checked.
  bool scan_run(const char*& run_end) {
    const char* q = p_;
    for (;;) {
      while (end_ - q >= 8) {
        uint64_t w;
        std::memcpy(&w, q, 8);
        // Stop at any byte that is non-ASCII, a control, '"' or '\\'.
        const uint64_t high = w & 0x8080808080808080ULL;
        const uint64_t ctrl = (w - 0x2020202020202020ULL) & ~w & 0x8080808080808080ULL;
        const uint64_t quote = w ^ 0x2222222222222222ULL;
        const uint64_t back = w ^ 0x5C5C5C5C5C5C5C5CULL;
        const uint64_t has_quote = (quote - 0x0101010101010101ULL) & ~quote & 0x8080808080808080ULL;
        const uint64_t has_back = (back - 0x0101010101010101ULL) & ~back & 0x8080808080808080ULL;
        if (high | ctrl | has_quote | has_back) break;
        q += 8;
      }
      if (q == end_) break;
      const auto c = static_cast<unsigned char>(*q);
      if (c < 0x80) {
        if (!is_plain(c)) break;
        ++q;
        continue;
      }
      const int n = utf8_sequence_at(reinterpret_cast<const unsigned char*>(q), size_t(end_ - q));
      if (n < 0) return false;
      q += n;
    }
    run_end = q;
    return true;
  }

  bool hex4(uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = p_[i];
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<uint32_t>(c - 'A' + 10);
      else return false;
    }
    p_ += 4;
    return true;
  }

  static void append_utf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool parse_escape(std::string& s) {
    if (p_ == end_) return false;
    const char c = *p_++;
    switch (c) {
      case '"': s += '"'; return true;
      case '\\': s += '\\'; return true;
      case '/': s += '/'; return true;
      case 'b': s += '\b'; return true;
      case 'f': s += '\f'; return true;
      case 'n': s += '\n'; return true;
      case 'r': s += '\r'; return true;
      case 't': s += '\t'; return true;
      case 'u': {
        uint32_t cp;
        if (!hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a lone low surrogate
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          uint32_t low;
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
          p_ += 2;
          if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(s, cp);
        return true;
      }
      default: return false;
    }
  }

  // Bytes from p_ to the string's closing quote (to the end of the text if it
  // has none), `from` being inside the string.
  size_t raw_length_from(const char* from) const {
    const char* q = from;
    for (;;) {
      q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(end_ - q)));
      if (!q) return static_cast<size_t>(end_ - p_);
      size_t backslashes = 0;
      for (const char* b = q; b > p_ && b[-1] == '\\'; --b) ++backslashes;
      if (backslashes % 2 == 0) return static_cast<size_t>(q - p_);
      ++q;
    }
  }

  bool parse_string(std::string& s) {
    ++p_;  // the opening quote
    for (;;) {
      const char* run_end;
      if (!scan_run(run_end)) return false;
      if (s.empty() && run_end != p_ && run_end != end_ && *run_end == '"') {
        s.assign(p_, run_end);  // the common case: no escape at all
        p_ = run_end + 1;
        return true;
      }
      // Escapes only shorten a string, so its raw length bounds the text read:
      // reserving it once spares a 100 MiB dump the copies of growing.
      if (s.empty() && run_end != end_ && *run_end == '\\') s.reserve(raw_length_from(run_end));
      s.append(p_, run_end);
      p_ = run_end;
      if (p_ == end_) return false;
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      if (*p_ != '\\') return false;  // a control character
      ++p_;
      if (!parse_escape(s)) return false;
    }
  }

  bool parse_number(Json& out) {
    const char* start = p_;
    bool integral = true;
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    } else {
      return false;
    }
    if (p_ != end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (integral) {
      if (*start == '-') {
        int64_t v;
        auto [ptr, ec] = std::from_chars(start, p_, v);
        if (ec == std::errc() && ptr == p_) {
          out = v;
          return true;
        }
      } else {
        uint64_t v;
        auto [ptr, ec] = std::from_chars(start, p_, v);
        if (ec == std::errc() && ptr == p_) {
          out = v;  // non-negative integers are unsigned, as the general reader makes them
          return true;
        }
      }
      // Beyond 64 bits: a floating value, as the general reader gives.
    }
    // from_chars reads the same whatever the process locale (strtod would
    // take "12.5" as 12 under a French one).
    double v = 0;
    auto [ptr, ec] = std::from_chars(start, p_, v);
    if (ec == std::errc::result_out_of_range && !beyond_largest(start, p_)) {
      v = *start == '-' ? -0.0 : 0.0;  // too small for a double: it rounds to zero
    } else if (ec != std::errc() || ptr != p_ || !std::isfinite(v)) {
      constexpr ptrdiff_t kShown = 40;
      std::string shown(start, std::min(p_ - start, kShown));
      if (p_ - start > kShown) shown += "…";
      return refuse("le nombre " + shown + " est hors limites.");
    }
    out = v;
    return true;
  }

  // Whether the JSON number [start, end), which from_chars found out of
  // range, lies beyond the largest double rather than below the smallest: its
  // decimal magnitude (the power of ten of its first significant digit) is then
  // zero or more, as the two ranges are hundreds of powers apart.
  static bool beyond_largest(const char* start, const char* end) {
    const char* q = start;
    if (*q == '-') ++q;
    int64_t magnitude = -1;
    bool significant = false;
    while (q != end && *q >= '0' && *q <= '9') {
      significant = significant || *q != '0';
      if (significant) ++magnitude;
      ++q;
    }
    if (q != end && *q == '.') {
      for (++q; q != end && *q >= '0' && *q <= '9'; ++q) {
        if (significant) continue;
        if (*q != '0') significant = true;
        else --magnitude;
      }
    }
    if (!significant) return false;  // a zero
    if (q != end && (*q == 'e' || *q == 'E')) {
      ++q;
      const bool negative = *q == '-';
      if (*q == '+' || *q == '-') ++q;
      int64_t exponent = 0;
      for (; q != end; ++q) exponent = std::min<int64_t>(exponent * 10 + (*q - '0'), 1'000'000'000);
      magnitude += negative ? -exponent : exponent;
    }
    return magnitude >= 0;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  std::string error_;
};

}  // namespace

std::expected<Json, std::string> parse_json_arguments(std::string_view text) {
  return Reader(text).document();
}

}  // namespace velmora
