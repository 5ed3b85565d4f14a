#pragma once
// Forwards taps to the advertising service's own interstitial object, when the deployment
// names one ("ads": {"interstitialObject": NAME} in data/deployment.json).
#include "engine/core/Behaviour.h"

namespace orc {

/// On every tap, sends "showInterstitial" to the service's interstitial object and the objects
/// below it. Without such an object (the house-ad service has none) a tap does nothing here.
/// Its type name in scene files is "1112dd".
class Ad1112dd : public Behaviour {
public:
    static void declare(TypeBuilder<Ad1112dd>& b);

    /// On a tap, forwards "showInterstitial".
    void update() override;
};

} // namespace orc
