#pragma once
// Filling a layout group with a number of widgets: existing children are reused first (shown,
// or hidden when not needed), and copies of a template make up the rest, in child order.

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"

#include <vector>

namespace ostra {

class UIUtil {
public:
    /// The parent's first child serves as the template.
    template <class T>
    static std::vector<T*> AddChildrenInLayoutGroup(engine::Transform* parent, int countNeed) {
        if (!parent || parent->childCount() == 0) return {};
        return AddChildrenInLayoutGroup<T>(parent, parent->GetChild(0)->gameObject(), countNeed, false);
    }

    /// `countNeed` widgets T: the children's first (shown unless `getClose`), the rest hidden;
    /// copies of `templ` (local scale 1, local position 0) when there are too few children.
    template <class T>
    static std::vector<T*> AddChildrenInLayoutGroup(engine::Transform* parent, engine::GameObject* templ,
                                                    int countNeed, bool getClose = false) {
        std::vector<T*> found;
        if (!parent) return found;
        const int count = parent->childCount();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* child = parent->GetChild(i)->gameObject();
            if (i < countNeed) {
                if (!getClose) child->SetActive(true);
                if (T* t = child->GetComponent<T>()) found.push_back(t);
            } else {
                child->SetActive(false);
            }
        }
        for (int i = count; i < countNeed && templ; ++i) {
            engine::GameObject* copy = Place(templ, parent);
            if (T* t = copy->GetComponent<T>()) found.push_back(t);
        }
        return found;
    }

    /// The children carrying T: the first `countNeed` shown (unless `getClose`), the rest hidden;
    /// children without T are left alone. Copies of `templ` make up a shortfall; a template
    /// without T can make none, and what was found is returned.
    template <class T>
    static std::vector<T*> AddTItemInLayoutGroup(engine::Transform* parent, engine::GameObject* templ,
                                                 int countNeed, bool getClose = false) {
        std::vector<T*> found;
        if (!parent) return found;
        const int count = parent->childCount();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* child = parent->GetChild(i)->gameObject();
            T* t = child->GetComponent<T>();
            if (!t) continue;
            if (static_cast<int>(found.size()) < countNeed) {
                if (!getClose) child->SetActive(true);
                found.push_back(t);
            } else {
                child->SetActive(false);
            }
        }
        if (!templ || !templ->GetComponent<T>()) return found;
        while (static_cast<int>(found.size()) < countNeed) {
            engine::GameObject* copy = Place(templ, parent);
            if (!getClose) copy->SetActive(true);
            found.push_back(copy->GetComponent<T>());
        }
        return found;
    }

private:
    static engine::GameObject* Place(engine::GameObject* templ, engine::Transform* parent) {
        engine::GameObject* copy = engine::Instantiate(templ, parent);
        copy->transform()->SetLocalScale({1, 1, 1});
        copy->transform()->SetLocalPosition({0, 0, 0});
        return copy;
    }
};

}  // namespace ostra
