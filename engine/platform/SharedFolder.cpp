/*
 * Decides whether an entry in a folder that anyone may write and that has the sticky bit may be
 * used. IsShared tests the folder's bits, FolderHolding finds the folder from the name's text, and
 * StrangersEntryReason returns a message only when the entry's owner is neither the running user
 * nor the folder's owner.
 */
#include "engine/platform/SharedFolder.h"

#include <cstdio>
#include <unistd.h>

namespace Engine::Platform {

namespace {

bool IsShared(const struct stat& folder)
{
    // Both bits are needed: mode 1777 counts as shared, 0777 does not.
    return (folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) != 0;
}

std::string FolderHolding(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    // For "a/b" this gives "a/", keeping the slash; "/x" gives "/", and a bare name gives ".".
    return slash == std::string::npos ? "." : name.substr(0, slash + 1);
}

} // namespace

std::string StrangersEntryReason(const std::string& subject, const std::string& name, const struct stat& entry)
{
    struct stat folder {};
    const uid_t me = ::geteuid();
    // The running user's own entry passes before any stat is made, and a folder that cannot be
    // looked at counts as not shared, so the entry passes.
    if (entry.st_uid == me || ::stat(FolderHolding(name).c_str(), &folder) != 0 || !IsShared(folder) ||
        entry.st_uid == folder.st_uid)
        return {};
    const bool link = S_ISLNK(entry.st_mode);
    char mode[8];
    // Four octal digits of the folder's mode, sticky bit included, for example 1777.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(folder.st_mode & 07777));
    return subject + " is a " + (link ? "symbolic link" : "file") + " of uid " + std::to_string(entry.st_uid) +
           " in a folder that anyone may write and that has the sticky bit (mode " + mode + ", uid " +
           std::to_string(folder.st_uid) + "): only a " + (link ? "link" : "file") + " of uid " +
           std::to_string(me) + " or of the folder's owner is " + (link ? "followed" : "written") + " there";
}

} // namespace Engine::Platform
