// The tint shader's pixel stage: the textured colour (texture x vertex colour) moved towards the tint colour
// color2.rgb by color2.a, so that 0 leaves the sprite as it is and 1 paints it flat in the tint; the sprite's
// own alpha is kept.
sampler2D TextureSampler;
float4 color2;

struct PS_INPUT {
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

float4 pixel_shader(PS_INPUT input) : COLOR0 {
    float4 texel = tex2D(TextureSampler, input.uv) * input.color;
    return float4(lerp(texel.rgb, color2.rgb, color2.a), texel.a);
}
