/*
 * Registers the Shape component type, whose fields its header describes.
 */
#include "engine/render/Shape.h"

#include "engine/core/TypeImpl.h"

DREV_REGISTER_TYPE(drev::Shape);
