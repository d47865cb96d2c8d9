#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "tween/Ease.h"

namespace drev::tween {

class Tweens;
struct TweenStep;

// A handle on one sequence of moves of one object. Steps are appended while the sequence is built; it
// starts by itself in the first tween step after the frame it was made in. The handle reads as ended once
// the sequence has finished, was killed, or its object was destroyed.
class Sequence {
public:
    Sequence() = default;

    // Then move the object to the world point `to` over `seconds` of game time with `ease`. The move starts
    // from wherever the object is when this step begins.
    Sequence& Move(const Vec3& to, float seconds, Ease ease);
    // Called once, at the end of the last step, unless the object was destroyed before.
    Sequence& OnComplete(std::function<void()> done);
    // Ends the sequence where it is, without the completion callback.
    void Kill();
    bool active() const;
    // The steps as built so far (none once the sequence has ended).
    std::vector<TweenStep> steps() const;

private:
    friend class Tweens;
    Sequence(std::weak_ptr<Tweens> owner, std::uint32_t slot, std::uint32_t gen)
        : owner_(std::move(owner)), slot_(slot), gen_(gen) {}
    std::weak_ptr<Tweens> owner_;
    std::uint32_t slot_ = 0, gen_ = 0;
};

// Every sequence of one engine. It lives in the engine's frame systems, so each engine (each run) has its
// own and nothing outlives it; it advances in the frame's tween step, after LateUpdate, on game time.
// One move of a sequence.
struct TweenStep {
    Vec3 to;
    float seconds = 0;
    Ease ease = Ease::Linear;
    friend bool operator==(const TweenStep&, const TweenStep&) = default;
};

class Tweens : public std::enable_shared_from_this<Tweens> {
public:
    using Step = TweenStep;

    // The current engine's tweens, plugged into its frame the first time they are asked for.
    static Tweens& Current();

    // A new, empty sequence for `target`.
    Sequence Create(Ref<GameObject> target);
    // One tween step: `deltaTime` seconds of game time in frame `frame`. Sequences made in this frame
    // wait for the next one.
    void Update(float deltaTime, std::uint64_t frame);

    std::size_t active() const { return active_.size(); }
    // Room for this many sequences, so that a burst allocates nothing per frame.
    void Reserve(std::size_t sequences);

private:
    friend class Sequence;
    static constexpr std::uint32_t kInline = 2;  // most sequences have two steps: kept beside the rest

    struct Entry {
        Ref<GameObject> target;
        Step inlineSteps[kInline];
        std::vector<Step> moreSteps;  // steps beyond the first kInline
        std::uint32_t stepCount = 0;
        std::uint32_t step = 0;
        float elapsed = 0;
        Vec3 from, toLocal;  // the current step's ends, in the parent's space
        bool stepBegun = false;
        std::uint64_t madeInFrame = 0;
        std::uint32_t gen = 0;
        std::uint32_t activeIndex = 0;
        bool live = false;
        std::function<void()> done;

        const Step& StepAt(std::uint32_t i) const { return i < kInline ? inlineSteps[i] : moreSteps[i - kInline]; }
    };

    Entry* Find(std::uint32_t slot, std::uint32_t gen);
    void Append(Entry& e, const Step& step);
    void Release(std::uint32_t slot);
    // Advances one sequence; true when it has ended (finished or its object gone).
    bool Advance(Entry& e, float dt, bool& finished);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_;  // slots of live sequences
};

// Shorthand for Tweens::Current().Create(target).
Sequence MakeSequence(Ref<GameObject> target);

}  // namespace drev::tween
