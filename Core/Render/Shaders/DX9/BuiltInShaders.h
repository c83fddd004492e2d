#pragma once

namespace render {

// The HLSL of the renderer's built-in shader pairs: entries "vertex_shader" and "pixel_shader", the projection
// "Proj" multiplying row vectors, the sampler "TextureSampler".
struct BuiltInShaderSources {
    const char* mVertex;
    const char* mPixel;
};

// SVertexGeom in, the vertex colour out.
extern const BuiltInShaderSources kGeomShaderSources;
// SVertex2D in, texture x colour out.
extern const BuiltInShaderSources kTexturedMultShaderSources;
// SVertex2D in: the texture's colour blended towards the vertex colour by the tint the specular colour carries
// (green the amount t, blue 1 - t); alpha is texture x colour.
extern const BuiltInShaderSources kTexturedTintShaderSources;

}  // namespace render
