#include "app/steps/Steps.hpp"
#include "app/App.hpp"  // wrong: the program's flow lies above the wizard
