#include "vela/foundation/Types.hpp"
#include "lumo/components/CImage.hpp"
#include <string>
#include "app/wizard/Pages.cpp"
#include "app/steps/Steps.hpp"
