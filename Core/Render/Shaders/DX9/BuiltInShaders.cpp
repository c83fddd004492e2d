/*
 * Holds HLSL source text as string constants and groups it into three vertex and pixel pairs. The
 * stages of a pair meet through semantics: what the vertex stage writes to COLOR0, TEXCOORD0 or
 * TEXCOORD1 is what the pixel stage reads, so both strings must change together. The entry names
 * must stay too, because ShaderImplDX9 asks the compiler for them by name.
 */
#include "Core/Render/Shaders/DX9/BuiltInShaders.h"

namespace render {

namespace {

// The device's sampler state is what applies; the sampler needs no state of its own.
const char* const kTexturedVertex = R"(
float4x4 Proj;

struct VS_INPUT {
    float4 position : POSITION;
    float4 color : COLOR0;
    float4 specular : COLOR1;
    float2 uv : TEXCOORD0;
};

struct VS_OUTPUT {
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

VS_OUTPUT vertex_shader(VS_INPUT input) {
    VS_OUTPUT output;
    output.position = mul(input.position, Proj);
    output.color = input.color;
    output.uv = input.uv;
    return output;
}
)";

const char* const kTexturedMultPixel = R"(
sampler2D TextureSampler;

struct PS_INPUT {
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

float4 pixel_shader(PS_INPUT input) : COLOR0 {
    return tex2D(TextureSampler, input.uv) * input.color;
}
)";

// Green and blue of the specular colour travel as TEXCOORD1, so the two weights reach the pixel
// stage interpolated like the texture coordinates.
const char* const kTintVertex = R"(
float4x4 Proj;

struct VS_INPUT {
    float4 position : POSITION;
    float4 color : COLOR0;
    float4 specular : COLOR1;
    float2 uv : TEXCOORD0;
};

struct VS_OUTPUT {
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float2 tint : TEXCOORD1;
};

VS_OUTPUT vertex_shader(VS_INPUT input) {
    VS_OUTPUT output;
    output.position = mul(input.position, Proj);
    output.color = input.color;
    output.uv = input.uv;
    output.tint = float2(input.specular.g, input.specular.b);
    return output;
}
)";

const char* const kTintPixel = R"(
sampler2D TextureSampler;

struct PS_INPUT {
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
    float2 tint : TEXCOORD1;
};

float4 pixel_shader(PS_INPUT input) : COLOR0 {
    float4 texel = tex2D(TextureSampler, input.uv);
    return float4(texel.rgb * input.tint.y + input.color.rgb * input.tint.x, texel.a * input.color.a);
}
)";

// Positions arrive with three components; w is set to 1 so that the projection's translation row
// applies.
const char* const kGeomVertex = R"(
float4x4 Proj;

struct VS_OUTPUT {
    float4 position : POSITION;
    float4 color : COLOR0;
};

VS_OUTPUT vertex_shader(float3 position : POSITION, float4 color : COLOR0) {
    VS_OUTPUT output;
    output.position = mul(float4(position, 1.0), Proj);
    output.color = color;
    return output;
}
)";

const char* const kGeomPixel = R"(
float4 pixel_shader(float4 color : COLOR0) : COLOR0 {
    return color;
}
)";

}  // namespace

// Both members are plain character pointers, so a swapped order would still compile: vertex source
// first, then pixel source.
const BuiltInShaderSources kGeomShaderSources = {kGeomVertex, kGeomPixel};
const BuiltInShaderSources kTexturedMultShaderSources = {kTexturedVertex, kTexturedMultPixel};
const BuiltInShaderSources kTexturedTintShaderSources = {kTintVertex, kTintPixel};

}  // namespace render
