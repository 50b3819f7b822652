#include "auth/protection_commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "auth/auth_file.h"
#include "auth/secret_hash.h"
#include "auth/protection_lock.h"
#include "testing/file_writes_fail.h"
#include "testing/finishes_within.h"
#include "testing/not_a_file.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotConfigured = "Aucune protection n'est configurée pour cette application.";
constexpr const char* kDisabled = "La protection de l'application est désactivée.";
constexpr const char* kAlreadyConfigured = "Une protection est déjà configurée pour cette application.";
constexpr const char* kLockStarted = "Trop de tentatives. Réessayez dans 60 secondes.";
constexpr const char* kUnreadableFile =
    "Le fichier de protection est illisible. Contactez votre administrateur.";
constexpr const char* kNotChecked =
    " Aucun code ne peut être vérifié tant que les tentatives ne peuvent pas être enregistrées.";
constexpr const char* kPin = "2580";
constexpr const char* kPassword = "Rhubarbe & 7 lunes";

// 2025-03-10T09:00:00Z, the moment most tests stand at.
constexpr int64_t kNow = 1741597200;

// One hash per code for the whole suite: Argon2 at full cost is slow on purpose.
const std::string& pin_hash() {
  static const std::string hash = *hash_secret(kPin);
  return hash;
}

class ProtectionCommands : public ::testing::Test {
 protected:
  ProtectionCommands() : clock_(WallTime{kNow, 0, 3600}), app_{dir_.path() / "data"} {}

  fs::path file() const { return app_.data_dir / "auth.json"; }

