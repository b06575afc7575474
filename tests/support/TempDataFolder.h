// A temp data folder with its db sub-folder, as the application keeps its
// store in one, removed with the object.
#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <string>

namespace tq::test {

class TempDataFolder {
public:
    TempDataFolder() { std::filesystem::create_directories(Root() / "db"); }

    const std::filesystem::path& Root() const { return folder_.path(); }
    // The data folder as the application passes it: with a trailing separator.
    std::u16string Folder() const { return (Root() / "").u16string(); }
    std::string DbFile(const std::string& attr = "TQ2280VX") const {
        return (Root() / "db" / (attr + "_data_kvp.db")).string();
    }

private:
    TempFolder folder_{"tq-data"};
};

} // namespace tq::test
