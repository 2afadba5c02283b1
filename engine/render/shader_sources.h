/*
 * Holds the GLSL text of the mesh, sky and sprite programs as pieces to be joined before
 * compiling. kFrameBlock has to come before the vertex stages and the sprite fragment stage, which
 * use its uniforms and fog functions, and its members must keep the order of FrameBlock, whose
 * bytes fill it. STAGE_LOCATION, PATTERN, SKY_BOTTOM_FROM and SUN_GLINT must be defined ahead of
 * the stages that use them. Mesh stages pair their varyings by location, the others by name.
 * PATTERN 0 reads only vLit, so it needs uFinish at 1; otherwise highlights, emission and the
 * fog's colour, left in vAdded, would be lost.
 */
#pragma once

namespace engine::shaders {

// Shared by every world program: the camera, the sun, ambient light, fog and sky of one view.
inline constexpr const char* kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    vec4 uCameraPos;
    vec4 uCameraRight;
    vec4 uCameraUp;
    vec4 uCameraForward;
    vec4 uLightDir;     // the direction the light travels
    vec4 uLightColor;   // rgb times intensity
    vec4 uAmbient;      // from the sky side
    vec4 uGround;       // from the ground side
    vec4 uFogColor;     // a: 1 when fog is on
    vec4 uFogRange;     // x: start, y: 1 / (end - start)
    vec4 uSkyTop;
    vec4 uSkyHorizon;
    vec4 uSkyBottom;
};
// Linear fog by depth in front of the camera. Before clamping it is affine in the position, so
// vertex shaders work it out and the interpolated value is exact at every pixel.
float fogRamp(vec3 world) { return (dot(world - uCameraPos.xyz, uCameraForward.xyz) - uFogRange.x) * uFogRange.y; }
float fogAmount(float ramp) { return uFogColor.a * clamp(ramp, 0.0, 1.0); }
)";

// Meshes and trails, one vertex stage for all: lighting and vertex colours are chosen per draw,
// so every mesh shares one vertex program (software GL builds one per program and layout).
inline constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
// Per instance: the object's matrix and the matrix for its normals.
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec3 aNormal0;
in vec3 aNormal1;
in vec3 aNormal2;
uniform vec4 uColor;
uniform vec4 uEmission;     // rgb added after lighting
uniform float uLit;         // 1: takes the sun and the ambient light
uniform float uVertexColor; // 1: the vertex colours multiply uColor
uniform float uFinish;      // 1: no pattern, so the colour is finished here
STAGE_LOCATION(0) out vec2 vUv;
STAGE_LOCATION(1) out vec3 vLocal;
STAGE_LOCATION(2) out vec4 vLit;    // rgb: surface colour times light, fogged; a: alpha
STAGE_LOCATION(3) out vec3 vAdded;  // highlights, emission and fog, added on top
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vUv = aUv;
    vLocal = aPosition;
    vec4 surface = uColor * mix(vec4(1.0), aColor, uVertexColor);
    vLit = surface;
    vAdded = uEmission.rgb;
    if (uLit != 0.0) {
        // Per vertex: exact for the flat faces of low-poly meshes, and cheap on software GL.
        vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
        vec3 toLight = -uLightDir.xyz;
        // Wrapped diffuse: soft light with no hard terminator.
        float wrap = clamp(dot(n, toLight) * 0.6 + 0.4, 0.0, 1.0);
        vec3 hemisphere = mix(uGround.rgb, uAmbient.rgb, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPos.xyz - world.xyz);
        float edge = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
        float e2 = edge * edge;
        // The 24th power by squaring: pow() is a log and an exponential on software GL.
        float h = max(dot(n, normalize(toLight + toEye)), 0.0);
        float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
        float spec = h8 * h8 * h8 * 0.10;
        vLit = vec4(surface.rgb * (hemisphere + uLightColor.rgb * wrap), surface.a);
        vAdded = uLightColor.rgb * spec + uAmbient.rgb * (e2 * e2 * 0.12) + uEmission.rgb;
    }
    // Fog is clamped per vertex, which only shows on a triangle that reaches across where fog
    // begins or ends, and there by a fraction of its depth over the fog's.
    float fog = fogAmount(fogRamp(world.xyz));
    if (uFinish != 0.0) {
        // Nothing varies per pixel: the colour is finished here and the pixels only interpolate it.
        vLit.rgb = mix(vLit.rgb + vAdded, uFogColor.rgb, fog);
    } else {
        // The pattern scales the lit colour; fog scales both parts and adds its own colour, so
        // the pixels need no fog of their own.
        vLit.rgb *= 1.0 - fog;
        vAdded = vAdded * (1.0 - fog) + uFogColor.rgb * fog;
    }
    gl_Position = uViewProj * world;
}
)";

