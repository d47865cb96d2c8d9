#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace drev {

// Keeps a scene's templates alive as long as the scene: templates live outside every scene, so something in
// the scene must own them for the references to them to stay good.
class Prefabs final : public Component {
public:
    static constexpr const char* kTypeName = "Prefabs";

    // A new template, owned here.
    Ref<GameObject> Create(std::string name) {
        held_.push_back(GameObject::CreateTemplate(std::move(name)));
        return Ref<GameObject>(held_.back());
    }

private:
    std::vector<std::shared_ptr<GameObject>> held_;
};

}  // namespace drev
