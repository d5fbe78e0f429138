// The uninstaller's version, in the two forms the version block needs; the log reads the text.
#pragma once
#define UNINSTALLER_VERSION_NUMBERS 1,0,0,0
#define UNINSTALLER_VERSION_TEXT "1.0.0.0"
#define UNINSTALLER_PRODUCT_NAME "Uninstaller"
#define UNINSTALLER_COMPANY_NAME "The Uninstaller project"
