#include "vela/controls/Controls.hpp"  // wrong: up a part through a .inl
