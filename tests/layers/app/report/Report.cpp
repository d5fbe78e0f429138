#include "app/report/Report.hpp"
#include "app/report/Values.hpp"  // wrong: Report and Values include each other
