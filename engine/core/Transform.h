#pragma once
// Position, rotation and scale of an object relative to its parent. Only rotation about z and a
// half turn about y (which mirrors horizontally) matter in this 2D world; a negative x scale
// mirrors too. World values are computed on demand and cached until something above changes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <atomic>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    OSTRA_COMPONENT(Transform, Component)
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const { return World().t; }
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// World scale as the product of the local scales up the tree (rotation ignored).
    Vector3 lossyScale() const;

    /// Moves by `delta`, in world axes or in this object's own axes.
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    /// Rotates about z by `degrees` (counter-clockwise).
    void RotateZ(float degrees);
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    const Matrix4x3& localToWorldMatrix() const { return World(); }
    /// The world matrix and rotation without computing or caching anything, for readers on
    /// several threads at once (while nothing changes transforms): a root's come from its local
    /// values, another's from its cache while that is current. False when the cache is stale;
    /// the accessors above then do the work, on the main thread.
    bool PeekWorld(Matrix4x3& world, Quaternion& rotation) const;
    Vector3 TransformPoint(Vector3 p) const { return World().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return World().Inverse().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

    Transform* parent() const { return parent_; }
    /// Re-parents (null: to the scene root). With worldPositionStays the world pose is kept,
    /// otherwise the local values are. Making an object its own ancestor is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// The descendant at "Child/Grandchild" (names, one level per segment), or null.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    /// Changes each time the world pose of this transform may have changed.
    uint64_t poseVersion() const {
        // Marks this one and its ancestors as seen (a marked transform's ancestors are marked),
        // and each one's parent as having a child read.
        for (const Transform* t = this; t && !t->versionRead_.load(std::memory_order_relaxed);
             t = t->parent_) {
            t->versionRead_.store(true, std::memory_order_relaxed);
            // Read first: a crowd's shared parent is told once, its line not written by every
            // thread that reads a child's version.
            if (t->parent_ && !t->parent_->childRead_.load(std::memory_order_relaxed))
                t->parent_->childRead_.store(true, std::memory_order_relaxed);
        }
        return poseVersion_;
    }
    /// Set whenever the pose changes; cleared by whoever watches it.
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class Scene;
    friend struct ObjectOps;
    const Matrix4x3& World() const;
    void MarkDirty(bool moveOnly = false);
    void SetLocalsFromWorld(const Matrix4x3& oldWorld, Quaternion oldRotation, Vector3 oldScale);

    // The parent and the pose version first: contact handlers read the parent of thousands of
    // colliders per step, and the trigger world the version of each. The children next to the
    // dirty flag: marking a moved object's tree dirty reads nothing else of each transform.
    Transform* parent_ = nullptr;
    uint64_t poseVersion_ = 1;
    mutable bool dirty_ = true;
    bool moveOnly_ = false;  // dirty by translations alone (see MarkDirty)
    // This version, or one of a descendant, was read since this one's last change (the trigger
    // world reads versions on worker threads).
    mutable std::atomic<bool> versionRead_{false};
    // A child may need telling at the next move: one was cleaned (its world pose computed) or had
    // a version read since this one last told its children, or one was added. While it is clear
    // a move reads nothing of the children: every child is dirty and unread already.
    mutable std::atomic<bool> childRead_{true};
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x3 world_{};
    mutable Quaternion worldRotation_{};
};

}  // namespace engine
