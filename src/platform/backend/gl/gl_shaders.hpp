#pragma once
// Shader bodies in GLSL ES 3.00; the renderer puts the version line in front ("#version 300
// es", or "#version 330 core" on a desktop core context, which reads the same language).

namespace eng::shaders {

// A full-viewport triangle: a deep-blue gradient, a faint nebula and three layers of
// twinkling stars drifting down at different speeds, sized in reference pixels so a phone
// and a desktop window show the same sky.
inline constexpr const char* kSkyVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
uniform vec2 uOrigin;
uniform vec2 uSize;
uniform float uScale;
uniform float uTime;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
float stars(vec2 p, float cell, float density, float radius) {
    vec2 g = p / cell;
    vec2 id = floor(g);
    float h = hash(id);
    if (h > density)
        return 0.0;
    vec2 c = 0.15 + 0.7 * vec2(hash(id + 7.1), hash(id + 3.7));
    float d = length((fract(g) - c) * cell);
    float r = radius * (0.5 + h / density);
    float twinkle = 0.7 + 0.3 * sin(uTime * (1.0 + 3.0 * hash(id + 1.3)) + h * 40.0);
    return (smoothstep(r, 0.0, d) + 0.12 * smoothstep(r * 4.0, 0.0, d)) * twinkle;
}
void main() {
    vec2 px = gl_FragCoord.xy - uOrigin;
    vec2 p = px / uScale;
    vec3 col = mix(uBottom, uTop, smoothstep(0.0, 1.0, px.y / uSize.y));
    float n = noise(p / 420.0 + vec2(0.0, uTime * 0.004)) * 0.6 + noise(p / 170.0) * 0.4;
    col += vec3(0.09, 0.04, 0.15) * smoothstep(0.5, 1.0, n);
    float s = stars(p + vec2(0.0, uTime * 6.0), 70.0, 0.35, 1.4) * 0.5
            + stars(p + vec2(0.0, uTime * 14.0), 120.0, 0.45, 2.0) * 0.75
            + stars(p + vec2(0.0, uTime * 28.0), 230.0, 0.4, 2.8);
    fragColor = vec4(col + vec3(0.85, 0.9, 1.0) * s, 1.0);
}
)";

// One instance per mesh drawn: the model matrix's top rows and the material come as
// attributes, so every mesh of a kind and texture is one draw.
inline constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
in vec3 aEdge;
in vec4 iRow0;
in vec4 iRow1;
in vec4 iRow2;
in vec4 iTint;
in vec4 iEmission;
in vec4 iEdge;
in vec4 iTexTransform;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vEdge;
out vec3 vWorld;
flat out vec4 vEmission;
flat out vec3 vEdgeTint;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec4 w = vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
    vWorld = w.xyz;
    // The inverse transpose up to a factor, which the fragment's normalize takes away: the
    // cofactors of the model's turn and scale, reversed when it mirrors.
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 x = cross(c1, c2);
    float mirror = dot(c0, x) < 0.0 ? -1.0 : 1.0;
    vNormal = mat3(x, cross(c2, c0), cross(c0, c1)) * aNormal * mirror;
    vColor = aColor * iTint;
    vUv = aUv * iTexTransform.zw + iTexTransform.xy;
    vEdge = aEdge;
    vEmission = iEmission;
    vEdgeTint = iEdge.rgb;
    gl_Position = uViewProj * w;
}
)";

// Lambert light from up to four lights over a sky-coloured hemisphere ambient, plus the
// material's emission and its glowing creases with a soft halo and a rim.
inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vEdge;
in vec3 vWorld;
flat in vec4 vEmission; // w: the crease width in pixels
flat in vec3 vEdgeTint;
uniform float uEdgeScale;
uniform int uLightCount;
uniform vec4 uLightVec[4];
uniform vec4 uLightColor[4];
uniform vec3 uAmbientTop;
uniform vec3 uAmbientBottom;
uniform vec3 uEye;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec4 albedo = vColor;
    vec4 texel = texture(uTexture, vUv);
    if (uTextured == 1)
        albedo *= texel;
    vec3 light = mix(uAmbientBottom, uAmbientTop, n.y * 0.5 + 0.5);
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount)
            break;
        vec3 l;
        float att = 1.0;
        if (uLightVec[i].w < 0.5) {
            l = -uLightVec[i].xyz;
        } else {
            vec3 d = uLightVec[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            att = clamp(1.0 - dist / uLightColor[i].w, 0.0, 1.0);
            att *= att;
        }
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * att;
    }
    vec3 toEye = normalize(uEye - vWorld);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    vec3 fw = max(fwidth(vEdge), vec3(1e-6));
    float width = vEmission.w * uEdgeScale;
    vec3 a = smoothstep(vec3(0.0), fw * width, vEdge);
    vec3 b = smoothstep(vec3(0.0), fw * width * 4.0, vEdge);
    float edge = 1.0 - min(min(a.x, a.y), a.z);
    float halo = 1.0 - min(min(b.x, b.y), b.z);
    vec3 col = albedo.rgb * light + vEmission.rgb +
               vEdgeTint * (edge + 0.35 * halo + 0.25 * rim);
    fragColor = vec4(col, albedo.a);
}
)";

// A particle's camera-facing square, from its centre, size and light per instance.
inline constexpr const char* kParticleVertex = R"(
in vec2 aCorner;
in vec3 aCentre;
in vec3 aLight;
in float aSize;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aCorner;
    vColor = vec4(aLight, 1.0);
    vec3 p = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * (aSize * 0.5);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The ribbons' corners, made on the CPU.
inline constexpr const char* kEffectVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Soft dots and ribbons: bright in the middle, nothing at the rim, added to what is there.
inline constexpr const char* kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float core = smoothstep(1.0, 0.0, length(vUv));
    float k = core * core * (0.65 + 0.35 * core);
    fragColor = vec4(vColor.rgb * vColor.a * k, 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aShape;
in float aKind;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
flat out float vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vKind = aKind;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Shapes are rounded boxes measured in pixels from their centre; glyphs read the distance
// field of the atlas. Both are computed, so derivatives stay outside branches.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
flat in float vKind;
uniform sampler2D uAtlas;
out vec4 fragColor;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float dist = texture(uAtlas, vUv).r;
    float w = max(fwidth(dist) * 0.7, vShape.y);
    float edge = 0.5 - vShape.x;
    float glyph = smoothstep(edge - w, edge + w, dist);
    float d = roundBox(vUv, vShape.xy, vShape.z);
    float shape = vShape.w > 0.0 ? 1.0 - smoothstep(-0.5, vShape.w, d) : clamp(0.5 - d, 0.0, 1.0);
    float a = vKind < 0.5 ? shape : glyph;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

} // namespace eng::shaders
