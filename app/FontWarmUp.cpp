#include "app/FontWarmUp.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <pthread.h>

namespace tq {

// FcInit reads the configuration once for the process; Qt's own calls then
// find it read. The list comes after it, not beside it, or the
// configuration would be read twice.
FontWarmUp::FontWarmUp()
    : thread_([list = listFonts_.get_future()]() mutable {
          (void)pthread_setname_np(pthread_self(), "tq-fonts");
          (void)FcInit();
          // QFontDatabase's functions are thread-safe: the list is made
          // once for the process, under the database's lock.
          if (list.get())
              (void)QFontDatabase::families();
      }) {}

FontWarmUp::~FontWarmUp() {
    Finish();
}

void FontWarmUp::ApplicationMade() {
    if (told_)
        return;
    told_ = true;
    listFonts_.set_value(true);
}

void FontWarmUp::Finish() {
    // Qt keeps fontconfig's objects once an application has used it.
    const bool noApplication = !told_ && QCoreApplication::instance() == nullptr;
    if (!told_) {
        told_ = true;
        listFonts_.set_value(false);
    }
    if (!thread_.joinable())
        return;
    thread_.join();
    // Without an application nothing else uses fontconfig: what it read is
    // given back rather than left for the exit.
    if (noApplication)
        FcFini();
}

} // namespace tq
