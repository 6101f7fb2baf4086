#include "platform/sdl/SceneRenderer.h"

#include "engine/Image.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SpriteAtlas.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Zelk::Sdl {

using Engine::Color;
using Engine::DrawItem;
using Engine::Vector2;
using Engine::Vector3;

namespace {

SDL_Color ToSdl(const Color& c) {
    // Clamped before scaling, so colours brighter than 1 saturate instead of wrapping round; 0.5
    // becomes 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Engine::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The position is in screen pixels with y down; u and v are shares of the texture, with v counted
// from its top row.
SDL_Vertex Vertex(Vector2 p, const Color& c, float u = 0, float v = 0) {
    return SDL_Vertex{{p.x, p.y}, ToSdl(c), {u, v}};
}

Vector2 Lerp2(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}

// The colours of an item at its four corners: lower left, upper left, upper right, lower right.
std::array<Color, 4> CornerColours(const DrawItem& item) {
    if (item.cornerColors) {
        const auto& c = *item.cornerColors;
        return {c.bottomLeft, c.topLeft, c.topRight, c.bottomRight};
    }
    return {item.color, item.color, item.color, item.color};
}

// A point of a quad by its shares across (s, from the left) and up (t, from the bottom).
Vector2 At(const std::array<Vector2, 4>& q, float s, float t) {
    // Bilinear: a point on the lower edge (corners 0 to 3) and one on the upper edge (1 to 2),
    // then t between them. It follows rotated and mirrored quads alike, and shares outside 0 … 1
    // reach beyond the quad.
    return Lerp2(Lerp2(q[0], q[3], s), Lerp2(q[1], q[2], s), t);
}
Color At(const std::array<Color, 4>& c, float s, float t) {
    return Color::Lerp(Color::Lerp(c[0], c[3], s), Color::Lerp(c[1], c[2], s), t);
}

// SDL's software renderer miscomputes the texels of large triangles and reads outside the picture, so
// every patch is cut into pieces no larger than this many pixels on screen and texels of the picture.
constexpr float kPiece = 192;

// Appends the part (s0 … s1 across, t0 … t1 up) of a quad, showing the part (u0 … u1, v0 … v1, v up) of a
// picture of texW × texH texels.
void Patch(std::vector<SDL_Vertex>& v, std::vector<int>& idx, const std::array<Vector2, 4>& q,
           const std::array<Color, 4>& colours, float s0, float t0, float s1, float t1, float u0, float v0,
           float u1, float v1, int texW, int texH) {
    // The larger of the length on screen and the length in texels decides the cut. A part 400
    // pixels wide showing 100 texels gives 400 / 192, rounded up to 3 columns; the count stops at
    // 64.
    const float across =
        std::max((At(q, s1, t0) - At(q, s0, t0)).magnitude(), std::abs(u1 - u0) * static_cast<float>(texW));
    const float up =
        std::max((At(q, s0, t1) - At(q, s0, t0)).magnitude(), std::abs(v1 - v0) * static_cast<float>(texH));
    const int nx = std::clamp(static_cast<int>(std::ceil(across / kPiece)), 1, 64);
    const int ny = std::clamp(static_cast<int>(std::ceil(up / kPiece)), 1, 64);
    // The buffers may already hold earlier patches of the same image, so the indices start from
    // the current vertex count.
    const int first = static_cast<int>(v.size());
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(nx);
            const float b = static_cast<float>(j) / static_cast<float>(ny);
            const float s = Engine::Lerp(s0, s1, a);
            const float t = Engine::Lerp(t0, t1, b);
            // Callers count v upwards while textures start at the top row, hence 1 - v.
            v.push_back(
                Vertex(At(q, s, t), At(colours, s, t), Engine::Lerp(u0, u1, a), 1 - Engine::Lerp(v0, v1, b)));
        }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int k = first + j * (nx + 1) + i;
            // Each row of vertices is nx + 1 long, so k + nx + 1 is the vertex above k. With nx =
            // 2 the first cell gives the triangles 0, 3, 4 and 0, 4, 1.
            idx.insert(idx.end(), {k, k + nx + 1, k + nx + 2, k, k + nx + 2, k + 1});
        }
}

