#pragma once
// The award choice screen ("OstraAwardSelect") as the hero's level-up fills it: the screen's
// component implements this, and the hero finds it on the component the screen stack answers.

#include <span>

namespace ostra {

class IAwardSelectPanel {
public:
    virtual ~IAwardSelectPanel() = default;
    /// Shows the offer: one card per award id, in order.
    virtual void SetItems(std::span<const int> Ids) = 0;
    /// The award ids on show, in card order, for whoever reads the screen as a player would
    /// (the autoplay bot); empty when the panel does not tell.
    virtual std::span<const int> ShownItems() const { return {}; }
};

}  // namespace ostra
