// The main window over a settings database that cannot be used: the footer
// names the file and the reason instead of saying every change is saved,
// and the apply's box says the changes were not kept while no request for
// a profile the mouse lacks goes out.
#include "app/StoreNotice.h"
#include "app/MainWindowFixture.h"
#include "app/MessageBox.h"
#include "app/WriteOutcome.h"
#include "store/StoreFixture.h"
#include "ui/TextControls.h"

#include <QTest>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace tq::test {
namespace {

// Sets or clears the file's immutable flag: root, as the tests run, writes
// a file whatever its mode bits, but not an immutable one.
bool SetImmutable(const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

class StoreNoticeTest : public MainWindowTest {
protected:
    void TearDown() override {
        if (immutable_)
            (void)SetImmutable(path, false); // or the temp folder stays
        MainWindowTest::TearDown();
    }

    // A first window makes a good database and tells its path; the case
    // then spoils it before the window under test opens.
    void MakeStoreFile() {
        Open();
        path = store.DatabasePath();
        window.reset();
        (void)store.RefreshProfileList({}); // the five profiles a start makes
        ASSERT_TRUE(store.CloseStore());
    }

    Tessel::MText* Notice() const { return Control<Tessel::MText>(kStoreNotice); }
    bool SavedNoteShown() const { return Control(kFooter)->IsVisible(); }

    // Requests whose profile slot is not one of the mouse's five.
    size_t RequestsBeyondTheSlots() const {
        size_t count = 0;
        for (const SimIoEvent& e : mouse->IoLog())
            if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65 && e.bytes[2] != 0x08 &&
                e.bytes[8] > 4)
                ++count;
        return count;
    }

    std::string path;
    bool immutable_ = false;
};

TEST_F(StoreNoticeTest, AGoodStoreKeepsTheSavedNote) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    ASSERT_NE(Notice(), nullptr);
    EXPECT_FALSE(Notice()->IsVisible());
    EXPECT_TRUE(SavedNoteShown());
}

// A store that fails only once the window runs (a disk filling up): the
// worker's read of every setting cannot store what it read, and the notice
// says so when the task is over, though the task itself shows no box.
TEST_F(StoreNoticeTest, AWorkerTaskWhoseStoreWritesFailIsShown) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    ASSERT_FALSE(Notice()->IsVisible());
    Exec(store.DatabasePath(), "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata BEGIN "
                               "SELECT RAISE(ABORT, 'disk full'); END");
    window->QueueTask(DeviceTask::ReadAll);
    RunQueued();
    Drain();
    EXPECT_EQ(store.Status().problem, StoreProblem::WriteFailed);
    EXPECT_TRUE(Notice()->IsVisible());
    EXPECT_FALSE(SavedNoteShown());
    EXPECT_NE(Notice()->GetTitle().find(LookUpText(kTextStoreProblem)), std::u16string::npos);
}

TEST_F(StoreNoticeTest, AStoreThatCannotBeUsedIsNamedWithItsReason) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        int32_t reason;
        bool profileZero; // the window is left without a profile
    };
    const Case cases[] = {
        {"garbage", [this] { std::ofstream(path, std::ios::trunc) << std::string(4096, 'G'); },
         kTextStoreNotADatabase, true},
        {"a directory",
         [this] {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         kTextStoreCannotOpen, true},
        {"another program's tables", [this] { Exec(path, "DROP TABLE t_macrorecord"); },
         kTextStorePartialSchema, true},
        {"no db folder",
         [this] { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); },
         kTextStoreCannotOpen, true},
        {"read-only", [this] { immutable_ = SetImmutable(path, true); }, kTextStoreReadOnly, false},
        {"every change refused",
         [this] {
             Exec(path, "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata BEGIN "
                        "SELECT RAISE(ABORT, 'disk full'); END");
         },
         kTextStoreWriteFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeStoreFile();
        c.spoil();
        if (std::string(c.name) == "read-only" && !immutable_) {
            std::printf("read-only case skipped: the file cannot be made immutable here\n");
            continue;
        }
        mouse->Plug(SimInterface::Wired);
        mouse->ClearIoLog();
        Open();
        RunQueued(); // the initial read writes the store
        ASSERT_NE(Notice(), nullptr);
        EXPECT_TRUE(Notice()->IsVisible());
        EXPECT_FALSE(SavedNoteShown());
        const std::u16string notice = Notice()->GetTitle();
        EXPECT_NE(notice.find(LookUpText(kTextStoreProblem)), std::u16string::npos)
            << ToUtf8(notice);
        EXPECT_NE(notice.find(FromUtf8(path)), std::u16string::npos) << ToUtf8(notice);
        const std::u16string reason = LookUpText(c.reason);
        EXPECT_NE(notice.find(reason.substr(0, reason.find(u'%'))), std::u16string::npos)
            << ToUtf8(notice);
        EXPECT_EQ(window->CurrentProfile() == 0, c.profileZero);
        // With a change the mouse lacks the store's line still stands alone.
        window->MarkUnsentKeys();
        EXPECT_FALSE(SavedNoteShown());
        EXPECT_FALSE(Control(kFooterApply)->IsVisible());

        // Apply: the box tells the store's problem, never that all is saved.
        SetNextMessageBoxAnswer(1);
        Tessel::Manager::PostToUI([this] { window->RunWorkerPass(); });
        window->OnMessage(kWriteButton, Tessel::kNotifyClick, 0);
        Drain();
        const auto box = LastAnsweredMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_NE(box->message, LookUpText(210));
        EXPECT_NE(box->message.find(FromUtf8(path)), std::u16string::npos);
        EXPECT_EQ(box->message.find(LookUpText(kTextWriteIncomplete)) != std::u16string::npos,
                  c.profileZero); // its commands were refused
        EXPECT_EQ(RequestsBeyondTheSlots(), 0u);

        window.reset();
        (void)store.CloseStore();
        if (std::exchange(immutable_, false)) {
            ASSERT_TRUE(SetImmutable(path, false));
        }
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(std::filesystem::create_directories(std::filesystem::path(path).parent_path()));
        mouse->Unplug(SimInterface::Wired);
    }
}

} // namespace
} // namespace tq::test