// One fragment stage per PATTERN: 0 none, 1 bands (stripes across u, and a checker when they
// cross bands along v), 2 dots, 3 football panels.
inline constexpr const char* kMeshFragment = R"(
#if PATTERN == 0
STAGE_LOCATION(2) in vec4 vLit;
#else
STAGE_LOCATION(0) in vec2 vUv;
STAGE_LOCATION(1) in vec3 vLocal;
STAGE_LOCATION(2) in vec4 vLit;
STAGE_LOCATION(3) in vec3 vAdded;
#endif
uniform vec4 uColorA;
uniform vec4 uColorB;
uniform vec2 uScale;      // repeats of the pattern along u and v
out vec4 fragColor;

// 0 in the first half of each period of x, 1 in the second, anti-aliased by the pixel size:
// a linear ramp two pixels wide at each edge, with one division (cheap on software GL, where
// the lawn runs this at every pixel).
float square(float x) {
    float ramp = 0.5 / max(fwidth(x), 1e-4);
    return clamp(0.5 + (0.25 - abs(fract(x) - 0.75)) * ramp, 0.0, 1.0);
}

#if PATTERN == 3
// The football: pentagons around the 12 icosahedron corners, hexagons around the 20 face
// centres, seams where two cells meet.
const float P = 0.85065081;
const float Q = 0.52573111;
const vec3 kCorners[12] = vec3[12](
    vec3(-Q, P, 0), vec3(Q, P, 0), vec3(-Q, -P, 0), vec3(Q, -P, 0),
    vec3(0, -Q, P), vec3(0, Q, P), vec3(0, -Q, -P), vec3(0, Q, -P),
    vec3(P, 0, -Q), vec3(P, 0, Q), vec3(-P, 0, -Q), vec3(-P, 0, Q));
const float R = 0.57735027;
const float S = 0.93417236;
const float T = 0.35682209;
const vec3 kFaces[20] = vec3[20](
    vec3(R, R, R), vec3(R, R, -R), vec3(R, -R, R), vec3(R, -R, -R),
    vec3(-R, R, R), vec3(-R, R, -R), vec3(-R, -R, R), vec3(-R, -R, -R),
    vec3(0, S, T), vec3(0, S, -T), vec3(0, -S, T), vec3(0, -S, -T),
    vec3(S, T, 0), vec3(S, -T, 0), vec3(-S, T, 0), vec3(-S, -T, 0),
    vec3(T, 0, S), vec3(T, 0, -S), vec3(-T, 0, S), vec3(-T, 0, -S));
vec3 panels(vec3 hexagon, vec3 pentagon) {
    vec3 d = normalize(vLocal);
    float best = -2.0, second = -2.0;
    bool isPentagon = false;
    for (int i = 0; i < 12; ++i) {
        float c = dot(d, kCorners[i]);
        if (c > best) { second = best; best = c; isPentagon = true; }
        else if (c > second) second = c;
    }
    for (int i = 0; i < 20; ++i) {
        float c = dot(d, kFaces[i]);
        if (c > best) { second = best; best = c; isPentagon = false; }
        else if (c > second) second = c;
    }
    float gap = best - second;
    float px = max(fwidth(gap), 1e-4);
    float seam = 1.0 - smoothstep(0.012 - px, 0.012 + px, gap);
    vec3 cell = isPentagon ? pentagon : hexagon;
    return mix(cell, pentagon * 0.6, seam);
}
#endif

void main() {
    vec3 pattern = vec3(1.0);
#if PATTERN == 1
    // Stripes have no bands along v (a scale of 0 makes cy 0), so one stage draws both.
    float cx = square(vUv.x * uScale.x), cy = square(vUv.y * uScale.y);
    pattern = mix(uColorA.rgb, uColorB.rgb, cx + cy - 2.0 * cx * cy);
#elif PATTERN == 2
    vec2 f = fract(vUv * uScale) - 0.5;
    float r = length(f);
    float px = max(fwidth(r), 1e-4);
    pattern = mix(uColorA.rgb, uColorB.rgb, 1.0 - smoothstep(0.28 - px, 0.28 + px, r));
#elif PATTERN == 3
    pattern = panels(uColorA.rgb, uColorB.rgb);
#endif
#if PATTERN == 0
    fragColor = vLit;
#else
    fragColor = vec4(vLit.rgb * pattern + vAdded, vLit.a);
#endif
}
)";

