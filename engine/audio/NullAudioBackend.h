#pragma once
// A backend without a device: it makes no sound and records what would have been heard, so
// tests can check what played, when, how loud and for how long. Only the most recent calls are
// kept, so a long headless run does not grow without bound; clip names are kept once each and the
// voices' map nodes are reused, so a headless battle's sounds allocate nothing once every clip has
// played.

#include "engine/audio/AudioBackend.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    enum class Action { Start, Gain, Pause, Resume, Stop };

    /// One call the service made, in order.
    struct Event {
        Action action;
        int voice;
        std::string_view clip;  // the clip's name (kept by the backend)
        int sourceId;
        float offset;     // Start only
        bool loop;        // Start only
        float gain;       // Start and Gain
        double realtime;  // the engine's real time when it happened
    };

    /// A voice that has started and not stopped.
    struct Voice {
        std::string_view clip;  // kept by the backend
        int sourceId;
        bool loop;
        float gain;
        bool paused;
    };

    NullAudioBackend() { spareVoices_.reserve(64); }
    std::string_view name() const override { return "null"; }
    int Start(const VoiceStart& voice) override;
    void SetGain(int voice, float gain) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;

    /// The calls so far, oldest first (at least the last kKeptEvents of them).
    const std::vector<Event>& events() const { return events_; }
    static constexpr size_t kKeptEvents = 4096;
    /// The voices sounding or held now, by handle.
    const std::map<int, Voice>& voices() const { return voices_; }
    /// Names of the clips started so far, in order (a restart counts again).
    std::vector<std::string> played() const;
    /// How many Start events named `clip`.
    int StartCount(const std::string& clip) const;
    void Clear() { events_.clear(); }

private:
    void Record(Action action, int voice, float gain);
    void Push(const Event& e);
    std::string_view Keep(std::string_view clip);

    std::vector<Event> events_;
    std::map<int, Voice> voices_;
    std::vector<std::map<int, Voice>::node_type> spareVoices_;  // stopped voices' nodes
    std::set<std::string, std::less<>> clipNames_;
    int nextVoice_ = 1;
};

}  // namespace engine
