#pragma once
// One session at a time on a drive folder. Two sessions on one drive C:
// would each write their groups over the other's and run each other's
// PROGRAM.BAT, so a session claims the folder of every drive it may change
// before it writes anything, and a second session on one of them is refused.
// The claim is the kernel's lock on the open folder: it ends with the process
// that holds it, however that ends (kill -9, power loss), and the next start
// takes the folder over.

#include <string>

namespace host {

// Claims `folder` for this process until it ends. False when another process
// holds it, with the message that names that process (its id, where the
// kernel tells it).
bool ClaimDriveFolder(char letter, const std::string& folder, std::string* refusal);

} // namespace host
