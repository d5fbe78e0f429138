#include "lumo/foundation/Strings.inl"
#include "platform/core/Types.hpp"
#include <vela/foundation/Types.hpp>  // wrong: up a layer in angle brackets
#include "../../vela/foundation/Types.hpp"  // wrong: up a layer through ..
#include "lumo/../app/App.hpp"  // wrong: .. in the middle
#include "..\..\app\App.hpp"  // wrong: backslashes
#include "lumo/components/CImage.hpp"  // wrong: up a part
#include "tests/support/Waits.hpp"  // wrong: product code includes no test
#include "../../../../outside.hpp"  // wrong: leaves the project
#include HEADER_NAME  // wrong: computed
#include \
  "app/App.hpp"  // wrong: continued line
%:include "app/App.hpp"  // wrong: digraph
# /* note */ include "app/App.hpp"  // wrong: comment inside the directive
#import "app/App.hpp"  // wrong: import
#include_next <app/App.hpp>  // wrong: include_next
#include "App/App.hpp"  // wrong: another case
