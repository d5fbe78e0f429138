#pragma once
// The Fluent library's easing curves are the older library's: same members, same arithmetic.
#include "lumo/animation/IntAnimationCollection.hpp"

namespace vela {
using lumo::TIntAniCollection;
}
