#include "app/run/Options.hpp"

namespace app {

AppOptions Options;
bool AutoDelete = false;
bool CloseAfterFinish = false;
TWizardPage StartPage = TWizardPage::Welcome;

}  // namespace app
