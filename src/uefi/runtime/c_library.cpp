// What the third-party libraries and the compiler's mathematics expect of a C library.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/fatal.h"

extern "C" {

void abort() { vorq::Fatal("a library gave up"); }
void exit(int /*code*/) { abort(); }

// The mathematical functions report range errors here, and nothing reads them.
int* _errno() {
  static int error_number;
  return &error_number;
}
int* (*__imp__errno)() = _errno;
void __mingw_raise_matherr(int /*type*/, const char* /*name*/, double /*a*/, double /*b*/,
                           double /*result*/) {}

// MinGW leaves these to the operating system's library.
double tan(double angle) { return sin(angle) / cos(angle); }
double atan(double ratio) { return atan2(ratio, 1); }
double asin(double sine) { return atan2(sine, sqrt(1 - sine * sine)); }
double acos(double cosine) { return atan2(sqrt(1 - cosine * cosine), cosine); }
double log10(double value) { return log2(value) / log2(10); }

// Insertion sort: FreeType sorts only a handful of records.
void qsort(void* elements, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  auto* const first = static_cast<uint8_t*>(elements);
  for (size_t sorted = 1; sorted < count; ++sorted) {
    for (uint8_t* at = first + sorted * size; at > first && compare(at - size, at) > 0;
         at -= size) {
      std::swap_ranges(at - size, at, at);
    }
  }
}

}  // extern "C"

// A jmp_buf keeps the registers that a callee must preserve, the stack and the return address.
asm(R"(
  .macro each_preserved_register integer, vector
    .set offset, 0
    .irp name, rbx, rbp, rdi, rsi, r12, r13, r14, r15
      \integer %\name
      .set offset, offset + 8
    .endr
    .irp number, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
      \vector %xmm\number
      .set offset, offset + 16
    .endr
  .endm
  .macro save_integer register; movq \register, offset(%rcx); .endm
  .macro save_vector register; movups \register, offset(%rcx); .endm
  .macro load_integer register; movq offset(%rcx), \register; .endm
  .macro load_vector register; movups offset(%rcx), \register; .endm

  .text
  .globl _setjmp, longjmp
_setjmp:
  each_preserved_register save_integer, save_vector
  popq %rdx
  movq %rsp, offset(%rcx)
  movq %rdx, offset + 8(%rcx)
  xorl %eax, %eax
  jmp *%rdx

longjmp:
  each_preserved_register load_integer, load_vector
  movq offset(%rcx), %rsp
  movl %edx, %eax
  cmpl $1, %eax  # A value of 0 is returned as 1.
  adcl $0, %eax
  jmp *offset + 8(%rcx)
)");
