/*
 * Feeds scripted touch events to InputState and compares what each frame reports, written out as
 * text by Frame. The table test queues events, samples and compares, frame after frame, with a
 * fresh InputState per case, so state carries over within a case but not between cases. The second
 * test checks where the pointer is while a finger is down and after it has gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace drev {
namespace {

const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

// The fingers of a frame as "ID PHASE X,Y", in order, then the pointer's button 0 ("b0 down|held|up") when it
// is pressed through them.
std::string Frame(const InputState& in) {
    std::string out;
    for (const Touch& t : in.touches()) {
        if (!out.empty()) out += "; ";
        out += std::to_string(t.id) + " " + PhaseName(t.phase) + " " + std::to_string(static_cast<int>(t.position.x)) +
               "," + std::to_string(static_cast<int>(t.position.y));
        // Movement is written only when there is some: from 100,200 to 130,190 adds " by 30,-10",
        // while a still finger adds nothing.
        if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0)
            out += " by " + std::to_string(static_cast<int>(t.deltaPosition.x)) + "," +
                   std::to_string(static_cast<int>(t.deltaPosition.y));
    }
    // Down and up are asked before held, so the frame of a change shows the change even if the
    // button also reports as held.
    if (in.PointerButtonDown(0)) out += " | b0 down";
    else if (in.PointerButtonUp(0)) out += " | b0 up";
    else if (in.PointerButton(0)) out += " | b0 held";
    return out;
}

// The two lists run in step: before[i] is called, the state is sampled, and the result has to
// equal frames[i]. An empty lambda is a frame without new events.
struct Case {
    const char* what;
    // The events queued before each frame, and what each frame shows.
    std::vector<std::function<void(InputState&)>> before;
    std::vector<std::string> frames;
};

TEST(TouchInput, FingersGoThroughTheirPhasesFrameByFrame) {
    const Case cases[] = {
        {"down, held still, moved, lifted, gone",
         {[](InputState& in) {
              in.QueueTouchDown(3, {100, 200});
          },
          [](InputState&) {},
          [](InputState& in) {
              in.QueueTouchMove(3, {130, 190});
          },
          [](InputState& in) { in.QueueTouchUp(3); }, [](InputState&) {}},
         {"3 began 100,200 | b0 down", "3 stationary 100,200 | b0 held", "3 moved 130,190 by 30,-10 | b0 held",
          "3 ended 130,190 | b0 up", ""}},
        {"a tap within one frame is seen down first, then up",
         {[](InputState& in) {
              // Both events arrive before one Sample, yet the lift is held back to the next frame,
              // so a quick tap still shows a down and an up.
              in.QueueTouchDown(1, {10, 10});
              in.QueueTouchUp(1, {10, 10});
          },
          [](InputState&) {}},
         {"1 began 10,10 | b0 down", "1 ended 10,10 | b0 up"}},
        {"moves between two frames add up",
         {[](InputState& in) {
              in.QueueTouchDown(1, {0, 0});
          },
          [](InputState& in) {
              // The delta runs from the last frame's position, not from the last event: 0,0 to 5,0
              // to 12,4 gives 12,4 and not 7,4.
              in.QueueTouchMove(1, {5, 0});
              in.QueueTouchMove(1, {12, 4});
          }},
         {"1 began 0,0 | b0 down", "1 moved 12,4 by 12,4 | b0 held"}},
        {"a cancelled finger lifts as cancelled",
         {[](InputState& in) {
              in.QueueTouchDown(2, {50, 50});
          },
          [](InputState& in) { in.QueueTouchCancel(2); }, [](InputState&) {}},
         {"2 began 50,50 | b0 down", "2 cancelled 50,50 | b0 up", ""}},
        {"several fingers at once, in the order they went down; button 0 is the first",
         {[](InputState& in) {
              in.QueueTouchDown(5, {1, 1});
              in.QueueTouchDown(2, {2, 2});
          },
          [](InputState& in) { in.QueueTouchUp(2); }},
         {"5 began 1,1; 2 began 2,2 | b0 down", "5 stationary 1,1; 2 ended 2,2 | b0 held"}},
        {"a finger the interface took is not button 0",
         {[](InputState& in) {
              in.QueueTouchDown(0, {1, 1});
          },
          [](InputState& in) {
              // A taken finger stays in the list but lets go of button 0, so the finger that lands
              // next presses it anew and shows down, not held.
              in.TakeTouch(0);
              in.QueueTouchDown(1, {9, 9});
          }},
         {"0 began 1,1 | b0 down", "0 stationary 1,1; 1 began 9,9 | b0 down"}},
        {"the mouse as a finger is not button 0 a second time",
         {[](InputState& in) {
             in.QueueTouchDown(InputState::kMouseFinger, {4, 4});
         }},
         {"-1 began 4,4"}},
        {"a repeated down and a move of a finger not down change nothing",
         {[](InputState& in) {
             in.QueueTouchDown(1, {1, 1});
             // The second down for finger 1 is dropped, so it stays at 1,1, and the move for
             // finger 6 does not create a finger.
             in.QueueTouchDown(1, {8, 8});
             in.QueueTouchMove(6, {3, 3});
         }},
         {"1 began 1,1 | b0 down"}},
        {"an id lifted and down again in one frame is a new finger the frame after",
         {[](InputState& in) {
              in.QueueTouchDown(1, {1, 1});
          },
          [](InputState& in) {
              // One id can't end and begin in the same frame, so the new down waits: 1 ends at
              // 1,1, then begins at 7,7 in a frame with no events of its own.
              in.QueueTouchUp(1);
              in.QueueTouchDown(1, {7, 7});
          },
          [](InputState&) {}},
         {"1 began 1,1 | b0 down", "1 ended 1,1 | b0 up", "1 began 7,7 | b0 down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState in;
        // Ends the test on a mismatch, as the loop below indexes both lists with one counter.
        ASSERT_EQ(c.before.size(), c.frames.size());
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            c.before[f](in);
            in.Sample();
            EXPECT_EQ(Frame(in), c.frames[f]) << "frame " << f;
        }
    }
}

TEST(TouchInput, ThePointerIsTheFirstFingerWhileOneIsDown) {
    InputState in;
    in.SetPointerPosition({640, 360});
    in.QueueTouchDown(1, {100, 100});
    in.Sample();
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 100}));
    in.QueueTouchUp(1);
    // The first Sample shows the finger as ended, the second drops it, and then the stored mouse
    // position counts again.
    in.Sample();
    in.Sample();
    EXPECT_EQ(in.pointerPosition(), (Vec2{640, 360})) << "the mouse's again once no finger is down";
}

}  // namespace
}  // namespace drev
