#pragma once
// The house-ad service's banner strip and full-screen card as screen-layer drawings, in the
// house look. The service says what is up; this only says how it looks. No GPU.
#include "engine/ads/HouseAdService.h"
#include "engine/render/RenderList.h"

namespace orc {

class TextKit;

/// Adds what `ads` has up (the banner, or a card over everything) to `list.screen`.
void addAdverts(const HouseAdService& ads, TextKit& text, RenderList& list);

} // namespace orc
