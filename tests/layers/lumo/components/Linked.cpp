#include "vela/foundation/Alias.hpp"  // wrong: a link that lands in app/
