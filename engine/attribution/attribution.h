#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {

// The install-attribution service: one shared client per key. Connecting records the
// connection and logs it; the key itself never reaches the log, only a fingerprint that tells
// keys apart. Get it with engine.system<Attribution>().
class Attribution : public EngineSystem {
public:
    class Client {
    public:
        explicit Client(Engine& engine, std::string key);
        // Throws std::invalid_argument when the key is empty.
        void connect();
        // Game times of every connection, oldest first.
        const std::vector<double>& connections() const { return connections_; }
        const std::string& fingerprint() const { return fingerprint_; }

    private:
        Engine& engine_;
        std::string key_;
        std::string fingerprint_;
        std::vector<double> connections_;
    };

    explicit Attribution(Engine& engine) : engine_(engine) {}

    // The client for `key`, made on first use; the same one afterwards.
    Client& sharedClient(const std::string& key);

    // A short text that tells keys apart without revealing them.
    static std::string fingerprint(const std::string& key);

private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<Client>> clients_;
};

} // namespace engine
