#pragma once
// One run for one application at a time. The guard is a named kernel object whose name is a
// hash of the application's name and install folder; the run that creates it holds it until
// its process ends, and a relocated copy joins the one its first process holds.
#include "app/run/RunState.hpp"

namespace app {

// Takes the guard for the application that Options names (call after the targets have been
// resolved). False, with the refusal shown, when another run for it holds the guard, unless
// this is a relocated copy that JoinsFirstProcess, which holds it for the copy.
bool TakeRunGuard(const AppOptions& Options, bool JoinsFirstProcess);

}  // namespace app
