#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Shape.h"
#include "engine/ui/UI.h"

namespace drev {

// The engine's own component types, findable by name from the first engine on.
void RegisterEngineTypes() {
    TypeOf<AudioSource>();
    RegisterUITypes();
    RegisterPhysicsTypes();
    TypeOf<Shape>();
    TypeOf<Animation>();
}

}  // namespace drev