// The multiplication after the xor makes the order of the values count, so two items that swap
// places change the list's fingerprint. Integers are cast before the call, since a plain int would
// be ambiguous between this overload and the float one.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 1099511628211ULL;
}
std::uint64_t Mix(std::uint64_t h, float v) {
    std::uint32_t bits = 0;
    // Floats are compared by their bits: 0 and -0 count as different, which costs at most a
    // needless redraw.
    std::memcpy(&bits, &v, sizeof bits);
    return Mix(h, static_cast<std::uint64_t>(bits));
}
std::uint64_t Mix(std::uint64_t h, const std::string& s) {
    for (char c : s)
        h = Mix(h, static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
    // The length closes the string, so "ab" followed by "c" does not feed in the same values as
    // "a" followed by "bc".
    return Mix(h, static_cast<std::uint64_t>(s.size()));
}
std::uint64_t Mix(std::uint64_t h, const Color& c) {
    return Mix(Mix(Mix(Mix(h, c.r), c.g), c.b), c.a);
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SpriteAtlas& atlas, FontCache& fonts)
    : renderer_(renderer), atlas_(atlas), fonts_(fonts) {}

SceneRenderer::~SceneRenderer() {
    if (cache_)
        SDL_DestroyTexture(cache_);
    if (scratch_)
        SDL_DestroyTexture(scratch_);
    for (auto& [key, entry] : texts_)
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
}

std::uint64_t SceneRenderer::ItemFingerprint(const DrawItem& item) {
    std::uint64_t h = 1469598103934665603ULL;
    h = Mix(Mix(h, static_cast<std::uint64_t>(item.kind)), static_cast<std::uint64_t>(item.camera + 1));
    h = Mix(Mix(Mix(h, item.position.x), item.position.y), item.rotation);
    h = Mix(Mix(h, item.scale.x), item.scale.y);
    h = Mix(Mix(h, item.sprite), item.color);
    if (item.cornerColors)
        h = Mix(Mix(Mix(Mix(h, item.cornerColors->bottomLeft), item.cornerColors->bottomRight),
                    item.cornerColors->topLeft),
                item.cornerColors->topRight);
    for (const Vector2& q : item.quad)
        h = Mix(Mix(h, q.x), q.y);
    for (const Vector3& p : item.points)
        h = Mix(Mix(h, p.x), p.y);
    h = Mix(Mix(Mix(h, item.endColor), item.startWidth), item.endWidth);
    for (const auto& p : item.particles)
        h = Mix(Mix(Mix(Mix(Mix(h, p.position.x), p.position.y), p.size), p.rotation), p.color);
    h = Mix(Mix(Mix(Mix(h, item.text), item.font), item.fillAmount), item.fontSize);
    h = Mix(Mix(h, item.outline), item.outlineColor);
    h = Mix(Mix(h, static_cast<std::uint64_t>(item.imageType * 16 + item.fillMethod * 4 + item.fillOrigin)),
            static_cast<std::uint64_t>(item.alignment));
    return Mix(h, static_cast<std::uint64_t>(item.flipX) * 4 + static_cast<std::uint64_t>(item.flipY) * 2 +
                      static_cast<std::uint64_t>(item.bold) + (item.preserveAspect ? 8u : 0u));
}

std::uint64_t SceneRenderer::Fingerprint(const Engine::DrawList& list) {
    std::uint64_t h = SceneFingerprint(list);
    for (const DrawItem& item : list.items)
        h = Mix(h, ItemFingerprint(item));
    return h;
}

// Kept apart from the items because a new screen size or a moved camera can shift everything;
// DrawReusing then treats no item as unchanged.
std::uint64_t SceneRenderer::SceneFingerprint(const Engine::DrawList& list) {
    std::uint64_t h = 1469598103934665603ULL;
    h = Mix(Mix(h, static_cast<std::uint64_t>(list.screenWidth)),
            static_cast<std::uint64_t>(list.screenHeight));
    for (const Engine::CameraView& c : list.cameras)
        h = Mix(Mix(Mix(Mix(Mix(h, c.position.x), c.position.y), c.rotation), c.orthographicSize),
                c.backgroundColor);
    return h;
}

// WorldToScreen counts y upwards and SDL downwards: on a screen 1080 high, y = 1000 becomes 80. It
// relies on screenHeight_, which Begin and DrawItems set from the list.
Vector2 SceneRenderer::ToPixels(const Engine::CameraView& view, Vector3 world) const {
    const Vector2 p = view.WorldToScreen(world);
    return {p.x, static_cast<float>(screenHeight_) - p.y};
}

bool SceneRenderer::CopyIfPlain(SDL_Texture* texture, const Quad& q, const std::array<Color, 4>& colours,
                                float s0, float t0, float s1, float t1, float u0, float v0, float u1,
                                float v1, int texW, int texH) {
    // Most of a board is upright pictures in one colour; SDL_RenderCopy draws those many times faster
    // than triangles on the software renderer, and no slower anywhere else.
    constexpr float kExact = 0.01f;
    const Vector2 a = At(q, s0, t0); // lower left
    const Vector2 b = At(q, s0, t1); // upper left
    const Vector2 c = At(q, s1, t1); // upper right
    const Vector2 d = At(q, s1, t0); // lower right
    const bool upright = std::abs(a.x - b.x) <= kExact && std::abs(c.x - d.x) <= kExact &&
                         std::abs(b.y - c.y) <= kExact && std::abs(a.y - d.y) <= kExact;
    // A quarter turn: the picture's sides run up and down the screen. These must be copied here too:
    // SDL's software renderer draws two triangles that make a rectangle on screen as one copy of the
    // picture, and for a quarter turn it copies the picture unturned, so each piece of a large picture
    // would show its part upright, a mosaic.
    const bool quarter = std::abs(a.y - b.y) <= kExact && std::abs(c.y - d.y) <= kExact &&
                         std::abs(b.x - c.x) <= kExact && std::abs(a.x - d.x) <= kExact;
    if (!upright && !quarter)
        return false;
    const Color& colour = colours[0];
    for (const Color& other : colours)
        if (!(other == colour))
            return false;
    // The colour a patch shows: its corners' colours are all the same, so any point's is.
    const SDL_Color k = ToSdl(colour);
    // On whole pixels: pieces that meet (the nine of a sliced picture) then share their edge, where
    // rounding each one's own position and size apart would leave a gap or an overlap a pixel wide.
    const float left = std::round(std::min({a.x, b.x, c.x, d.x}));
    const float right = std::round(std::max({a.x, b.x, c.x, d.x}));
    const float top = std::round(std::min({a.y, b.y, c.y, d.y}));
    const float bottom = std::round(std::max({a.y, b.y, c.y, d.y}));
    if (right <= left || bottom <= top)
        return true; // less than half a pixel: nothing to see
    const SDL_FRect dst{left, top, right - left, bottom - top};
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return true;
    }
    // Mirrored on screen or in the picture: a flip, both ways cancelling out.
    bool flipX = (d.x < a.x) != (u1 < u0);
    bool flipY = (b.y > a.y) != (v1 < v0);
    double angle = 0;
    SDL_FRect box = dst;
    if (!upright) {
        // Turned a quarter clockwise on screen (the picture's right pointing down) or anticlockwise;
        // the copy is the unturned rectangle about the same centre, turned about that centre. Turned
        // clockwise the picture's top points right, anticlockwise left; pointing the other way is a flip.
        angle = d.y > a.y ? 90 : 270;
        const bool topRight = b.x > a.x;
        flipX = u1 < u0;
        flipY = (topRight != (angle == 90)) != (v1 < v0);
        box = {(left + right) / 2 - (bottom - top) / 2, (top + bottom) / 2 - (right - left) / 2, bottom - top,
               right - left};
    }
    const float uLo = std::min(u0, u1);
    const float vHi = std::max(v0, v1);
    const SDL_Rect src{
        static_cast<int>(std::lround(uLo * static_cast<float>(texW))),
        static_cast<int>(std::lround((1 - vHi) * static_cast<float>(texH))),
        std::max(1, static_cast<int>(std::lround(std::abs(u1 - u0) * static_cast<float>(texW)))),
        std::max(1, static_cast<int>(std::lround(std::abs(v1 - v0) * static_cast<float>(texH))))};
    SDL_Rect part = src;
    SDL_FRect onScreen = dst;
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0 && angle == 0 && !CropToScreen(part, onScreen))
        return true; // all of it off the screen
    SDL_SetTextureColorMod(texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(texture, k.a);
    if (flip == 0 && angle == 0)
        SDL_RenderCopyF(renderer_, texture, &part, &onScreen);
    else
        SDL_RenderCopyExF(renderer_, texture, &src, &box, angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

bool SceneRenderer::CropToScreen(SDL_Rect& src, SDL_FRect& dst) const {
    // A picture reaching past the screen (a background wider than a tall screen) is copied only where it
    // shows, in whole texels: SDL's software renderer would first scale all of it into a picture of its
    // own, as large as it is on screen, several megabytes for a background, at every frame drawn whole.
    const float w = static_cast<float>(screenWidth_);
    const float h = static_cast<float>(screenHeight_);
    if (dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= w && dst.y + dst.h <= h)
        return true;
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0)
        return false;
    const float perTexelX = dst.w / static_cast<float>(src.w);
    const float perTexelY = dst.h / static_cast<float>(src.h);
    const float left = std::max(dst.x, 0.0f);
    const float top = std::max(dst.y, 0.0f);
    const float right = std::min(dst.x + dst.w, w);
    const float bottom = std::min(dst.y + dst.h, h);
    if (right <= left || bottom <= top)
        return false;
    const int u0 = std::clamp(static_cast<int>(std::floor((left - dst.x) / perTexelX)), 0, src.w - 1);
    const int v0 = std::clamp(static_cast<int>(std::floor((top - dst.y) / perTexelY)), 0, src.h - 1);
    const int u1 = std::clamp(static_cast<int>(std::ceil((right - dst.x) / perTexelX)), u0 + 1, src.w);
    const int v1 = std::clamp(static_cast<int>(std::ceil((bottom - dst.y) / perTexelY)), v0 + 1, src.h);
    // Where those texels fall, kept on the screen: at most a texel's part of a pixel narrower.
    const float x0 = std::max(dst.x + static_cast<float>(u0) * perTexelX, 0.0f);
    const float y0 = std::max(dst.y + static_cast<float>(v0) * perTexelY, 0.0f);
    const float x1 = std::min(dst.x + static_cast<float>(u1) * perTexelX, w);
    const float y1 = std::min(dst.y + static_cast<float>(v1) * perTexelY, h);
    src = {src.x + u0, src.y + v0, u1 - u0, v1 - v0};
    dst = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void SceneRenderer::Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                             const std::vector<int>& indices) {
    // Nothing is left to draw when CopyIfPlain took every piece of an image.
    if (vertices.empty())
        return;
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SceneRenderer::Draw(const Engine::DrawList& list) {
    // The frame number advances before drawing, since TextTexture stamps its entries with it and
    // ForgetOldTexts measures their age against it afterwards.
    ++frame_;
    Begin(list);
    DrawItems(list, 0, list.items.size());
    ForgetOldTexts();
}

void SceneRenderer::DrawReusing(const Engine::DrawList& list) {
    // Most frames change a few things at most (a hint flashing, one chip falling): everything drawn
    // before the first changed item is kept in a picture of its own and laid down in one copy.
    const std::uint64_t scene = SceneFingerprint(list);
    std::vector<std::uint64_t> prints(list.items.size());
    for (std::size_t i = 0; i < prints.size(); ++i)
        prints[i] = ItemFingerprint(list.items[i]);
    DrawWithPrefix(list, prints, scene);
    lastScene_ = scene;
    lastPrints_ = std::move(prints);
    boxesValid_ = false;
}

SDL_Texture* SceneRenderer::Target(SDL_Texture*& texture, const Engine::DrawList& list) {
    int w = 0;
    int h = 0;
    if (texture && (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w != list.screenWidth ||
                    h != list.screenHeight)) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture && SDL_RenderTargetSupported(renderer_) == SDL_TRUE)
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    list.screenWidth, list.screenHeight);
    return texture;
}