  std::string file_text() const {
    std::ifstream in(file(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  AuthRecord active_pin_record() const {
    AuthRecord r;
    r.enabled = true;
    r.method = "pin";
    r.hash = pin_hash();
    r.auto_lock_minutes = 10;
    r.updated_at = "2025-03-01T08:00:00Z";
    return r;
  }

  AuthRecord switched_off_record(uint32_t minutes = 25) const {
    AuthRecord r;
    r.auto_lock_minutes = minutes;
    r.updated_at = "2025-03-01T08:00:00Z";
    return r;
  }

  void store(const AuthRecord& r) { ASSERT_TRUE(save_auth_record(app_, r)); }

  AuthRecord stored() const {
    auto r = load_auth_record(app_);
    EXPECT_TRUE(r && *r);
    return r && *r ? **r : AuthRecord{};
  }

  Json ok(const std::string& command, const std::string& args = "{}") {
    const Answer answer = testing::call(app_, command, args);
    if (!answer) {
      ADD_FAILURE() << command << " " << args << " rejected: " << answer.error();
      return Json();
    }
    return Json::parse(*answer);
  }

  std::string refused(const std::string& command, const std::string& args = "{}") {
    const Answer answer = testing::call(app_, command, args);
    if (answer) {
      ADD_FAILURE() << command << " " << args << " answered " << *answer;
      return "";
    }
    return answer.error();
  }

  std::string verify(const std::string& secret) {
    const Answer answer = testing::call(app_, "verify_auth", Json{{"secret", secret}}.dump());
    return answer ? "ok" : answer.error();
  }

  testing::TempDir dir_;
  testing::FixedClock clock_;
  AppHandle app_;
};

TEST_F(ProtectionCommands, StatusWithoutFileWritesNothing) {
  const Answer answer = testing::call(app_, "get_auth_status");
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer,
            R"({"configured":false,"enabled":false,"method":null,"failedAttempts":0,)"
            R"("lockedUntil":null,"lockoutRemainingSeconds":0,"autoLockMinutes":10})");
  EXPECT_FALSE(fs::exists(app_.data_dir));
}

TEST_F(ProtectionCommands, FirstSetupCreatesTheRecord) {
  const Json status = ok("setup_auth", R"({"method":" PIN ","secret":"25 80"})");
  EXPECT_EQ(status.dump(),
            R"({"configured":true,"enabled":true,"method":"pin","failedAttempts":0,)"
            R"("lockedUntil":null,"lockoutRemainingSeconds":0,"autoLockMinutes":10})");
  const AuthRecord r = stored();
  EXPECT_EQ(r.version, 1u);
  EXPECT_EQ(r.updated_at, "2025-03-10T09:00:00Z");
  ASSERT_TRUE(r.hash);
  EXPECT_EQ(verify_hash(*r.hash, "2580"), HashCheck::kMatch);  // hashed without the space
}

TEST_F(ProtectionCommands, SetupChecksMethodAndCodeBeforeTheFile) {
  EXPECT_EQ(refused("setup_auth", R"({"method":"empreinte","secret":"2580"})"),
            "Méthode de protection invalide.");
  EXPECT_EQ(refused("setup_auth", R"({"method":"pin","secret":"123"})"),
            "Le code PIN doit contenir de 4 à 8 chiffres.");
  EXPECT_FALSE(fs::exists(file()));
  store(active_pin_record());
  // A weak code is reported before "already configured".
  EXPECT_EQ(refused("setup_auth", R"({"method":"password","secret":"password"})"),
            "Ce mot de passe est trop courant. Choisissez-en un autre.");
}

// Each command in each of the three states.
TEST_F(ProtectionCommands, FollowsTheStateTable) {
  enum class State { kNotConfigured, kActive, kSwitchedOff };
  struct Case {
    State state;
    const char* command;
    std::string args;
    const char* error;  // nullptr: answered with a status
    bool enabled_after;
    const char* method_after;
    uint32_t minutes_after;
  };
  const std::string pin_args = R"({"secret":"2580"})";
  const std::string change_args =
      Json{{"currentSecret", kPin}, {"newMethod", "password"}, {"newSecret", kPassword}}.dump();
  const std::string setup_args = R"({"method":"pin","secret":"4711"})";
  const std::string minutes_args = R"({"minutes":45})";
  const Case cases[] = {
      {State::kNotConfigured, "get_auth_status", "{}", nullptr, false, nullptr, 10},
      {State::kNotConfigured, "setup_auth", setup_args, nullptr, true, "pin", 10},
      {State::kNotConfigured, "verify_auth", pin_args, kNotConfigured},
      {State::kNotConfigured, "change_auth", change_args, kNotConfigured},
      {State::kNotConfigured, "disable_auth", pin_args, kNotConfigured},
      {State::kNotConfigured, "set_auto_lock_minutes", minutes_args, kNotConfigured},
      {State::kActive, "get_auth_status", "{}", nullptr, true, "pin", 10},
      {State::kActive, "setup_auth", setup_args, kAlreadyConfigured},
      {State::kActive, "verify_auth", pin_args, nullptr, true, "pin", 10},
      {State::kActive, "change_auth", change_args, nullptr, true, "password", 10},
      {State::kActive, "disable_auth", pin_args, nullptr, false, nullptr, 10},
      {State::kActive, "set_auto_lock_minutes", minutes_args, nullptr, true, "pin", 45},
      {State::kSwitchedOff, "get_auth_status", "{}", nullptr, false, nullptr, 25},
      {State::kSwitchedOff, "setup_auth", setup_args, nullptr, true, "pin", 25},
      {State::kSwitchedOff, "verify_auth", pin_args, kDisabled},
      {State::kSwitchedOff, "change_auth", change_args, kDisabled},
      {State::kSwitchedOff, "disable_auth", pin_args, kDisabled},
      {State::kSwitchedOff, "set_auto_lock_minutes", minutes_args, nullptr, false, nullptr, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " in state " + std::to_string(int(c.state)));
    fs::remove_all(app_.data_dir);
    if (c.state == State::kActive) store(active_pin_record());
    if (c.state == State::kSwitchedOff) store(switched_off_record());
    const std::string before = file_text();

    const Answer answer = testing::call(app_, c.command, c.args);
    if (c.error) {
      ASSERT_FALSE(answer) << *answer;
      EXPECT_EQ(answer.error(), c.error);
      EXPECT_EQ(file_text(), before);
      continue;
    }
    ASSERT_TRUE(answer) << answer.error();
    const Json status = Json::parse(*answer);
    EXPECT_EQ(status["configured"], c.state != State::kNotConfigured || c.enabled_after);
    EXPECT_EQ(status["enabled"], c.enabled_after);
    EXPECT_EQ(status["method"], c.method_after ? Json(c.method_after) : Json(nullptr));
    EXPECT_EQ(status["autoLockMinutes"], c.minutes_after);
    if (c.state == State::kNotConfigured && !c.enabled_after) {
      EXPECT_FALSE(fs::exists(file()));
    } else {
      // What was answered is what is on file.
      const AuthRecord r = stored();
      EXPECT_EQ(r.enabled, c.enabled_after);
      EXPECT_EQ(r.auto_lock_minutes, c.minutes_after);
    }
  }
}

TEST_F(ProtectionCommands, LocksAfterFiveFailuresAndCountsAgainAfterTheLock) {
  store(active_pin_record());
  clock_.set(WallTime{kNow, 400'000'000, 3600});
  // Real mismatches and codes that break the rules count alike.
  EXPECT_EQ(verify("1357"), "Code incorrect. 4 tentatives restantes.");
  EXPECT_EQ(verify("258"), "Code incorrect. 3 tentatives restantes.");
  EXPECT_EQ(verify("abcd"), "Code incorrect. 2 tentatives restantes.");
  EXPECT_EQ(verify("1357"), "Code incorrect. 1 tentative restante.");
  EXPECT_EQ(stored().failed_attempts, 4u);
  EXPECT_EQ(verify("12"), kLockStarted);

  const AuthRecord locked = stored();
  EXPECT_EQ(locked.failed_attempts, 5u);
  ASSERT_TRUE(locked.locked_until);
  EXPECT_EQ(*locked.locked_until, "2025-03-10T09:01:00Z");  // whole seconds
  const Json status = ok("get_auth_status");
  EXPECT_EQ(status["lockoutRemainingSeconds"], 59);
  EXPECT_EQ(status["failedAttempts"], 5);

  // While the lock runs nothing is counted or written, and even the right
  // code is refused.
  const std::string during = file_text();
  struct Wait {
    int64_t seconds;
    uint32_t nanos;
    const char* message;
  };
  const Wait waits[] = {
      {kNow + 10, 0, "Trop de tentatives. Réessayez dans 50 secondes."},
      {kNow + 57, 100'000'000, "Trop de tentatives. Réessayez dans 2 secondes."},  // 2.9 s left
      {kNow + 58, 600'000'000, "Trop de tentatives. Réessayez dans 1 seconde."},   // 1.4 s left
      {kNow + 59, 700'000'000, "Trop de tentatives. Réessayez dans 1 seconde."},   // 0.3 s left
  };
  for (const Wait& w : waits) {
    clock_.set(WallTime{w.seconds, w.nanos, 3600});
    EXPECT_EQ(verify("1357"), w.message);
    EXPECT_EQ(verify(kPin), w.message);
  }
  EXPECT_EQ(file_text(), during);

  // Once it has run out, the counter starts again from zero.
  clock_.set(WallTime{kNow + 60, 0, 3600});
  EXPECT_EQ(verify("1357"), "Code incorrect. 4 tentatives restantes.");
  EXPECT_FALSE(stored().locked_until);
  EXPECT_EQ(verify(kPin), "ok");
  EXPECT_EQ(stored().failed_attempts, 0u);
}

// The status never writes, so that it answers on a full disk too: an expired
// lock is reported as cleared and stays on file until the next write.
TEST_F(ProtectionCommands, StatusReportsAnExpiredLockAsClearedButNotAnUnreadableOne) {
  AuthRecord r = active_pin_record();
  r.failed_attempts = 5;
  r.locked_until = "2025-03-10T10:00:30+01:00";  // 30 s from now, another offset
  store(r);
  EXPECT_EQ(ok("get_auth_status")["lockoutRemainingSeconds"], 30);
  clock_.advance_seconds(30);
  const std::string expired = file_text();
  const Json cleared = ok("get_auth_status");
  EXPECT_EQ(cleared["lockedUntil"], nullptr);
  EXPECT_EQ(cleared["failedAttempts"], 0);
  EXPECT_EQ(cleared["lockoutRemainingSeconds"], 0);
  EXPECT_EQ(file_text(), expired);
  // The next write clears it on file, whichever command makes it.
  ok("set_auto_lock_minutes", R"({"minutes":15})");
  EXPECT_FALSE(stored().locked_until);
  EXPECT_EQ(stored().failed_attempts, 0u);
  store(r);
  EXPECT_EQ(verify("1357"), "Code incorrect. 4 tentatives restantes.");
  EXPECT_FALSE(stored().locked_until);
  EXPECT_EQ(stored().failed_attempts, 1u);

  r.failed_attempts = 2;
  r.locked_until = "bientôt";
  store(r);
  const Json odd = ok("get_auth_status");
  EXPECT_EQ(odd["lockedUntil"], "bientôt");
  EXPECT_EQ(odd["lockoutRemainingSeconds"], 0);
  EXPECT_EQ(stored().locked_until, "bientôt");
  // It is no lock: the next wrong code counts on, and a right one clears it.
  EXPECT_EQ(verify("1357"), "Code incorrect. 2 tentatives restantes.");
  EXPECT_EQ(verify(kPin), "ok");
  EXPECT_FALSE(stored().locked_until);
}

// Five wrong codes while the clock was a year ahead, then the clock put
// right: the lock still ends at most 60 seconds from now.
TEST_F(ProtectionCommands, ALockSetByAClockAheadEndsWithinTheLockout) {
  AuthRecord r = active_pin_record();
  r.failed_attempts = 5;
  r.locked_until = format_utc_timestamp(kNow + 365 * 24 * 3600 + 60);
  store(r);
  const std::string on_file = file_text();
  const Json status = ok("get_auth_status");
  EXPECT_EQ(status["lockoutRemainingSeconds"], 60);
  EXPECT_EQ(status["lockedUntil"], format_utc_timestamp(kNow + 60));
  EXPECT_EQ(file_text(), on_file);  // the status still writes nothing

  // Asking again does not push the end further.
  clock_.advance_seconds(20);
  EXPECT_EQ(ok("get_auth_status")["lockoutRemainingSeconds"], 40);
  EXPECT_EQ(verify(kPin), "Trop de tentatives. Réessayez dans 40 secondes.");
  EXPECT_EQ(refused("disable_auth", Json{{"secret", kPin}}.dump()),
            "Trop de tentatives. Réessayez dans 40 secondes.");
  clock_.advance_seconds(40);
  EXPECT_EQ(verify(kPin), "ok");
  EXPECT_FALSE(stored().locked_until);
  EXPECT_EQ(stored().failed_attempts, 0u);
}

// The bounded end is what the next write stores.
TEST_F(ProtectionCommands, TheNextWriteStoresTheBoundedLock) {
  AuthRecord r = active_pin_record();
  r.failed_attempts = 5;
  r.locked_until = "2026-03-10T09:00:00Z";
  store(r);
  ok("set_auto_lock_minutes", R"({"minutes":15})");
  EXPECT_EQ(stored().locked_until, format_utc_timestamp(kNow + 60));
  EXPECT_EQ(stored().auto_lock_minutes, 15u);
  // A lock of exactly the lockout's length is left as it is.
  r.locked_until = format_utc_timestamp(kNow + 60);
  store(r);
  clock_.advance_seconds(1);
  ok("set_auto_lock_minutes", R"({"minutes":20})");
  EXPECT_EQ(stored().locked_until, format_utc_timestamp(kNow + 60));
}

TEST_F(ProtectionCommands, ChangeCountsAWrongCurrentCodeAndKeepsTheOldOneOnARefusal) {
  store(active_pin_record());
  EXPECT_EQ(refused("change_auth", R"({"currentSecret":"1357","newMethod":"pin","newSecret":"1"})"),
            "Code incorrect. 4 tentatives restantes.");
  EXPECT_EQ(stored().failed_attempts, 1u);

  EXPECT_EQ(refused("change_auth", R"({"currentSecret":"2580","newMethod":"pin","newSecret":"1234"})"),
            "Ce code PIN est trop simple. Choisissez une combinaison moins évidente.");
  EXPECT_EQ(refused("change_auth", R"({"currentSecret":"2580","newMethod":"code","newSecret":"4711"})"),
            "Méthode de protection invalide.");
  const AuthRecord kept = stored();
  EXPECT_EQ(kept.failed_attempts, 0u);  // the right current code reset it
  EXPECT_EQ(kept.hash, pin_hash());

  const Json changed = ok("change_auth", Json{{"currentSecret", kPin},
                                              {"newMethod", "Password"},
                                              {"newSecret", kPassword}}.dump());
  EXPECT_EQ(changed["method"], "password");
  EXPECT_EQ(verify(kPin), "Code incorrect. 4 tentatives restantes.");
  EXPECT_EQ(verify(kPassword), "ok");
}

TEST_F(ProtectionCommands, DelayIsKeptAcrossSwitchingOffAndOn) {
  AuthRecord r = active_pin_record();
  r.auto_lock_minutes = 30;
  store(r);
  const Json off = ok("disable_auth", R"({"secret":"2580"})");
  EXPECT_EQ(off["configured"], true);
  EXPECT_EQ(off["enabled"], false);
  EXPECT_EQ(off["method"], nullptr);
  EXPECT_EQ(off["autoLockMinutes"], 30);
  const AuthRecord stored_off = stored();
  EXPECT_FALSE(stored_off.hash);
  EXPECT_FALSE(stored_off.method);
  EXPECT_EQ(ok("setup_auth", R"({"method":"pin","secret":"4711"})")["autoLockMinutes"], 30);

  // A delay beyond the limit, from a hand-edited file, is reported and carried
  // over as 120.
  store(switched_off_record(500));
  EXPECT_EQ(ok("get_auth_status")["autoLockMinutes"], 120);
  ok("setup_auth", R"({"method":"pin","secret":"4711"})");
  EXPECT_EQ(stored().auto_lock_minutes, 120u);
}

TEST_F(ProtectionCommands, DelayIsCheckedForRange) {
  EXPECT_EQ(refused("set_auto_lock_minutes", R"({"minutes":121})"),
            "Le délai de verrouillage ne peut pas dépasser 120 minutes.");
  EXPECT_EQ(refused("set_auto_lock_minutes", R"({"minutes":120})"), kNotConfigured);
  store(switched_off_record());
  EXPECT_EQ(ok("set_auto_lock_minutes", R"({"minutes":120})")["autoLockMinutes"], 120);
  EXPECT_EQ(ok("set_auto_lock_minutes", R"({"minutes":0})")["autoLockMinutes"], 0);
  const std::string before = file_text();
  for (const char* args : {R"({"minutes":121})", R"({"minutes":-1})", R"({"minutes":1.5})",
                           R"({"minutes":"5"})", "{}"}) {
    EXPECT_FALSE(testing::call(app_, "set_auto_lock_minutes", args)) << args;
  }
  EXPECT_EQ(file_text(), before);
}

TEST_F(ProtectionCommands, HandEditedRecordsAreTreatedSafely) {
  // A hash that is no PHC string: the check is refused and not counted.
  AuthRecord garbled = active_pin_record();
  garbled.hash = "not a hash";
  store(garbled);
  const std::string before = file_text();
  EXPECT_EQ(verify(kPin), "La protection enregistrée est illisible.");
  EXPECT_EQ(file_text(), before);
  // A hash far costlier than the program's own (4 GiB, 3,000 passes) is
  // refused at once as damaged, by every check, and the status still answers.
  AuthRecord costly = active_pin_record();
  costly.hash = "$argon2id$v=19$m=4194304,t=3000,p=1" + pin_hash().substr(pin_hash().find("$", 28));
  store(costly);
  const std::string costly_text = file_text();
  EXPECT_EQ(verify(kPin), "La protection enregistrée est illisible.");
  EXPECT_EQ(refused("disable_auth", R"({"secret":"2580"})"), "La protection enregistrée est illisible.");
  EXPECT_EQ(ok("get_auth_status")["enabled"], true);
  EXPECT_EQ(file_text(), costly_text);
  store(garbled);
  // A code that breaks the rules never reaches the hash, so it is counted.
  EXPECT_EQ(verify("12"), "Code incorrect. 4 tentatives restantes.");

  // A counter at its largest value stays there, and still locks.
  AuthRecord saturated = active_pin_record();
  saturated.failed_attempts = 4294967295u;
  store(saturated);
  EXPECT_EQ(verify("12"), kLockStarted);
  EXPECT_EQ(stored().failed_attempts, 4294967295u);
}

// Each command in front of a record that can't be used: the answer is the
// reading failure (the page's error screen), never "switched off" or "never
// configured", and the file stays as it is. None of them blocks on a file
// that is no file.
TEST_F(ProtectionCommands, UnreadableRecordsAreNeverReplaced) {
  enum class Kind { kText, kDanglingLink, kFifo, kLinkToDevZero };
  struct Case {
    const char* what;
    Kind kind;
    std::string text;  // written as auth.json for kText
    std::string message;
  };
  const std::string record_tail =
      R"("failedAttempts": 0, "autoLockMinutes": 10, "updatedAt": "2025-03-01T08:00:00Z"})";
  const std::string not_a_file = "Impossible de lire la protection : ce n'est pas un fichier ordinaire.";
  const Case cases[] = {
      {"an empty object", Kind::kText, "{}", kUnreadableFile},
      {"on with a null hash", Kind::kText,
       R"({"version": 1, "enabled": true, "method": "pin", "hash": null, )" + record_tail,
       kUnreadableFile},
      {"on without a hash", Kind::kText,
       R"({"version": 1, "enabled": true, "method": "pin", )" + record_tail, kUnreadableFile},
      {"on without a method", Kind::kText,
       R"({"version": 1, "enabled": true, "hash": ")" + pin_hash() + R"(", )" + record_tail,
       kUnreadableFile},
      {"a link that leads nowhere", Kind::kDanglingLink, "",
       "Impossible de lire la protection : le lien symbolique ne mène à aucun fichier."},
      {"a FIFO", Kind::kFifo, "", not_a_file},
      {"a link to /dev/zero", Kind::kLinkToDevZero, "", not_a_file},
  };
  const std::string commands[][2] = {
      {"get_auth_status", "{}"},
      {"setup_auth", R"({"method":"pin","secret":"4711"})"},
      {"verify_auth", R"({"secret":"2580"})"},
      {"change_auth", R"({"currentSecret":"2580","newMethod":"pin","newSecret":"4711"})"},
      {"disable_auth", R"({"secret":"2580"})"},
      {"set_auto_lock_minutes", R"({"minutes":5})"},
  };
  for (const Case& c : cases) {
    for (const auto& [command, args] : commands) {
      SCOPED_TRACE(std::string(c.what) + ", " + command);
      fs::remove_all(app_.data_dir);
      fs::create_directories(app_.data_dir);
      switch (c.kind) {
        case Kind::kText:
          std::ofstream(file()) << c.text;
          break;
        case Kind::kDanglingLink:
          fs::create_symlink(app_.data_dir / "gone.json", file());
          break;
        case Kind::kFifo:
          ASSERT_TRUE(testing::make_not_a_file(file(), testing::NotAFile::kFifo));
          break;
        case Kind::kLinkToDevZero:
          ASSERT_TRUE(testing::make_not_a_file(file(), testing::NotAFile::kLinkToDevZero));
          break;
      }
      const auto answer = testing::finishes_within(
          10, [app = app_, command, args] { return testing::call(app, command, args); });
      ASSERT_TRUE(answer) << "the command did not return";
      ASSERT_FALSE(*answer) << **answer;
      // The reason names the file, for whoever looks after the computer.
      EXPECT_EQ(answer->error(), c.message + " Fichier : " + file().string());
      switch (c.kind) {
        case Kind::kText:
          EXPECT_EQ(file_text(), c.text);
          break;
        case Kind::kDanglingLink:
          EXPECT_TRUE(fs::is_symlink(file()));
          EXPECT_FALSE(fs::exists(app_.data_dir / "gone.json"));
          break;
        case Kind::kFifo:
          EXPECT_TRUE(fs::is_fifo(file()));
          break;
        case Kind::kLinkToDevZero:
          EXPECT_EQ(fs::read_symlink(file()), "/dev/zero");
          break;
      }
    }
  }
}

// An auth.lock that is a FIFO fails every command that changes the record,
// at once and with a message of its own; the status, which only reads, still
// answers.
TEST_F(ProtectionCommands, ALockFileThatIsAFifoFailsTheChanges) {
  store(active_pin_record());
  ASSERT_TRUE(testing::make_not_a_file(app_.data_dir / kProtectionLockFileName,
                                       testing::NotAFile::kFifo));
  const std::string before = file_text();
  const std::string commands[][2] = {
      {"setup_auth", R"({"method":"pin","secret":"4711"})"},
      {"verify_auth", R"({"secret":"2580"})"},
      {"verify_auth", R"({"secret":"1357"})"},
      {"change_auth", R"({"currentSecret":"2580","newMethod":"pin","newSecret":"4711"})"},
      {"disable_auth", R"({"secret":"2580"})"},
      {"set_auto_lock_minutes", R"({"minutes":5})"},
  };
  for (const auto& [command, args] : commands) {
    SCOPED_TRACE(command + " " + args);
    const auto answer = testing::finishes_within(
        10, [app = app_, command, args] { return testing::call(app, command, args); });
    ASSERT_TRUE(answer) << "the command did not return";
    ASSERT_FALSE(*answer) << **answer;
    EXPECT_EQ(answer->error(),
              "Impossible de verrouiller la protection : auth.lock n'est pas un fichier ordinaire.");
  }
  EXPECT_EQ(file_text(), before);
  EXPECT_EQ(ok("get_auth_status")["enabled"], true);
}

// On a full disk a check or a status leaves the file alone (same inode, same
// text): what a check must record is kept in memory and answered as usual;
// a change the doctor asked for fails with the write's message.
TEST_F(ProtectionCommands, WritesOnlyWhatChanges) {
  struct Case {
    const char* what;
    uint32_t failed_attempts;
    std::optional<std::string> locked_until;
    const char* command;
    std::string args;
    const char* answer;  // nullptr: a status
  };
  const char* kFull = "Impossible d'enregistrer la protection : File too large";
  const std::string unrecorded = std::string(kFull) + "." + kNotChecked;
  const char* kUnrecorded = unrecorded.c_str();
  const Case cases[] = {
      // Every check writes its attempt before it looks at the code.
      {"the right code, nothing to clear", 0, std::nullopt, "verify_auth", R"({"secret":"2580"})",
       kUnrecorded},
      {"the status", 2, std::nullopt, "get_auth_status", "{}", nullptr},
      {"the status during a lock", 5, "2025-03-10T09:00:30Z", "get_auth_status", "{}", nullptr},
      {"the status with a lock that is no date", 1, "bientôt", "get_auth_status", "{}", nullptr},
      {"the same delay again", 0, std::nullopt, "set_auto_lock_minutes", R"({"minutes":10})",
       nullptr},
      {"a check during a lock", 5, "2025-03-10T09:00:30Z", "verify_auth", R"({"secret":"2580"})",
       "Trop de tentatives. Réessayez dans 30 secondes."},
      {"the right code with failures to clear", 2, std::nullopt, "verify_auth",
       R"({"secret":"2580"})", kUnrecorded},
      {"the status with an expired lock", 5, "2025-03-10T08:59:00Z", "get_auth_status", "{}",
       nullptr},
      {"the right code after an expired lock", 5, "2025-03-10T08:59:00Z", "verify_auth",
       R"({"secret":"2580"})", kUnrecorded},
      {"a wrong code", 0, std::nullopt, "verify_auth", R"({"secret":"1357"})", kUnrecorded},
      {"another delay", 0, std::nullopt, "set_auto_lock_minutes", R"({"minutes":20})", kFull},
      {"switching off", 0, std::nullopt, "disable_auth", R"({"secret":"2580"})", kUnrecorded},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own: what a failed write kept in memory stays with it.
    app_.data_dir = dir_.path() / ("case" + std::to_string(index++));
    AuthRecord r = active_pin_record();
    r.failed_attempts = c.failed_attempts;
    r.locked_until = c.locked_until;
    store(r);
    // The lock file exists from the first configuration on.
    ASSERT_TRUE(ProtectionLock::hold(app_));
    struct stat before_stat{};
    ASSERT_EQ(::stat(file().c_str(), &before_stat), 0);
    const std::string before = file_text();

    Answer answer;
    {
      testing::FileWritesFail full;
      answer = testing::call(app_, c.command, c.args);
    }
    if (c.answer) {
      ASSERT_FALSE(answer) << *answer;
      EXPECT_EQ(answer.error(), c.answer);
    } else {
      EXPECT_TRUE(answer) << answer.error();
    }
    struct stat after_stat{};
    ASSERT_EQ(::stat(file().c_str(), &after_stat), 0);
    EXPECT_EQ(after_stat.st_ino, before_stat.st_ino);
    EXPECT_EQ(file_text(), before);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(app_.data_dir)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"auth.json", "auth.lock"}));
  }
}

