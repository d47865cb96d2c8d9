#include "app/driver/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "adnet/Advertisements.h"
#include "adnet/HouseAds.h"
#include "app/driver/Domains.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"

namespace drev::driver {

namespace {

// Half a pixel either way is rounding, not a fault.
constexpr float kSlack = 0.5f;

struct Entry {
    const GameObject* o = nullptr;
    Rect placed;  // pixels
    float scale = 1;
    int canvasOrder = 0;
    std::size_t drawn = 0;  // its place in the drawing order
    const Text* text = nullptr;
    Rect ink;  // where its text is, estimated (texts only)
    bool button = false, takesPress = false, sheet = false;
};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 1 && h > 1;
}

bool AncestorOf(const GameObject& a, const GameObject& b) {
    for (auto p = b.parent(); p; p = p->parent())
        if (p.get() == &a) return true;
    return false;
}

bool Related(const GameObject& a, const GameObject& b) { return AncestorOf(a, b) || AncestorOf(b, a); }

bool Usable(const GameObject& o) {
    if (auto b = o.GetComponent<Button>()) return b->enabled() && b->interactable && ui::GroupsInteractable(o);
    if (auto t = o.GetComponent<Toggle>()) return t->enabled() && t->interactable && ui::GroupsInteractable(o);
    return false;
}

// The elements as the renderer draws them: canvases bottom first, parents before children.
class Gatherer {
public:
    explicit Gatherer(const World& world) : screen_(world.screen()) {
        std::vector<Canvas*> canvases;
        std::vector<Component*> scratch;
        ui::CanvasesInDrawingOrder(world, canvases, scratch);
        for (Canvas* canvas : canvases) {
            const GameObject& root = canvas->object();
            auto parent = root.parent();
            walk(root, ui::FrameOf(root, screen_), root, canvas->sortingOrder,
                 parent ? ui::EffectiveAlpha(*parent) : 1.0f);
        }
    }
    std::vector<Entry> entries;

private:
    void walk(const GameObject& o, const ui::Frame& frame, const GameObject& root, int order, float alpha) {
        if (!o.activeInHierarchy() || o.isDestroying()) return;
        if (&o != &root && o.GetComponent<Canvas>()) return;  // checked in its own turn
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) alpha *= g->alpha;
        if (alpha <= 0) return;
        if (o.GetComponent<RectTransform>()) add(o, frame, order, alpha);
        for (const auto& child : o.children())
            if (child) walk(*child, ui::ChildFrame(frame, *child), root, order, alpha);
    }

    void add(const GameObject& o, const ui::Frame& frame, int order, float alpha) {
        Entry e;
        e.o = &o;
        e.placed = frame.placed;
        e.scale = frame.scale > 0 ? frame.scale : 1;
        e.canvasOrder = order;
        e.drawn = entries.size();
        auto image = o.GetComponent<Image>();
        const bool imageShown = image && image->enabled();
        e.sheet = imageShown && image->color.a * alpha >= 0.5f;
        e.takesPress = (image ? imageShown && image->raycastTarget
                              : o.GetComponent<Button>() || o.GetComponent<Toggle>()) &&
                       !ui::LetsPressesThrough(o);
        e.button = Usable(o);
        if (auto text = o.GetComponent<Text>();
            text && text->enabled() && !text->text.empty() && text->color.a * alpha > 0) {
            e.text = text.get();
            const TextSize size = EstimatedTextSize(text->text, static_cast<float>(text->fontSize),
                                                    e.placed.width / e.scale);
            const float w = size.width * e.scale, h = size.height * e.scale;
            const Vec2 c = e.placed.center();
            e.ink = {c.x - w / 2, c.y - h / 2, w, h};
        }
        if (e.text || e.button || e.takesPress || e.sheet) entries.push_back(e);
    }

    const Screen& screen_;
};

std::string Pixels(float w, float h) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f x %.0f", static_cast<double>(w), static_cast<double>(h));
    return buf;
}

}  // namespace