bool SceneRenderer::PrefixHolds(const Engine::DrawList& list, const std::vector<std::uint64_t>& prints,
                                std::uint64_t scene) const {
    int w = 0;
    int h = 0;
    return cache_ && cachedCount_ > 0 && scene == cacheScene_ && cachedCount_ <= prints.size() &&
           SDL_QueryTexture(cache_, nullptr, nullptr, &w, &h) == 0 && w == list.screenWidth &&
           h == list.screenHeight && std::equal(cachedPrints_.begin(), cachedPrints_.end(), prints.begin());
}

bool SceneRenderer::KeepPrefix(const Engine::DrawList& list, const std::vector<std::uint64_t>& prints,
                               std::uint64_t scene, std::size_t count) {
    cachedCount_ = 0;
    cachedPrints_.clear();
    if (!Target(cache_, list))
        return false;
    SDL_SetRenderTarget(renderer_, cache_);
    Begin(list);
    DrawItems(list, 0, count);
    SDL_SetRenderTarget(renderer_, nullptr);
    cachedCount_ = count;
    cachedPrints_.assign(prints.begin(), prints.begin() + static_cast<std::ptrdiff_t>(count));
    cacheScene_ = scene;
    return true;
}

void SceneRenderer::DrawWithPrefix(const Engine::DrawList& list, const std::vector<std::uint64_t>& prints,
                                   std::uint64_t scene) {
    std::size_t same = 0;
    if (scene == lastScene_)
        while (same < prints.size() && same < lastPrints_.size() && prints[same] == lastPrints_[same])
            ++same;
    if (same < kWorthKeeping) {
        cachedCount_ = 0;
        Draw(list);
        return;
    }
    // The kept picture holds the first cachedCount_ items; it is redrawn when they are no longer those of
    // the list, or when clearly more stayed the same.
    if (!PrefixHolds(list, prints, scene) || same > cachedCount_ + kWorthKeeping)
        if (!KeepPrefix(list, prints, scene, same)) {
            Draw(list);
            return;
        }
    ++frame_;
    screenWidth_ = list.screenWidth;
    screenHeight_ = list.screenHeight;
    SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawItems(list, cachedCount_, list.items.size());
    ForgetOldTexts();
}

