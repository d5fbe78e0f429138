#pragma once
#include "../ui/Form.hpp"  // wrong: up a part, beside the file
