#pragma once
// The Fluent library's animation runner is the older library's (one class for both).
#include "lumo/animation/Animations.hpp"

namespace vela {
using lumo::TAniDoneProc;
using lumo::TAniFunction;
using lumo::TAniFunctionKind;
using lumo::TAniKind;
using lumo::TAniSyncProc;
using lumo::TIntAni;
}  // namespace vela