SceneRenderer::Box SceneRenderer::Bounds(const Engine::DrawList& list, const DrawItem& item) {
    screenWidth_ = list.screenWidth;
    screenHeight_ = list.screenHeight;
    const Box screen{0, 0, list.screenWidth, list.screenHeight};
    // Points on the screen, each with room around it (half a line's width, a particle's reach).
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto add = [&](Vector2 p, float reach) {
        x0 = std::min(x0, p.x - reach);
        y0 = std::min(y0, p.y - reach);
        x1 = std::max(x1, p.x + reach);
        y1 = std::max(y1, p.y + reach);
    };
    auto addQuad = [&](const Quad& q, float reach) {
        for (const Vector2& p : q)
            add(p, reach);
    };
    const Engine::CameraView* view = item.camera >= 0 && item.camera < static_cast<int>(list.cameras.size())
                                         ? &list.cameras[static_cast<std::size_t>(item.camera)]
                                         : nullptr;
    switch (item.kind) {
    case DrawItem::Kind::Sprite: {
        const Sprite* sprite = atlas_.Find(item.sprite);
        if (!view || !sprite)
            return {};
        addQuad(SpriteQuad(*view, *sprite, item), 0);
        break;
    }
    case DrawItem::Kind::Line: {
        if (!view || item.points.size() < 2)
            return {};
        const float half =
            std::max(std::abs(item.startWidth), std::abs(item.endWidth)) * view->pixelsPerUnit() / 2;
        for (const Vector3& p : item.points)
            add(ToPixels(*view, p), half);
        break;
    }
    case DrawItem::Kind::Particles: {
        if (!view)
            return {};
        const float ppu = view->pixelsPerUnit();
        // A turned square reaches its half diagonal from its centre.
        for (const auto& p : item.particles)
            add(ToPixels(*view, p.position), std::abs(p.size) * 0.7072f * ppu);
        break;
    }
    case DrawItem::Kind::Image:
    case DrawItem::Kind::Text: {
        if (!item.screenSpace && !view)
            return {};
        float ppu = 1;
        const Quad quad = PlaceGraphic(list, item, ppu);
        if (item.kind == DrawItem::Kind::Image) {
            addQuad(quad, 0);
            break;
        }
        // Letters may run past their rectangle, and their outline past the letters.
        const std::optional<TextPlace> place = PlaceText(item, quad, ppu);
        if (!place)
            return {};
        addQuad({At(quad, place->s0, place->t0), At(quad, place->s0, place->t1),
                 At(quad, place->s1, place->t1), At(quad, place->s1, place->t0)},
                std::abs(place->border) * 1.5f);
        break;
    }
    }
    if (!(x0 <= x1 && y0 <= y1) || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) ||
        !std::isfinite(y1))
        return x0 == INFINITY ? Box{} : screen; // no points: nothing drawn; points off every scale: anywhere
    // Whole pixels, with two more around for filtering and the rounding of plain copies.
    constexpr float kMargin = 2;
    auto clampTo = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    Box box{clampTo(std::floor(x0 - kMargin), 0, screen.x1), clampTo(std::floor(y0 - kMargin), 0, screen.y1),
            clampTo(std::ceil(x1 + kMargin), 0, screen.x1), clampTo(std::ceil(y1 + kMargin), 0, screen.y1)};
    return box.empty() ? Box{} : box;
}

