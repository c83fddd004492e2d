/*
 * Loads a bitmap font description with its page textures and draws laid-out text from them.
 * Parsing fills mFile first, because the page names in it decide which textures are loaded; a
 * failure in either step clears both. Drawing runs the layout, reports the size, then walks the
 * lines again and feeds the glyphs to GlyphBatches. That second walk must yield the glyphs in the
 * order and number of the layout's page runs, since the batches are reserved from the runs alone.
 */
#include "Core/Render/BMFont.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Base/Path.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/IndexBuffer.h"
#include "Core/Render/QuadBuilder.h"
#include "Core/Render/Render.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/VertexBuffer.h"

#include <memory>
#include <string>
#include <utility>

namespace render {

namespace {

// Larger ".fnt" files are refused before anything is allocated for them.
constexpr base::u32 kMaxFontFileSize = 16u << 20;

// The quads of a text, one batch per page run: a run's quads are reserved together, written glyph by glyph in
// text order and drawn as one indexed draw.
class GlyphBatches {
public:
    // Only references are kept, so the runs and pages must stay unchanged until the last Finish.
    GlyphBatches(Graphics& graphics, const DrawParam& sink, const InlineList<PageRun, 256>& runs,
                 const std::vector<Image>& pages)
        : mGraphics(graphics), mSink(sink), mRuns(runs), mPages(pages) {}

    // Both counters start at 0, so the first glyph opens the first run. With runs of 3 and 2
    // glyphs, the fourth glyph draws the first batch and reserves 8 vertices and 12 indices for
    // the second. The page is valid only after Reserve, which is why its size is read below this
    // step.
    QVResultEnum Add(const Glyph& glyph, float x, float y) {
        if (mWritten == mCount) {
            QVResultEnum result = Finish();
            if (result == QV_OK) {
                result = Reserve(mRuns[mNextRun++]);
            }
            if (result != QV_OK) {
                return result;
            }
        }
        // The page size takes the same text scale that ReadFontFile receives, so the ratios are
        // texture coordinates: on a page 256 wide at scale 1, a glyph at 32 with width 16 spans
        // 0.125 to 0.1875.
        const float pageWidth = static_cast<float>(mPage->GetWidth()) * BMFont::kTextScale;
        const float pageHeight = static_cast<float>(mPage->GetHeight()) * BMFont::kTextScale;
        const float left = x + glyph.mXOffset;
        const float top = y + glyph.mYOffset;
        SVertex2D* quad = mVertices + 4 * mWritten;
        // The last argument counts from the start of the vertex buffer, not of the batch: with a
        // reservation starting at 100, the third quad passes 100 + 4 * 2 = 108.
        BuildQuad(quad, mIndices + 6 * mWritten, {left, top, 0.f, 1.f, glyph.mX / pageWidth, glyph.mY / pageHeight},
                  {left + glyph.mWidth, top + glyph.mHeight, 0.f, 1.f, (glyph.mX + glyph.mWidth) / pageWidth,
                   (glyph.mY + glyph.mHeight) / pageHeight},
                  mGraphics.GetPackedColor(), mGraphics.GetPackedTint(), mVertexLock.mStart + 4 * mWritten);
        ++mWritten;
        return QV_OK;
    }

    // Draws the open batch, if any.
    QVResultEnum Finish() {
        if (mCount == 0) {
            return QV_OK;
        }
        // The counters are cleared before the steps that can fail, so a later Finish does not
        // submit the same batch again.
        const uint32_t count = std::exchange(mCount, 0);
        mWritten = 0;
        const QVResultEnum result =
            mGraphics.TransformVertices(mVertices, VertexFormatOf<SVertex2D>(), 4 * count, mSink);
        if (result != QV_OK) {
            return result;
        }
        mGraphics.BindTexturedDraw(mVertexLock.mBuffer, mIndexLock.mBuffer, *mPage);
        // Each quad is two triangles: 5 glyphs draw 10 triangles over 20 vertices.
        return mGraphics.GetRender()->DrawIndexed(
            PRIM_TRIANGLE_LIST, static_cast<int32_t>(mIndexLock.mStart), static_cast<int32_t>(2 * count),
            static_cast<int32_t>(mVertexLock.mStart), static_cast<int32_t>(4 * count));
    }

private:
    // Room for the whole run is taken at once, because a single draw needs its vertices and
    // indices contiguous.
    QVResultEnum Reserve(const PageRun& run) {
        Render& render = *mGraphics.GetRender();
        mPage = &mPages[static_cast<size_t>(run.mPage)];
        const QVResultEnum result =
            render.GetVertexCache<SVertex2D>()->Lock(4 * run.mGlyphCount, mVertices, mVertexLock);
        if (result != QV_OK) {
            return result;
        }
        mCount = run.mGlyphCount;
        return render.GetIndexCache16()->Lock(6 * run.mGlyphCount, mIndices, mIndexLock);
    }