TextSize EstimatedTextSize(const std::string& text, float fontSize, float boxWidth) {
    auto advance = [fontSize](unsigned char c) {
        if (c == ' ') return 0.32f * fontSize;
        if (c >= 0x80) return 0.33f * fontSize;  // a piece of a longer character: the pieces add up to ~0.66
        if (std::string_view("iljtfr.,;:!'|()[]").find(static_cast<char>(c)) != std::string_view::npos)
            return 0.36f * fontSize;
        if ((c >= 'A' && c <= 'Z') || c == 'm' || c == 'w') return 0.75f * fontSize;
        return 0.62f * fontSize;
    };
    TextSize size;
    int lines = 0;
    // Lines as the renderer breaks them: at newlines, and at the last space before the box's width runs out.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float width = 0, wordWidth = 0;
        for (std::size_t i = start; i <= end; ++i) {
            const bool last = i == end;
            if (last || text[i] == ' ') {
                const float withWord = width + (width > 0 ? advance(' ') : 0) + wordWidth;
                if (width > 0 && withWord > boxWidth) {
                    size.width = std::max(size.width, width);
                    ++lines;
                    width = wordWidth;
                } else {
                    width = withWord;
                }
                if (wordWidth > boxWidth + kSlack) size.wordTooLong = true;
                wordWidth = 0;
            } else {
                wordWidth += advance(static_cast<unsigned char>(text[i]));
            }
        }
        size.width = std::max(size.width, width);
        ++lines;
        start = end + 1;
    }
    size.height = 1.17f * fontSize * static_cast<float>(lines);
    return size;
}

std::vector<LayoutFault> CheckLayout(const World& world) {
    const Screen& screen = world.screen();
    std::vector<Entry> all = Gatherer(world).entries;
    // What a sheet drawn later covers wholly is out of play while it shows.
    std::vector<const Entry*> live;
    for (const Entry& e : all) {
        bool covered = false;
        for (std::size_t j = e.drawn + 1; j < all.size() && !covered; ++j)
            covered = all[j].sheet && !Related(*e.o, *all[j].o) && Inside(e.placed, all[j].placed);
        if (!covered) live.push_back(&e);
    }

    std::vector<LayoutFault> faults;
    auto fault = [&](const GameObject& a, std::string b, std::string what) {
        faults.push_back({a.path(), std::move(b), std::move(what)});
    };

    const Insets& s = screen.safeArea;
    const Rect safe{s.left, s.bottom, static_cast<float>(screen.width) - s.left - s.right,
                    static_cast<float>(screen.height) - s.top - s.bottom};
    const ReservedStrip& strip = screen.banner;
    Rect stripRect{safe.x, strip.edge == ScreenEdge::Top ? safe.y + safe.height - strip.height : safe.y, safe.width,
                   strip.height};

    for (std::size_t i = 0; i < live.size(); ++i) {
        const Entry& e = *live[i];
        if (e.text) {
            const TextSize size = EstimatedTextSize(e.text->text, static_cast<float>(e.text->fontSize),
                                                    e.placed.width / e.scale);
            if (size.wordTooLong || size.width * e.scale > e.placed.width + kSlack ||
                size.height * e.scale > e.placed.height + kSlack)
                fault(*e.o, "its box",
                      "the text (about " + Pixels(size.width * e.scale, size.height * e.scale) +
                          ") does not fit its box (" + Pixels(e.placed.width, e.placed.height) + ")");
        }
        if (!e.text && !e.button) continue;
        const Rect& shown = e.text && !e.button ? e.ink : e.placed;
        if (!Inside(shown, safe)) fault(*e.o, "the safe area", "reaches outside the safe area or off the screen");
        if (strip.shown && e.canvasOrder < strip.sortingOrder && Overlap(shown, stripRect))
            fault(*e.o, "the banner's strip", "lies under the banner");
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            const Entry& over = *live[j];
            if (Related(*e.o, *over.o)) continue;
            if (e.text && over.text && Overlap(e.ink, over.ink)) fault(*e.o, over.o->path(), "the two texts overlap");
            if (e.button && over.takesPress && Overlap(e.placed, over.placed))
                fault(*e.o, over.o->path(), "the button is partly under an element that takes presses");
        }
    }
    return faults;
}

