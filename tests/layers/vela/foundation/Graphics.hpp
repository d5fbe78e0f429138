#pragma once
#include "vela/blur/BlurFunctions.hpp"  // wrong: a header takes a sources-only way
