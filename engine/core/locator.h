#pragma once

// How the game's code reaches an engine service, in one place:
//
// - What belongs to one running game (world, time, random, input, application, preferences and
//   the engine systems) is a member of engine::Engine, owned by it and as long-lived; a game's
//   own long-lived manager may be an engine system too. Components reach it through engine();
//   managers and scripts are handed what they use in their constructors or fields. A test makes
//   an Engine of its own and swaps the preference store with Engine::setPreferences.
// - A platform device that exists once per process and that a test replaces (the haptics
//   device, the audio device, the link opener) is a service: an interface whose `Null` nested
//   class does nothing. Locator<T>::get() answers the provided implementation, or the null one when none is; whoever
//   owns the real one (a windowed run's main, for the rumble device and the desktop's link
//   opener) provides it for its lifetime with a Locator<T>::Scoped, and a test provides its fake
//   the same way.
// - The log is listened to instead: a LogSink added to engine::Log hears every line.
//
// Main thread only.

namespace engine {

template <class Service> class Locator {
public:
    static Service& get() { return current_ ? *current_ : null(); }
    static bool provided() { return current_ != nullptr; }

    // Provides `service` until destroyed, then restores what was provided before.
    class Scoped {
    public:
        explicit Scoped(Service& service) : previous_(current_) { current_ = &service; }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
        ~Scoped() { current_ = previous_; }

    private:
        Service* previous_;
    };

private:
    static Service& null() {
        static typename Service::Null fallback;
        return fallback;
    }
    static inline Service* current_ = nullptr;
};

} // namespace engine