// The lockout holds when auth.json can't be written, across a restart too:
// no code is looked at before its attempt is on file, so a full disk gives
// no guess that a restart would forget, and the file keeps every one that
// was counted. A step answers "status <failedAttempts>
// <lockoutRemainingSeconds>" for get_auth_status.
TEST_F(ProtectionCommands, NoCodeIsCheckedWhileItsAttemptCannotBeWritten) {
  struct Step {
    const char* secret;  // nullptr: get_auth_status
    std::string answer;
    bool disk_full = true;
    int64_t advance_seconds = 0;  // before the step
  };
  struct Case {
    const char* what;
    uint32_t failed_attempts;
    std::optional<std::string> locked_until;
    std::vector<Step> steps;
    uint32_t failures_on_file;
  };
  const std::string unrecorded =
      "Impossible d'enregistrer la protection : File too large." + std::string(kNotChecked);
  std::vector<Step> guesses = {{"1357", "Code incorrect. 1 tentative restante.", false}};
  while (guesses.size() < 20) guesses.push_back({"4321", unrecorded});
  guesses.push_back({kPin, unrecorded});
  guesses.push_back({"12", unrecorded});  // one that breaks the rules
  guesses.push_back({nullptr, "status 4 0"});
  guesses.push_back({"1357", kLockStarted, false});

  const Case cases[] = {
      {"guesses on a full disk are refused unseen; the fifth recorded one locks", 3, std::nullopt,
       guesses, 5},
      {"the right code is refused too, and unlocks once the disk has room", 2, std::nullopt,
       {{kPin, unrecorded}, {nullptr, "status 2 0"}, {kPin, "ok", false}, {nullptr, "status 0 0"}},
       0},
      {"a running lock is told as usual", 5, "2025-03-10T09:00:30Z",
       {{kPin, "Trop de tentatives. Réessayez dans 30 secondes."}}, 5},
      {"after an expired lock, counting starts again once written", 5, "2025-03-10T08:59:00Z",
       {{"1357", unrecorded}, {nullptr, "status 0 0"}, {"1357", "Code incorrect. 4 tentatives restantes.", false}},
       1},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app_.data_dir = dir_.path() / ("case" + std::to_string(index++));
    clock_.set(WallTime{kNow, 0, 3600});
    AuthRecord r = active_pin_record();
    r.failed_attempts = c.failed_attempts;
    r.locked_until = c.locked_until;
    store(r);
    ASSERT_TRUE(ProtectionLock::hold(app_));
    int step_number = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(++step_number));
      clock_.advance_seconds(step.advance_seconds);
      std::optional<testing::FileWritesFail> full;
      if (step.disk_full) full.emplace();
      std::string answer;
      if (step.secret) {
        answer = verify(step.secret);
      } else {
        const Answer status = testing::call(app_, "get_auth_status");
        answer = status ? "status " + Json::parse(*status)["failedAttempts"].dump() + " " +
                              Json::parse(*status)["lockoutRemainingSeconds"].dump()
                        : status.error();
      }
      full.reset();
      EXPECT_EQ(answer, step.answer);
    }
    // What a restart would read.
    EXPECT_EQ(stored().failed_attempts, c.failures_on_file);
  }
}

