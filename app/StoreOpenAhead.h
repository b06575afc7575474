// Opening the store (SQLite's own set-up, the file and its write-ahead log,
// the check of its tables) is about a millisecond of the start. It runs on a
// thread of its own from before the application object is made, beside
// Qt's set-up, and the window waits for it before it first uses the store:
// it opens the file of the device type every start makes active.
#pragma once

#include "store/DataStore.h"
#include <thread>

namespace tq {

class StoreOpenAhead {
public:
    // After the store's folders are made and closed to others.
    explicit StoreOpenAhead(DataStore& store);
    ~StoreOpenAhead();
    StoreOpenAhead(const StoreOpenAhead&) = delete;
    StoreOpenAhead& operator=(const StoreOpenAhead&) = delete;

    // Returns once the store is open, or its open has failed (the store's
    // status says why, as for an open on the window's thread).
    void Wait();

private:
    std::thread thread_;
};

} // namespace tq
