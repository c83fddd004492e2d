/*
 * Builds the table of vertex layouts once per process and answers lookups from it. The first
 * accessor call constructs the registry, whose last three members register their layouts while
 * they initialise. The VertexFormatOf specialisations then return those same records. A format's
 * id is its index in the format list, and the creator at that index serves the same vertex type.
 */
#include "Core/Render/VertexFormat.h"

#include "Core/Render/BufferDoubleCacheCreator.h"
#include "Core/Render/Vertices.h"

#include <cstddef>

namespace render {

namespace {

// The process-wide tables. The three layouts register explicitly, in a fixed order, on first use, so that
// their ids never depend on the order in which translation units are initialised.
struct Registry {
    // Members initialise in declaration order, so these vectors must stay above the three format
    // pointers, whose initialisers push into them. The records own the formats; each is a separate
    // heap object, so the raw pointers stay valid when the vectors grow.
    std::vector<std::unique_ptr<VertexFormat>> records;
    std::vector<const VertexFormat*> formats;
    std::vector<std::unique_ptr<BufferDoubleCacheCreator>> creators;

    template <class T>
    const VertexFormat* Register(uint32_t cacheSize, uint32_t growthSize, std::vector<VertexElement> elements) {
        auto format = std::make_unique<VertexFormat>();
        // Taken before the push, so the id equals the index: SVertex2D gets 0, SVertexGeom 1 and
        // SVertexRT 2.
        format->mId = static_cast<int>(formats.size());
        format->mCacheSize = cacheSize;
        format->mGrowthSize = growthSize;
        format->mStride = sizeof(T);
        format->mFvf = VertexFormat::ComputeFvf(elements);
        // The list must not be empty and must start with the position element.
        format->mPosition = elements.front();
        for (const VertexElement& element : elements) {
            if (element.mUsage == VertexUsage::TexCoord) {
                format->mTexCoordSets.push_back({element.mComponents, element.mOffset});
            }
        }
        // The move comes last because the flags, position and texture-coordinate sets are all read
        // from the list first.
        format->mElements = std::move(elements);
        formats.push_back(format.get());
        creators.push_back(std::make_unique<BufferDoubleCacheCreatorConcrete<T>>());
        records.push_back(std::move(format));
        return formats.back();
    }

    // Offsets add up the sizes before them: 16, then 16 + 4 = 20, then 20 + 4 = 24. They must
    // match the members of the struct, whose sizeof gives the stride.
    const VertexFormat* vertex2D = Register<SVertex2D>(40960, 10240,
                                                       {
                                                           {"pos", VertexUsage::PositionW, 4, 16, 0},
                                                           {"diff", VertexUsage::Diffuse, 1, 4, 16},
                                                           {"spec", VertexUsage::Specular, 1, 4, 20},
                                                           {"tutv", VertexUsage::TexCoord, 2, 8, 24},
                                                       });
    const VertexFormat* vertexGeom = Register<SVertexGeom>(5120, 1024,
                                                           {
                                                               {"pos", VertexUsage::Position, 3, 12, 0},
                                                               {"diff", VertexUsage::Diffuse, 1, 4, 12},
                                                           });
    // Zero cache sizes still come with a creator, which keeps the creator list in step with the
    // ids.
    const VertexFormat* vertexRT = Register<SVertexRT>(0, 0,
                                                       {
                                                           {"pos", VertexUsage::PositionW, 4, 16, 0},
                                                           {"tutv", VertexUsage::TexCoord, 2, 8, 16},
                                                       });
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// The size code of a texture-coordinate set by its component count.
uint32_t TexCoordSizeCode(uint32_t components) {
    // Direct3D codes two components as 0, so the default case covers the usual set.
    switch (components) {
        case 1:
            return 3;
        case 3:
            return 1;
        case 4:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

const std::vector<const VertexFormat*>& VertexFormat::GetFormats() {
    return GetRegistry().formats;
}

const std::vector<std::unique_ptr<BufferDoubleCacheCreator>>& VertexFormat::GetCreators() {
    return GetRegistry().creators;
}

// Combines Direct3D vertex format flags with the texture-coordinate set count. SVertex2D gives
// 0x4002 | 0x40 | 0x80 = 0x40C2, and its one set adds 0x100, making 0x41C2; its size code is 0 and
// adds nothing.
uint32_t VertexFormat::ComputeFvf(const std::vector<VertexElement>& elements) {
    uint32_t fvf = 0;
    uint32_t texCoordSets = 0;
    for (const VertexElement& element : elements) {
        switch (element.mUsage) {
            case VertexUsage::Position:
                fvf |= 0x2;
                break;
            case VertexUsage::PositionW:
                fvf |= 0x4002;
                break;
            case VertexUsage::Normal:
                fvf |= 0x10;
                break;
            case VertexUsage::Diffuse:
                fvf |= 0x40;
                break;
            case VertexUsage::Specular:
                fvf |= 0x80;
                break;
            case VertexUsage::TexCoord:
                // Each set has two bits, from bit 16 up in element order: a second set with three
                // components adds 1 << 18.
                fvf |= TexCoordSizeCode(element.mComponents) << (2 * texCoordSets + 16);
                ++texCoordSets;
                break;
        }
    }
    // The set count sits from bit 8 up, hence the factor 256.
    return fvf + texCoordSets * 256;
}

template <>
const VertexFormat& VertexFormatOf<SVertex2D>() {
    return *GetRegistry().vertex2D;
}

template <>
const VertexFormat& VertexFormatOf<SVertexGeom>() {
    return *GetRegistry().vertexGeom;
}

template <>
const VertexFormat& VertexFormatOf<SVertexRT>() {
    return *GetRegistry().vertexRT;
}

}  // namespace render
