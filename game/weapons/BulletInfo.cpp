/*
 * Builds a weapon's firing object from the registered maker of its kind and passes ticks, pauses
 * and resumes on to it; a kind without one leaves the holder inert.
 */
#include "game/weapons/BulletInfo.h"

#include "game/weapons/BulletDefines.h"
#include "game/weapons/BulletSpawner.h"

namespace ostra {

BulletInfo::BulletInfo(BulletType kind) : type(kind) {
    const auto& classes = BulletDefines::BulletSpawners();
    auto it = classes.find(kind);
    if (it == classes.end() || !it->second) return;
    spawner = it->second(kind);
    if (spawner) spawner->Prepare();
}

// Defined here because unique_ptr needs the complete BulletSpawner to delete it, and the header
// only declares that class.
BulletInfo::~BulletInfo() = default;

void BulletInfo::Tick() {
    if (spawner) spawner->Tick();
}

void BulletInfo::Pause() {
    if (spawner) spawner->Pause();
}

void BulletInfo::Resume() {
    if (spawner) spawner->Resume();
}

}  // namespace ostra
