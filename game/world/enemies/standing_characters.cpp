/*
 * Starts animations on characters that stay in place. The dancer and the spectator create their
 * character first and then trigger the animation their flags select, the icon triggers one on a
 * character it was given, and the group controller repeats a shared trigger on a timer.
 */
#include "engine/animation/animator.h"
#include "game/world/enemies/character_dancing_script.h"
#include "game/world/enemies/character_icon_script.h"
#include "game/world/enemies/character_spectator_script.h"
#include "game/world/enemies/multiple_enemies_controller_script.h"

void CharacterDancingScript::start() {
    characterAnimator = &createCharacterInstance(transform());
    // The first flag set wins, in the order samba, macarena, gangman; with none set, no trigger is
    // sent.
    if (danceSamba) characterAnimator->setTrigger(DANCE_SAMBA);
    else if (danceMacarena) characterAnimator->setTrigger(DANCE_MACARENA);
    else if (danceGangman) characterAnimator->setTrigger(DANCE_GANGMAN);
}

void CharacterSpectatorScript::start() {
    characterAnimator = &createCharacterInstance(transform());
    if (cheering || cheering2) characterAnimator->setTrigger(cheering ? Spectator_Cheering : Spectator_Cheering2);
    else if (clapping) characterAnimator->setTrigger(Spectator_Clapping);
    else if (sitting_clap) characterAnimator->setTrigger(Spectator_Sitting_Clap);
    else if (standing_cheering) characterAnimator->setTrigger(Spectator_Standing_Cheering);
}

void CharacterIconScript::start() {
    if (characterAnimator) characterAnimator->setTrigger(animation);
}

void MultipleEnemiesControllerScript::start() {
    // Unset slots are left out here, so update can use each entry without a null check.
    for (engine::Animator* animator : {animator1, animator2, animator3, animator4})
        if (animator) animators.push_back(animator);
}

void MultipleEnemiesControllerScript::update() {
    currentTime = currentTime + deltaTime();
    if (currentTime < waitTime) return;
    for (engine::Animator* animator : animators) animator->setTrigger(START_ANIMATION_NAME);
    // Time beyond the wait is dropped: with a wait of 1 second and frames of 0.3, the restart
    // comes at 1.2 and counting begins again from 0.
    currentTime = 0.0f;
}
