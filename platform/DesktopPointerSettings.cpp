#include "platform/DesktopPointerSettings.h"

#include <array>
#include <cstdlib>
#include <gio/gio.h>
#include <string>

namespace tq {

namespace {

// GNOME's variants (ubuntu:GNOME, GNOME-Classic:GNOME, GNOME-Flashback:GNOME)
// all name GNOME. MATE's motion-acceleration is a multiplier without a range
// in its schema (-1 meaning the system's choice), so no 1-20 scale maps onto
// it with a neutral middle: MATE offers no speed here.
constexpr std::array<GSettingsMouseKeys, 3> kDesktops{{
    {"GNOME", "org.gnome.desktop.peripherals.mouse", "speed", "accel-profile", "double-click"},
    {"X-Cinnamon", "org.cinnamon.desktop.peripherals.mouse", "speed", "accel-profile",
     "double-click"},
    {"MATE", "org.mate.peripherals-mouse", "", "accel-profile", "double-click"},
}};

constexpr const char* kAdaptive = "adaptive";
constexpr const char* kFlat = "flat";

template <class T, void (*Free)(T*)> struct GPtr {
    T* p = nullptr;
    GPtr() = default;
    explicit GPtr(T* value) : p(value) {}
    GPtr(const GPtr&) = delete;
    GPtr& operator=(const GPtr&) = delete;
    ~GPtr() {
        if (p != nullptr)
            Free(p);
    }
};
void UnrefObject(GSettings* settings) {
    g_object_unref(settings);
}
using SchemaPtr = GPtr<GSettingsSchema, g_settings_schema_unref>;
using KeyPtr = GPtr<GSettingsSchemaKey, g_settings_schema_key_unref>;
using VariantPtr = GPtr<GVariant, g_variant_unref>;
using SettingsPtr = GPtr<GSettings, UnrefObject>;

// A key of the schema and what its range allows.
struct KeyShape {
    std::string name; // empty: not offered
    double min = 0;
    double max = 0;
    bool ranged = false;
};

// The key when it exists with the value type, else an empty name; its range
// when the schema gives one.
KeyShape ShapeOf(GSettingsSchema* schema, std::string_view name, const char* type) {
    KeyShape shape;
    std::string key(name);
    if (key.empty() || !g_settings_schema_has_key(schema, key.c_str()))
        return shape;
    KeyPtr schemaKey(g_settings_schema_get_key(schema, key.c_str()));
    if (!g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey.p),
                              G_VARIANT_TYPE(type)))
        return shape;
    shape.name = key;
    VariantPtr range(g_settings_schema_key_get_range(schemaKey.p));
    const gchar* kind = nullptr;
    GVariant* detail = nullptr;
    g_variant_get(range.p, "(&sv)", &kind, &detail);
    VariantPtr held(detail);
    if (std::string_view(kind) == "range") {
        if (g_variant_is_of_type(detail, G_VARIANT_TYPE("(dd)")))
            g_variant_get(detail, "(dd)", &shape.min, &shape.max);
        else if (g_variant_is_of_type(detail, G_VARIANT_TYPE("(ii)"))) {
            gint32 min = 0, max = 0;
            g_variant_get(detail, "(ii)", &min, &max);
            shape.min = min;
            shape.max = max;
        }
        shape.ranged = true;
    }
    return shape;
}

// True when the enum key takes every nick given.
bool EnumTakes(GSettingsSchema* schema, const std::string& name,
               std::initializer_list<const char*> nicks) {
    KeyPtr key(g_settings_schema_get_key(schema, name.c_str()));
    for (const char* nick : nicks) {
        VariantPtr value(g_variant_ref_sink(g_variant_new_string(nick)));
        if (!g_settings_schema_key_range_check(key.p, value.p))
            return false;
    }
    return true;
}

