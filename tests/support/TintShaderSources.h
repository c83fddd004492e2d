#pragma once

// An HLSL pair in the engine's dialect: a textured, tinted quad. Shared by the compiler and the GPU tests.
namespace test {

inline constexpr const char* kTintVertexShader = R"(
float4x4 Proj;
struct VS_INPUT {
    float4 position : POSITION;
    float4 color : COLOR0;
    float4 tint : COLOR1;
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

inline constexpr const char* kTintPixelShader = R"(
sampler2D TextureSampler;
float4 color2;
struct PS_INPUT {
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};
float4 pixel_shader(PS_INPUT input) : COLOR0 {
    float4 texel = tex2D(TextureSampler, input.uv);
    return float4(lerp(texel.rgb, color2.rgb, color2.a), texel.a * input.color.a);
}
)";

}  // namespace test
