#include "vela/blur/BlurFunctions.hpp"
#include "vela/theme/ThemeManager.hpp"  // wrong: up a part
