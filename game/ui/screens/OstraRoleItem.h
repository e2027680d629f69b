#pragma once
// One hero card of the shop: portrait, description, stars, lock, the mark of the hero selected
// for battle and the draw highlight (also the permanent mark of a hero at five stars).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace ostra {

class TRoleInfo;

class OstraRoleItem : public engine::Component {
    OSTRA_COMPONENT(OstraRoleItem, engine::Component)
public:
    static void Reflect(engine::FieldTable<OstraRoleItem>& t);
    void Awake() override;

    void SetRoleId(int Id);
    int GetRoleId() const { return roleId; }
    /// Portrait, lock, description, stars and the five-star highlight from the roster.
    void UpdateInfo();
    /// Selects this hero for battle, unless it is not owned or a draw is running.
    void OnClickSelect();
    void ShowSelectImage(bool show);
    void SetAnimTar(bool show);

    engine::Ref<engine::Image> charImage;
    engine::Ref<engine::Image> selectImage;
    engine::Ref<engine::Image> animImage;
    engine::Ref<engine::Text> charText;
    /// The hero's name (in the language in use); not every card template has one.
    engine::Ref<engine::Text> nameText;
    std::vector<engine::Ref<engine::Image>> starImage;
    engine::Ref<engine::GameObject> lockPanel;
    int32_t roleId = 0;
    bool bLock = true;
    const TRoleInfo* roleInfo = nullptr;
    engine::Ref<engine::Button> selectButton;
};

}  // namespace ostra
