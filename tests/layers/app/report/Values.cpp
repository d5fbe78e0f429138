#include "app/report/Values.hpp"
#include "app/report/Report.hpp"  // wrong: the other way round
