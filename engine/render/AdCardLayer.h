#pragma once
// The advertising service's banner strip and full-screen card as screen-layer drawings, in the
// house look. The service says what is up; this only says how it looks. No GPU.
#include "engine/ads/AdScreen.h"
#include "engine/render/RenderList.h"

namespace orc {

class TextKit;

/// Adds what is up (the banner, or a card over everything) to `list.screen`.
void addAdverts(const AdScreen& shown, TextKit& text, RenderList& list);

} // namespace orc