double SceneRenderer::DrawChanged(const Engine::DrawList& list) {
    const std::uint64_t scene = SceneFingerprint(list);
    std::vector<std::uint64_t> prints(list.items.size());
    std::vector<Box> boxes(list.items.size());
    for (std::size_t i = 0; i < prints.size(); ++i) {
        prints[i] = ItemFingerprint(list.items[i]);
        boxes[i] = Bounds(list, list.items[i]);
    }
    const bool whole = !boxesValid_ || scene != lastScene_;
    // The items the two lists begin with and end with are the same; between them, the items that changed,
    // came or went have their places before and now drawn again. Every pixel outside those places is
    // covered by the same items in the same order as before, so it holds what it held. Between the same
    // and the same, lists of one length are compared item by item (a chip moved); otherwise all of what
    // lies between changed (a cell came, and everything after it moved along the list).
    std::vector<Box> dirty;
    std::size_t first = prints.size();
    if (!whole) {
        const std::size_t shorter = std::min(prints.size(), lastPrints_.size());
        std::size_t head = 0;
        while (head < shorter && prints[head] == lastPrints_[head])
            ++head;
        std::size_t tail = 0;
        while (head + tail < shorter &&
               prints[prints.size() - 1 - tail] == lastPrints_[lastPrints_.size() - 1 - tail])
            ++tail;
        first = head;
        const bool alongside = prints.size() == lastPrints_.size();
        for (std::size_t i = head; i + tail < lastPrints_.size(); ++i)
            if (!alongside || prints[i] != lastPrints_[i]) {
                if (!lastBoxes_[i].empty())
                    dirty.push_back(lastBoxes_[i]);
                if (alongside && !boxes[i].empty())
                    dirty.push_back(boxes[i]);
            }
        if (!alongside)
            for (std::size_t i = head; i + tail < prints.size(); ++i)
                if (!boxes[i].empty())
                    dirty.push_back(boxes[i]);
    }
    const auto remember = [&] {
        lastScene_ = scene;
        lastPrints_ = prints;
        lastBoxes_ = std::move(boxes);
        boxesValid_ = true;
    };

    // Places that meet, or nearly, are drawn as one; many places as the one box around them all.
    constexpr int kNear = 8;
    constexpr std::size_t kMostPlaces = 8;
    auto unite = [](const Box& a, const Box& b) {
        return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < dirty.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < dirty.size() && !merged; ++j) {
                const Box grown{dirty[i].x0 - kNear, dirty[i].y0 - kNear, dirty[i].x1 + kNear,
                                dirty[i].y1 + kNear};
                if (grown.Meets(dirty[j])) {
                    dirty[i] = unite(dirty[i], dirty[j]);
                    dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        if (dirty.size() > kMostPlaces) {
            Box all = dirty.front();
            for (const Box& b : dirty)
                all = unite(all, b);
            dirty = {all};
        }
    }
    double area = 0;
    for (const Box& b : dirty)
        area += static_cast<double>(b.x1 - b.x0) * static_cast<double>(b.y1 - b.y0);
    const double screenArea =
        std::max(1.0, static_cast<double>(list.screenWidth) * static_cast<double>(list.screenHeight));
    // Most of the screen changed: drawing all of it is no dearer.
    if (whole || area > 0.6 * screenArea || !Target(scratch_, list)) {
        DrawWithPrefix(list, prints, scene);
        remember();
        return 1;
    }
    if (dirty.empty()) {
        remember();
        return 0;
    }
    // What lies below the first changed item comes from the kept picture, made anew when it does not
    // hold those items; without one (too few items before), a place starts from the background.
    if (!PrefixHolds(list, prints, scene) &&
        (first < kWorthKeeping || !KeepPrefix(list, prints, scene, first)))
        cachedCount_ = 0;
    const std::size_t below = cachedCount_;
    ++frame_;
    screenWidth_ = list.screenWidth;
    screenHeight_ = list.screenHeight;
    const Color back = list.cameras.empty() ? Color{0, 0, 0, 1} : list.cameras.front().backgroundColor;
    const SDL_Color b = ToSdl(back);
    for (const Box& place : dirty) {
        const SDL_Rect rect{place.x0, place.y0, place.x1 - place.x0, place.y1 - place.y0};
        SDL_SetRenderTarget(renderer_, scratch_);
        if (below > 0) {
            SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, cache_, &rect, &rect);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
            SDL_RenderFillRect(renderer_, &rect);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // Whole, even where they reach past the place: only the place is laid into the picture.
        for (std::size_t i = below; i < list.items.size(); ++i)
            if (boxes[i].Meets(place))
                DrawItems(list, i, i + 1);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, scratch_, &rect, &rect);
    }
    ForgetOldTexts();
    remember();
    return area / screenArea;
}

