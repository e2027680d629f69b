#pragma once
// Where sound is heard. The mix is not positional (every source is heard at its own volume,
// unpanned), so the listener only marks the hearing object for a later positional mix; sound
// plays with or without one.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
    OSTRA_COMPONENT(AudioListener, Component)
public:
    /// The first active listener of the scene, or null.
    static AudioListener* main();
};

}  // namespace engine
