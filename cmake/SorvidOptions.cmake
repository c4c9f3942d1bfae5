# Compiler settings shared by every target of the project.
option(SORVID_WERROR "Treat warnings as errors" OFF)
option(SORVID_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SORVID_TSAN "Build with ThreadSanitizer" OFF)

find_program(SORVID_CCACHE ccache)
if(SORVID_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${SORVID_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER "${SORVID_CCACHE}")
endif()

add_library(sorvid_warnings INTERFACE)
target_compile_options(sorvid_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                 -Wimplicit-fallthrough -Wno-missing-field-initializers)
if(SORVID_WERROR)
  target_compile_options(sorvid_warnings INTERFACE -Werror)
endif()

# The sanitizer builds optimise a little: at -O0 the tests that compare whole kits take minutes.
if(SORVID_SANITIZE)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(SORVID_TSAN)
  add_compile_options(-O1 -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
