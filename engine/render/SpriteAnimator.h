#pragma once
// Plays atlas frames on its object's SpriteRenderer at `fps` frames per second of scaled
// time. The frames are named in `frames`, or, when that is empty, are every atlas frame whose
// name starts with `prefix`, in file order. Tinting the SpriteRenderer's color tints every
// frame.
//
// The renderer's sprite is written when the frame changes (and by Play and Refresh), not on
// every step: a crowd of animators mostly holds its frame from one step to the next, and the
// write reaches two more objects per animator.

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

class Atlas;
class Sprite;
class SpriteRenderer;

class SpriteAnimator : public Component {
    OSTRA_COMPONENT(SpriteAnimator, Component)
public:
    static void Reflect(FieldTable<SpriteAnimator>& t);

    Atlas* atlas = nullptr;
    std::vector<std::string> frames;
    std::string prefix;
    float fps = 12;
    bool loop = true;
    bool playOnAwake = true;
    /// Multiplies fps (0 holds the current frame).
    float speed = 1;

    /// Starts from the first frame.
    void Play();
    /// Holds the current frame.
    void Stop();
    bool isPlaying() const { return playing_; }
    /// The frame shown, 0-based.
    int frameIndex() const { return frame_; }
    int frameCount();
    /// Seconds one pass over the frames lasts at speed 1.
    float length();
    /// Re-reads atlas/frames/prefix (after changing them from code).
    void Refresh();
    /// Advances by `dt` seconds (the service calls it each frame with scaled time).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderService;
    bool NeedsResolve() const;
    void Resolve();
    void Show();
    std::vector<Sprite*> resolved_;
    const Atlas* resolvedAtlas_ = nullptr;
    size_t resolvedCount_ = 0;
    std::string resolvedPrefix_;
    bool resolvedOnce_ = false;
    Ref<SpriteRenderer> target_;
    bool playing_ = false;
    int frame_ = 0;
    int shown_ = -1;  // the frame last written to the renderer; -1: none since the last resolve
    float clock_ = 0;
    int serviceIndex_ = -1;  // place in its render service's list; -1: not listed
};

}  // namespace engine
