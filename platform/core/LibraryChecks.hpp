// Read before every C++ source of the Windows build (the compile options name it): the
// standard library's precondition checks stay on, but a failed one reports its file, line and
// condition without the enclosing function's full signature. The library's own form puts that
// signature beside every inlined check, once per translation unit (the linker cannot merge
// equal strings of different objects), which took about 55 KB of the program's constant data.
// core/FatalErrors.cpp prints the report and aborts, as before.
#pragma once

#include <bits/c++config.h>

#if defined(_GLIBCXX_ASSERTIONS) && defined(__glibcxx_assert_impl)
#undef __glibcxx_assert_impl
#define __glibcxx_assert_impl(_Condition)                            \
  if (__builtin_expect(!bool(_Condition), false)) {                  \
    __glibcxx_constexpr_assert(false);                               \
    std::__glibcxx_assert_fail(__FILE__, __LINE__, "", #_Condition); \
  }
#endif
