// What the debugger-facing thread name is made of. The type-name lookup depends on the
// compiler (thread_name_msvc.cpp, thread_name_gcc.cpp).
#pragma once

#include <string>
#include <typeinfo>

// The run-time type name as the compiler spells it; on Windows "class CLogBase".
std::string RuntimeTypeName(const std::type_info& type);
