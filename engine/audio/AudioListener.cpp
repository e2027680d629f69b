/*
 * Looks the listener up by type on each call; nothing is kept here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Objects.h"

namespace engine {

AudioListener* AudioListener::main() { return FindObjectOfType<AudioListener>(); }

}  // namespace engine
