# MinGW-w64 makes PE32+ images with UEFI's own calling convention, which has no red zone.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The C functions come from src/uefi/runtime/, not from a DLL. Its memcpy and memset beat the
# string instructions that the compiler would otherwise put inline.
string(JOIN " " uefi_flags
  -D_CRTIMP= -D__USE_MINGW_ANSI_STDIO=0 -D__USE_MINGW_SETJMP_NON_SEH
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-ident
  -mno-ms-bitfields -mstringop-strategy=libcall)
set(CMAKE_C_FLAGS_INIT "${uefi_flags}")
set(CMAKE_CXX_FLAGS_INIT "${uefi_flags} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