    Graphics& mGraphics;
    const DrawParam& mSink;
    const InlineList<PageRun, 256>& mRuns;
    const std::vector<Image>& mPages;
    size_t mNextRun = 0;
    const Image* mPage = nullptr;
    uint32_t mCount = 0;  // of the open batch
    uint32_t mWritten = 0;
    SVertex2D* mVertices = nullptr;
    unsigned short* mIndices = nullptr;
    LockRecord mVertexLock;
    LockRecord mIndexLock;
};

}  // namespace

QVResultEnum BMFont::DoLoad() {
    std::unique_ptr<file::FileInfo> found = file::FileManager::GetInstance()->Open(GetName() + u".fnt");
    std::unique_ptr<base::Stream> stream = found ? found->Open() : nullptr;
    if (!stream) {
        QV_LOG(u"No font '%s.fnt'\n", GetName());
        return QV_FAIL;
    }
    return Parse(*stream);
}

QVResultEnum BMFont::DoUnLoad() {
    mPages.clear();
    mFile = FontFile();
    mAscent = 0.f;
    mSize = 0.f;
    return QV_OK;
}

// Clears what a partial load has filled in, so callers can return its result directly.
QVResultEnum BMFont::Fail(const std::string& reason) {
    QV_LOG(u"Font '%s': %s\n", GetName(), base::ToWideString(reason));
    DoUnLoad();
    return QV_FAIL;
}

QVResultEnum BMFont::Parse(base::Stream& stream) {
    const base::u32 size = stream.GetSize();
    if (size > kMaxFontFileSize) {
        return Fail("the file is larger than 16 MiB");
    }
    std::string text(size, '\0');
    if (stream.Read(text.data(), size) != size) {
        return Fail("the file could not be read whole");
    }
    std::string error;
    if (ReadFontFile(text, kTextScale, mFile, error) != QV_OK) {
        return Fail(error);
    }
    // When LoadPages has already gone through Fail, the DoUnLoad below runs a second time; it only
    // resets fields, so repeating it changes nothing.
    const QVResultEnum result = LoadPages();
    if (result != QV_OK) {
        DoUnLoad();
        return result;
    }
    mAscent = mFile.mBase;
    mSize = mFile.mSize;
    return QV_OK;
}

QVResultEnum BMFont::LoadPages() {
    if (mRender == nullptr) {
        return Fail("no renderer to load its pages");
    }
    const base::WString folder = base::GetDirectory(GetName());
    // Page ids without a file name still get a default Image, so that a run's page number indexes
    // mPages directly.
    mPages.assign(mFile.mPages.size(), Image());
    for (size_t id = 0; id < mFile.mPages.size(); ++id) {
        if (mFile.mPages[id].empty()) {
            continue;
        }
        const QVResultEnum result = mRender->LoadTexture(folder + mFile.mPages[id], nullptr, mPages[id], nullptr);
        if (result != QV_OK) {
            QV_LOG(u"Font '%s': page '%s' did not load\n", GetName(), mFile.mPages[id]);
            return result;
        }
    }
    return QV_OK;
}

QVResultEnum BMFont::Draw(Graphics* graphics, const DrawParam& sink, std::u16string_view text, const TextFormat& format,
                          math::Point2* outSize) {
    if (graphics == nullptr && outSize == nullptr) {
        return QV_OK;
    }
    Bind(graphics);
    // Run and ForEachGlyph must get the same fallback: a different choice in the second pass would
    // no longer match the glyph counts of the runs.
    const Glyph* fallback =
        format.mFallbackChar != 0 ? TextLayout::Find(mFile.mGlyphs, nullptr, format.mFallbackChar) : nullptr;
    mLayout.Run(text, format, mFile.mGlyphs, fallback);
    const auto& lines = mLayout.GetLines();
    const float width = mLayout.GetBlockWidth();
    // The first line counts as the font size and each further one adds the line height plus
    // spacing: size 20, line height 24, spacing 2 and three lines give 20 + 2 * 26 = 72.
    float height = GetSize();
    if (lines.Size() >= 2) {
        height += static_cast<float>(lines.Size() - 1) * (GetLineHeight() + format.mLineSpacing);
    }
    if (outSize != nullptr) {
        *outSize = {width, height};
    }
    const auto& runs = mLayout.GetRuns();
    // Tested only after the size is stored, so measuring works without graphics or a shader
    // implementation.
    if (graphics == nullptr || runs.IsEmpty() || graphics->GetShader()->GetImpl() == nullptr) {
        return QV_OK;
    }

    GlyphBatches batches(*graphics, sink, runs, mPages);
    QVResultEnum result = QV_OK;
    float y = mStartY;
    for (size_t i = 0; i < lines.Size() && result == QV_OK; ++i) {
        const LinePlacement placement = TextLayout::Place(lines[i], width, format);
        TextLayout::ForEachGlyph(text, lines[i], placement, format, mFile.mGlyphs, fallback,
                                 [&](const Glyph& glyph, float x) {
                                     // The callback returns nothing and cannot end the walk, so
                                     // after a failure the line's remaining glyphs are skipped
                                     // here.
                                     if (result == QV_OK) {
                                         result = batches.Add(glyph, x, y);
                                     }
                                 });
        y += GetLineHeight() + format.mLineSpacing;
    }
    // Add draws a batch only when the next run begins, so the last one is still open here.
    return result == QV_OK ? batches.Finish() : result;
}

}  // namespace render
