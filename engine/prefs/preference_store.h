#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// The platform's persistent key-value store of texts. Writes are buffered; the engine calls
// commit() at the end of every frame, on pause and at quit, so everything written during one
// frame becomes durable together.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool hasKey(std::string_view key) const = 0;
    // The empty text for a key that was never written.
    virtual std::string getString(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void commit() = 0;
    // Folds what was committed into the store's main file, so that it no longer hangs on a log
    // beside it; the engine calls it at pause and at quit.
    virtual void checkpoint() {}
    // True while what was set cannot be made durable (a full disk, a folder gone or read-only):
    // the game plays on from memory and shows the player that progress is not being saved.
    virtual bool savingFails() const { return false; }
};

// Keeps values for the life of the process only: the store of tests and the fallback when the
// data folder cannot be written.
class MemoryPreferenceStore : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(std::map<std::string, std::string, std::less<>> values) {
        for (auto& [key, value] : values) values_.emplace(key, value);
    }
    bool hasKey(std::string_view key) const override { return values_.contains(std::string(key)); }
    std::string getString(std::string_view key) const override {
        auto it = values_.find(std::string(key));
        return it == values_.end() ? std::string() : it->second;
    }
    void setString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    void deleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    void commit() override {}

private:
    std::map<std::string, std::string> values_;
};

} // namespace engine
