#pragma once
#include "vela/popup/PopupMenu.hpp"  // wrong: a header takes a sources-only way
