#pragma once
#include "platform/core/Types.hpp"  // wrong: a file outside the parts
