/*
 * Forwards the game's sound calls to the engine's audio service, looked up afresh on every call so
 * no reference is kept here; the toggles change the caller's settings object in place, store it,
 * then apply it.
 */
#include "game/sound/game_sounds.h"

#include "engine/audio/audio.h"
#include "game/model/game_settings.h"
#include "game/model/game_settings_store_manager.h"

namespace RolvexGame::Sound {

namespace {
engine::Audio& audio() { return engine::Locator<engine::Audio>::get(); }
} // namespace

void audioPlay(std::string_view sound, float volume) { audio().play(sound, volume); }

void audioLoop(std::string_view sound, float volume, float pitch) { audio().loop(sound, volume, pitch); }

void musicPlay(std::string_view music) { audio().playMusic(music); }

// Sets an absolute volume, 0.3 or 1, so repeated ducks do not add up and a single false ends them
// all.
void musicDuck(bool ducked) { audio().setMusicVolume(ducked ? MUSIC_DUCKED_VOLUME : 1.f); }

void preloadEffects() { audio().preload(EFFECTS); }

void applySwitches(const Model::GameSettings& settings) {
    audio().setSoundOn(settings.sound);
    audio().setMusicOn(settings.music);
}

void toggleSound(Model::GameSettings& settings, GameSettingsStore::GameSettingsStoreManager& store) {
    settings.sound = !settings.sound;
    store.saveGameSettings(settings);
    // Sends both switches, so the music one is set again to its current value.
    applySwitches(settings);
}

void toggleMusic(Model::GameSettings& settings, GameSettingsStore::GameSettingsStoreManager& store) {
    settings.music = !settings.music;
    store.saveGameSettings(settings);
    applySwitches(settings);
}

} // namespace RolvexGame::Sound
