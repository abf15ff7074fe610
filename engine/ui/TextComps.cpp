/*
 * Measures and draws text components. Measure adds up glyph advances for the width, takes the
 * tallest glyph's rows and bearing for height and baseline, and, when wrapping is allowed, picks
 * one space to split the text at. DrawScale uses that to choose between one line and two
 * half-height lines, whichever draws larger. Render runs Update and Measure again on every draw,
 * then emits one textured quad per glyph. Locale texts register themselves in a set, so
 * ApplyFontToAllTexts can change the font on every one whose font is not fixed.
 */
#include "engine/ui/TextComps.h"

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Element.h"
#include "engine/ui/Localisation.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace Engine::UI {

namespace {

// Screen pixels per font pixel are the font size over 27, halved because
// the window's -1 to 1 range spans it twice.
constexpr float kPixelsPerUnit = 27.0f;
// Stands in for the rasterised size when the font has no face or no size set, so OneLineScale's
// height limit still has a positive divisor.
constexpr float kFallbackRasterSize = 48.0f;

// Never freed: layers still open at exit leave it after static objects
// are gone.
std::set<LocaleTextComp*>& LocaleRegistry()
{
    static auto* registry = new std::set<LocaleTextComp*>();
    return *registry;
}

// The size the font was rasterised at, in pixels per em.
float RasterSize(const Font& font)
{
    const FT_Face face = font.Face();
    return face && face->size ? static_cast<float>(face->size->metrics.y_ppem) : kFallbackRasterSize;
}

// Advances are stored in 1/64 pixel units, so an advance of 640 moves the pen 10 pixels.
float Advance(const Glyph& glyph) { return static_cast<float>(glyph.advance) / 64.0f; }

// How far a character moves the pen; nothing for one a font without glyphs
// cannot show.
float AdvanceOf(const Font& font, char16_t c)
{
    const Glyph* glyph = GlyphOrFallback(font, c);
    return glyph ? Advance(*glyph) : 0.0f;
}

float LineWidth(const Font& font, std::u16string_view line)
{
    float width = 0.0f;
    for (char16_t c : line)
        width += AdvanceOf(font, c);
    return width;
}

} // namespace

const Glyph* GlyphOrFallback(const Font& font, char16_t code)
{
    if (const Glyph* glyph = font.Find(code))
        return glyph;
    // A missing character is drawn with the font's first stored glyph; only a font with no glyphs
    // at all yields null.
    return font.Glyphs().empty() ? nullptr : &font.Glyphs().begin()->second;
}

const std::u16string& BaseTextComp::GetText() const
{
    // The base component holds no text; the static keeps the returned reference valid after the
    // call.
    static const std::u16string empty;
    return empty;
}

void BaseTextComp::SetFont(const Font* newFont)
{
    font = newFont;
    Measure();
}

void BaseTextComp::SetFontSize(float size)
{
    fontSize = size;
    Measure();
}

void BaseTextComp::SetSizeFactor(float factor)
{
    sizeFactor = factor;
    // Only switches sizing to follow the element's pixel width; fontSize itself is recomputed in
    // Update.
    sizeMode = kFollowWidth;
}

void BaseTextComp::AllowWrap()
{
    mayWrap = true;
    Measure();
}

void BaseTextComp::Measure()
{
    measuredWidth = measuredHeight = measuredBearing = wrappedWidth = 0.0f;
    wrapAt = std::u16string::npos;
    if (!font)
        return;
    const std::u16string& text = GetText();
    for (char16_t c : text) {
        const Glyph* glyph = GlyphOrFallback(*font, c);
        // Null only when the font has no glyphs, so this returns on the first character with every
        // size still zero.
        if (!glyph)
            return;
        measuredWidth += Advance(*glyph);
        measuredHeight = std::max(measuredHeight, static_cast<float>(glyph->rows));
        measuredBearing = std::max(measuredBearing, static_cast<float>(glyph->bearingY));
    }
    if (!mayWrap)
        return;
    // The space whose two sides leave the longer line shortest.
    float before = 0.0f;
    // Example: "ab cd" with every advance 10 gives a width of 50; at the space (i = 2) the longer
    // side is max(20, 50 - 20 - 10) = 20, so wrapAt = 2 and wrappedWidth = 20. Strict "<" keeps
    // the first of equally good spaces.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const float advance = AdvanceOf(*font, text[i]);
        const float longer = std::max(before, measuredWidth - before - advance);
        if (text[i] == u' ' && (wrapAt == std::u16string::npos || longer < wrappedWidth)) {
            wrapAt = i;
            wrappedWidth = longer;
        }
        before += advance;
    }
}

void BaseTextComp::Update()
{
    if (sizeMode == kFixedSize)
        return;
    const glm::vec2 pixels = owner->absoluteSize;
    if (pixels != lastPixelSize) {
        // The size follows the element's pixel width or height times the factor, and is recomputed
        // only when that pixel size has changed.
        fontSize = (sizeMode == kFollowWidth ? pixels.x : pixels.y) * sizeFactor;
        Measure();
    }
    lastPixelSize = pixels;
}

float BaseTextComp::OneLineScale(float height, float width) const
{
    // Takes the smallest of three limits. The first is the requested size: font size 54 at element
    // scale 1 gives 54 / 54 = 1. The second makes the raster height fit kFitHeight of the given
    // pixel height. The third, for a nonzero width, makes the line fit kFitWidth of the element's
    // pixel width.
    float scale = owner->scale * fontSize / (2.0f * kPixelsPerUnit);
    scale = std::min(scale, kFitHeight * height / RasterSize(*font));
    if (width > 0.0f)
        scale = std::min(scale, kFitWidth * owner->normalisedSize.x * Host().WindowSize().x / width);
    return std::max(scale, 0.0f);
}