void SceneRenderer::Begin(const Engine::DrawList& list) {
    screenWidth_ = list.screenWidth;
    screenHeight_ = list.screenHeight;
    const Color back = list.cameras.empty() ? Color{0, 0, 0, 1} : list.cameras.front().backgroundColor;
    const SDL_Color b = ToSdl(back);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::DrawItems(const Engine::DrawList& list, std::size_t from, std::size_t to) {
    screenWidth_ = list.screenWidth;
    screenHeight_ = list.screenHeight;
    for (std::size_t i = from; i < to && i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        switch (item.kind) {
        case DrawItem::Kind::Sprite:
            DrawSprite(list, item);
            break;
        case DrawItem::Kind::Line:
            DrawLine(list, item);
            break;
        case DrawItem::Kind::Particles:
            DrawParticles(list, item);
            break;
        case DrawItem::Kind::Image:
        case DrawItem::Kind::Text: {
            float ppu = 1;
            const Quad quad = PlaceGraphic(list, item, ppu);
            if (item.kind == DrawItem::Kind::Image)
                DrawImage(item, quad, ppu);
            else
                DrawText(item, quad, ppu);
            break;
        }
        }
    }
}

SceneRenderer::Quad SceneRenderer::SpriteQuad(const Engine::CameraView& view, const Sprite& sprite,
                                              const DrawItem& item) const {
    const Vector2 half{sprite.size.x * item.scale.x / 2, sprite.size.y * item.scale.y / 2};
    Quad q;
    const std::array<Vector2, 4> local{Vector2{-half.x, -half.y}, Vector2{-half.x, half.y},
                                       Vector2{half.x, half.y}, Vector2{half.x, -half.y}};
    for (std::size_t i = 0; i < 4; ++i)
        q[i] = ToPixels(view, item.position + Engine::RotateZ(Vector3(local[i]), item.rotation));
    return q;
}

void SceneRenderer::DrawSprite(const Engine::DrawList& list, const DrawItem& item) {
    if (item.camera < 0 || item.camera >= static_cast<int>(list.cameras.size()))
        return;
    const Sprite* sprite = atlas_.Find(item.sprite);
    if (!sprite)
        return;
    const Engine::CameraView& view = list.cameras[static_cast<std::size_t>(item.camera)];
    const Quad q = SpriteQuad(view, *sprite, item);

    std::array<Color, 4> colours = CornerColours(item);
    if (sprite->checker) {
        // Tiles that make a board alternate in shade by their place in the grid of their own size.
        const float px = std::abs(sprite->size.x * item.scale.x);
        const float py = std::abs(sprite->size.y * item.scale.y);
        if (px > 1e-4f && py > 1e-4f) {
            const auto cx = static_cast<long>(std::floor(item.position.x / px + 0.25f));
            const auto cy = static_cast<long>(std::floor(item.position.y / py + 0.25f));
            if (((cx + cy) & 1) != 0)
                for (Color& c : colours)
                    c = Multiply(c, *sprite->checker);
        }
    }
    const float onScreen = (q[3] - q[0]).magnitude();
    const Sprite::Level& level = sprite->LevelFor(onScreen);
    const float u0 = item.flipX ? 1.0f : 0.0f;
    const float v0 = item.flipY ? 1.0f : 0.0f;
    if (CopyIfPlain(level.texture, q, colours, 0, 0, 1, 1, u0, v0, 1 - u0, 1 - v0, level.width, level.height))
        return;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    Patch(v, idx, q, colours, 0, 0, 1, 1, u0, v0, 1 - u0, 1 - v0, level.width, level.height);
    Geometry(level.texture, v, idx);
}

void SceneRenderer::DrawLine(const Engine::DrawList& list, const DrawItem& item) {
    if (item.camera < 0 || item.camera >= static_cast<int>(list.cameras.size()) || item.points.size() < 2)
        return;
    const Engine::CameraView& view = list.cameras[static_cast<std::size_t>(item.camera)];
    const float ppu = view.pixelsPerUnit();
    std::vector<Vector2> p;
    p.reserve(item.points.size());
    for (const Vector3& w : item.points) {
        const Vector2 next = ToPixels(view, w);
        // Long straight runs get points in between, for the software renderer's sake (see kPiece).
        if (!p.empty()) {
            const Vector2 from = p.back();
            // A run of 500 pixels gives 500 / 192, cut to 2 points in between at a third and two
            // thirds, so each part is about 167 long.
            const int cuts = std::min(64, static_cast<int>((next - from).magnitude() / kPiece));
            for (int i = 1; i <= cuts; ++i)
                p.push_back(Lerp2(from, next, static_cast<float>(i) / static_cast<float>(cuts + 1)));
        }
        p.push_back(next);
    }
    // The distance covered up to each point, so width, colour and texture change evenly along the
    // line however its points are spaced.
    std::vector<float> along(p.size(), 0);
    for (std::size_t i = 1; i < p.size(); ++i)
        along[i] = along[i - 1] + (p[i] - p[i - 1]).magnitude();
    // The floor keeps the share along the line defined when all points coincide.
    const float total = std::max(along.back(), 1e-3f);

    const Sprite* sprite = item.sprite.empty() ? nullptr : atlas_.Find(item.sprite);
    SDL_Texture* texture = sprite ? sprite->LevelFor(item.startWidth * ppu).texture : nullptr;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The normal at a joint is the mean of its two segments', so the strip has no gaps at bends.
        Vector2 dir = i + 1 < p.size() ? p[i + 1] - p[i] : p[i] - p[i - 1];
        if (i > 0 && i + 1 < p.size()) {
            const Vector2 a = p[i] - p[i - 1];
            const Vector2 b = p[i + 1] - p[i];
            const float la = std::max(a.magnitude(), 1e-4f);
            const float lb = std::max(b.magnitude(), 1e-4f);
            // Each direction is reduced to length 1 first, so a long segment does not outweigh a
            // short one and the joint's normal halves the bend.
            dir = a / la + b / lb;
        }
        // Where the line turns straight back the two directions cancel, and the floor avoids
        // dividing by zero.
        const float len = std::max(dir.magnitude(), 1e-4f);
        const Vector2 normal{-dir.y / len, dir.x / len};
        const float t = along[i] / total;
        const float half = Engine::Lerp(item.startWidth, item.endWidth, t) * ppu / 2;
        const Color c = Color::Lerp(item.color, item.endColor, t);
        // Every point adds two vertices, one on each side: u runs along the line and v across it.
        v.push_back(Vertex(p[i] + normal * half, c, t, 0));
        v.push_back(Vertex(p[i] - normal * half, c, t, 1));
        if (i > 0) {
            const int k = static_cast<int>(i) * 2;
            // Joins this point's pair to the one before. For i = 1, k is 2 and the triangles are
            // 0, 1, 2 and 1, 3, 2.
            idx.insert(idx.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    Geometry(texture, v, idx);
}

void SceneRenderer::DrawParticles(const Engine::DrawList& list, const DrawItem& item) {
    if (item.camera < 0 || item.camera >= static_cast<int>(list.cameras.size()))
        return;
    const Engine::CameraView& view = list.cameras[static_cast<std::size_t>(item.camera)];
    const Sprite* sprite = atlas_.Find(item.sprite.empty() ? SpriteAtlas::kDefaultParticle : item.sprite);
    if (!sprite)
        return;
    const float ppu = view.pixelsPerUnit();
    float largest = 0;
    // One texture serves the whole batch so that it goes out in a single call; the largest
    // particle picks the level.
    for (const auto& p : item.particles)
        largest = std::max(largest, p.size);
    SDL_Texture* texture = sprite->LevelFor(largest * ppu).texture;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(item.particles.size() * 4);
    idx.reserve(item.particles.size() * 6);
    for (const auto& p : item.particles) {
        const float h = p.size / 2;
        const int k = static_cast<int>(v.size());
        const std::array<Vector2, 4> local{Vector2{-h, -h}, Vector2{-h, h}, Vector2{h, h}, Vector2{h, -h}};
        // These are texture coordinates as SDL counts them, v from the top, so the lower corners
        // have v = 1.
        const std::array<Vector2, 4> uv{Vector2{0, 1}, Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}};
        for (std::size_t i = 0; i < 4; ++i)
            v.push_back(Vertex(ToPixels(view, p.position + Engine::RotateZ(Vector3(local[i]), p.rotation)),
                               p.color, uv[i].x, uv[i].y));
        // k is the particle's first vertex, and its four corners make two triangles.
        idx.insert(idx.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    Geometry(texture, v, idx);
}

SceneRenderer::Quad SceneRenderer::PlaceGraphic(const Engine::DrawList& list, const DrawItem& item,
                                                float& pixelsPerUnit) const {
    // Stays all zeros when the camera index is out of range. The quad then has no width or height,
    // and DrawImage and DrawText both return early on that.
    Quad q{};
    if (item.screenSpace) {
        pixelsPerUnit = 1;
        for (std::size_t i = 0; i < 4; ++i)
            q[i] = {item.quad[i].x, static_cast<float>(screenHeight_) - item.quad[i].y};
        return q;
    }
    if (item.camera < 0 || item.camera >= static_cast<int>(list.cameras.size()))
        return q;
    const Engine::CameraView& view = list.cameras[static_cast<std::size_t>(item.camera)];
    // DrawText multiplies world font sizes by this, so text grows with the item's vertical scale;
    // abs keeps a mirrored item's size positive.
    pixelsPerUnit = view.pixelsPerUnit() * std::abs(item.scale.y);
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector3 local{item.quad[i].x * item.scale.x, item.quad[i].y * item.scale.y, 0};
        q[i] = ToPixels(view, item.position + Engine::RotateZ(local, item.rotation));
    }
    return q;
}

void SceneRenderer::DrawImage(const DrawItem& item, const Quad& quadIn, float) {
    Quad quad = quadIn;
    const Sprite* sprite = item.sprite.empty() ? nullptr : atlas_.Find(item.sprite);
    const std::array<Color, 4> colours = CornerColours(item);
    const float width = (quad[3] - quad[0]).magnitude();
    const float height = (quad[1] - quad[0]).magnitude();
    if (width < 0.5f || height < 0.5f)
        return;
    const auto type = static_cast<Engine::Image::Type>(item.imageType);
    // A sliced picture keeps its corners at the scale of its narrower side and stretches its middle:
    // that side decides the size to sample (a bar across the screen needs no picture as wide as it).
    float wanted = width;
    if (type == Engine::Image::Type::Sliced && sprite && sprite->border > 0 && !sprite->levels.empty() &&
        sprite->levels.front().height > 0)
        wanted = std::min(width, height * static_cast<float>(sprite->levels.front().width) /
                                     static_cast<float>(sprite->levels.front().height));
    SDL_Texture* texture = sprite ? sprite->LevelFor(wanted).texture : nullptr;

    if (sprite && item.preserveAspect && sprite->size.x > 0 && sprite->size.y > 0) {
        const float aspect = sprite->size.x / sprite->size.y;
        float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
        if (width / height > aspect) {
            const float share = aspect * height / width;
            s0 = (1 - share) / 2;
            s1 = 1 - s0;
        } else {
            const float share = width / aspect / height;
            t0 = (1 - share) / 2;
            t1 = 1 - t0;
        }
        quad = {At(quadIn, s0, t0), At(quadIn, s0, t1), At(quadIn, s1, t1), At(quadIn, s1, t0)};
    }

    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const int texW = sprite ? sprite->LevelFor(wanted).width : 1;
    const int texH = sprite ? sprite->LevelFor(wanted).height : 1;
    // A piece of the picture: shares (s, t) of the quad, with the picture's (u, v) at the same place.
    auto piece = [&](float s0, float t0, float s1, float t1, float u0, float v0, float u1, float v1) {
        if (!CopyIfPlain(texture, quad, colours, s0, t0, s1, t1, u0, v0, u1, v1, texW, texH))
            Patch(v, idx, quad, colours, s0, t0, s1, t1, u0, v0, u1, v1, texW, texH);
    };

    if (type == Engine::Image::Type::Filled) {
        const float f = Engine::Clamp01(item.fillAmount);
        const auto method = static_cast<Engine::Image::FillMethod>(item.fillMethod);
        if (f <= 0)
            return;
        if (method == Engine::Image::FillMethod::Horizontal) {
            if (item.fillOrigin == 0)
                piece(0, 0, f, 1, 0, 0, f, 1);
            else
                piece(1 - f, 0, 1, 1, 1 - f, 0, 1, 1);
        } else if (method == Engine::Image::FillMethod::Vertical) {
            if (item.fillOrigin == 0)
                piece(0, 0, 1, f, 0, 0, 1, f);
            else
                piece(0, 1 - f, 1, 1, 0, 1 - f, 1, 1);
        } else {
            // A fan from the centre, clockwise from the top (or from the bottom with origin 1); each ray
            // ends on the rectangle's edge.
            const int steps = std::max(2, static_cast<int>(std::ceil(f * 64)));
            const float start = item.fillOrigin == 0 ? 90.0f : 270.0f;
            const int centre = 0;
            v.push_back(Vertex(At(quad, 0.5f, 0.5f), At(colours, 0.5f, 0.5f), 0.5f, 0.5f));
            for (int i = 0; i <= steps; ++i) {
                const float a = (start - 360.0f * f * static_cast<float>(i) / static_cast<float>(steps)) *
                                Engine::Deg2Rad;
                const float dx = std::cos(a);
                const float dy = std::sin(a);
                const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
                const float s = 0.5f + dx * k;
                const float t = 0.5f + dy * k;
                v.push_back(Vertex(At(quad, s, t), At(colours, s, t), s, 1 - t));
                if (i > 0)
                    idx.insert(idx.end(),
                               {centre, static_cast<int>(v.size()) - 2, static_cast<int>(v.size()) - 1});
            }
        }
    } else if (type == Engine::Image::Type::Sliced && sprite && sprite->border > 0) {
        // Nine pieces: the corners keep their size on screen, the edges and the middle stretch.
        const float bx = Engine::Clamp01(sprite->border / sprite->size.x);
        const float by = Engine::Clamp01(sprite->border / sprite->size.y);
        const float ppuGuess = static_cast<float>(sprite->levels.front().width) / sprite->size.x;
        // In a rectangle smaller than the picture the corners shrink with it as the whole picture would:
        // corners kept at full size would meet and cut the middle of the picture out, leaving a seam.
        const float fit =
            std::min({1.0f, width / (sprite->size.x * ppuGuess), height / (sprite->size.y * ppuGuess)});
        const float px = sprite->border * ppuGuess * fit;
        float sx = std::min(px / width, 0.5f);
        float sy = std::min(px / height, 0.5f);
        const std::array<float, 4> su{0, sx, 1 - sx, 1};
        const std::array<float, 4> tv{0, sy, 1 - sy, 1};
        const std::array<float, 4> uu{0, bx, 1 - bx, 1};
        const std::array<float, 4> vv{0, by, 1 - by, 1};
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t i = 0; i < 3; ++i)
                piece(su[i], tv[j], su[i + 1], tv[j + 1], uu[i], vv[j], uu[i + 1], vv[j + 1]);
    } else {
        piece(0, 0, 1, 1, 0, 0, 1, 1);
    }
    Geometry(texture, v, idx);
}

const SceneRenderer::TextEntry* SceneRenderer::TextTexture(const DrawItem& item, int pixelSize, int wrap) {
    const int align = static_cast<int>(item.alignment) % 3;
    // The key holds what is passed to the font renderer. Colour is not in it, because DrawText
    // applies it when laying the picture down, so a text that only changes colour keeps its
    // texture.
    TextKey key{item.text, item.font, pixelSize, item.bold, wrap, align};
    if (auto found = texts_.find(key); found != texts_.end()) {
        found->second.lastUsed = frame_;
        return &found->second;
    }
    const auto a = align == 0   ? FontCache::Align::Left
                   : align == 1 ? FontCache::Align::Center
                                : FontCache::Align::Right;
    SDL_Surface* surface = fonts_.Render(item.text, item.font, pixelSize, item.bold, wrap, a);
    // An entry is stored even when rendering fails. Its null texture makes DrawText skip the item,
    // and the failure is not repeated every frame while the text stays in use.
    TextEntry entry;
    entry.lastUsed = frame_;
    if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        // The texture has its own copy of the pixels, so the surface can go.
        SDL_FreeSurface(surface);
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
    }
    // The pointer leads into texts_. DrawText has finished with it before ForgetOldTexts can erase
    // the entry.
    return &texts_.emplace(std::move(key), entry).first->second;
}

void SceneRenderer::ForgetOldTexts() {
    // Texts that changed (a ticking timer, a score) leave their old pictures behind; a second unused
    // is long enough to know they are gone.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // An entry last used at frame 100 survives frame 160 and goes at 161. Erasing returns the
        // next entry, so the iterator advances only in the other branch.
        if (frame_ - it->second.lastUsed > 60) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<SceneRenderer::TextPlace> SceneRenderer::PlaceText(const DrawItem& item, const Quad& quad,
                                                                 float pixelsPerUnit) {
    if (item.text.empty())
        return std::nullopt;
    const Vector2 across = quad[3] - quad[0];
    const Vector2 up = quad[1] - quad[0];
    const float width = across.magnitude();
    const float height = up.magnitude();
    const float size = item.screenSpace ? item.fontSize : item.fontSize * pixelsPerUnit;
    const int pixelSize = static_cast<int>(std::lround(size));
    if (pixelSize < 3 || width < 1 || height < 1)
        return std::nullopt;
    const int wrap = static_cast<int>(std::floor(width));
    const TextEntry* entry = TextTexture(item, pixelSize, wrap);
    if (!entry || !entry->texture)
        return std::nullopt;

    // Place the text's box in the rectangle by the alignment, in shares of the rectangle.
    TextPlace place;
    place.entry = entry;
    const int anchor = static_cast<int>(item.alignment);
    const int column = anchor % 3; // left, centre, right
    const int row = anchor / 3;    // upper, middle, lower
    const float sw = static_cast<float>(entry->width) / width;
    const float th = static_cast<float>(entry->height) / height;
    place.s0 = column == 0 ? 0 : column == 1 ? (1 - sw) / 2 : 1 - sw;
    place.t0 = row == 0 ? 1 - th : row == 1 ? (1 - th) / 2 : 0;
    place.s1 = place.s0 + sw;
    place.t1 = place.t0 + th;
    place.border = item.outline * size;
    return place;
}

void SceneRenderer::DrawText(const DrawItem& item, const Quad& quad, float pixelsPerUnit) {
    const std::optional<TextPlace> place = PlaceText(item, quad, pixelsPerUnit);
    if (!place)
        return;
    const TextEntry* entry = place->entry;
    const float s0 = place->s0;
    const float t0 = place->t0;
    const float s1 = place->s1;
    const float t1 = place->t1;
    const std::array<Color, 4> colours = CornerColours(item);
    // The outline: the letters in its colour, moved its width each way around, under the letters.
    const float border = place->border;
    if (border >= 0.5f) {
        Color outline = item.outlineColor;
        outline.a *= colours[0].a;
        const std::array<Color, 4> plain{outline, outline, outline, outline};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const float k = dx != 0 && dy != 0 ? 0.7071f : 1.0f;
                const Vector2 shift{static_cast<float>(dx) * border * k, static_cast<float>(dy) * border * k};
                const Quad moved{quad[0] + shift, quad[1] + shift, quad[2] + shift, quad[3] + shift};
                if (!CopyIfPlain(entry->texture, moved, plain, s0, t0, s1, t1, 0, 0, 1, 1, entry->width,
                                 entry->height)) {
                    std::vector<SDL_Vertex> v;
                    std::vector<int> idx;
                    Patch(v, idx, moved, plain, s0, t0, s1, t1, 0, 0, 1, 1, entry->width, entry->height);
                    Geometry(entry->texture, v, idx);
                }
            }
    }
    if (CopyIfPlain(entry->texture, quad, colours, s0, t0, s1, t1, 0, 0, 1, 1, entry->width, entry->height))
        return;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    Patch(v, idx, quad, colours, s0, t0, s1, t1, 0, 0, 1, 1, entry->width, entry->height);
    Geometry(entry->texture, v, idx);
}

} // namespace Zelk::Sdl
