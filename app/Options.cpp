/*
 * Defines the shared run settings with their values before start-up changes them.
 */
#include "app/Options.hpp"

namespace app {

AppOptions Options;
bool AutoDelete = false;
bool CloseAfterFinish = false;
std::uint8_t StartPage = 1;

}  // namespace app
