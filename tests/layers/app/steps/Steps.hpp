#pragma once
#include "app/output/Console.hpp"
#include "app/relocation/HandOver.hpp"  // wrong: up a part
