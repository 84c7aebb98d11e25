#pragma once

#include <QLibrary>

// A function of a library loaded at run time, into a pointer of the type its declaration has.
template<typename Function>
bool ResolveFunction(QLibrary &library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// The name a declaration is exported under, after the header's own renaming macros (libmpg123
// renames some functions for large-file builds).
#define VELTARO_EXPORTED_NAME(function) VELTARO_EXPORTED_NAME_TEXT(function)
#define VELTARO_EXPORTED_NAME_TEXT(function) #function
