#pragma once
// The renderer's shaders. Written to the OpenGL ES 3.0 / WebGL 2 subset: only the first line
// (the version) differs between desktop and browser builds.
namespace orc::glsl {

// What every instance of the shared instance buffer brings (GlRenderer fills it): a model
// matrix, a colour and four more numbers.
#define ORC_GLSL_INSTANCE_INPUTS                                                                                       \
    "layout(location = 2) in vec4 iModel0;\n"                                                                          \
    "layout(location = 3) in vec4 iModel1;\n"                                                                          \
    "layout(location = 4) in vec4 iModel2;\n"                                                                          \
    "layout(location = 5) in vec4 iModel3;\n"                                                                          \
    "layout(location = 6) in vec4 iColor;\n"                                                                           \
    "layout(location = 7) in vec4 iExtra;\n"

/// Lit meshes, one instance per object: model matrix, colour and a surface pattern. Light is
/// worked out per vertex: exact on flat faces, smooth enough on the round shapes, and cheap
/// per pixel, which a software renderer and a phone both need.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
)" ORC_GLSL_INSTANCE_INPUTS R"(
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamPos;
uniform vec2 uFog;
out vec3 vLight;
out vec3 vAdd;
out vec2 vFloor;
out vec4 vColor;
out float vFogAmount;
out float vPattern;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = m * vec4(aPos, 1.0);
    // The inverse transpose of rotation times scale is rotation over scale: divide by the
    // squared axis lengths before applying the matrix.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
    float wrapDiffuse = max((dot(n, uLightDir) + 0.25) / 1.25, 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vLight = ambient + uLightColor * wrapDiffuse;
    vec3 toEye = uCamPos - w.xyz;
    float dist = length(toEye);
    vec3 viewDir = toEye / max(dist, 1e-4);
    float h = max(dot(n, normalize(uLightDir + viewDir)), 0.0);
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8;
    float edge = 1.0 - max(dot(n, viewDir), 0.0);
    vAdd = uLightColor * (h16 * h16 * 0.18) + vec3(edge * edge * edge * 0.12);
    vFogAmount = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * 0.5;
    vFloor = w.xz;
    vColor = iColor;
    vPattern = iExtra.x;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vLight;
in vec3 vAdd;
in vec2 vFloor;
in vec4 vColor;
in float vFogAmount;
in float vPattern;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 base = vColor.rgb;
    if (vPattern > 0.5) {
        // Ground tiles: a faint checker so that walking shows on the ground.
        vec2 cell = floor(vFloor * 0.5);
        base *= mix(0.97, 1.02, mod(cell.x + cell.y, 2.0));
    }
    fragColor = vec4(mix(base * vLight + vAdd, uFogColor, vFogAmount), vColor.a);
}
)";

/// Flat pictures: shapes drawn from their distance functions, images, soft shadow blobs. One
/// instance per picture: a run of pictures with the same image is one call.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
)" ORC_GLSL_INSTANCE_INPUTS R"(
uniform mat4 uViewProj;
out vec2 vLocal;
out vec2 vUV;
flat out vec2 vSize;
flat out vec4 vColor;
flat out float vShape;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vSize = iExtra.xy;
    vShape = iExtra.z;
    vColor = iColor;
    vLocal = aCorner * vSize;
    vUV = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    gl_Position = uViewProj * (m * vec4(vLocal, 0.0, 1.0));
}
)";

inline constexpr const char* kSpriteFragment = R"(
precision highp float;
in vec2 vLocal;
in vec2 vUV;
flat in vec2 vSize;
flat in vec4 vColor;
flat in float vShape;
uniform sampler2D uImage;
out vec4 fragColor;
float cover(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}
void main() {
    vec2 h = vSize * 0.5;
    float r = min(h.x, h.y);
    float a = 1.0;
    vec4 c = vColor;
    if (vShape < 0.5) {         // square
        vec2 q = abs(vLocal) - h;
        a = cover(max(q.x, q.y));
    } else if (vShape < 1.5) {  // circle (an ellipse on a stretched sprite)
        a = cover((length(vLocal / h) - 1.0) * r);
    } else if (vShape < 2.5) {  // ring
        float d = length(vLocal / h) * r;
        a = cover(abs(d - r * 0.86) - r * 0.12);
    } else if (vShape < 3.5) {  // rounded rectangle
        float rr = r * 0.45;
        vec2 q = abs(vLocal) - (h - vec2(rr));
        a = cover(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rr);
    } else if (vShape < 4.5) {  // image
        c *= texture(uImage, vUV);
    } else {                    // soft blob (shadows)
        float d = length(vLocal / h);
        a = 1.0 - smoothstep(0.35, 1.0, d);
    }
    fragColor = vec4(c.rgb, c.a * a);
    if (fragColor.a <= 0.002) discard;
}
)";

/// Texts: quads of a signed-distance glyph atlas, with a soft outline for readability. The
/// corners come already placed in the world (or on the screen) with their colours, so a run
/// of texts is one call.
inline constexpr const char* kTextVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec4 vOutline;
void main() {
    vUV = aUV;
    vColor = aColor;
    vOutline = aOutline;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kTextFragment = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec4 vOutline;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUV).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = smoothstep(0.30 - w, 0.30 + w, d);
    vec4 outline = vec4(vOutline.rgb, vOutline.a * edge);
    vec4 c = mix(outline, vec4(vColor.rgb, 1.0), fill);
    c.a = max(outline.a, fill) * vColor.a;
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

#undef ORC_GLSL_INSTANCE_INPUTS

} // namespace orc::glsl
