// Our files are read and appended to only when they are regular files; a
// FIFO in a file's place must never block the start in open.
#include "platform/FileBytes.h"
#include "TempHome.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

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
    const int again = OpenRegularFileForAppend(path);
    ASSERT_GE(again, 0);
    ASSERT_EQ(::write(again, "b", 1), 1);
    ::close(again);
    EXPECT_EQ(ReadFile(path), "ab");

    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(OpenRegularFileForAppend(path), -1);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(OpenRegularFileForAppend(path), -1);
}

} // namespace
} // namespace tq
