#pragma once
#include "app/run/RunState.hpp"
#include "app/steps/Steps.hpp"  // wrong: the log and the console lie below the steps
