/*
 * Keeps a map of live voices and a bounded log of the calls made on them. Start hands out the
 * handle and the other calls look it up; a handle not in the map changes no voice but is still
 * logged, with an empty clip and source id 0. Log entries and voices hold views into clipNames_,
 * so a name must stay in that set while either refers to it.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

#include <cstddef>

namespace engine {
namespace {
double Realtime() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().realtimeSinceStartup : 0.0;
}
}  // namespace

std::string_view NullAudioBackend::Keep(std::string_view clip) {
    auto it = clipNames_.find(clip);
    // Set nodes do not move, so views returned earlier stay valid as names are added.
    if (it == clipNames_.end()) it = clipNames_.emplace(clip).first;
    return *it;
}

int NullAudioBackend::Start(const VoiceStart& v) {
    const int id = nextVoice_++;
    const std::string_view clip = v.clip ? Keep(v.clip->name()) : std::string_view();
    const Voice voice{clip, v.sourceId, v.loop, v.gain, false};
    if (spareVoices_.empty()) {
        voices_[id] = voice;
    } else {
        std::map<int, Voice>::node_type node = std::move(spareVoices_.back());
        spareVoices_.pop_back();
        // A node's key can be changed only while it is outside the map.
        node.key() = id;
        node.mapped() = voice;
        voices_.insert(std::move(node));
    }
    Push(Event{Action::Start, id, clip, v.sourceId, v.offset, v.loop, v.gain, Realtime()});
    return id;
}

void NullAudioBackend::SetGain(int voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
    Record(Action::Gain, voice, gain);
}

void NullAudioBackend::Pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
    Record(Action::Pause, voice, 0);
}

void NullAudioBackend::Resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
    Record(Action::Resume, voice, 0);
}

void NullAudioBackend::Stop(int voice) {
    // Logged first, because Record reads the clip, source id and loop flag from the entry removed
    // next.
    Record(Action::Stop, voice, 0);
    // An unknown handle gives an empty node, which tests false and is not kept.
    if (auto node = voices_.extract(voice)) spareVoices_.push_back(std::move(node));
}

// Starts that Push or Clear has dropped from the log are missing here.
std::vector<std::string> NullAudioBackend::played() const {
    std::vector<std::string> out;
    for (const Event& e : events_)
        if (e.action == Action::Start) out.emplace_back(e.clip);
    return out;
}

int NullAudioBackend::StartCount(const std::string& clip) const {
    int n = 0;
    for (const Event& e : events_) n += e.action == Action::Start && e.clip == clip;
    return n;
}

void NullAudioBackend::Record(Action action, int voice, float gain) {
    std::string_view clip;
    int sourceId = 0;
    bool loop = false;
    if (auto it = voices_.find(voice); it != voices_.end()) {
        clip = it->second.clip;
        sourceId = it->second.sourceId;
        loop = it->second.loop;
    }
    Push(Event{action, voice, clip, sourceId, 0, loop, gain, Realtime()});
}

void NullAudioBackend::Push(const Event& e) {
    // Room for all that is ever kept, at once: the record then never grows while a battle plays.
    if (events_.capacity() < 2 * kKeptEvents) events_.reserve(2 * kKeptEvents);
    // Dropping the older half at once keeps each call amortised O(1).
    if (events_.size() >= 2 * kKeptEvents)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kKeptEvents));
    // With 8192 events held, the erase leaves 4096 and this makes 4097.
    events_.push_back(e);
}

}  // namespace engine
