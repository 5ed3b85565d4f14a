/*
 * Binds the data members of the three drawable components to string names through their `declare`
 * functions, and registers each class under a name of its own. The strings are written out by
 * hand, so renaming a member leaves its declared name unchanged.
 */
#include "engine/render/Renderers.h"

namespace orc {

void MeshRenderer::declare(TypeBuilder<MeshRenderer>& b) {
    b.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color).field("floor", &MeshRenderer::floor);
}

void SpriteRenderer::declare(TypeBuilder<SpriteRenderer>& b) {
    b.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size);
}

void TextMesh::declare(TypeBuilder<TextMesh>& b) {
    b.field("text", &TextMesh::text)
        .field("size", &TextMesh::size)
        .field("color", &TextMesh::color)
        .field("anchor", &TextMesh::anchor)
        .field("outline", &TextMesh::outline)
        .field("offsetZ", &TextMesh::offsetZ);
}

ORC_COMPONENT(MeshRenderer, "MeshRenderer")
ORC_COMPONENT(SpriteRenderer, "SpriteRenderer")
ORC_COMPONENT(TextMesh, "TextMesh")

} // namespace orc
