/*
 * Keeps one client per key; connecting appends the current game time to that client's list and
 * logs the list's new size beside the key's fingerprint.
 */
#include "engine/attribution/attribution.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {

// The fingerprint is taken from the member because the parameter has been moved from.
Attribution::Client::Client(Engine& engine, std::string key)
    : engine_(engine), key_(std::move(key)), fingerprint_(Attribution::fingerprint(key_)) {}

void Attribution::Client::connect() {
    if (key_.empty()) throw std::invalid_argument("attribution: no key to connect with");
    connections_.push_back(engine_.time().time());
    Log::write(fmt::format("Attribution: connected with key {} (connection {})", fingerprint_, connections_.size()));
}

Attribution::Client& Attribution::sharedClient(const std::string& key) {
    // A new key gets a null slot, filled below; heap storage keeps returned references valid as
    // the map grows.
    auto& client = clients_[key];
    if (!client) client = std::make_unique<Client>(engine_, key);
    return *client;
}

std::string Attribution::fingerprint(const std::string& key) {
    // FNV-1a: the log needs to tell two keys apart, nothing more.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return fmt::format("#{:08x}", static_cast<std::uint32_t>(h ^ (h >> 32)));
}

} // namespace engine
