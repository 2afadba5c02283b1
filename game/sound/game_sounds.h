#pragma once

#include <array>
#include <string_view>

namespace RolvexGame::Model {
class GameSettings;
}
namespace RolvexGame::GameSettingsStore {
class GameSettingsStoreManager;
}

// The game's sounds, named where their cause is in one line: Sound::audioPlay(Sound::COIN).
// Each name is a file of content/sounds, made by scripts/make_sounds.py.
namespace RolvexGame::Sound {

inline constexpr std::string_view BUTTON = "button";
inline constexpr std::string_view ROLL = "roll";
inline constexpr std::string_view BRAKE = "brake";
inline constexpr std::string_view COIN = "coin";
inline constexpr std::string_view BURST = "burst";
inline constexpr std::string_view FANFARE = "fanfare";
inline constexpr std::string_view CHEER = "cheer";
inline constexpr std::string_view CONFETTI = "confetti";
inline constexpr std::string_view COINS_FLY = "coins_fly";
inline constexpr std::string_view TICK = "tick";
inline constexpr std::string_view REWARD_X5 = "reward_x5";
inline constexpr std::string_view FAILED = "failed";
inline constexpr std::string_view PURCHASE = "purchase";
inline constexpr std::string_view EQUIP = "equip";
inline constexpr std::string_view REWARD_PAID = "reward_paid";
inline constexpr std::array<std::string_view, 15> EFFECTS{BUTTON, ROLL, BRAKE, COIN, BURST, FANFARE, CHEER, CONFETTI,
                                                          COINS_FLY, TICK, REWARD_X5, FAILED, PURCHASE, EQUIP,
                                                          REWARD_PAID};

inline constexpr std::string_view MUSIC_HOME = "music_home";
inline constexpr std::string_view MUSIC_PLAY = "music_play";
inline constexpr std::array<std::string_view, 2> MUSIC{MUSIC_HOME, MUSIC_PLAY};

// The music under a video (silent here) and under the goal's fanfare.
inline constexpr float MUSIC_DUCKED_VOLUME = 0.3f;

void audioPlay(std::string_view sound, float volume = 1.f);
void audioLoop(std::string_view sound, float volume, float pitch);
void musicPlay(std::string_view music);
void musicDuck(bool ducked);
// Decodes every effect as a level starts, so the first press is on time.
void preloadEffects();

// The player's switches as saved, applied to the sound at once.
void applySwitches(const Model::GameSettings& settings);
// Flips a switch, saves it at once and applies it: the settings strip and the pause overlay
// both press these.
void toggleSound(Model::GameSettings& settings, GameSettingsStore::GameSettingsStoreManager& store);
void toggleMusic(Model::GameSettings& settings, GameSettingsStore::GameSettingsStoreManager& store);

} // namespace RolvexGame::Sound
