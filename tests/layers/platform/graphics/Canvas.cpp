#include "platform/core/Types.hpp"
#include <windows.h>
#include "platform/system/Files.hpp"  // wrong: side by side
#include <platform/ui/Form.hpp>  // wrong: up a part, in angle brackets
