#pragma once
#include <string>
#include <sys/stat.h>

namespace Engine::Platform {

// In a folder that anyone may write and that has the sticky bit, as the
// system's shared temporary folder, any user may put something at a name
// before the game saves there: a file open to all, to read what is saved
// into it, or a link that leads the save into a private file of the
// player's elsewhere. The system refuses those to its own opens
// (protected_regular, protected_symlinks); the save follows links itself
// and opens without O_CREAT, so it keeps the same rule: there only a file
// or link of the running user or of the folder's owner is used. `entry` is
// what stands at `name` itself, not followed; `subject` names it in the
// message. Returns "", or why it is not used.
std::string StrangersEntryReason(const std::string& subject, const std::string& name, const struct stat& entry);

} // namespace Engine::Platform
