/*
 * Builds a controller from JSON text, or logs one error and returns null. Parse first has the text
 * read as JSON, then Read walks parameters, states and transitions in that order, because
 * transitions are stored as indices looked up by name in the other two lists. The helpers throw
 * BadController with the path of the faulty value, and Parse turns it into the log line. A loader
 * registered during static initialisation connects all this to the resource system.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

// Parse errors are thrown inside this file only and turned into one log line at the edge.
struct BadController : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into `j`, so the parsed document has to outlive it. Parse keeps the root
// alive for the whole of Read.
const json& Member(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) throw BadController(where + ": \"" + key + "\" is missing");
    return *it;
}

float Number(const json& j, const std::string& where) {
    if (!j.is_number()) throw BadController(where + " must be a number");
    // Checked as a double: converting one beyond a float's range is undefined, not infinite.
    const double v = j.get<double>();
    // Written as a negated <= so that NaN, for which every such comparison is false, is refused as
    // well.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw BadController(where + " must be a finite number in the range of a float");
    return static_cast<float>(v);
}

std::string Text(const json& j, const std::string& where) {
    if (!j.is_string()) throw BadController(where + " must be a string");
    return j.get<std::string>();
}

// Enforces the key order that the binary search in AnimationCurve::Evaluate depends on. An empty
// list is accepted and gives an empty curve, which the Animator treats as not animated.
AnimationCurve ReadCurve(const json& j, const std::string& where) {
    if (!j.is_array()) throw BadController(where + " must be a list of [time, value] keys");
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& k = j[i];
        if (!k.is_array() || k.size() != 2) throw BadController(at + " must be [time, value]");
        Keyframe key{Number(k[0], at + " time"), Number(k[1], at + " value")};
        // Equal times are allowed and make a step: with [0, 0], [0.2, 0], [0.2, 1], [0.4, 1] the
        // value is 0 just before 0.2 and 1 from there on.
        if (!keys.empty() && key.time < keys.back().time)
            throw BadController(at + ": keys must be in time order");
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

// The length comes last because it may be derived from the fps, frames and curves read before it.
AnimationClip ReadClip(const json& s, const std::string& name, const std::string& where) {
    AnimationClip clip;
    clip.name = s.contains("clip") ? Text(s["clip"], where + ".clip") : name;
    if (s.contains("loop")) {
        if (!s["loop"].is_boolean()) throw BadController(where + ".loop must be true or false");
        clip.loop = s["loop"].get<bool>();
    }
    if (s.contains("fps")) {
        clip.fps = Number(s["fps"], where + ".fps");
        // Zero is refused too, since the derived length below divides by fps.
        if (clip.fps <= 0) throw BadController(where + ".fps must be above 0");
    }
    if (s.contains("atlas")) clip.atlas = Text(s["atlas"], where + ".atlas");
    if (s.contains("frames")) {
        const json& f = s["frames"];
        if (!f.is_array()) throw BadController(where + ".frames must be a list of sprite names");
        for (size_t i = 0; i < f.size(); ++i)
            clip.frames.push_back(Text(f[i], where + ".frames[" + std::to_string(i) + "]"));
    }
    if (s.contains("scale")) clip.scale = ReadCurve(s["scale"], where + ".scale");
    if (s.contains("alpha")) clip.alpha = ReadCurve(s["alpha"], where + ".alpha");
    if (s.contains("length")) {
        clip.length = Number(s["length"], where + ".length");
        if (clip.length < 0) throw BadController(where + ".length must not be negative");
    } else if (!clip.frames.empty()) {
        // Two frames at 8 fps make 0.25 s.
        clip.length = static_cast<float>(clip.frames.size()) / clip.fps;
    } else {
        // The longer curve decides: a scale ending at 0.3 and an alpha ending at 0.15 give 0.3.
        // Without any curve the length is 0, which the Animator reports as already finished.
        clip.length = std::max(clip.scale.endTime(), clip.alpha.endTime());
    }
    return clip;
}

// Fills `c` step by step and may throw halfway, so the caller has to discard the controller on an
// exception.
void Read(const json& root, AnimatorController& c) {
    if (!root.is_object()) throw BadController("the file must hold an object");
    if (root.contains("parameters")) {
        const json& p = root["parameters"];
        if (!p.is_object()) throw BadController("\"parameters\" must map names to true or false");
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (!it.value().is_boolean())
                throw BadController("parameter \"" + it.key() + "\" must be true or false");
            // The position in this list is the parameter's identity from here on: conditions and
            // the Animator's values both refer to it by index.
            c.parameters.push_back({it.key(), it.value().get<bool>()});
        }
    }
    const json& states = Member(root, "states", "the controller");
    // At least one state is required, because defaultState is 0 unless the file names another and
    // must index a real state.
    if (!states.is_array() || states.empty()) throw BadController("\"states\" must be a non-empty list");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string where = "states[" + std::to_string(i) + "]";
        const json& s = states[i];
        if (!s.is_object()) throw BadController(where + " must be an object");
        std::string name = Text(Member(s, "name", where), where + ".name");
        // "*" is reserved: as the "from" of a transition it means any state, so a state of that
        // name could not be told apart.
        if (name.empty() || name == "*") throw BadController(where + ".name must name the state");
        // Searches only the states added so far, which is enough to catch the second use of a
        // name. FindState returns the first match, so a duplicate could never be reached by name.
        if (c.FindState(name) >= 0) throw BadController("state \"" + name + "\" is given twice");
        c.animationClips.push_back(ReadClip(s, name, where));
        // Clip and state are added in the same pass, so index i fits both lists. The name is moved
        // only here, after its last other use.
        c.states.push_back({std::move(name), static_cast<int>(i)});
    }
    if (root.contains("defaultState")) {
        const std::string name = Text(root["defaultState"], "\"defaultState\"");
        c.defaultState = c.FindState(name);
        if (c.defaultState < 0) throw BadController("\"defaultState\" names no state: \"" + name + "\"");
    }
    if (root.contains("transitions")) {
        const json& ts = root["transitions"];
        if (!ts.is_array()) throw BadController("\"transitions\" must be a list");
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string where = "transitions[" + std::to_string(i) + "]";
            const json& t = ts[i];
            if (!t.is_object()) throw BadController(where + " must be an object");
            AnimatorTransition tr;
            const std::string from = Text(Member(t, "from", where), where + ".from");
            const std::string to = Text(Member(t, "to", where), where + ".to");
            // An unknown name also gives -1, the value for any state, so the check below compares
            // the text of "from" to tell the two apart.
            tr.from = from == "*" ? -1 : c.FindState(from);
            tr.to = c.FindState(to);
            if ((from != "*" && tr.from < 0) || tr.to < 0)
                throw BadController(where + " names a state that does not exist");
            if (t.contains("when")) {
                const json& w = t["when"];
                if (!w.is_object()) throw BadController(where + ".when must map parameters to true or false");
                for (auto it = w.begin(); it != w.end(); ++it) {
                    // Works only because the parameters were read earlier. The name is resolved
                    // once here, so playing compares by index and not by string.
                    const int p = c.FindParameter(it.key());
                    if (p < 0)
                        throw BadController(where + " uses the unknown parameter \"" + it.key() + "\"");
                    if (!it.value().is_boolean())
                        throw BadController(where + ".when." + it.key() + " must be true or false");
                    tr.conditions.push_back({p, it.value().get<bool>()});
                }
            }
            if (t.contains("exitTime")) {
                tr.exitTime = Number(t["exitTime"], where + ".exitTime");
                // Negative values are refused because a negative exitTime is how a transition
                // without one is stored.
                if (tr.exitTime < 0) throw BadController(where + ".exitTime must not be negative");
            }
            // With neither, the transition would hold on every step and its source state would be
            // left as soon as it was stepped.
            if (tr.conditions.empty() && tr.exitTime < 0)
                throw BadController(where + " needs a condition or an exit time");
            c.transitions.push_back(std::move(tr));
        }
    }
}

// The value itself carries nothing. Its initialiser runs the registration as a side effect, when
// the statics of this file are set up.
const bool registered = [] {
    Resources::RegisterLoader(
        ".controller.json", 50,
        [](const std::string& file, const std::string& path) -> std::unique_ptr<Object> {
            std::string text;
            if (!FileSystem::ReadAllText(file, text)) {
                Log::Error("AnimatorController: cannot read " + file);
                return nullptr;
            }
            auto c = AnimatorController::Parse(text, file);
            // Names the asset after the last part of its path: "Heroes/Knight" gives "Knight".
            // Without a slash, rfind returns npos, adding 1 wraps to 0, and the whole path is
            // used.
            if (c) c->SetName(path.substr(path.rfind('/') + 1));
            return c;
        });
    return true;
}();

}  // namespace

// Syntax errors and content errors are both logged here with the file name. On a content error the
// unique_ptr frees the partly filled controller.
std::unique_ptr<AnimatorController> AnimatorController::Parse(const std::string& jsonText,
                                                              const std::string& fileForErrors) {
    json root;
    JsonText::Error error;
    if (!JsonText::Parse(jsonText, root, error)) {
        Log::Error("AnimatorController: " + fileForErrors + " is not valid JSON (" + error.reason + ")");
        return nullptr;
    }
    auto c = std::make_unique<AnimatorController>();
    try {
        Read(root, *c);
    } catch (const BadController& e) {
        Log::Error("AnimatorController: " + fileForErrors + ": " + e.what());
        return nullptr;
    }
    return c;
}

// An exact, case-sensitive scan. Read calls it while the list is still growing, so there it sees
// only the states read up to then.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
