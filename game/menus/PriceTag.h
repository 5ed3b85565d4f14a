#pragma once
// A price button that shows whether the balance covers its price, and shakes when a tap on it
// is refused.
#include "engine/core/Behaviour.h"

namespace orc {

/// On a "buy" or "buyS" button, whose own text is its price. While the stored coins are fewer
/// than the price, the price turns `poorText` and the button's graphics (its children's
/// sprites) `poorColor`; the message "Refused" shakes the button sideways for `shakeTime`.
class PriceTag : public Behaviour {
public:
    Color poorText{0.7f, 0.1f, 0.08f, 1.0f};  ///< Price colour while it cannot be paid.
    Color poorColor{0.6f, 0.6f, 0.64f, 1.0f}; ///< Graphics colour while it cannot be paid.
    float shakeTime = 0.4f;                   ///< Seconds a refused tap shakes the button.
    Color richText{0.0f, 0.0f, 0.0f, 1.0f};   ///< The price's own colour, taken before the first frame.
    Color richColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< The graphics' own colour, taken before the first frame.
    float shake = 0.0f;                       ///< Seconds of shaking left.
    float homeX = 0.0f;                       ///< Local x of the button at rest.
    static void declare(TypeBuilder<PriceTag>& b);

    /// Takes the button's own colours and resting place.
    void start() override;
    /// Colours the button by what the balance covers; runs the shake.
    void update() override;
    /// A tap on the button was refused: shake it.
    void Refused();

    /// True while the text reads as a price above `coins`.
    static bool unaffordable(const std::string& priceText, int32_t coins);
};

} // namespace orc
