#include "engine/platform/FileSizeSignal.h"
#include "engine/platform/PrivateTemporary.h"
#include "engine/platform/ReplaceFile.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Engine::Platform::ReplaceFileContents;
using Engine::Platform::Replacement;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Root may give a file any group and write any file, so what a player meets
// in a folder shared with other users shows only in a process that is not
// root: the save runs in a child that has become nobody, under a file-size
// limit of `mostBytes`, and hands back what became of it.
Replacement SavedAsNobody(const std::string& path, const std::string& text, rlim_t mostBytes = RLIM_INFINITY)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {"no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const rlimit limit{mostBytes, RLIM_INFINITY};
        std::string said = "the child could not become nobody";
        if (setgroups(0, nullptr) == 0 && setgid(kNoGroup) == 0 && setuid(kNobody) == 0 &&
            setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            Engine::Platform::IgnoreFileSizeSignal();
            const Replacement saved = Engine::Platform::ReplaceFileContents(path, text);
            said = (saved.fileChanged ? "1" : "0") + saved.failure;
        }
        const bool sent = write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    std::string said;
    char chunk[512];
    for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (said.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"the child said nothing"};
    return {said.substr(1), said[0] == '1'};
}

class SavedByAnotherUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "acting as another user takes root";
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(chown(folder.c_str(), kNobody, kNoGroup), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void PlaceFile(const std::string& text, uid_t owner, gid_t group, mode_t mode) const
    {
        WriteFileText(path, text);
        ASSERT_EQ(chown(path.c_str(), owner, group), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }

    struct stat Status() const
    {
        struct stat status {};
        stat(path.c_str(), &status);
        return status;
    }

    const std::string folder = MakeTempFolder("solvane-replace");
    const std::string path = folder + "/config";
};

// A file of the user's own in a group the user is not in: the new file
// cannot be given that group, so the group's readers lose it rather than the
// user's own group gaining it.
TEST_F(SavedByAnotherUser, AGroupThatCannotBeGivenLosesItsBitsRatherThanPassThemOn)
{
    PlaceFile("old", kNobody, 0, 0640);
    const Replacement saved = SavedAsNobody(path, "new");
    EXPECT_EQ(saved.failure, "");
    EXPECT_EQ(ReadFileText(path), "new");
    EXPECT_EQ(Status().st_uid, kNobody);
    EXPECT_EQ(Status().st_gid, kNoGroup);
    EXPECT_EQ(Status().st_mode & 07777, 0600u);
}

// Another user's file that everybody may write is written where it stands,
// so a write the size limit cuts short leaves new text over part of the
// old: the save must say the old file is no longer what it was. One cut
// before its first byte has changed nothing.
TEST_F(SavedByAnotherUser, AWriteInPlaceCutShortSaysTheOldTextIsPartlyOverwritten)
{
    const std::string old(3000, 'o');
    const std::string text(3000, 'n');
    PlaceFile(old, 0, 0, 0666);
    Replacement saved = SavedAsNobody(path, text, 0);
    EXPECT_NE(saved.failure.find("cannot write \"" + path + "\": File too large"), std::string::npos) << saved.failure;
    EXPECT_FALSE(saved.fileChanged) << saved.failure;
    EXPECT_EQ(ReadFileText(path), old);

    saved = SavedAsNobody(path, text, 2048);
    EXPECT_NE(saved.failure.find("partly overwritten"), std::string::npos) << saved.failure;
    EXPECT_TRUE(saved.fileChanged);
    EXPECT_EQ(ReadFileText(path), std::string(2048, 'n') + std::string(952, 'o'));
    EXPECT_EQ(Status().st_uid, 0u) << "still its owner's";
    EXPECT_EQ(Status().st_mode & 07777, 0666u);
}

// In a folder that anyone may write and that has the sticky bit, as the
// system's shared temporary folder, a stranger (neither the saving user,
// root here, nor the folder's owner, nobody) may put there a file open to
// all, to read what is saved, or a link into a private file of the user's:
// neither is used, and the save says why. The user's own link and the
// folder owner's file are, but not through a second name of that file; a
// folder without either bit is not shared.
TEST_F(SavedByAnotherUser, AStrangersFileOrLinkInASharedFolderIsLeftAsItWas)
{
    constexpr uid_t kStranger = 4321;
    const std::string shared = " in a folder that anyone may write and that has the sticky bit (mode 1777, uid 65534)";
    for (const mode_t notShared : {0777, 01755}) {
        ASSERT_EQ(chmod(folder.c_str(), notShared), 0);
        PlaceFile("theirs", kStranger, kStranger, 0666);
        EXPECT_EQ(ReplaceFileContents(path, "mine").failure, "") << std::oct << notShared;
    }
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    PlaceFile("theirs", kStranger, kStranger, 0666);
    EXPECT_EQ(ReplaceFileContents(path, "mine").failure,
              "\"" + path + "\" is a file of uid 4321" + shared +
                  ": only a file of uid 0 or of the folder's owner is written there");
    EXPECT_EQ(ReadFileText(path), "theirs");

    ASSERT_EQ(chown(path.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(link(path.c_str(), (folder + "/second").c_str()), 0);
    const Replacement saved = ReplaceFileContents(path, "mine");
    EXPECT_EQ(saved.failure, "\"" + path + "\" has 2 names, and the text written into it would go under each");
    EXPECT_FALSE(saved.fileChanged);
    EXPECT_EQ(ReadFileText(path), "theirs");
    ASSERT_EQ(unlink((folder + "/second").c_str()), 0);
    EXPECT_EQ(ReplaceFileContents(path, "mine").failure, "");
    EXPECT_EQ(ReadFileText(path), "mine");

    // The user's own link leads to the stranger's, which leads to a private file.
    const std::string planted = folder + "/planted";
    const std::string secret = folder + "/private/secret";
    std::filesystem::create_directory(folder + "/private");
    WriteFileText(secret, "key");
    std::filesystem::create_symlink(secret, planted);
    ASSERT_EQ(lchown(planted.c_str(), kStranger, kStranger), 0);
    std::filesystem::remove(path);
    std::filesystem::create_symlink("planted", path);
    EXPECT_EQ(ReplaceFileContents(path, "mine").failure,
              "\"" + path + "\" leads to \"" + planted + "\", which is a symbolic link of uid 4321" + shared +
                  ": only a link of uid 0 or of the folder's owner is followed there");
    EXPECT_EQ(ReadFileText(secret), "key");
    ASSERT_EQ(lchown(planted.c_str(), 0, 0), 0);
    EXPECT_EQ(ReplaceFileContents(path, "mine").failure, "");
    EXPECT_EQ(ReadFileText(secret), "mine");
}

// The new text goes into the temporary before it takes the old file's mode:
// until then only its user may open it, whatever the umask lets through.
TEST(PrivateTemporary, IsTheUsersAloneUnderAnyUmask)
{
    const std::string folder = MakeTempFolder("solvane-temporary");
    const mode_t before = umask(0);
    std::string temporary;
    const int file = Engine::Platform::CreatePrivateTemporary(folder + "/config", temporary);
    umask(before);
    struct stat status {};
    EXPECT_EQ(fstat(file, &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    close(file);
    std::filesystem::remove_all(folder);
}

} // namespace
