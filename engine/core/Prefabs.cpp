/*
 * Registers the component that owns a scene's templates as an engine type.
 */
#include "engine/core/Prefabs.h"

#include "engine/core/TypeImpl.h"

DREV_REGISTER_TYPE(drev::Prefabs);
