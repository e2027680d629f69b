#pragma once
// A listener of the event bus: a target object and one of its methods taking the (possibly null)
// event parameters. Two handles are equal when both target and method are equal, which is what
// removal compares, so an owner unregisters with the same `this` + member function it registered.
//
//     OrvEventManager::Instance()->RegisterEventMessage(OrvEventName::OnOstraGamePause,
//                                                       OrvEventHandle(this, &RoleLogic::OnPause));

#include "game/framework/BaseEventParams.h"
#include "game/framework/MethodHandle.h"

namespace ostra {

class OrvEventHandle : public MethodHandle<BaseEventParams*> {
public:
    using MethodHandle<BaseEventParams*>::MethodHandle;
};

}  // namespace ostra