// Two copies of the program checking codes on one folder at the same time
// (two threads, each with its own handle and lock descriptor): every wrong
// code is counted, so five of them lock, whoever sent them.
TEST_F(ProtectionCommands, TwoCopiesCountEveryWrongCode) {
  store(active_pin_record());
  constexpr int kAttemptsEach = 4;
  std::vector<std::string> answers[2];
  auto copy = [this, &answers](int which) {
    const AppHandle own{app_.data_dir};
    for (int i = 0; i < kAttemptsEach; ++i) {
      auto r = verify_auth(own, "1357");
      answers[which].push_back(r ? "ok" : r.error().message);
    }
  };
  std::thread first(copy, 0), second(copy, 1);
  first.join();
  second.join();

  std::vector<std::string> all = answers[0];
  all.insert(all.end(), answers[1].begin(), answers[1].end());
  std::sort(all.begin(), all.end());
  const std::string running = "Trop de tentatives. Réessayez dans 60 secondes.";
  std::vector<std::string> expected = {
      "Code incorrect. 1 tentative restante.",  "Code incorrect. 2 tentatives restantes.",
      "Code incorrect. 3 tentatives restantes.", "Code incorrect. 4 tentatives restantes.",
      kLockStarted, running, running, running};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
  const AuthRecord r = stored();
  EXPECT_EQ(r.failed_attempts, 5u);
  EXPECT_EQ(r.locked_until, "2025-03-10T09:01:00Z");
}

TEST_F(ProtectionCommands, ArgumentsAreDecodedBeforeTheFileIsRead) {
  store(active_pin_record());
  EXPECT_FALSE(testing::call(app_, "change_auth", R"({"currentSecret":"1357","newMethod":"pin"})"));
  EXPECT_FALSE(testing::call(app_, "verify_auth", R"({"secret":2580})"));
  EXPECT_EQ(stored().failed_attempts, 0u);
}

}  // namespace
}  // namespace velmora
