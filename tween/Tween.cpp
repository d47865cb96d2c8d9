#include "tween/Tween.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UI.h"

namespace drev::tween {

namespace {

// What the engine's frame calls; it owns the engine's tweens, so they go with the engine.
struct FrameStep {
    std::shared_ptr<Tweens> tweens;
    void operator()() const {
        Engine& e = Engine::Current();
        tweens->Update(e.deltaTime(), e.frameCount());
    }
};

// An interface element is drawn and pressed by its rectangle, not its transform: a tween that moves one
// moves its rectangle's centre to the transform's point too (reference units), so it is seen where it flies.
// Looked up without a reference, which would cost the step an allocation per frame.
void RectFollows(GameObject& o) {
    for (const auto& c : o.components()) {
        auto* rt = dynamic_cast<RectTransform*>(c.get());
        if (!rt || rt->isDestroyed()) continue;
        const Vec3 p = o.transform.position();
        rt->rect.x = p.x - rt->rect.width / 2;
        rt->rect.y = p.y - rt->rect.height / 2;
        return;
    }
}

}  // namespace

// ---- handle ---------------------------------------------------------------------------------------------

Sequence& Sequence::Move(const Vec3& to, float seconds, Ease ease) {
    if (auto t = owner_.lock())
        if (auto* e = t->Find(slot_, gen_)) t->Append(*e, {to, seconds > 0 ? seconds : 0, ease});
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> done) {
    if (auto t = owner_.lock())
        if (auto* e = t->Find(slot_, gen_)) e->done = std::move(done);
    return *this;
}

void Sequence::Kill() {
    if (auto t = owner_.lock())
        if (t->Find(slot_, gen_)) t->Release(slot_);
}

bool Sequence::active() const {
    auto t = owner_.lock();
    return t && t->Find(slot_, gen_) != nullptr;
}

std::vector<TweenStep> Sequence::steps() const {
    std::vector<TweenStep> out;
    if (auto t = owner_.lock())
        if (auto* e = t->Find(slot_, gen_))
            for (std::uint32_t i = 0; i < e->stepCount; ++i) out.push_back(e->StepAt(i));
    return out;
}

// ---- tweens ---------------------------------------------------------------------------------------------

Tweens& Tweens::Current() {
    auto& slot = Engine::Current().systems().tweens;
    if (auto* step = slot.target<FrameStep>()) return *step->tweens;
    auto tweens = std::make_shared<Tweens>();
    slot = FrameStep{tweens};
    return *tweens;
}

Sequence MakeSequence(Ref<GameObject> target) { return Tweens::Current().Create(std::move(target)); }

void Tweens::Reserve(std::size_t sequences) {
    entries_.reserve(sequences);
    free_.reserve(sequences);
    active_.reserve(sequences);
}

Tweens::Entry* Tweens::Find(std::uint32_t slot, std::uint32_t gen) {
    if (slot >= entries_.size()) return nullptr;
    Entry& e = entries_[slot];
    return e.live && e.gen == gen ? &e : nullptr;
}

Sequence Tweens::Create(Ref<GameObject> target) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.target = std::move(target);
    e.moreSteps.clear();
    e.stepCount = 0;
    e.step = 0;
    e.elapsed = 0;
    e.stepBegun = false;
    e.madeInFrame = Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
    e.live = true;
    e.done = nullptr;
    e.activeIndex = static_cast<std::uint32_t>(active_.size());
    active_.push_back(slot);
    return Sequence(weak_from_this(), slot, e.gen);
}

void Tweens::Append(Entry& e, const Step& step) {
    if (e.stepCount < kInline) e.inlineSteps[e.stepCount] = step;
    else e.moreSteps.push_back(step);
    ++e.stepCount;
}

void Tweens::Release(std::uint32_t slot) {
    Entry& e = entries_[slot];
    e.live = false;
    ++e.gen;
    e.target = nullptr;
    e.done = nullptr;
    // Swap-remove from the active list; order among sequences is not kept.
    std::uint32_t last = active_.back();
    active_[e.activeIndex] = last;
    entries_[last].activeIndex = e.activeIndex;
    active_.pop_back();
    free_.push_back(slot);
}

bool Tweens::Advance(Entry& e, float dt, bool& finished) {
    GameObject* o = e.target.get();
    if (!o || o->isDestroying()) return true;
    Transform& tf = o->transform;
    for (;;) {
        if (e.step >= e.stepCount) {
            finished = true;
            return true;
        }
        const Step& s = e.StepAt(e.step);
        if (!e.stepBegun) {
            // The step runs in the parent's space, worked out once here rather than every frame; its end
            // is placed in world space, so it lands on the point even if the parent moved meanwhile.
            e.from = tf.localPosition();
            tf.SetPosition(s.to);
            e.toLocal = tf.localPosition();
            tf.SetLocalPosition(e.from);
            e.stepBegun = true;
        }
        e.elapsed += dt;
        if (e.elapsed < s.seconds) {
            float k = Evaluate(s.ease, e.elapsed / s.seconds);
            tf.SetLocalPosition(e.from + (e.toLocal - e.from) * k);
            RectFollows(*o);
            return false;
        }
        // The step is over: the time left over runs into the next step in the same tween step.
        tf.SetPosition(s.to);
        RectFollows(*o);
        dt = e.elapsed - s.seconds;
        e.elapsed = 0;
        e.stepBegun = false;
        ++e.step;
    }
}

void Tweens::Update(float deltaTime, std::uint64_t frame) {
    // Callbacks may make sequences (they wait for the next frame) or kill others, so the active list is
    // walked by position and re-read after each one.
    for (std::size_t i = 0; i < active_.size();) {
        std::uint32_t slot = active_[i];
        Entry& e = entries_[slot];
        if (e.madeInFrame >= frame) {
            ++i;
            continue;
        }
        bool finished = false;
        if (!Advance(e, deltaTime, finished)) {
            ++i;
            continue;
        }
        // Ended: the slot at position i now holds another sequence, which this loop visits next.
        std::function<void()> done = finished ? std::move(e.done) : nullptr;
        Release(slot);
        if (done) {
            try {
                done();
            } catch (const std::exception& ex) {
                Log::Write(std::string("Error in a tween's completion: ") + ex.what());
            }
        }
    }
}

}  // namespace drev::tween
