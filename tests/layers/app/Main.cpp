#include "vela/foundation/Types.hpp"
#include "lumo/components/CImage.hpp"
#include <string>
