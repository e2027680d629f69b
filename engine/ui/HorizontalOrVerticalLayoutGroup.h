#pragma once
// Lays children out in one row or one column with spacing between them. With child control the
// group sets the children's sizes from what they ask (minimum, preferred, then the room left
// shared by flexibility); without it they keep their sizes. Force-expand gives every child a
// share of the spare room.

#include "engine/ui/LayoutGroup.h"

#include <vector>

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    OSTRA_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    static void Reflect(FieldTable<HorizontalOrVerticalLayoutGroup>& t);

    void SetLayout() override;
    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    float FlexibleSize(int axis) const override;

    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

protected:
    virtual bool isVertical() const = 0;

private:
    void ChildSizes(const RectTransform* child, int axis, float& min, float& pref, float& flex) const;
    void Totals(int axis, float& min, float& pref, float& flex) const;
    std::vector<RectTransform*> ordered_;
};

}  // namespace engine
