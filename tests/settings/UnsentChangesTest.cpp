// The record of changes the mouse does not have yet, and the database a
// factory reset empties.
#include "settings/UnsentChanges.h"
#include "settings/FactoryReset.h"
#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(UnsentChanges, AWriteOfOneProfileLeavesTheOthersPending) {
    UnsentChanges unsent;
    int calls = 0;
    unsent.SetListener([&] { ++calls; });
    unsent.Mark(2);
    unsent.Mark(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(unsent.IsPending(2));
    EXPECT_FALSE(unsent.IsPending(1));
    unsent.MarkAll();
    unsent.Written(3);
    for (int profile = 1; profile <= 5; ++profile)
        EXPECT_EQ(unsent.IsPending(profile), profile != 3) << profile;
    unsent.AllWritten();
    for (int profile = 1; profile <= 5; ++profile)
        EXPECT_FALSE(unsent.IsPending(profile));
    const int before = calls;
    unsent.Written(1); // nothing pending: nothing to tell
    unsent.AllWritten();
    EXPECT_EQ(calls, before);
}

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

} // namespace
} // namespace tq
