#include "game/ads/Ad1112dd.h"

#include "engine/core/Runtime.h"
#include "game/ads/AdIds.h"

namespace orc {

void Ad1112dd::declare(TypeBuilder<Ad1112dd>&) {}

void Ad1112dd::update() {
    Runtime& rt = runtime();
    if (!rt.input().pointerDown) return;
    // Looked up at the tap: the service may make and remove its object at any time.
    const auto name = interstitialObjectName(rt.dataDir());
    if (!name) return;
    if (Object* target = rt.find(*name)) rt.send(target, "showInterstitial");
}

ORC_COMPONENT(Ad1112dd, "1112dd")

} // namespace orc
