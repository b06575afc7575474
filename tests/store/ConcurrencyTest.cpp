// The window thread and the device worker share the store.
#include "StoreFixture.h"

#include <atomic>
#include <set>
#include <thread>

namespace tq::test {
namespace {

using ConcurrencyTest = StoreTest;

// The worker saves bindings decoded from the mouse while the window saves the
// user's choices and lists them: a reader must never see two rows for one
// button, and the rows must stay one per button.
TEST_F(ConcurrencyTest, SaveAndListNeverShowTwoRowsForOneButton) {
    constexpr int kRounds = 3000;
    std::atomic<int> writing{2};
    std::atomic<int> duplicates{0};
    std::atomic<int> lists{0};

    const auto save = [&](int32_t first) {
        ButtonBinding b;
        b.profile = 1;
        for (int i = 0; i < kRounds; ++i) {
            b.key_code = i % 8;
            b.macro_value = first + i;
            (void)store.SaveBinding(b);
        }
        --writing;
    };
    std::thread worker(save, 1);
    std::thread window(save, 100000);
    std::thread reader([&] {
        std::vector<ButtonBinding> list;
        while (writing.load() > 0 || lists.load() < kRounds) {
            (void)store.ListBindings(1, list);
            std::set<int32_t> keys;
            for (const ButtonBinding& b : list) {
                if (!keys.insert(b.key_code).second) {
                    ++duplicates;
                }
            }
            ++lists;
        }
    });
    worker.join();
    window.join();
    reader.join();

    EXPECT_EQ(duplicates.load(), 0);
    EXPECT_EQ(Count("t_key_macro_data"), "8");
}

// The worker and the window may both refresh the profile list of an empty
// store; the profiles must still be created once, numbered 1 to 5.
TEST(ConcurrentRefreshTest, TwoFirstRefreshesCreateFiveProfiles) {
    for (int round = 0; round < 5; ++round) {
        TempDataFolder folder;
        DataStore store;
        ASSERT_TRUE(store.OpenStore(folder.Folder(), u"TQ2280VX"));
        ProfileChoices a, b;
        std::thread first([&] { a = store.RefreshProfileList({}); });
        std::thread second([&] { b = store.RefreshProfileList({}); });
        first.join();
        second.join();
        EXPECT_EQ(a.items.size(), 5u);
        EXPECT_EQ(b.items.size(), 5u);
        EXPECT_EQ(Scalar(folder.DbFile(), "SELECT max(profile) FROM t_profile_data"), "5");
        EXPECT_EQ(Scalar(folder.DbFile(), "SELECT count(*) FROM t_configdata"), "125");
    }
}

} // namespace
} // namespace tq::test
