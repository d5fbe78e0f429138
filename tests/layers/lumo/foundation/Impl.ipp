#include <vela/theme/ThemeManager.hpp>  // wrong: an .ipp file
