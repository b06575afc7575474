// Our files are read and appended to only when they are regular files; a
// FIFO in a file's place must never block the start in open.
#include "platform/FileBytes.h"
#include "support/TempHome.h"

#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdio>

namespace tq {
namespace {

using FileBytesTest = test::TempHome;

TEST_F(FileBytesTest, ReadsOnlyARegularFileWithinTheLimit) {
    const std::string path = root_ + "/file";
    struct Case {
        const char* label;
        std::function<void()> make;
        std::optional<std::string> bytes;
    };
    // Missing bytes and no bytes differ: an empty file gives an empty string, anything unreadable
    // gives nullopt. The limit of 16 is inclusive, and a file of 17 bytes is refused whole, not
    // cut. Opening a FIFO for reading normally waits for a writer, so a fault there would show as
    // a hang.
    const Case cases[] = {
        {"regular", [&] { WriteFile(path, "LCID=1033\n"); }, "LCID=1033\n"},
        {"empty", [&] { WriteFile(path, ""); }, ""},
        {"at the limit", [&] { WriteFile(path, std::string(16, 'x')); }, std::string(16, 'x')},
        {"over the limit", [&] { WriteFile(path, std::string(17, 'x')); }, std::nullopt},
        {"missing", [] {}, std::nullopt},
        {"folder", [&] { std::filesystem::create_directory(path); }, std::nullopt},
        {"FIFO without a writer", [&] { ::mkfifo(path.c_str(), 0600); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The case before may have left a file, folder or FIFO here, and remove_all takes away
        // each of them.
        std::filesystem::remove_all(path);
        c.make();
        EXPECT_EQ(ReadFileBytes(path, 16), c.bytes);
    }
}

TEST_F(FileBytesTest, AppendsOnlyToARegularFileAndCreatesAMissingOne) {
    const std::string path = root_ + "/trace";
    const int created = OpenRegularFileForAppend(path, 0600);
    ASSERT_GE(created, 0);
    ASSERT_EQ(::write(created, "a", 1), 1);
    ::close(created);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Opens the file that now exists; "ab" below shows that the second write went to the end and
    // the first was not cut off.
    const int again = OpenRegularFileForAppend(path);
    ASSERT_GE(again, 0);
    ASSERT_EQ(::write(again, "b", 1), 1);
    ::close(again);
    EXPECT_EQ(ReadFile(path), "ab");

    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO only for writing normally waits for a reader, so the call must come back with
    // -1 at once.
    EXPECT_EQ(OpenRegularFileForAppend(path), -1);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(OpenRegularFileForAppend(path), -1);
}

// What a user file's path may hold: each case makes it, writes "new" and
// says what must be there after.
TEST_F(FileBytesTest, UserFilesAreWrittenOnlyAsRegularFiles) {
    using Result = FileWritten::Result;
    const std::string path = root_ + "/export.xml";
    const std::string target = root_ + "/real/target.xml";
    struct Case {
        const char* label;
        std::function<void()> make;
        Result result;
        const char* written; // the bytes at target (or path), nullptr: path untouched
    };
    // bind creates the socket's file and closing the descriptor leaves it in place. The path has
    // to fit into sun_path, as snprintf cuts a longer one.
    auto makeSocket = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    };
    // A link is followed to its end and the type found there decides. In the relative case path
    // leads to real/link, whose "target.xml" counts from real/, so the bytes land in
    // real/target.xml. A link to nothing yet creates its target, while a loop has no end and gives
    // Failed, not NotARegularFile.
    const Case cases[] = {
        {"missing", [] {}, Result::Written, "new"},
        {"regular", [&] { WriteFile(path, "old"); }, Result::Written, "new"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, Result::NotARegularFile,
         nullptr},
        {"socket", makeSocket, Result::NotARegularFile, nullptr},
        {"folder", [&] { std::filesystem::create_directory(path); }, Result::NotARegularFile,
         nullptr},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/null", path); },
         Result::NotARegularFile, nullptr},
        {"link to a file",
         [&] {
             WriteFile(target, "old");
             std::filesystem::create_symlink(target, path);
         },
         Result::Written, "new"},
        {"relative links to a file",
         [&] {
             WriteFile(target, "old");
             std::filesystem::create_symlink("target.xml", root_ + "/real/link");
             std::filesystem::create_symlink("real/link", path);
         },
         Result::Written, "new"},
        {"link to nothing yet", [&] { std::filesystem::create_symlink(target, path); },
         Result::Written, "new"},
        {"links in a loop", [&] { std::filesystem::create_symlink(path, path); }, Result::Failed,
         nullptr},
        {"link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
             std::filesystem::create_symlink(target, path);
         },
         Result::NotARegularFile, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(path);
        // The folder is made anew for each case, so a FIFO or file left at target cannot change
        // the next result.
        std::filesystem::remove_all(root_ + "/real");
        std::filesystem::create_directory(root_ + "/real");
        c.make();
        struct stat before {};
        // lstat describes the link itself and not its target, which is what must stay the same.
        const bool existed = ::lstat(path.c_str(), &before) == 0;
        EXPECT_EQ(WriteUserFile(path, "new").result, c.result);
        struct stat after {};
        if (c.written == nullptr) {
            ASSERT_EQ(::lstat(path.c_str(), &after) == 0, existed);
            // st_mode holds the file type as well as the permissions, so this also shows that a
            // FIFO is still a FIFO.
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_rdev, before.st_rdev);
        } else {
            // ReadFile follows links, so for a linked path these are the bytes of the target.
            EXPECT_EQ(ReadFile(path), c.written);
            ASSERT_EQ(::lstat(path.c_str(), &after), 0);
            // A link must still be a link after the write; replacing it with a regular file would
            // cut the user's path off from its target.
            EXPECT_EQ(S_ISLNK(after.st_mode), existed && S_ISLNK(before.st_mode));
        }
        // No temporary file is left beside either.
        for (const std::string& folder : {root_, root_ + "/real"})
            for (const auto& e : std::filesystem::directory_iterator(folder))
                EXPECT_EQ(e.path().filename().string().find(".xml."), std::string::npos)
                    << e.path();
    }
}

// A new export is made as any program's new file, with the umask: the user
// shares it or not.
TEST_F(FileBytesTest, NewUserFilesFollowTheUmask) {
    struct Case {
        mode_t umask;
        unsigned mode;
    };
    // The modes are 0666 without the bits of the umask: 022 leaves 0644, 077 leaves 0600 and 002
    // leaves 0664.
    for (const Case c : {Case{022, 0644}, Case{077, 0600}, Case{002, 0664}}) {
        // Each case has a path of its own, because the umask only matters when a file is created.
        const std::string path = root_ + "/export-" + std::to_string(c.umask) + ".xml";
        // The umask holds for the whole process, so it is put back before the first assertion that
        // could leave the test.
        const mode_t old = ::umask(c.umask);
        const bool written = static_cast<bool>(WriteUserFile(path, "a"));
        ::umask(old);
        ASSERT_TRUE(written);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // 07777 takes in the set-user, set-group and sticky bits, so none of these may appear
        // either.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.umask;
    }
}

// An existing file keeps its mode and group; a new one gets the mode asked.
TEST_F(FileBytesTest, UserFilesKeepTheirMode) {
    const std::string path = root_ + "/export.xml";
    ASSERT_TRUE(WriteUserFile(path, "a", 0640));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // No mode is passed here, so 0664 can only come from the file that is being replaced.
    ASSERT_TRUE(WriteUserFile(path, "b"));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadFile(path), "b");
    if (::geteuid() == 0) { // only root may give a file to somebody else
        // The numbers need no real account. A file newly made by root would belong to root, so
        // finding 1234 and 5678 after the write shows that owner and group were carried over.
        ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
        ASSERT_TRUE(WriteUserFile(path, "c"));
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
}

} // namespace
} // namespace tq
