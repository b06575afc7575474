// The first text a Qt program measures makes Qt read fontconfig's
// configuration and list every installed font: a few milliseconds that,
// left to the first frame, nothing else runs beside. Here a thread reads the
// configuration from the start, while the program takes its lock, opens its
// store and builds the window, and lists Qt's fonts as soon as the
// application object exists. The first text measured waits on
// the font database's lock, so it never sees a half-made list.
#pragma once

#include <future>
#include <thread>

namespace tq {

class FontWarmUp {
public:
    // Before the QApplication: reading fontconfig's configuration needs no Qt.
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Once the QApplication exists: Qt's font list follows the configuration.
    void ApplicationMade();
    // Waits for what was started; before the QApplication is destroyed.
    // Without one, fontconfig's configuration is freed again.
    void Finish();

private:
    std::promise<bool> listFonts_;
    bool told_ = false;
    std::thread thread_;
};

} // namespace tq
