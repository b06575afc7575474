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

// Key tables and the macro image travel with every write; a read replaces
// the key tables and the read profile's block, never the image.
TEST(UnsentChanges, WhatAWriteAndAReadOfOneProfileClear) {
    struct Case {
        const char* name;
        void (*mark)(UnsentChanges&);
        std::vector<int32_t> replacedByRead; // reading profile 1
        bool pendingAfterRead;               // on profile 1
        bool pendingOn2AfterWriteOf1;
    };
    const Case cases[] = {
        {"block of 1", [](UnsentChanges& u) { u.Mark(1); }, {1}, false, false},
        {"block of 2", [](UnsentChanges& u) { u.Mark(2); }, {}, false, true},
        {"key tables", [](UnsentChanges& u) { u.MarkKeys(); }, {1, 2, 3, 4, 5}, false, false},
        {"macro image", [](UnsentChanges& u) { u.MarkImage(); }, {}, true, false},
        {"everything", [](UnsentChanges& u) { u.MarkAll(); }, {1, 2, 3, 4, 5}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnsentChanges read;
        c.mark(read);
        EXPECT_EQ(read.ReadFromMouse(1), c.replacedByRead);
        EXPECT_EQ(read.IsPending(1), c.pendingAfterRead);
        UnsentChanges written;
        c.mark(written);
        written.Written(1);
        EXPECT_FALSE(written.IsPending(1));
        EXPECT_EQ(written.IsPending(2), c.pendingOn2AfterWriteOf1);
        // The restore of defaults sends no image: on profile 1 only the
        // image stays, as after a read.
        UnsentChanges defaults;
        c.mark(defaults);
        defaults.Written(1, false);
        EXPECT_EQ(defaults.IsPending(1), c.pendingAfterRead);
        // Kept across runs as one number.
        UnsentChanges restored;
        restored.Restore(written.Encode());
        for (int32_t profile = 1; profile <= 5; ++profile)
            EXPECT_EQ(restored.IsPending(profile), written.IsPending(profile)) << profile;
    }
}

} // namespace
} // namespace tq
