#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void Transform::MarkDirty(bool moveOnly) {
    hasChanged = true;
    ++poseVersion_;
    // Only the translation changed since the world pose was last computed: its rotation and
    // scale columns still hold (whatever changes above this one tells it, as a whole change).
    moveOnly_ = moveOnly && (!dirty_ || moveOnly_);
    dirty_ = true;
    versionRead_.store(false, std::memory_order_relaxed);
    // A dirty child whose subtree had no version read since the child changed has dirty
    // descendants (a transform is cleaned only through World(), which cleans its ancestors
    // first) and versions that already differ from any read before: nothing below it needs
    // telling again. A subtree nobody reads (an empty anchor, a hidden visual) is then visited
    // once per change that someone saw, not once per move of its parent.
    if (!childRead_.load(std::memory_order_relaxed)) return;
    childRead_.store(false, std::memory_order_relaxed);
    for (Transform* c : children_)
        if (!c->dirty_ || c->moveOnly_ || c->versionRead_.load(std::memory_order_relaxed)) c->MarkDirty();
}

const Matrix4x3& Transform::World() const {
    if (dirty_ && moveOnly_) {
        // The same translation a whole recomputation gives; the rest of the matrix is unchanged.
        // (The parent still knows of a child read: this one was clean and has not been told.)
        world_.t = parent_ ? parent_->World().MultiplyPoint(localPosition_) : localPosition_;
        dirty_ = false;
    } else if (dirty_) {
        Matrix4x3 local = Matrix4x3::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->World() * local;
            worldRotation_ = parent_->worldRotation_ * localRotation_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
        if (parent_ && !parent_->childRead_.load(std::memory_order_relaxed))
            parent_->childRead_.store(true, std::memory_order_relaxed);
    }
    return world_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty(true);
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->World().Inverse().MultiplyPoint(p) : p);
}

bool Transform::PeekWorld(Matrix4x3& world, Quaternion& rotation) const {
    if (!dirty_) {
        world = world_;
        rotation = worldRotation_;
        return true;
    }
    if (parent_) return false;
    world = Matrix4x3::TRS(localPosition_, localRotation_, localScale_);
    rotation = localRotation_;
    return true;
}

Quaternion Transform::rotation() const {
    World();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + rotation() * delta);
}

void Transform::RotateZ(float degrees) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, {0, 0, 1}));
}

void Transform::SetLocalsFromWorld(const Matrix4x3& oldWorld, Quaternion oldRotation, Vector3 oldScale) {
    if (parent_) {
        localPosition_ = parent_->World().Inverse().MultiplyPoint(oldWorld.t);
        localRotation_ = parent_->rotation().Inverse() * oldRotation;
        Vector3 ps = parent_->lossyScale();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(oldScale.x, ps.x), div(oldScale.y, ps.y), div(oldScale.z, ps.z)};
    } else {
        localPosition_ = oldWorld.t;
        localRotation_ = oldRotation;
        localScale_ = oldScale;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* go = gameObject();
    if (go->destroying_ || (newParent && newParent->gameObject()->destroying_)) return;
    DeferFreeScope scope;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("Transform.SetParent: \"" + go->name() + "\" cannot become a child of its own descendant");
        return;
    }
    Matrix4x3 oldWorld = World();
    Quaternion oldRotation = rotation();
    Vector3 oldScale = lossyScale();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (go->scene_) {
        go->scene_->RemoveRoot(go);
    }
    parent_ = newParent;
    Scene* scene = newParent ? newParent->gameObject()->scene_ : go->scene_;
    if (newParent) {
        newParent->children_.push_back(this);
        newParent->childRead_.store(true, std::memory_order_relaxed);
    } else if (scene) {
        scene->AddRoot(go);
    }
    if (scene != go->scene_) go->SetSceneRecursive(scene);

    if (worldPositionStays) SetLocalsFromWorld(oldWorld, oldRotation, oldScale);
    MarkDirty();
    go->RefreshActive(newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        GameObject* go = gameObject();
        if (!go->scene_) return 0;
        int i = 0;
        for (GameObject* r : go->scene_->roots_) {
            if (r == go) return i;
            if (r) ++i;
        }
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order carries no meaning here
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