class GSettingsPointerSettings final : public PointerSettings {
public:
    explicit GSettingsPointerSettings(const GSettingsMouseKeys& keys) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        if (source == nullptr)
            return;
        const std::string id(keys.schema);
        SchemaPtr schema(g_settings_schema_source_lookup(source, id.c_str(), TRUE));
        if (schema.p == nullptr)
            return;
        speed_ = ShapeOf(schema.p, keys.speed, "d");
        // The 1-20 scale needs the desktop's neutral 0 inside its range.
        if (!speed_.ranged || !(speed_.min < 0 && speed_.max > 0))
            speed_.name.clear();
        profile_ = ShapeOf(schema.p, keys.profile, "s");
        if (!profile_.name.empty() && !EnumTakes(schema.p, profile_.name, {kAdaptive, kFlat}))
            profile_.name.clear();
        doubleClick_ = ShapeOf(schema.p, keys.doubleClick, "i");
        settings_.p = g_settings_new_full(schema.p, nullptr, nullptr);
    }

    bool Offers(PointerSetting setting) const override {
        const KeyShape* shape = ShapeFor(setting);
        // A key locked down by the administrator cannot be changed either.
        return shape != nullptr && !shape->name.empty() &&
               g_settings_is_writable(settings_.p, shape->name.c_str());
    }

    std::optional<int32_t> Speed() const override {
        if (!Offers(PointerSetting::Speed))
            return std::nullopt;
        return SpeedOfDesktop(g_settings_get_double(settings_.p, speed_.name.c_str()), speed_.min,
                              speed_.max);
    }

    // "default" leaves the choice to the input driver, which accelerates
    // mice adaptively.
    std::optional<bool> Precision() const override {
        if (!Offers(PointerSetting::Precision))
            return std::nullopt;
        gchar* nick = g_settings_get_string(settings_.p, profile_.name.c_str());
        const bool on = std::string_view(nick) != kFlat;
        g_free(nick);
        return on;
    }

    std::optional<int32_t> WheelLines() const override { return std::nullopt; }

    std::optional<int32_t> DoubleClickTime() const override {
        if (!Offers(PointerSetting::DoubleClick))
            return std::nullopt;
        return g_settings_get_int(settings_.p, doubleClick_.name.c_str());
    }

    bool SetSpeed(int32_t speed) override {
        return Offers(PointerSetting::Speed) &&
               Commit(g_settings_set_double(settings_.p, speed_.name.c_str(),
                                            DesktopSpeedOf(speed, speed_.min, speed_.max)));
    }

    bool SetPrecision(bool on) override {
        return Offers(PointerSetting::Precision) &&
               Commit(g_settings_set_string(settings_.p, profile_.name.c_str(),
                                            on ? kAdaptive : kFlat));
    }

    bool SetWheelLines(int32_t) override { return false; }

    bool SetDoubleClickTime(int32_t milliseconds) override {
        if (!Offers(PointerSetting::DoubleClick) || milliseconds <= 0)
            return false;
        if (doubleClick_.ranged &&
            (milliseconds < doubleClick_.min || milliseconds > doubleClick_.max))
            return false;
        return Commit(g_settings_set_int(settings_.p, doubleClick_.name.c_str(), milliseconds));
    }

private:
    const KeyShape* ShapeFor(PointerSetting setting) const {
        if (settings_.p == nullptr)
            return nullptr;
        switch (setting) {
        case PointerSetting::Speed:
            return &speed_;
        case PointerSetting::Precision:
            return &profile_;
        case PointerSetting::DoubleClick:
            return &doubleClick_;
        case PointerSetting::WheelLines:
            break;
        }
        return nullptr;
    }

    // Writes reach the backend before we return, so the desktop (and any
    // other settings client) sees them at once.
    static bool Commit(gboolean written) {
        g_settings_sync();
        return written != FALSE;
    }

    SettingsPtr settings_;
    KeyShape speed_;
    KeyShape profile_;
    KeyShape doubleClick_;
};

} // namespace

const GSettingsMouseKeys* FindGSettingsMouseKeys(std::string_view currentDesktop) {
    // The session names its desktop first and the desktops it is compatible
    // with after it ("Budgie:GNOME"): the first name we know wins.
    while (!currentDesktop.empty()) {
        const size_t at = currentDesktop.find(':');
        for (const auto& keys : kDesktops)
            if (currentDesktop.substr(0, at) == keys.desktop)
                return &keys;
        if (at == std::string_view::npos)
            break;
        currentDesktop.remove_prefix(at + 1);
    }
    return nullptr;
}

std::unique_ptr<PointerSettings> CreateGSettingsPointerSettings(const GSettingsMouseKeys& keys) {
    return std::make_unique<GSettingsPointerSettings>(keys);
}

std::unique_ptr<PointerSettings> CreateDesktopPointerSettings() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const GSettingsMouseKeys* keys = FindGSettingsMouseKeys(desktop != nullptr ? desktop : "");
    return keys != nullptr ? CreateGSettingsPointerSettings(*keys) : CreateNoPointerSettings();
}

} // namespace tq