// The sky: a dome of directions around the camera, pinned to the far plane and drawn where
// nothing else is. The gradient is worked out per vertex (rings crowd near the horizon, where it
// changes fastest), which leaves almost nothing to do per pixel.
inline constexpr const char* kSkyVertex = R"(
in vec3 aPosition;
out vec3 vColor;
void main() {
    vec3 dir = aPosition;
    float y = dir.y;
    float up = smoothstep(0.0, 0.8, y);
    vec3 color = y >= 0.0
        ? mix(uSkyHorizon.rgb, uSkyTop.rgb, up * (2.0 - up))
        : mix(uSkyHorizon.rgb, uSkyBottom.rgb, smoothstep(0.0, SKY_BOTTOM_FROM, -y));
    float sun = max(dot(dir, -uLightDir.xyz), 0.0);
    float s2 = sun * sun, s4 = s2 * s2;
    vColor = color + uLightColor.rgb * (s4 * s4 * SUN_GLINT);
    gl_Position = (uViewProj * vec4(uCameraPos.xyz + dir, 1.0)).xyww;
}
)";

// Takes its colour whole from kSkyVertex and reads nothing of the Frame block. The noise lies in
// [0, 1), so after subtracting 0.5 and dividing by 255 it moves a channel by at most half an 8-bit
// step. A value of 100.3 steps would round to 100 everywhere; with the noise, the roughly 30% of
// pixels where it reaches 0.7 round up to 101, and the average stays near 100.3. A larger
// amplitude would show as grain. All three channels get the same offset, and it depends only on
// the pixel's position, so the pattern stays still from frame to frame.
inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    // Interleaved gradient noise keeps the gradient from banding on 8-bit screens.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(vColor + (noise - 0.5) / 255.0, 1.0);
}
)";

// Instanced camera-facing discs and squares (particles) and flat ground discs (blob shadows).
// aPosition.xy is the quad corner in [-1, 1]; aInstanceA = centre and size; aInstanceB = colour;
// aInstanceC = rotation in radians, shape, softness, additive.
inline constexpr const char* kSpriteVertex = R"(
in vec3 aPosition;
in vec4 aInstanceA;
in vec4 aInstanceB;
in vec4 aInstanceC;
uniform int uFlat;   // 1: lie flat on the ground, 0: face the camera
out vec2 vCorner;
out vec4 vColor;
out float vFog;
flat out vec3 vShape;
void main() {
    vec2 c = aPosition.xy;
    float s = sin(aInstanceC.x), k = cos(aInstanceC.x);
    vec2 r = vec2(c.x * k - c.y * s, c.x * s + c.y * k) * aInstanceA.w;
    vec3 world = uFlat == 1
        ? aInstanceA.xyz + vec3(r.x, 0.0, r.y)
        : aInstanceA.xyz + uCameraRight.xyz * r.x + uCameraUp.xyz * r.y;
    vCorner = c;
    vColor = aInstanceB;
    vFog = fogRamp(world);
    vShape = aInstanceC.yzw;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// vShape.x: 0 round, 1 square, 2 blob shadow; vShape.y: fraction of the radius that fades;
// vShape.z: 1 for additive particles, which fade out in fog instead of taking its colour.
inline constexpr const char* kSpriteFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vFog;
flat in vec3 vShape;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (vShape.x != 1.0) {
        float d = length(vCorner);
        if (d > 1.0) discard;
        a = 1.0 - smoothstep(1.0 - max(vShape.y, 0.01), 1.0, d);
    }
    float fog = fogAmount(vFog);
    if (vShape.x == 2.0) fragColor = vec4(vColor.rgb, vColor.a * a * a * (1.0 - fog));
    else if (vShape.z == 1.0) fragColor = vec4(vColor.rgb, vColor.a * a * (1.0 - fog));
    else fragColor = vec4(mix(vColor.rgb, uFogColor.rgb, fog), vColor.a * a);
}
)";

} // namespace engine::shaders
