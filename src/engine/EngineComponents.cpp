/*
 * Tells the component registry how each engine component gets its authored fields from content
 * JSON. Register pairs a class and its content name with a reader function, and the small Read
 * helpers above it hold the fields that several classes share or that need a check of their own.
 * Registration only stores the readers; they run later, on a scratch component when a template is
 * checked and on the real one when it is instantiated. A reader therefore has to work in both
 * modes, and asks the FieldReader which one it is in wherever the difference matters.
 * RegisterEngineComponents is the way in and performs the registration once per process.
 */
#include "engine/EngineComponents.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/Dropdown.h"
#include "engine/FieldReader.h"
#include "engine/Image.h"
#include "engine/LayerMask.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"

#include <fmt/format.h>
#include <mutex>

namespace Engine {

namespace {

// Drawing layers are a fixed list; a name outside it would silently draw as "Default".
void ReadSortingLayer(FieldReader& f, std::string_view field, std::string& value) {
    // Take hands over the raw JSON and counts the field as read, so a bad value is reported here
    // and not a second time as an unknown field.
    const nlohmann::json* j = f.Take(field);
    if (!j)
        return;
    // The string test has to come first, because get<std::string> throws on any other JSON type.
    if (!j->is_string() || !SortingLayer::Find(j->get<std::string>())) {
        std::string names;
        // The separator is empty only before the first name, so two layers A and B come out as
        // "A", "B".
        for (std::string_view n : SortingLayer::names())
            names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", n);
        f.Problem(field,
                  fmt::format("expected one of the sorting layers {}, got {}", names, DescribeJson(*j)));
        return;
    }
    // Reached only with a known layer name; a missing or rejected field leaves the component's
    // default in place.
    value = j->get<std::string>();
}

// Used directly by sprites, lines and particles, and through ReadGraphic by images and texts.
void ReadRenderer(Renderer& c, FieldReader& f) {
    ReadSortingLayer(f, "sortingLayerName", c.sortingLayerName);
    f.Read("sortingOrder", c.sortingOrder);
}

// Goes through ReadRenderer first, so a graphic accepts the sorting fields as well as its own two.
void ReadGraphic(Graphic& c, FieldReader& f) {
    ReadRenderer(c, f);
    f.Read("color", c.color);
    f.Read("raycastTarget", c.raycastTarget);
}

void ReadSelectable(Selectable& c, FieldReader& f) {
    f.Read("interactable", c.interactable);
}

// A camera's mask as a list of layer names (["Default", "UI"]), or a raw bit mask.
void ReadCullingMask(FieldReader& f, int& mask) {
    // The field has two accepted forms, so its JSON type is inspected before anything is decoded.
    const nlohmann::json* j = f.Take("cullingMask");
    if (!j)
        return;
    // Only a JSON integer counts as a raw mask: 5 selects layers 0 and 2, while 5.0 is a
    // floating-point number and falls through to the list error below.
    if (j->is_number_integer()) {
        f.Read("cullingMask", mask);
        return;
    }
    if (!j->is_array()) {
        f.Problem("cullingMask", "expected a list of layer names, got " + DescribeJson(*j));
        return;
    }
    // Bits are gathered in a local, so one bad name rejects the whole list and leaves the mask at
    // its default instead of half built.
    int read = 0;
    for (const nlohmann::json& name : *j) {
        // An entry that is not a string becomes -1 and so shares the unknown-layer report.
        const int layer = name.is_string() ? LayerMask::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) {
            f.Problem("cullingMask", "unknown layer " + DescribeJson(name));
            return;
        }
        // Each layer index sets its own bit: indices 0 and 5 give 1 | 32 = 33. Naming a layer
        // twice changes nothing.
        read |= 1 << layer;
    }
    // The list replaces the default mask and does not add to it, so an empty list gives 0.
    mask = read;
}

void Register(ComponentRegistry& r) {
    r.Add<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& c, FieldReader& f) {
        ReadRenderer(c, f);
        // ReadSprite rather than Read, so that the name is also checked against the sprites the
        // content has.
        f.ReadSprite("sprite", c.sprite);
        f.Read("color", c.color);
        f.Read("flipX", c.flipX);
        f.Read("flipY", c.flipY);
    });
    r.Add<LineRenderer>("LineRenderer", [](LineRenderer& c, FieldReader& f) {
        ReadRenderer(c, f);
        f.Read("positions", c.positions);
        f.Read("useWorldSpace", c.useWorldSpace);
        f.Read("startColor", c.startColor);
        f.Read("endColor", c.endColor);
        f.Read("startWidth", c.startWidth);
        f.Read("endWidth", c.endWidth);
        f.ReadSprite("sprite", c.sprite);
    });
    r.Add<ParticleSystem>("ParticleSystem", [](ParticleSystem& c, FieldReader& f) {
        ReadRenderer(c, f);
        f.Read("duration", c.duration);
        f.Read("loop", c.loop);
        f.Read("playOnAwake", c.playOnAwake);
        f.Read("startLifetime", c.startLifetime);
        f.Read("startSpeed", c.startSpeed);
        f.Read("startSize", c.startSize);
        f.Read("startRotation", c.startRotation);
        f.Read("startColor", c.startColor);
        f.Read("emissionRate", c.emissionRate);
        f.Read("burstCount", c.burstCount);
        f.Read("maxParticles", c.maxParticles);
        f.Read("shapeRadius", c.shapeRadius);
        f.Read("gravityModifier", c.gravityModifier);
        // The table holds the exact spellings content may use. Any other value is reported and
        // leaves the default, so a new enumerator needs a row here before content can name it.
        f.ReadEnum("simulationSpace", c.simulationSpace,
                   {{"Local", ParticleSystem::SimulationSpace::Local},
                    {"World", ParticleSystem::SimulationSpace::World}});
        f.ReadSprite("sprite", c.sprite);
    });
    r.Add<Camera>("Camera", [](Camera& c, FieldReader& f) {
        f.Read("orthographicSize", c.orthographicSize);
        f.Read("backgroundColor", c.backgroundColor);
        f.Read("depth", c.depth);
        ReadCullingMask(f, c.cullingMask);
    });
    r.Add<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, FieldReader& f) {
        f.Read("size", c.size);
        f.Read("offset", c.offset);
    });

    r.Add<RectTransform>("RectTransform", [](RectTransform& c, FieldReader& f) {
        f.Read("anchorMin", c.anchorMin);
        f.Read("anchorMax", c.anchorMax);
        f.Read("pivot", c.pivot);
        f.Read("anchoredPosition", c.anchoredPosition);
        f.Read("sizeDelta", c.sizeDelta);
        // The layout on a landscape screen: only what differs from the portrait one above.
        LandscapeRect landscape;
        // When a recording is replayed, the finished record can be copied without running this
        // lambda. The lambda must therefore only fill in the record; applying it to the component
        // is left to the code after the call.
        f.ReadObject("landscape", landscape, [](LandscapeRect& l, FieldReader& in) {
            const auto part = [&in](std::string_view name, std::optional<Vector2>& value) {
                // An absent key leaves the optional empty, which keeps "not given" distinct from a
                // vector that was given as zero.
                if (!in.Has(name))
                    return;
                Vector2 v;
                in.Read(name, v);
                value = v;
            };
            part("anchorMin", l.anchorMin);
            part("anchorMax", l.anchorMax);
            part("pivot", l.pivot);
            part("anchoredPosition", l.anchoredPosition);
            part("sizeDelta", l.sizeDelta);
            if (in.Has("scale")) {
                float v = 1;
                in.Read("scale", v);
                // Zero and negative scales are reported, and only while checking; instantiation
                // assigns the number without testing it again.
                if (in.checking() && !(v > 0))
                    in.Problem("scale", "expected a scale above 0");
                l.scale = v;
            }
        });
        // A template being checked builds scratch components, with no object to lay out.
        if (f.Has("landscape") && !f.checking())
            c.SetLandscape(landscape);
    });
    r.Add<Canvas>("Canvas", [](Canvas& c, FieldReader& f) {
        // The same two sorting fields as in ReadRenderer, with the same check on the layer name.
        ReadSortingLayer(f, "sortingLayerName", c.sortingLayerName);
        f.Read("sortingOrder", c.sortingOrder);
        f.Read("referenceResolution", c.referenceResolution);
        f.Read("matchWidthOrHeight", c.matchWidthOrHeight);
    });
    r.Add<Image>("Image", [](Image& c, FieldReader& f) {
        ReadGraphic(c, f);
        f.ReadSprite("sprite", c.sprite);
        f.ReadEnum("type", c.type,
                   {{"Simple", Image::Type::Simple},
                    {"Sliced", Image::Type::Sliced},
                    {"Filled", Image::Type::Filled}});
        f.ReadEnum("fillMethod", c.fillMethod,
                   {{"Horizontal", Image::FillMethod::Horizontal},
                    {"Vertical", Image::FillMethod::Vertical},
                    {"Radial360", Image::FillMethod::Radial360}});
        f.Read("fillOrigin", c.fillOrigin);
        f.Read("fillAmount", c.fillAmount);
        f.Read("preserveAspect", c.preserveAspect);
    });
    r.Add<Text>("Text", [](Text& c, FieldReader& f) {
        ReadGraphic(c, f);
        f.Read("text", c.text);
        f.Read("font", c.font);
        f.Read("fontSize", c.fontSize);
        f.ReadEnum("alignment", c.alignment,
                   {{"UpperLeft", TextAnchor::UpperLeft},
                    {"UpperCenter", TextAnchor::UpperCenter},
                    {"UpperRight", TextAnchor::UpperRight},
                    {"MiddleLeft", TextAnchor::MiddleLeft},
                    {"MiddleCenter", TextAnchor::MiddleCenter},
                    {"MiddleRight", TextAnchor::MiddleRight},
                    {"LowerLeft", TextAnchor::LowerLeft},
                    {"LowerCenter", TextAnchor::LowerCenter},
                    {"LowerRight", TextAnchor::LowerRight}});
        f.Read("bold", c.bold);
        f.Read("outline", c.outline);
        f.Read("outlineColor", c.outlineColor);
    });
    r.Add<Button>("Button", [](Button& c, FieldReader& f) { ReadSelectable(c, f); });
    r.Add<Slider>("Slider", [](Slider& c, FieldReader& f) {
        ReadSelectable(c, f);
        f.Read("minValue", c.minValue);
        f.Read("maxValue", c.maxValue);
        f.Read("wholeNumbers", c.wholeNumbers);
        f.ReadEnum("direction", c.direction,
                   {{"LeftToRight", Slider::Direction::LeftToRight},
                    {"RightToLeft", Slider::Direction::RightToLeft},
                    {"BottomToTop", Slider::Direction::BottomToTop},
                    {"TopToBottom", Slider::Direction::TopToBottom}});
        f.Read("fillRect", c.fillRect);
        f.Read("handleRect", c.handleRect);
    });
    r.Add<Dropdown>("Dropdown", [](Dropdown& c, FieldReader& f) {
        ReadSelectable(c, f);
        // The chosen index is not an authored field: a new drop-down starts at 0, and its OnEnable
        // refreshes the caption.
        f.Read("options", c.options);
        // A reference into the template's own tree. It is resolved anew for each instance, as a
        // copied one would point at another instance's text; while checking, a missing target is
        // reported but nothing is assigned.
        f.Read("captionText", c.captionText);
        f.ReadSprite("itemSprite", c.itemSprite);
        f.Read("itemColor", c.itemColor);
        f.Read("itemTextColor", c.itemTextColor);
        f.Read("itemFontSize", c.itemFontSize);
    });

    r.Add<AudioSource>("AudioSource", [](AudioSource& c, FieldReader& f) {
        // Starts from the clip's present name, so that rebuilding the clip below keeps that name
        // when the field is not given.
        std::string clip = c.clip.name;
        f.Read("clip", clip);
        c.clip = AudioClip(clip);
        f.Read("volume", c.volume);
        f.Read("pitch", c.pitch);
        f.Read("loop", c.loop);
        f.Read("mute", c.mute);
        f.Read("playOnAwake", c.playOnAwake);
    });

    r.Add<Animation>("Animation", [](Animation& c, FieldReader& f) {
        // Both the list and the default clip must be read before the membership check at the end,
        // which compares them.
        f.ReadClip("clips", c.clips);
        f.ReadClip("clip", c.clip);
        f.Read("playAutomatically", c.playAutomatically);
        // The default clip plays from this player's own list.
        if (f.checking() && !c.clip.empty() &&
            std::find(c.clips.begin(), c.clips.end(), c.clip) == c.clips.end())
            f.Problem("clip", fmt::format("'{}' is not in this player's clips", c.clip));
    });
}

} // namespace

void RegisterEngineComponents() {
    // If several threads arrive together, one registers and the others wait until it has finished.
    // Should registration throw, the flag stays unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] { Register(ComponentRegistry::Instance()); });
}

} // namespace Engine
