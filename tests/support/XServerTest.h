// A fixture with a private X server and one client connection to it, shared
// by the tests of a suite: started before the suite's first test, stopped
// after its last. Each test is skipped where Xvfb is not installed and fails
// where the server did not come up; the base fixture's set-up and then
// SetUpOnServer run only when it is there.
// Include after gtest and Qt: the X11 headers' macros (None, Bool) clash
// with them.
#pragma once

#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

namespace tqtest {

template <class Base = ::testing::Test> class XServerTest : public Base {
protected:
    static void SetUpTestSuite() {
        Base::SetUpTestSuite();
        if (!Xvfb::Installed())
            return;
        server_ = new Xvfb();
        if (!server_->Name().empty())
            client_ = XOpenDisplay(server_->Name().c_str());
    }
    static void TearDownTestSuite() {
        if (client_ != nullptr)
            XCloseDisplay(client_);
        client_ = nullptr;
        delete server_;
        server_ = nullptr;
        Base::TearDownTestSuite();
    }
    void SetUp() final {
        ASSERT_TRUE(Xvfb::Installed()) << "Xvfb is not installed (scripts/install-deps.sh)";
        ASSERT_NE(client_, nullptr) << "Xvfb did not start";
        Base::SetUp();
        if (!::testing::Test::HasFatalFailure() && !::testing::Test::IsSkipped())
            SetUpOnServer();
    }
    virtual void SetUpOnServer() {}

    // ":N" of the server.
    static const std::string& DisplayName() { return server_->Name(); }
    // The suite's client connection (sends input, watches windows).
    static Display* Client() { return client_; }

private:
    static inline Xvfb* server_ = nullptr;
    static inline Display* client_ = nullptr;
};

} // namespace tqtest
