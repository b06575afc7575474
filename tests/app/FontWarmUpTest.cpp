// The font thread of start-up ends whether or not the application object
// was made, and once ended Qt's font list is there to measure with.
#include "app/FontWarmUp.h"
#include "ui/QtTestApp.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(FontWarmUp, EndsWithOrWithoutTheApplication) {
    // A start that stops before its window: nothing waits for a go that
    // never comes.
    { FontWarmUp unused; }

    test::EnsureApp();
    FontWarmUp fonts;
    fonts.ApplicationMade();
    fonts.Finish();
    fonts.Finish();
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Open Sans")));
}

} // namespace
} // namespace tq
