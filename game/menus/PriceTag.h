#pragma once
// A price button that shows whether the balance covers its price.
#include "engine/core/Behaviour.h"

namespace orc {

/// On a "buy" or "buyS" button, whose own text is its price. While the stored coins are fewer
/// than the price, the price turns `poorText` and the button's graphics (its children's
/// sprites) `poorColor`. A look only: a tap on it is the menu's to answer.
class PriceTag : public Behaviour {
public:
    Color poorText{0.7f, 0.1f, 0.08f, 1.0f};  ///< Price colour while it cannot be paid.
    Color poorColor{0.6f, 0.6f, 0.64f, 1.0f}; ///< Graphics colour while it cannot be paid.
    Color richText{0.0f, 0.0f, 0.0f, 1.0f};   ///< The price's own colour, taken before the first frame.
    Color richColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< The graphics' own colour, taken before the first frame.
    static void declare(TypeBuilder<PriceTag>& b);

    /// Takes the button's own colours.
    void start() override;
    /// Colours the button by what the balance covers.
    void update() override;

    /// True while the text reads as a price above `coins`.
    static bool unaffordable(const std::string& priceText, int32_t coins);
};

} // namespace orc
