// Which database the window opens and a factory reset empties.
#include "app/DeviceDatabase.h"
#include "app/StoreOpenAhead.h"
#include "platform/Folders.h"
#include "platform/PrivateFiles.h"
#include "support/TempHome.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(FactoryResetAttribute, TheStoredTypesMouseOrMouse) {
    std::vector<DeviceInfo> mice(2);
    mice[0].dev_type = 100;
    mice[0].device_attr = u"Other";
    mice[1].dev_type = 101;
    mice[1].device_attr = u"TQ2280VX";
    EXPECT_EQ(FactoryResetAttribute(mice, 101), u"TQ2280VX");
    EXPECT_EQ(FactoryResetAttribute(mice, 0), u"Mouse");
    EXPECT_EQ(FactoryResetAttribute({}, 101), u"Mouse");
}

// The start's open on a thread of its own opens the file the window's own
// open would: the active type's, named by the catalogue; waiting again is
// harmless.
class StoreOpenAheadTest : public test::TempHome {};

TEST_F(StoreOpenAheadTest, OpensTheActiveTypesFileAsTheWindowWould) {
    ASSERT_TRUE(CreateStoreFolders());
    DataStore ahead;
    StoreOpenAhead opening(ahead);
    opening.Wait();
    opening.Wait();
    EXPECT_TRUE(ahead.IsOpened());
    EXPECT_TRUE(std::filesystem::is_regular_file(DatabaseFolder() + "TQ2280VX_data_kvp.db"));
    EXPECT_EQ(ahead.Status().problem, StoreProblem::None);
}

} // namespace
} // namespace tq
