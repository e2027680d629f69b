#pragma once
// One stage of a stage-selection screen: its number, its lock mark, and a tap that enters it.
// Stage n (1-based, as shown) is stage id n - 1 of the level table, the id the progress counts
// in: stage n is open while n <= CurLevelId + 1.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace ostra {

class OstraStageItem : public engine::Component {
    OSTRA_COMPONENT(OstraStageItem, engine::Component)
public:
    static void Reflect(engine::FieldTable<OstraStageItem>& t);
    void Awake() override;

    void SetData(int level_) { level = level_; }
    /// The number, the lock (shown while the stage is not open yet), the stars (always hidden).
    void RefreshShow();
    /// True while the progress has not opened this stage.
    bool IsLocked() const;
    /// A locked stage shows a tip; an open one is entered and its screen closed.
    void OnClick();

    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> starGroup;
    engine::Ref<engine::GameObject> lockNode;
    int32_t level = 0;

protected:
    /// The screen that lists this kind of item.
    virtual std::string ScreenName() const;
};

}  // namespace ostra
