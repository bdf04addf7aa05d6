// Where the standard library would throw, the firmware build stops with the reason.

#include <bits/functexcept.h>

#include <exception>
#include <memory>

#include "base/fatal.h"

using vorq::Fatal;

// Tells the standard library that there are no threads.
int _CRT_MT = 0;

extern "C" void __cxa_pure_virtual() { Fatal("a pure virtual function was called"); }
extern "C" void __cxa_throw_bad_array_new_length() { std::__throw_bad_array_new_length(); }

namespace std {

void terminate() noexcept { Fatal("the program was terminated"); }
void __throw_bad_alloc() { Fatal("out of memory"); }
void __throw_bad_array_new_length() { Fatal("an array is too long"); }
void __throw_bad_function_call() { Fatal("an empty function was called"); }
void __throw_invalid_argument(const char* reason) { Fatal(reason); }
void __throw_length_error(const char* reason) { Fatal(reason); }
void __throw_logic_error(const char* reason) { Fatal(reason); }
void __throw_out_of_range(const char* reason) { Fatal(reason); }
void __throw_out_of_range_fmt(const char* reason, ...) { Fatal(reason); }
void __throw_overflow_error(const char* reason) { Fatal(reason); }

// Only std::get_deleter asks, and without run-time type information it finds nothing.
bool _Sp_make_shared_tag::_S_eq(const type_info& /*type*/) noexcept { return false; }

}  // namespace std