namespace {

// The hidden panels a screen may show: inactive objects named pn… whose parents show.
void HiddenPanels(const GameObject& o, std::vector<Ref<GameObject>>& out) {
    for (const auto& child : o.children()) {
        if (!child || child->isDestroying()) continue;
        if (!child->activeSelf()) {
            if (child->name().starts_with("pn") && child->GetComponent<RectTransform>()) out.push_back(child);
            continue;
        }
        HiddenPanels(*child, out);
    }
}

// A name less its trailing digits: pnGun3's stem is pnGun.
std::string Stem(const std::string& name) {
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    return end < name.size() ? name.substr(0, end) : std::string();
}

// A numbered panel is one page of several (the shop's pnGun1 … pnGunN): shown instead of its shown siblings
// of the same stem, not over them. Returns those it hid.
std::vector<Ref<GameObject>> ShowInstead(const Ref<GameObject>& panel) {
    std::vector<Ref<GameObject>> hidden;
    const std::string stem = Stem(panel->name());
    if (auto parent = panel->parent(); parent && !stem.empty())
        for (const auto& sibling : parent->children())
            if (sibling && sibling != panel && sibling->activeSelf() && Stem(sibling->name()) == stem) {
                sibling->SetActive(false);
                hidden.push_back(sibling);
            }
    panel->SetActive(true);
    return hidden;
}

// Every shown element with a rectangle, of the scene's own objects.
void ShownElements(const GameObject& o, std::vector<const GameObject*>& out) {
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    if (o.GetComponent<RectTransform>()) out.push_back(&o);
    for (const auto& child : o.children())
        if (child) ShownElements(*child, out);
}

std::vector<const GameObject*> ShownNow(const World& world) {
    std::vector<const GameObject*> out;
    for (auto& root : world.Roots())
        if (root && !root->keptAlive()) ShownElements(*root, out);
    return out;
}

// Buttons a player could press now, by path.
std::vector<std::string> Tappable(const World& world) {
    std::vector<std::string> out;
    for (const GameObject* o : ShownNow(world))
        if ((o->GetComponent<Button>() || o->GetComponent<Toggle>()) && ui::WhyUntappable(world, *o).empty())
            out.push_back(o->path());
    return out;
}

// One run of the check over every scene: the faults it reports and the screen states it counts.
class LayoutRun {
public:
    LayoutRun(const SceneCatalog& catalog, Options run, std::ostream& out)
        : catalog_(catalog),
          run_(std::move(run)),
          out_(out),
          size_(std::to_string(run_.screen.width) + "x" + std::to_string(run_.screen.height)) {}

    void Scene(const std::string& scene) {
        // As on a first run (the consent panel over the menu, say).
        Check(Open(scene, false)->engine().world(), scene, "first run");

        // One game at a time (each hands the engine's slot back to the one before it): the screen as it
        // opens, and what a player could press there.
        std::vector<std::string> before, tappable;
        {
            auto base = Open(scene, true);
            if (!base) {
                out_ << size_ << " " << scene << ": cannot be loaded a second time\n";
                ++faults_;
                return;
            }
            World& world = base->engine().world();
            Check(world, scene, "as it opens");
            for (const GameObject* o : ShownNow(world)) before.push_back(o->path());
            tappable = Tappable(world);
        }
        const std::vector<std::string> reached = Pressed(scene, before, tappable);
        ShownByHand(scene, reached);
    }

    int Report() const {
        if (faults_) return 1;
        out_ << "Layout at " << size_ << ": " << states_ << " screen states of " << catalog_.Names().size()
             << " scenes, nothing overlaps\n";
        return 0;
    }

private:
    // Each state with no banner, one at the top and one at the bottom.
    void Check(World& world, const std::string& scene, const std::string& state) {
        adnet::Advertisements& ads = adnet::Advertisements::Instance();
        for (int banner = 0; banner < 3; ++banner) {
            if (banner == 0) ads.HideBanner();
            else
                ads.ShowBanner(banner == 1 ? adnet::BannerPosition::Top : adnet::BannerPosition::Bottom,
                               adnet::BannerType::Banner);
            const std::string named = state + (banner == 0   ? ""
                                               : banner == 1 ? ", banner at the top"
                                                             : ", banner at the bottom");
            ++states_;
            for (const LayoutFault& f : CheckLayout(world)) {
                ++faults_;
                out_ << size_ << " " << scene << " [" << named << "]: " << f.first << " / " << f.second << ": "
                     << f.what << "\n";
            }
        }
        ads.HideBanner();
    }

