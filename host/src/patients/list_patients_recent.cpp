#include "patients/list_patients_recent.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "db/statement.h"

namespace velmora {
namespace {

// A document dated '' counts as no visit, as the list has always read it: the
// patient's latest date is the greater of its two latest dates, or '' for none.
constexpr char kPrescriptionsNewestFirst[] =
    "SELECT date, patient_id FROM prescriptions WHERE date > '' ORDER BY date DESC";
constexpr char kCertificatesNewestFirst[] =
    "SELECT date, patient_id FROM certificates WHERE date > '' ORDER BY date DESC";
constexpr char kPatientUpdatedAt[] = "SELECT updated_at FROM patients WHERE id = ?1";
constexpr char kEveryPatientChange[] = "SELECT id, updated_at FROM patients";

// Beyond this many patients before the page's end, every change time is read
// in one pass rather than patient by patient: a deep page sees most patients,
// and one pass reads each row once.
constexpr int64_t kOnePassFrom = 1000;

struct Seen {
  std::string last_visit;
  std::string updated_at;
  int64_t id;
};

using Changes = std::unordered_map<int64_t, std::string>;

// Every patient's change time, read in one pass into `changes`.
Result<void> read_every_change(const DbLock& lock, Changes& changes) {
  auto every = Statement::prepare(lock.conn(), kEveryPatientChange);
  if (!every) return std::unexpected(every.error());
  for (;;) {
    auto row = every->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
    changes.emplace(every->int64(0), every->text(1));
  }
}

// The change time of one patient, or nothing when the patient is gone.
class ChangeTimes {
 public:
  static Result<ChangeTimes> open(const DbLock& lock, bool one_pass) {
    ChangeTimes times;
    if (one_pass) {
      times.all_.emplace();
      if (auto r = read_every_change(lock, *times.all_); !r) return std::unexpected(r.error());
    } else {
      auto one = Statement::prepare(lock.conn(), kPatientUpdatedAt);
      if (!one) return std::unexpected(one.error());
      times.one_.emplace(std::move(*one));
    }
    return times;
  }

  Result<std::optional<std::string>> of(int64_t id) {
    if (!all_) {
      one_->reset();
      one_->bind(1, id);
      auto found = one_->step();
      if (!found) return std::unexpected(found.error());
      if (!*found) return std::optional<std::string>();
      return std::optional<std::string>(one_->text(0));
    }
    const auto it = all_->find(id);
    if (it == all_->end()) return std::optional<std::string>();
    return std::optional<std::string>(it->second);
  }

  // Every patient's, when they were read in one pass.
  const std::optional<Changes>& all() const { return all_; }

 private:
  std::optional<Statement> one_;
  std::optional<Changes> all_;
};

// One of the two document streams, newest date first.
class Stream {
 public:
  static Result<Stream> open(const DbLock& lock, const char* sql) {
    auto st = Statement::prepare(lock.conn(), sql);
    if (!st) return std::unexpected(st.error());
    Stream s(std::move(*st));
    if (auto r = s.advance(); !r) return std::unexpected(r.error());
    return s;
  }
  bool done() const { return !date_; }
  const std::string& date() const { return *date_; }
  int64_t patient() const { return patient_; }
  Result<void> advance() {
    auto row = st_.step();
    if (!row) return std::unexpected(row.error());
    if (*row) {
      date_ = st_.text(0);
      patient_ = st_.int64(1);
    } else {
      date_.reset();
    }
    return {};
  }

 private:
  explicit Stream(Statement st) : st_(std::move(st)) {}
  Statement st_;
  std::optional<std::string> date_;
  int64_t patient_ = 0;
};

// `ids` followed by the page's part of the patients never seen, by latest
// change and newest id; `visited` patients come before them in the order.
std::vector<int64_t> never_seen_page(std::vector<int64_t> ids,
                                     const Changes& changes,
                                     const std::unordered_set<int64_t>& known, int64_t offset,
                                     int64_t need, int64_t visited) {
  std::vector<Seen> never;
  for (const auto& [id, updated_at] : changes) {
    if (!known.contains(id)) never.push_back({{}, updated_at, id});
  }
  const int64_t first = std::max<int64_t>(offset - visited, 0);
  const int64_t last = std::min<int64_t>(need - visited, int64_t(never.size()));
  if (first >= last) return ids;
  const auto later = [](const Seen& a, const Seen& b) {
    if (a.updated_at != b.updated_at) return a.updated_at > b.updated_at;
    return a.id > b.id;
  };
  std::partial_sort(never.begin(), never.begin() + last, never.end(), later);
  for (int64_t i = first; i < last; ++i) ids.push_back(never[size_t(i)].id);
  return ids;
}

}  // namespace

Result<std::vector<int64_t>> recent_patient_ids(const DbLock& lock, int64_t limit, int64_t offset) {
  const int64_t need =
      offset > std::numeric_limits<int64_t>::max() - limit ? std::numeric_limits<int64_t>::max()
                                                           : offset + limit;
  auto prescriptions = Stream::open(lock, kPrescriptionsNewestFirst);
  if (!prescriptions) return std::unexpected(prescriptions.error());
  auto certificates = Stream::open(lock, kCertificatesNewestFirst);
  if (!certificates) return std::unexpected(certificates.error());
  auto changes = ChangeTimes::open(lock, need > kOnePassFrom);
  if (!changes) return std::unexpected(changes.error());

  // The first time a patient comes up, newest first, is the patient's latest
  // visit. Once the page is filled, the rest of that date still comes in: its
  // patients tie on the date and are ordered by their other keys.
  std::vector<Seen> seen;
  std::unordered_set<int64_t> known;
  std::optional<std::string> last_date;
  for (;;) {
    Stream* next = nullptr;
    if (!prescriptions->done()) next = &*prescriptions;
    if (!certificates->done() && (!next || certificates->date() > next->date())) {
      next = &*certificates;
    }
    if (!next) break;
    if (last_date && next->date() != *last_date) break;
    const int64_t id = next->patient();
    if (known.insert(id).second) {
      auto updated_at = changes->of(id);
      if (!updated_at) return std::unexpected(updated_at.error());
      if (*updated_at) {
        seen.push_back({next->date(), std::move(**updated_at), id});
        if (int64_t(seen.size()) >= need) last_date = next->date();
      }
    }
    if (auto r = next->advance(); !r) return std::unexpected(r.error());
  }
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
    if (a.last_visit != b.last_visit) return a.last_visit > b.last_visit;
    if (a.updated_at != b.updated_at) return a.updated_at > b.updated_at;
    return a.id > b.id;
  });

  std::vector<int64_t> ids;
  const int64_t visited = int64_t(seen.size());
  for (int64_t i = offset; i < std::min(need, visited); ++i) ids.push_back(seen[size_t(i)].id);
  if (last_date || need <= visited) return ids;

  // Every visited patient is known: the page goes on with the others, read in
  // one pass (an index on the change time would slow every import), unless
  // that pass was made already.
  if (changes->all()) {
    return never_seen_page(std::move(ids), *changes->all(), known, offset, need, visited);
  }
  Changes all;
  if (auto r = read_every_change(lock, all); !r) return std::unexpected(r.error());
  return never_seen_page(std::move(ids), all, known, offset, need, visited);
}

}  // namespace velmora
