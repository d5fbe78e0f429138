/*
 * Registers the option objects' base class, which adds no properties.
 */
#include "lumo/foundation/Components.hpp"

#include "platform/core/ClassBuilder.hpp"

namespace lumo {

PLATFORM_CLASS_INFO(TMPersistent) {}

}  // namespace lumo
