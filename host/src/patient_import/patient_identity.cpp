#include "patient_import/patient_identity.h"

#include <optional>

#include "db/text_rules.h"
#include "patient_import/unicode_lower.h"

namespace velmora {
namespace {

enum class Comparison { kUnknown, kAgree, kDiffer };

// The two names taken together: every name that can be compared agrees, a
// name agrees and the other differs, each that can be compared differs, or
// none can be.
enum class Names { kUnknown, kAgree, kMixed, kDiffer };

Comparison compare_names(std::string_view stored, std::string_view row,
                         std::string_view placeholder) {
  stored = trim_view(stored);
  row = trim_view(row);
  if (stored.empty() || row.empty() || stored == placeholder) return Comparison::kUnknown;
  if (stored == row || unicode_lower(stored) == unicode_lower(row)) return Comparison::kAgree;
  return Comparison::kDiffer;
}

Comparison compare_exactly(std::string_view stored, std::string_view row) {
  stored = trim_view(stored);
  row = trim_view(row);
  if (stored.empty() || row.empty()) return Comparison::kUnknown;
  return stored == row ? Comparison::kAgree : Comparison::kDiffer;
}

Names both_names(Comparison first, Comparison last) {
  const bool agrees = first == Comparison::kAgree || last == Comparison::kAgree;
  const bool differs = first == Comparison::kDiffer || last == Comparison::kDiffer;
  if (agrees && differs) return Names::kMixed;
  if (agrees) return Names::kAgree;
  if (differs) return Names::kDiffer;
  return Names::kUnknown;
}

// One case of the rule; an absent comparison matches any. The first case
// that matches decides.
struct IdentityCase {
  std::optional<Comparison> birth_date;
  std::optional<Comparison> file_number;
  std::optional<Names> names;
  bool same;
};

constexpr Comparison kAgree = Comparison::kAgree;
constexpr Comparison kDiffer = Comparison::kDiffer;
constexpr Comparison kUnknown = Comparison::kUnknown;
constexpr std::nullopt_t kAny = std::nullopt;

constexpr IdentityCase kIdentityCases[] = {
    // Two facts that the desk seldom gets wrong at once: a renumbered
    // homonym, whatever the names.
    {kDiffer, kDiffer, kAny, false},
    // One of them differs: a typo mended, unless a name differs too.
    {kDiffer, kAny, Names::kAgree, true},
    {kDiffer, kAny, Names::kUnknown, true},
    {kDiffer, kAny, kAny, false},
    {kAny, kDiffer, Names::kAgree, true},
    {kAny, kDiffer, Names::kUnknown, true},
    {kAny, kDiffer, kAny, false},
    // The birth date agrees: a renamed patient.
    {kAgree, kAny, kAny, true},
    // No birth date to compare: the names decide, one agreeing name enough.
    {kUnknown, kAny, Names::kDiffer, false},
    {kUnknown, kAny, kAny, true},
};

}  // namespace

bool same_person(const PersonIdentity& stored, const PersonIdentity& row) {
  const Comparison birth = compare_exactly(stored.birth_date, row.birth_date);
  const Comparison record = compare_exactly(stored.clinical_record, row.clinical_record);
  const Names names =
      both_names(compare_names(stored.first_name, row.first_name, kUnknownFirstName),
                 compare_names(stored.last_name, row.last_name, kUnknownLastName));
  for (const IdentityCase& c : kIdentityCases) {
    if (c.birth_date && *c.birth_date != birth) continue;
    if (c.file_number && *c.file_number != record) continue;
    if (c.names && *c.names != names) continue;
    return c.same;
  }
  return true;  // the table's last case matches every comparison left
}

}  // namespace velmora

namespace velmora {

std::string person_name(std::string_view first_name, std::string_view last_name) {
  first_name = trim_view(first_name);
  last_name = trim_view(last_name);
  std::string name(first_name.empty() ? kUnknownFirstName : first_name);
  name += ' ';
  name += last_name.empty() ? kUnknownLastName : last_name;
  return name;
}

}  // namespace velmora
