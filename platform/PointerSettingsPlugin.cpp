/*
 * Puts off loading the pointer settings plug-in until a setting is first used. The factories only
 * store candidate paths; each call on the object then goes through Real(), which picks the
 * implementation once and keeps it. There is no locking, so calls must stay on one thread.
 */
#include "platform/PointerSettingsPlugin.h"

#include "platform/Folders.h"
#include "platform/Text.h"

#include <dlfcn.h>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tq {
namespace {

using CreateFunction = PointerSettings* (*)();

// The plug-in stays loaded for the rest of the process: the settings it
// made run its code until they are destroyed.
std::unique_ptr<PointerSettings> LoadFrom(const std::string& path) {
    // RTLD_NOW resolves the plug-in's functions here, so a missing symbol makes the load fail
    // instead of ending the process at a later call.
    void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr)
        return nullptr;
    // dlsym looks up the plain exported name and cannot check the signature, which must match
    // CreateFunction.
    auto create = reinterpret_cast<CreateFunction>(dlsym(plugin, kPointerPluginEntry));
    // The caller takes ownership of the new object. A null from create() counts as a failed load.
    return create != nullptr ? std::unique_ptr<PointerSettings>(create()) : nullptr;
}

class LazyPointerSettings final : public PointerSettings {
public:
    explicit LazyPointerSettings(std::vector<std::string> paths) : paths_(std::move(paths)) {}

    bool Offers(PointerSetting setting) const override { return Real().Offers(setting); }
    std::optional<int32_t> Speed() const override { return Real().Speed(); }
    std::optional<bool> Precision() const override { return Real().Precision(); }
    std::optional<int32_t> WheelLines() const override { return Real().WheelLines(); }
    std::optional<int32_t> DoubleClickTime() const override { return Real().DoubleClickTime(); }
    bool SetSpeed(int32_t speed) override { return Real().SetSpeed(speed); }
    bool SetPrecision(bool on) override { return Real().SetPrecision(on); }
    bool SetWheelLines(int32_t lines) override { return Real().SetWheelLines(lines); }
    bool SetDoubleClickTime(int32_t milliseconds) override {
        return Real().SetDoubleClickTime(milliseconds);
    }

private:
    // Const because the getters need it too, hence the mutable real_.
    PointerSettings& Real() const {
        if (real_ == nullptr) {
            for (const std::string& path : paths_)
                if (real_ == nullptr && access(path.c_str(), R_OK) == 0)
                    real_ = LoadFrom(path);
            // Keeping the fallback also ends the search: a plug-in installed later is not noticed
            // by this object.
            if (real_ == nullptr)
                real_ = CreateNoPointerSettings();
        }
        return *real_;
    }

    std::vector<std::string> paths_;
    mutable std::unique_ptr<PointerSettings> real_;
};

} // namespace

std::unique_ptr<PointerSettings> CreatePluginPointerSettings() {
    const std::string folder = ToUtf8(ExecutableFolder());
    // Nothing is put between folder and the file name, so folder must end with its slash. The
    // first path wins.
    return std::make_unique<LazyPointerSettings>(
        std::vector<std::string>{folder + kPointerPluginFile,
                                 folder + TQ_POINTER_PLUGIN_INSTALLED + "/" + kPointerPluginFile});
}

std::unique_ptr<PointerSettings> CreatePluginPointerSettings(std::string path) {
    return std::make_unique<LazyPointerSettings>(std::vector<std::string>{std::move(path)});
}

} // namespace tq
