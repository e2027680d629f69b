/*
 * Turns a JSON description and its image into named sprites that share one texture. LoadFile reads
 * the text, loads the image it names and hands both to Parse, which needs the texture at hand
 * because frames are checked against its size. A fault in the document as a whole gives null,
 * while a frame without a name or a usable rectangle is logged and skipped and the rest still
 * load. The sprites belong to the atlas, so the pointers that the lookups return must not outlive
 * it.
 */
#include "engine/render/Atlas.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {
namespace {
using nlohmann::json;

// The image must be a plain name (or sub-path) inside the atlas's folder: the file is data, and
// a data file must not point the loader elsewhere on the disk.
bool SafeImageName(const std::string& name) {
    // An embedded NUL is refused because system calls end a path there and would open a different
    // name from the one checked.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Checks each part between slashes: "ui/icons.png" passes, "ui/../x.png" fails on "..",
        // and "ui//x.png" or a trailing slash fails on an empty part.
        if (part.empty() || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// A finite number in the range of a float; anything else is as good as absent.
bool FloatOf(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negated "within range" so that NaN, which fails every comparison, is refused as
    // well. 1e39 is a valid double but exceeds the largest float, about 3.4e38.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadNumber(const json& j, const char* key, float& out) {
    auto it = j.find(key);
    // False for a missing key as well as a bad value, with `out` untouched in both cases; callers
    // that treat the two differently test contains() first.
    return it != j.end() && FloatOf(*it, out);
}

bool ParseObject(const std::string& text, const std::string& file, json& doc) {
    JsonText::Error error;
    if (!JsonText::Parse(text, doc, error)) {
        Log::Error("Atlas: " + file + " is not a JSON object (" + error.reason + ")");
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("Atlas: " + file + " is not a JSON object");
        return false;
    }
    return true;
}
}  // namespace

Atlas::Atlas() = default;
Atlas::~Atlas() = default;

std::unique_ptr<Atlas> Atlas::LoadFile(const std::string& file) {
    std::string text;
    if (!FileSystem::ReadAllText(file, text)) {
        Log::Error("Atlas: cannot read " + file);
        return nullptr;
    }
    json doc;
    if (!ParseObject(text, file, doc)) return nullptr;
    auto image = doc.find("image");
    if (image == doc.end() || !image->is_string()) {
        Log::Error("Atlas: " + file + " names no \"image\"");
        return nullptr;
    }
    std::string name = image->get<std::string>();
    if (!SafeImageName(name)) {
        Log::Error("Atlas: " + file + " names an image outside its folder: \"" + name + "\"");
        return nullptr;
    }
    size_t slash = file.rfind('/');
    // The image is looked up relative to the description: "art/ui.json" gives the folder "art",
    // and a bare "ui.json" gives ".".
    std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
    std::unique_ptr<Texture> tex = Texture::LoadFile(FileSystem::Combine(folder, name));
    if (!tex) {
        Log::Error("Atlas: " + file + " has no usable image \"" + name + "\"");
        return nullptr;
    }
    // Parse reads the text a second time; the document above served only to find the image.
    return Parse(text, std::move(tex), file);
}

std::unique_ptr<Atlas> Atlas::Parse(const std::string& text, std::unique_ptr<Texture> image,
                                    const std::string& file) {
    if (!image) return nullptr;
    json doc;
    if (!ParseObject(text, file, doc)) return nullptr;
    // Used when the document gives no scale. A scale that is present but unusable refuses the
    // whole atlas, unlike a frame's own scale further down.
    float ppu = 64;
    if (doc.contains("pixelsPerUnit") && (!ReadNumber(doc, "pixelsPerUnit", ppu) || ppu <= 0)) {
        Log::Error("Atlas: " + file + ": \"pixelsPerUnit\" must be a positive number");
        return nullptr;
    }
    auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_array()) {
        Log::Error("Atlas: " + file + " has no \"frames\" array");
        return nullptr;
    }
    auto atlas = std::make_unique<Atlas>();
    // The texture moves into the atlas before any sprite is made, since each sprite is given a
    // plain pointer to it.
    atlas->texture_ = std::move(image);
    const float tw = static_cast<float>(atlas->texture_->width()),
                th = static_cast<float>(atlas->texture_->height());
    for (size_t i = 0; i < frames->size(); ++i) {
        const json& f = (*frames)[i];
        std::string where = file + " frame " + std::to_string(i);
        // The key is tested before it is read, because indexing a const JSON object with a missing
        // key is undefined.
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) {
            Log::Error("Atlas: " + where + " has no name; skipped");
            continue;
        }
        std::string frameName = f["name"].get<std::string>();
        Rect r;
        if (!ReadNumber(f, "x", r.x) || !ReadNumber(f, "y", r.y) || !ReadNumber(f, "w", r.width) ||
            !ReadNumber(f, "h", r.height)) {
            Log::Error("Atlas: " + where + " (\"" + frameName + "\") needs numbers x, y, w and h; skipped");
            continue;
        }
        // A frame may touch the image's edge: on a texture 256 wide, an xMax of 256 passes and 257
        // does not.
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.xMax() > tw || r.yMax() > th) {
            Log::Error("Atlas: " + where + " (\"" + frameName + "\") lies outside the image; skipped");
            continue;
        }
        Vector2 pivot{0.5f, 0.5f};
        if (auto p = f.find("pivot"); p != f.end()) {
            // Read into a separate value so that a pivot with one good and one bad number does not
            // end up half applied.
            Vector2 read;
            if (!p->is_array() || p->size() != 2 || !FloatOf((*p)[0], read.x) || !FloatOf((*p)[1], read.y)) {
                Log::Error("Atlas: " + where + " (\"" + frameName +
                           "\") has a bad pivot; the centre is used");
            } else {
                pivot = read;
            }
        }
        Sprite::Border border;
        if (auto b = f.find("border"); b != f.end()) {
            // The first and third insets share the width, the second and fourth the height. For a
            // frame 32 wide, 12 and 12 fit, while 20 and 16 add up to 36 and the border is
            // refused.
            float v[4] = {0, 0, 0, 0};
            bool ok = b->is_array() && b->size() == 4;
            for (size_t k = 0; ok && k < 4; ++k) ok = FloatOf((*b)[k], v[k]) && v[k] >= 0;
            // Insets that overlap leave no middle to stretch: the frame is drawn whole instead.
            if (ok && (v[0] + v[2] > r.width || v[1] + v[3] > r.height)) ok = false;
            if (!ok)
                Log::Error("Atlas: " + where + " (\"" + frameName +
                           "\") has a bad border; it does not slice");
            else
                border = {v[0], v[1], v[2], v[3]};
        }
        float framePpu = ppu;
        // A bad scale on a frame falls back to the atlas's without a log line. The reset is needed
        // because ReadNumber has already stored a zero or negative number.
        if (f.contains("pixelsPerUnit") && (!ReadNumber(f, "pixelsPerUnit", framePpu) || framePpu <= 0))
            framePpu = ppu;
        // Comes after the checks above, so a skipped frame does not claim its name and a later
        // valid one can still use it.
        if (atlas->byName_.count(frameName)) {
            Log::Warning("Atlas: " + where + " repeats the name \"" + frameName + "\"; the first is kept");
            continue;
        }
        auto sprite = std::make_unique<Sprite>(atlas->texture_.get(), r, pivot, framePpu);
        sprite->SetName(frameName);
        sprite->SetBorder(border);
        // The name table and the ordered list hold plain pointers, so both are filled before the
        // sprite is moved into owned_; the move leaves its address unchanged.
        atlas->byName_.emplace(frameName, sprite.get());
        atlas->order_.push_back(sprite.get());
        atlas->owned_.push_back(std::move(sprite));
    }
    return atlas;
}

Sprite* Atlas::GetSprite(std::string_view name) const {
    // Names match exactly, case included; an unknown one gives null, which the caller has to
    // handle.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<Sprite*> Atlas::SpritesWithPrefix(std::string_view prefix) const {
    std::vector<Sprite*> out;
    // Walks order_, so the result follows the frames' order in the description. A name shorter
    // than the prefix does not match, and an empty prefix returns every sprite.
    for (Sprite* s : order_)
        if (s->name().compare(0, prefix.size(), prefix) == 0) out.push_back(s);
    return out;
}

}  // namespace engine
