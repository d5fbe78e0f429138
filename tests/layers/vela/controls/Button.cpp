#include "vela/controls/Controls.hpp"
#include "vela/popup/PopupMenu.hpp"
#include "vela/theme/ThemeManager.hpp"
#include "lumo/components/CImage.hpp"
#include "app/App.hpp"  // wrong: up a layer
