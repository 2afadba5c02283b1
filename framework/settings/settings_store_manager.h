#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace GameFramework::SettingsStore {

// Typed access to the preference store. Every value is kept as text, so a file written by one
// version of the game reads back in the next.
class SettingsStoreManager {
public:
    virtual ~SettingsStoreManager() = default;

    virtual std::string getString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual bool getBool(std::string_view key, bool defaultValue) const = 0;
    virtual int getInt(std::string_view key, int defaultValue) const = 0;
    virtual std::vector<int> getIntList(std::string_view key, const std::vector<int>& defaultValue) const = 0;
    virtual void saveString(std::string_view key, std::string_view value) = 0;
    virtual void saveBool(std::string_view key, bool value) = 0;
    virtual void saveInt(std::string_view key, int value) = 0;
    virtual void saveIntList(std::string_view key, const std::vector<int>& value) = 0;
};

} // namespace GameFramework::SettingsStore
