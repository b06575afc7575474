// Which database the window opens and a factory reset empties.
#include "app/DeviceDatabase.h"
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

} // namespace
} // namespace tq
