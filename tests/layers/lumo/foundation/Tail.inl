#include "app/App.hpp"  // wrong: an .inl file
