#pragma once
// The framework's widget events with zero to three arguments: thin kinds of the engine's UI
// event, so a widget's public event reads as the framework's own (`OrvEvent<bool> onChange`)
// and listeners are added and removed the same way as on any engine widget.

#include "engine/ui/UiEvent.h"

namespace ostra {

template <class... Args>
class OrvEvent : public engine::UiEvent<Args...> {
    static_assert(sizeof...(Args) <= 3, "a widget event carries at most three arguments");
};

}  // namespace ostra
