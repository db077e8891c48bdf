// What the tests of hostile folders share: other users' files and links, planted as those
// users would plant them (the test runs as root), a snapshot of what must not change, and
// what a test asks of a file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <map>
#include <string>

namespace quillmere {

inline constexpr uid_t kOtherUser = 65534;
inline constexpr uid_t kThirdUser = 65533;

// A step of a test's own set-up that fails ends the test, as ScratchFolder's do.
void Must(bool done, const std::string& what);

void OwnedBy(const std::string& path, uid_t user);

// A link at `link` to `to`, as `owner` would plant it.
void PlantLink(const std::string& to, const std::string& link, uid_t owner);

// What must stay of a file that nothing may touch: which file it is, its kind, mode, owner,
// links and modification time, and its bytes or where it points.
std::string Snapshot(const std::string& path);

// Every name in `folder`, with its Snapshot.
std::map<std::string, std::string> Snapshots(const std::string& folder);

// The status of `path`, its last link not followed; a test that asks of a missing file fails.
struct stat StatOf(const std::string& path);

// Every extended attribute of `path` (an ACL is one), by name.
std::map<std::string, std::string> Attributes(const std::string& path);

// Whether the shell ran `command` and it succeeded.
bool Shell(const std::string& command);

}  // namespace quillmere
