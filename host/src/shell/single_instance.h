// One running copy per data folder.
//
// The first copy holds an advisory lock (flock) on `velmora.lock` in the data
// folder for its whole life and listens on the local socket `velmora.sock`
// beside it. A later copy that finds the lock held asks the holder, over that
// socket, to bring its window to the front, and ends without opening the
// database. The lock lives in the kernel and goes with the process however it
// ends, so a killed copy never keeps the next one out; both files hold nothing.
// No session bus is needed.
#pragma once

#include <filesystem>
#include <string>

namespace velmora {

inline constexpr const char* kInstanceLockName = "velmora.lock";
inline constexpr const char* kInstanceSocketName = "velmora.sock";

enum class Claim {
  sole,     // this process holds the lock until it ends
  taken,    // another running copy holds it
  unguarded, // the lock cannot be had at all (the folder cannot be made or
             // written): the start goes on, and the database step reports the
             // folder's fault in its own words
  not_a_file // something other than a regular file stands in the lock file's
             // place (a folder, a link, a FIFO): the start cannot tell whether
             // another copy runs, and does not go on
};

// Makes `data_dir` when missing and takes its lock, without waiting, on a
// read-write descriptor or, when the file only opens for reading, a read-only
// one.
Claim claim_data_folder(const std::filesystem::path& data_dir);

// Answers, on the main loop, each later copy's request: `present` runs with
// the copy's start-up notification id (empty when it had none), then the copy
// is told it was done. The request is read as it arrives, never waited for: a
// caller that has not sent its whole line within a second is dropped. Call once, after a `sole` claim. False when the socket
// cannot be set up (a path too long for a local socket, for one): this copy
// runs, and a later one then shows its message instead.
bool serve_later_copies(const std::filesystem::path& data_dir,
                        void (*present)(const std::string& startup_id));

// Asks the copy that holds the lock to come to the front; true once it has
// answered that it did. Waits a few seconds at most, for a copy that has the
// lock but is not serving yet.
bool ask_running_copy_to_present(const std::filesystem::path& data_dir,
                                 const std::string& startup_id);

}  // namespace velmora
