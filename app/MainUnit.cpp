// The uninstaller's start-up procedures and steps.
#include "app/MainUnit.hpp"