bool BaseTextComp::DrawsTwoLines() const
{
    if (!font || !owner || wrapAt == std::u16string::npos)
        return false;
    const float height = owner->normalisedSize.y * Host().WindowSize().y;
    // Two lines are drawn only when the longer half, at half the height, can be drawn larger than
    // the whole text on one line.
    return OneLineScale(height * 0.5f, wrappedWidth) > OneLineScale(height, measuredWidth);
}

float BaseTextComp::DrawScale() const
{
    if (!font || !owner)
        return 0.0f;
    const float height = owner->normalisedSize.y * Host().WindowSize().y;
    return DrawsTwoLines() ? OneLineScale(height * 0.5f, wrappedWidth) : OneLineScale(height, measuredWidth);
}

void BaseTextComp::Render()
{
    const ShaderProgram* program = Renderer::GetInstance().shaders.Find("UIText");
    const glm::vec2 window = Host().WindowSize();
    if (!font || !program || window.x <= 0.0f || window.y <= 0.0f)
        return;
    // A page drawn before its first update (it was pushed at the end of
    // one) shows its texts at their size all the same.
    Update();
    // The text of a locale entry changes with the language.
    Measure();
    const float scale = DrawScale();
    // Normalised units per font pixel: the window spans 2 units, so an 800-pixel-wide window at
    // scale 1 gives 0.0025.
    const glm::vec2 perPixel(scale * 2.0f / window.x, scale * 2.0f / window.y);
    // verticalOffset moves the centre line in units of the element's half-height.
    const float y = owner->GetAnchorPoint().y + owner->normalisedSize.y * 0.5f * verticalOffset;

    BeginUiDraw(window);
    const std::u16string_view text = GetText();
    if (!DrawsTwoLines()) {
        DrawLine(text, y, perPixel, *program);
        return;
    }
    // Each line centred in its half of the element.
    const float half = owner->normalisedSize.y * 0.5f;
    DrawLine(text.substr(0, wrapAt), y + half, perPixel, *program);
    // The split space itself is skipped; each line sits half the element's height above or below
    // the centre.
    DrawLine(text.substr(wrapAt + 1), y - half, perPixel, *program);
}

void BaseTextComp::DrawLine(std::u16string_view line, float y, const glm::vec2& perPixel,
                            const ShaderProgram& program) const
{
    const glm::vec2 a = owner->GetAnchorPoint();
    const glm::vec2 s = owner->normalisedSize;
    const float width = perPixel.x * LineWidth(*font, line);
    // Left alignment starts at the element's left edge, right alignment ends at its right edge,
    // and anything else is centred on the anchor.
    const float x = alignment == kLeft ? a.x - s.x : alignment == kRight ? a.x + s.x - width : a.x - width * 0.5f;
    UseUiProgram(program, ScaleAndMove(perPixel, glm::vec2(x, y)), colour);

    // The tallest glyph's top and the baseline sit evenly about the centre.
    const float baseline = -measuredBearing * 0.5f;
    float pen = 0.0f;
    for (char16_t c : line) {
        const Glyph* glyph = GlyphOrFallback(*font, c);
        if (!glyph)
            return;
        const float left = pen + static_cast<float>(glyph->bearingX);
        const float right = left + static_cast<float>(glyph->width);
        const float top = baseline + static_cast<float>(glyph->bearingY);
        const float bottom = top - static_cast<float>(glyph->rows);
        // Texture v is 0 at the glyph's top row and 1 at its bottom.
        const glm::vec4 quad[4] = {{left, top, 0.0f, 0.0f},
                                   {left, bottom, 0.0f, 1.0f},
                                   {right, bottom, 1.0f, 1.0f},
                                   {right, top, 1.0f, 0.0f}};
        glBindTexture(GL_TEXTURE_2D, glyph->texture);
        UiGeometry::Get().DrawGlyphQuad(quad);
        pen += Advance(*glyph);
    }
}

LocaleTextComp::LocaleTextComp(const Font* textFont, std::uint32_t textKey, bool fixedFont)
    : BaseTextComp(textFont), key(textKey), fontFixed(fixedFont ? 1 : 0)
{
    // Registered for its whole life, so ApplyFontToAllTexts reaches it; the destructor removes it.
    LocaleRegistry().insert(this);
    Measure();
}

LocaleTextComp::~LocaleTextComp() { LocaleRegistry().erase(this); }

const std::u16string& LocaleTextComp::GetText() const { return GetLocaleText(key); }

void LocaleTextComp::SetKey(std::uint32_t textKey)
{
    key = textKey;
    Measure();
}

void LocaleTextComp::SetFontFixed(const Font* fixed)
{
    font = fixed;
    Measure();
    // Marked fixed after the font is set, so later ApplyFontToAllTexts calls leave this font
    // alone.
    fontFixed = 1;
}

PureTextComp::PureTextComp(const Font* textFont, std::u16string initial)
    : BaseTextComp(textFont), text(std::move(initial))
{
    Measure();
}

void PureTextComp::SetText(std::string_view utf8) { SetText(DecodeUtf8(utf8)); }

void PureTextComp::SetText(std::u16string wide)
{
    text = std::move(wide);
    Measure();
}

void ApplyFontToAllTexts(const Font* font)
{
    for (LocaleTextComp* text : LocaleRegistry()) {
        if (!text->fontFixed)
            text->SetFont(font);
    }
}

const std::set<LocaleTextComp*>& AllLocaleTexts() { return LocaleRegistry(); }

} // namespace Engine::UI
