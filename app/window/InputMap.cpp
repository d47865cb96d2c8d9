#include "app/window/InputMap.h"

namespace drev::window {

std::string KeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    // Appended, not concatenated: GCC 12 warns wrongly about the latter when optimising hard.
    if (key >= SDLK_0 && key <= SDLK_9) {
        std::string name = "alpha";
        name += static_cast<char>('0' + (key - SDLK_0));
        return name;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        std::string name = "f";
        name.append(std::to_string(key - SDLK_F1 + 1));
        return name;
    }
    switch (key) {
        case SDLK_ESCAPE: return "escape";
        case SDLK_AC_BACK: return "back";  // a phone's back key
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_TAB: return "tab";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_LSHIFT: return "leftshift";
        case SDLK_RSHIFT: return "rightshift";
        case SDLK_LCTRL: return "leftcontrol";
        case SDLK_RCTRL: return "rightcontrol";
        default: return {};
    }
}

Vec2 InputMapper::ToScreen(int x, int y) const {
    float w = static_cast<float>(windowWidth > 0 ? windowWidth : 1),
          h = static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    return FingerToScreen(static_cast<float>(x) / w, static_cast<float>(y) / h);
}

Vec2 InputMapper::FingerToScreen(float x, float y) const {
    return {x * static_cast<float>(screenWidth), (1.0f - y) * static_cast<float>(screenHeight)};
}

int InputMapper::fingerId(SDL_FingerID sdl, bool allocate) {
    if (auto it = fingers_.find(sdl); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    auto used = [this](int id) {
        for (auto& [k, v] : fingers_)
            if (v == id) return true;
        return false;
    };
    int id = 0;  // the lowest id no finger down holds
    while (used(id)) ++id;
    fingers_[sdl] = id;
    return id;
}

namespace {
// SDL numbers the buttons left 1, middle 2, right 3; the game left 0, right 1, middle 2.
int GameButton(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}
}  // namespace

void InputMapper::Handle(const SDL_Event& e, InputState& input, InputSink& sink) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            if (e.key.repeat) return;  // held keys stay held; a repeat is no new press
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty()) return;
            input.QueueKeyDown(name);
            if (name == "tab") sink.ToggleLook();
            return;
        }
        case SDL_KEYUP: {
            std::string name = KeyName(e.key.keysym.sym);
            if (!name.empty()) input.QueueKeyUp(name);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
            const int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;  // a finger that went down before the window saw it
            if (e.type == SDL_FINGERDOWN) input.QueueTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) input.QueueTouchMove(id, p);
            else {
                input.QueueTouchUp(id, p);
                fingers_.erase(e.tfinger.fingerId);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // a finger's, seen as a finger
            // The mouse axes carry its motion while it looks, and while the game holds the left button (a
            // drag, like turning a model in the shop); motion that only points turns nothing.
            if (looking || dragging_) {
                look_.x += static_cast<float>(e.motion.xrel) * kLookPerPixel * sensitivity;
                look_.y += static_cast<float>(-e.motion.yrel) * kLookPerPixel * sensitivity * (invertY ? -1.0f : 1.0f);
            }
            if (!looking) input.SetPointerPosition(ToScreen(e.motion.x, e.motion.y));
            if (!looking && takenByInterface_[0]) sink.PointerMove(ToScreen(e.motion.x, e.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = GameButton(e.button.button);
            if (button < 0) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            auto b = static_cast<std::size_t>(button);
            if (!looking) {
                Vec2 p = ToScreen(e.button.x, e.button.y);
                input.SetPointerPosition(p);
                // The interface answers the left button; what it takes the game does not see.
                if (button == 0 && down) takenByInterface_[b] = sink.PointerDown(p);
                if (button == 0 && !down && takenByInterface_[b]) {
                    takenByInterface_[b] = false;
                    sink.PointerUp(p);
                    return;
                }
                if (takenByInterface_[b]) return;
            } else if (!down && takenByInterface_[b]) {
                takenByInterface_[b] = false;
                if (button == 0) sink.PointerCancel();
                return;
            }
            input.QueuePointer(button, down);
            if (button == 0) dragging_ = down && !looking;
            return;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.y == 0 || e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // One step of the wheel is one press of the kit's next or previous weapon key.
            for (const char* key : {e.wheel.y > 0 ? "e" : "q"}) {
                input.QueueKeyDown(key);
                input.QueueKeyUp(key);
            }
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sink.Focus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Fingers and a held press are let go of as cancelled: their lifts will not reach this window.
                for (auto& [sdl, id] : fingers_) input.QueueTouchCancel(id);
                fingers_.clear();
                if (takenByInterface_[0]) sink.PointerCancel();
                takenByInterface_[0] = false;
                sink.Focus(false);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                windowWidth = e.window.data1;
                windowHeight = e.window.data2;
            }
            return;
        case SDL_QUIT: sink.Quit(); return;
        default: return;
    }
}

void InputMapper::BeginFrame(InputState& input) {
    input.SetAxis("Mouse X", look_.x);
    input.SetAxis("Mouse Y", look_.y);
    look_ = {};
}

}  // namespace drev::window