    // The scene as `--scene NAME` starts it: alone, on a store of its own, offline. With `returning`, then
    // loaded again as a player who agreed to everything sees it; empty when it cannot be.
    std::unique_ptr<Session> Open(const std::string& scene, bool returning) {
        Options options = run_;
        options.scene = scene;
        options.script.reset();
        options.autoplay = false;
        auto session = std::make_unique<Session>(catalog_, options);
        UseOfflineFeed(*session);
        session->Launch();
        adnet::Advertisements& ads = adnet::Advertisements::Instance();
        ads.Initialize();
        if (!returning) return session;
        PlayerPrefs::SetInt("PolicyAgreed", 1);
        ads.SetUserConsent(true);
        Engine& engine = session->engine();
        engine.RequestLoad(scene);
        for (int i = 0; i < 3 && !session->quit(); ++i) session->Frame();
        if (engine.activeScene() != scene || session->quit()) return nullptr;
        // The splash advert that greets a returning player closes by itself: the screen under it is the one
        // to check.
        if (adnet::HouseAds* house = ads.houseAds()) house->CloseSplash();
        return session;
    }

    // What each button opens, pressed as a player would, each in a game of its own: the panels it shows
    // (those that stay in the scene), in the state the game puts the rest of the screen in. Gives every
    // object a press showed.
    std::vector<std::string> Pressed(const std::string& scene, const std::vector<std::string>& before,
                                     const std::vector<std::string>& tappable) {
        auto shownBefore = [&before](const std::string& path) {
            return std::find(before.begin(), before.end(), path) != before.end();
        };
        std::vector<std::string> seen, reached;
        for (const std::string& path : tappable) {
            auto game = Open(scene, true);
            if (!game) continue;
            World& w = game->engine().world();
            Ref<GameObject> button = w.FindPath(path);
            if (!button || !ui::TapCentre(w, *button)) continue;
            for (int i = 0; i < 2 && !game->quit(); ++i) game->Frame();
            if (game->quit() || game->engine().activeScene() != scene || game->engine().loadPending()) continue;
            // The newly shown: shown now, hidden before, under a parent that showed before.
            std::string shown;
            for (const GameObject* o : ShownNow(w)) {
                const std::string p = o->path();
                auto parent = o->parent();
                if (shownBefore(p) || (parent && !shownBefore(parent->path()))) continue;
                shown += (shown.empty() ? "" : ", ") + p;
                reached.push_back(p);
            }
            if (shown.empty() || std::find(seen.begin(), seen.end(), shown) != seen.end()) continue;
            seen.push_back(shown);
            Check(w, scene, "after " + path + ": " + shown);
        }
        return reached;
    }

    // Panels no button opens (those the game's events show) are shown by hand, one at a time.
    void ShownByHand(const std::string& scene, const std::vector<std::string>& reached) {
        auto base = Open(scene, true);
        if (!base) return;
        World& world = base->engine().world();
        std::vector<Ref<GameObject>> panels;
        for (auto& root : world.Roots())
            if (root && !root->keptAlive()) HiddenPanels(*root, panels);
        for (const Ref<GameObject>& panel : panels) {
            if (std::find(reached.begin(), reached.end(), panel->path()) != reached.end()) continue;
            std::vector<Ref<GameObject>> pages = ShowInstead(panel);
            Check(world, scene, panel->path() + " shown by hand");
            panel->SetActive(false);
            for (auto& page : pages) page->SetActive(true);
        }
    }

    const SceneCatalog& catalog_;
    const Options run_;
    std::ostream& out_;
    const std::string size_;
    std::size_t states_ = 0, faults_ = 0;
};

}  // namespace

int RunLayoutCheck(const SceneCatalog& catalog, Options run, std::ostream& out) {
    Log::SetEcho(false);  // the scenes' own lines are no part of the report
    LayoutRun layout(catalog, std::move(run), out);
    for (const std::string& scene : catalog.Names()) layout.Scene(scene);
    Log::Clear();
    return layout.Report();
}

}  // namespace drev::driver
