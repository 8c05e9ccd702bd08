# The hardening Debian builds its packages with, set here so that every build of the programs
# has it, the package's included: the stack protector, checked C library calls, format strings
# that cannot be exploited, relocations read-only after start-up with every symbol bound then,
# and position-independent programs. Not under the sanitizers, which bring checks of their own.
if(VELLMARK_SANITIZE)
  return()
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The checked calls need the optimiser: only in the builds that have it.
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro,-z,now)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_error LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "the linker cannot make position-independent programs: ${pie_error}")
endif()
