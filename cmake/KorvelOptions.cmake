# korvel_options: the compile and link options every target of ours links (the libraries, the
# executable, tests, benchmarks, tools and fuzz targets), so that no target can miss one:
#   target_link_libraries(<target> PRIVATE korvel_options)
add_library(korvel_options INTERFACE)

# GCC 12 counts the members a designated initializer leaves to their defaults as missing.
target_compile_options(korvel_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wformat=2 -Wundef)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC only; the fuzz build uses clang, which does not know them.
    target_compile_options(korvel_options INTERFACE
        -Wlogical-op -Wduplicated-cond -Wnull-dereference)
endif()
if(KORVEL_WERROR)
    target_compile_options(korvel_options INTERFACE -Werror)
endif()

# No implicit conversions between text and bytes or URLs (each one hides a choice of encoding),
# no deprecated API, no connect without a context object (the lambda must die with the object
# it works on). The Qt 6.4 of Debian 12 checks neither QT_NO_CONTEXTLESS_CONNECT (Qt 6.7 on)
# nor QT_STRICT_ITERATORS; they are set for the Qt releases that do.
target_compile_definitions(korvel_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_CONTEXTLESS_CONNECT QT_STRICT_ITERATORS QT_DISABLE_DEPRECATED_UP_TO=0x060400)

# The hardening a Debian package carries, for the optimised builds (the package is a Release
# build; RelWithDebInfo is what CI and scripts/test.sh build, so the tests run the checked
# code). Fortified functions need optimisation; the sanitizer and fuzz builds leave them to
# the sanitizers, which check the same calls more closely.
if(NOT KORVEL_SANITIZE AND NOT KORVEL_FUZZ)
    set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    target_compile_options(korvel_options INTERFACE
        "$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
    target_link_options(korvel_options INTERFACE "$<${optimised}:LINKER:-z,relro,-z,now>")
endif()
