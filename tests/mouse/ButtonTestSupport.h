// Small helpers for the button tests: readable button codes and a store on a
// real file in a fresh temp folder.
#pragma once

#include "mouse/ButtonFunction.h"
#include "store/DataStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tq::test {

// "70 01 05 00": the tables below write codes as the protocol notes do.
inline std::string Hex(const ButtonCode& code) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", code[0], code[1], code[2], code[3]);
    return text;
}

inline ButtonCode Code(const std::string& hex) {
    ButtonCode code{};
    unsigned b[4] = {};
    EXPECT_EQ(std::sscanf(hex.c_str(), "%x %x %x %x", &b[0], &b[1], &b[2], &b[3]), 4) << hex;
    for (int i = 0; i < 4; ++i) {
        code[i] = static_cast<uint8_t>(b[i]);
    }
    return code;
}

class StoreInTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        root_ = folder_.path();
        std::filesystem::create_directory(root_ / "db");
        ASSERT_TRUE(store.OpenStore((root_ / "").u16string(), u"TQ2280VX"));
    }
    void TearDown() override { (void)store.CloseStore(); }

    DataStore store;

private:
    TempFolder folder_{"tq-buttons"};
    std::filesystem::path root_;
};

} // namespace tq::test
