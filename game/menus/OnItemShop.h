#pragma once
// The price button of a shop item: shows the next level's price and the item's level.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// On the item's "buyS" button, whose parent is the item named after its stored key.
class OnItemShop : public Behaviour {
public:
    int32_t MaxLvl = 0;               ///< Highest level of the item.
    std::vector<std::string> CostLvl; ///< [i]: the price, as shown, of going from level i to i + 1.
    int32_t ItemLvl = 0;              ///< The item's level as last read from the store.
    static void declare(TypeBuilder<OnItemShop>& b);

    /// Shows the stored state.
    void start() override;
    /// Reads the item's level; shows the next price, or retires the button at the top level.
    void Show();
    /// `--validate`: enough prices, each a whole number of coins.
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc
