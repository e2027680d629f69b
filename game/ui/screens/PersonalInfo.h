#pragma once
// Nine lines of the hero's battle stats, each a text-table format with one stat as {0}, into
// the text widgets among its children (in child order, collected when it is made). A panel
// with fewer widgets fills those it has. The lines are rewritten only when a stat changed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace ostra {

class RoleData;

class PersonalInfo : public engine::Component {
    OSTRA_COMPONENT(PersonalInfo, engine::Component)
public:
    static constexpr int LineCount = 9;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// The nine lines for `hero`, with `format(id)` giving text-table entry `id`.
    static std::array<std::string, LineCount> Lines(const RoleData& hero,
                                                    const std::function<std::string(int)>& format);
    /// The nine stats in line order, as the lines show them.
    static std::array<double, LineCount> Stats(const RoleData& hero);

    std::vector<engine::Ref<engine::Text>> _infoText;

private:
    void Refresh();

    std::array<double, LineCount> shown_{};
    int language_ = -1;  // the display language's version the lines were written in
    bool filled_ = false;
};

}  // namespace ostra
