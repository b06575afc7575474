#include "app/StoreOpenAhead.h"

#include "app/DeviceDatabase.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceDiscovery.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include <filesystem>
#include <pthread.h>

namespace tq {

// The catalogue names the file; the window reads it again for itself. The
// type is the active one: the start stores it before anything reads it.
StoreOpenAhead::StoreOpenAhead(DataStore& store)
    : thread_([&store] {
          (void)pthread_setname_np(pthread_self(), "tq-store");
          const DeviceCatalogue catalogue =
              LoadCatalogue(std::filesystem::path(ToUtf8(ProgramFolder())));
          (void)OpenStoreOfType(store, catalogue.mice, kActiveDeviceType);
      }) {}

StoreOpenAhead::~StoreOpenAhead() {
    Wait();
}

void StoreOpenAhead::Wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace tq
