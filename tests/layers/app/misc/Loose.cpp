#include "app/run/RunState.hpp"  // wrong: no such part
