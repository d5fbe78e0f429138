#include "lumo/registry/Registry.hpp"
#include "Registry.hpp"
#include "lumo/animation/Animations.hpp"  // wrong: side by side
