#pragma once

#include "engine/prefs/preference_store.h"
#include "framework/settings/settings_store_manager.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GameFramework::SettingsStore {

// Text forms: bool "True"/"False", int in decimal, list of int joined by ';' (empty list = empty
// text). Reading is lenient about letter case and surrounding white space. A value that still does
// not parse can only come from outside the game; it reads as the caller's default and is logged.
class DefaultSettingsStoreManager : public SettingsStoreManager {
public:
    using LogFunction = std::function<void(std::string_view)>;

    static constexpr char LIST_SEPARATOR = ';';

    // `log` receives the line about a value that does not parse; by default Helper::Log.
    explicit DefaultSettingsStoreManager(engine::PreferenceStore& preferenceStore, LogFunction log = {});

    std::string getString(std::string_view key, std::string_view defaultValue) const override;
    bool getBool(std::string_view key, bool defaultValue) const override;
    int getInt(std::string_view key, int defaultValue) const override;
    std::vector<int> getIntList(std::string_view key, const std::vector<int>& defaultValue) const override;
    void saveString(std::string_view key, std::string_view value) override;
    void saveBool(std::string_view key, bool value) override;
    void saveInt(std::string_view key, int value) override;
    void saveIntList(std::string_view key, const std::vector<int>& value) override;

    static std::string intListToString(const std::vector<int>& list);
    static std::optional<std::vector<int>> parseIntList(std::string_view text);
    static std::optional<int> parseInt(std::string_view text);
    static std::optional<bool> parseBool(std::string_view text);

private:
    void logUnparsable(std::string_view key, std::string_view text, std::string_view type,
                       std::string_view defaultText) const;

    engine::PreferenceStore& preferenceStore_;
    LogFunction log_;
};

} // namespace GameFramework::SettingsStore
